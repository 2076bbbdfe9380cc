/*
 * Runs narrow and wide trace calls with tracing off and on, and compares the captured text with
 * what each case expects, including cut and failed lines.
 */
#include "platform/DebugTrace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TraceCapture.h"

namespace {

using testing_support::TraceOutput;

struct TraceCase {
    const char* name;
    bool traceOn;
    // Held as a function so the calls run when TraceOutput invokes them, not while the table is
    // built.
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
        // An exact match, so stray text after a cut at 1023 characters or after the failed %s
        // would show up.
        EXPECT_EQ(TraceOutput(c.traceOn, c.calls), c.expected);
    }
}

}  // namespace
