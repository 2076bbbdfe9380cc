// What the debug trace writes: the calls run in a child process with KORVANE_TRACE set or unset (the
// setting is read once per process), and what the child wrote to stderr comes back.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace testing_support {

inline std::string TraceOutput(bool traceOn, const std::function<void()>& calls) {
    int err[2];
    if (pipe(err) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        traceOn ? setenv("KORVANE_TRACE", "1", 1) : unsetenv("KORVANE_TRACE");
        calls();
        std::fflush(stderr);
        _exit(0);
    }
    close(err[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return out;
}

}  // namespace testing_support
