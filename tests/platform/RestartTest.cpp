// Restarting: a helper program asks for a restart while it holds the single-instance lock and a stray
// descriptor, and restarts at its very end. The new process gets no arguments, takes the lock, and
// inherits no descriptor beyond 0 to 2.
#include "platform/Restart.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// Runs the helper with one argument and the test folder in its environment; its exit code, or -1.
int RunHelper(const std::string& argument, const std::string& folder) {
    setenv("KORVANE_RESTART_TEST_DIR", folder.c_str(), 1);
    std::string program = KORVANE_RESTART_HELPER;
    std::string arg = argument;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(Restart, TheNewProcessStartsAfterTheOldOneLetGoOfEverything) {
    const testing_support::TempDir dir;
    ASSERT_EQ(RunHelper("first", dir.path().string()), 0);
    const std::string second = dir.file("second");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(second) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(testing_support::ReadBytes(second), "argc=1 lock=1 fds=0,1,2\n");
}

TEST(Restart, NothingStartsWithoutARequest) {
    const testing_support::TempDir dir;
    EXPECT_EQ(RunHelper("none", dir.path().string()), 0);
    EXPECT_FALSE(platform::RestartRequested());
    platform::RequestRestart();
    EXPECT_TRUE(platform::RestartRequested());
}

}  // namespace
