/*
 * Checks the file helpers against the real file system and environment: where temporary files go,
 * where the executable lives, and how files are created, replaced and joined into paths. The tests
 * that write use their own TempDir, and they look at what is left on disk as well as at the return
 * value.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct EnvCase {
    const char* tmp;     // nullptr: unset
    const char* tmpdir;  // nullptr: unset
    const char* expected;
};

TEST(Files, TempDirectoryPrefersTmpThenTmpdir) {
    // Trailing slashes are dropped, however many there are. An empty TMP counts as unset, and /tmp
    // is the last resort.
    const EnvCase cases[] = {
        {"/a/", "/b", "/a"},
        {nullptr, "/b//", "/b"},
        {"", "/b", "/b"},
        {nullptr, nullptr, "/tmp"},
    };
    for (const auto& c : cases) {
        // Both variables are set or cleared in every round, so no case sees values from the one
        // before.
        c.tmp ? setenv("TMP", c.tmp, 1) : unsetenv("TMP");
        c.tmpdir ? setenv("TMPDIR", c.tmpdir, 1) : unsetenv("TMPDIR");
        EXPECT_EQ(platform::TempDirectory(), c.expected);
    }
    unsetenv("TMP");
    unsetenv("TMPDIR");
}

TEST(Files, ModuleFolderHoldsTheRunningExecutable) {
    const std::string folder = platform::ModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The name must match the test executable's, so renaming that target means changing it here.
    // The folder's final slash lets the name be appended directly.
    EXPECT_TRUE(platform::FileExists(folder + "korvane_platform_tests"));
}

TEST(Files, CreateNewFileReplacesAPlantedLinkInsteadOfFollowingIt) {
    TempDir dir;
    const std::string victim = dir.file("victim");
    WriteBytes(victim, "precious");
    const std::string path = dir.file("MCU_UPG.bin");
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);

    platform::UniqueFd fd = platform::CreateNewFile(path);
    ASSERT_TRUE(fd);
    ASSERT_EQ(write(fd.get(), "image", 5), 5);
    fd.reset();

    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(ReadBytes(path), "image");
    // lstat describes the link itself, where stat would follow it and report a regular file even
    // if the link were still there.
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, ReplaceFileKeepsThePreviousFileWhenItCannotWrite) {
    TempDir dir;
    const std::string path = dir.file("scene.spf");
    ASSERT_TRUE(platform::ReplaceFile(path, "first"));
    ASSERT_TRUE(platform::ReplaceFile(path, "second"));
    EXPECT_EQ(ReadBytes(path), "second");

    // A directory in the way of the rename: the write fails, nothing is left behind.
    const std::string blocked = dir.file("blocked");
    std::filesystem::create_directory(blocked);
    // Being non-empty is what blocks the rename, as a directory with entries cannot be replaced.
    WriteBytes(blocked + "/inside", "x");
    EXPECT_FALSE(platform::ReplaceFile(blocked, "data"));
    // The two entries are scene.spf and blocked. A leftover temporary file would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Files, JoinPath) {
    EXPECT_EQ(platform::JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(platform::JoinPath("a", "b"), "a/b");
}

}  // namespace
