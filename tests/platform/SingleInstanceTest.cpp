#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

    explicit Holder(const std::string& name) {
        int ready[2], done[2];
        if (pipe(ready) != 0 || pipe(done) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(done[1]);
            platform::SingleInstanceLock lock(name);
            const char ok = lock.held() ? '1' : '0';
            (void)!write(ready[1], &ok, 1);
            char c;
            (void)!read(done[0], &c, 1);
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
    blocked.End();
    mine.release();
    Holder next("name/with/slashes");
    EXPECT_TRUE(next.held);
    next.End();
}

}  // namespace
