/*
 * Starts the built program as a child process in a fresh temporary folder and checks its exit
 * code, its output and whether it leaves a log. RunProgram does the starting and waits for the
 * end, so the tests can inspect the folder at once. The presence of savelog.ini in that folder is
 * the one thing the two tests vary.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempDir.h"

namespace {

using testing_support::TempDir;

struct RunResult {
    int exitCode = -1;
    std::string out;
};

// Runs the program in the folder and collects its standard output.
RunResult RunProgram(const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        const std::string program = KORVANE_BINARY_DIR "/korvane-dsp";
        execl(program.c_str(), program.c_str(), "--ignored-argument", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end, or read would never report the end of the output.
    close(out[1]);
    RunResult result;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        result.out.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Startup, WithoutSavelogIniThereIsNoLogAndNothingOnStdout) {
    TempDir dir;
    const RunResult run = RunProgram(dir.path().string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.log"));
}

TEST(Startup, SavelogIniSwitchesTheLogOn) {
    TempDir dir;
    testing_support::WriteBytes(dir.file("savelog.ini"), "anything");
    const RunResult run = RunProgram(dir.path().string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "save.log"));
}

}  // namespace
