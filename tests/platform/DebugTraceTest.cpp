#include "platform/DebugTrace.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the trace calls in a child with KORVANE_TRACE set or unset (the setting is read once per
// process) and returns what the child wrote to stderr.
std::string TraceOutput(bool traceOn, const std::function<void()>& calls) {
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

struct TraceCase {
    const char* name;
    bool traceOn;
    std::function<void()> calls;
    std::string expected;
};

TEST(DebugTrace, WritesToStderrOnlyWhenSwitchedOn) {
    const std::vector<TraceCase> cases = {
        {"off", false,
         [] {
             platform::DebugTrace("narrow %d\n", 1);
             platform::DebugTraceW(L"wide %d\n", 2);
         },
         ""},
        {"narrow", true, [] { platform::DebugTrace("narrow %d\n", 1); }, "narrow 1\n"},
        {"wide as UTF-8", true, [] { platform::DebugTraceW(L"%ls %d\n", L"\u4E2D", 2); }, "\xE4\xB8\xAD 2\n"},
        {"wide line cut at 1023", true, [] { platform::DebugTraceW(L"%ls", std::wstring(2000, L'w').c_str()); },
         std::string(1023, 'w')},
        // Only what was formatted before the failed conversion, nothing of the buffer behind it.
        {"wide line with an invalid narrow argument", true, [] { platform::DebugTraceW(L"ab%scd", "\xFF"); }, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TraceOutput(c.traceOn, c.calls), c.expected);
    }
}

}  // namespace
