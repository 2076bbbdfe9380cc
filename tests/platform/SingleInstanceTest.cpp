/*
 * Checks that a named lock is held by one process at a time, and that its fallback folder is
 * refused when others could tamper with it. The contention tests fork a Holder, whose child takes
 * the lock and answers over one pipe while a second pipe keeps it alive; the parent then tries for
 * a lock itself. The folder test needs no second process: it lays out the folder in different
 * ways, then looks at the lock's state and at what was left on disk. Environment variables belong
 * to the whole process, so they are set or cleared before a lock is made.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Each test gets its own runtime folder so that runs in parallel do not meet.
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1); }
    testing_support::TempDir dir_;
};

// Starts a child that takes the lock, reports through a pipe, and holds it until told to end.
struct Holder {
    pid_t pid = -1;
    int release = -1;

    // Returns after the child has reported, so held is settled by then. If a pipe cannot be made,
    // pid and release stay -1 and held stays false.
    explicit Holder(const std::string& name) {
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0) return;
        pid = fork();
        if (pid == 0) {
            // The child has to drop its own copy of this write end. While a copy stays open, the
            // read below gets no end of file, and closing release in the parent would not wake it.
            close(done[1]);
            platform::SingleInstanceLock lock(name);
            const char ok = lock.held() ? '1' : '0';
            (void)!write(ready[1], &ok, 1);
            char c;
            (void)!read(done[0], &c, 1);
            // _exit runs no destructors, so the lock is let go by the end of the process and not
            // by SingleInstanceLock's destructor.
            _exit(0);
        }
        char ok = 0;
        (void)!read(ready[0], &ok, 1);
        close(ready[0]);
        close(ready[1]);
        close(done[0]);
        release = done[1];
        held = ok == '1';
    }
    // Closing release ends the child's blocked read. The wait then lasts until the child is gone,
    // so a lock tried afterwards does not race with its exit.
    void End() {
        close(release);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    bool held = false;
};

TEST_F(SingleInstance, ASecondProcessIsRefusedUntilTheFirstEnds) {
    Holder first("RAZEDUVEVE_DSP6.420");
    ASSERT_TRUE(first.held);
    {
        platform::SingleInstanceLock second("RAZEDUVEVE_DSP6.420");
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.alreadyRunning());
        // Locks with different names do not contend, even while the first name is taken.
        platform::SingleInstanceLock otherName("RAZEDUVEVE_DSP-K7");
        EXPECT_TRUE(otherName.held());
    }
    first.End();
    platform::SingleInstanceLock after("RAZEDUVEVE_DSP6.420");
    EXPECT_TRUE(after.held());
    EXPECT_FALSE(after.alreadyRunning());
}

TEST_F(SingleInstance, ReleaseLetsAnotherProcessIn) {
    platform::SingleInstanceLock mine("name/with/slashes");
    ASSERT_TRUE(mine.held());
    Holder blocked("name/with/slashes");
    EXPECT_FALSE(blocked.held);
    // The refused child is reaped before the release, so the next Holder meets neither it nor the
    // lock held here.
    blocked.End();
    mine.release();
    Holder next("name/with/slashes");
    EXPECT_TRUE(next.held);
    next.End();
}

// Without XDG_RUNTIME_DIR the lock lives in "korvane-<uid>" under the temporary directory, which
// another user could have made first: it is used only when it is ours alone.
struct FallbackCase {
    const char* name;
    std::function<void(const std::string& folder, const std::string& elsewhere)> prepare;
    bool held;
};

TEST(SingleInstanceFallback, FolderIsUsedOnlyWhenItIsOursAlone) {
    const auto makeFolder = [](mode_t mode) {
        return [mode](const std::string& folder, const std::string&) {
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            // mkdir's mode is filtered by the umask: with 022, a requested 0777 would become 0755
            // and turn a refused case into an accepted one. chmod sets the exact bits.
            ASSERT_EQ(chmod(folder.c_str(), mode), 0);
        };
    };
    std::vector<FallbackCase> cases = {
        {"absent: made private", [](const std::string&, const std::string&) {}, true},
        {"ours and private", makeFolder(0700), true},
        {"ours, others may read", makeFolder(0755), true},
        {"group may write", makeFolder(0770), false},
        {"anyone may write", makeFolder(0777), false},
        {"anyone may write, sticky", makeFolder(01777), false},
        {"a link to a private folder",
         [](const std::string& folder, const std::string& elsewhere) {
             ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
         },
         false},
        {"a file in the way",
         [](const std::string& folder, const std::string&) { testing_support::WriteBytes(folder, "x"); }, false},
    };
    if (geteuid() == 0)  // only root can hand a folder to someone else
        cases.push_back({"another user's private folder",
                         [](const std::string& folder, const std::string&) {
                             ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
                             ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
                         },
                         false});
    testing_support::TempDir root;
    unsetenv("XDG_RUNTIME_DIR");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string tmp = root.file(std::to_string(i));
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        const std::string folder = tmp + "/korvane-" + std::to_string(getuid());
        const std::string elsewhere = tmp + "/elsewhere";
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
        c.prepare(folder, elsewhere);
        setenv("TMP", tmp.c_str(), 1);

        platform::SingleInstanceLock lock("RAZEDUVEVE_DSP6.420");
        EXPECT_EQ(lock.held(), c.held);
        // A refused folder is not reported as a running instance, so a caller can tell the two
        // failures apart.
        EXPECT_FALSE(lock.alreadyRunning());
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        struct stat st {};
        if (c.held) {
            // lstat looks at the entry itself, so a link to a folder would not pass for a folder.
            ASSERT_EQ(lstat(folder.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            // 022 covers writing by group and others: 0755 & 022 is 0, while 0770 & 022 leaves
            // 020.
            EXPECT_EQ(st.st_mode & 022, 0u);
            EXPECT_TRUE(std::filesystem::exists(folder + "/RAZEDUVEVE_DSP6.420.lock"));
        } else if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            EXPECT_TRUE(std::filesystem::is_empty(folder));
        }
    }
    unsetenv("TMP");
}

}  // namespace
