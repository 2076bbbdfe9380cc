/*
 * Checks wide printf-style formatting with a limit on the length of the result. Format turns a
 * variadic call into the va_list that FormatWide takes, and a table compares each result with the
 * expected text.
 */
#include "platform/WideFormat.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

// maxChars counts characters without a terminator: a limit of 5 keeps all of "abcde".
std::wstring Format(std::size_t maxChars, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = platform::FormatWide(format, args, maxChars);
    va_end(args);
    return text;
}

struct FormatCase {
    const char* name;
    std::wstring text;
    std::wstring expected;
};

TEST(WideFormat, FormatsCutsAndKeepsWhatPrecedesAFailedConversion) {
    const std::wstring longText(5000, L'w');
    // Each text is formatted while the table is built, so the temporary string behind c_str() is
    // still alive during its call.
    const std::vector<FormatCase> cases = {
        {"plain", Format(1023, L"PC_Connect = %d\n", 1), L"PC_Connect = 1\n"},
        {"wide and narrow arguments", Format(1023, L"%ls=%s %x", L"\u97F3", "ok", 255u), L"\u97F3=ok ff"},
        {"percent in an argument stays literal", Format(1023, L"%ls", L"100% %d %n"), L"100% %d %n"},
        {"exactly at the limit", Format(5, L"%ls", L"abcde"), L"abcde"},
        {"cut at the limit", Format(1023, L"%ls", longText.c_str()), std::wstring(1023, L'w')},
        {"longer than the first buffer, not cut", Format(6000, L"%ls", longText.c_str()), longText},
        {"invalid narrow argument", Format(1023, L"ab%scd", "\xFF"), L"ab"},
        {"invalid narrow argument after a long text", Format(1023, L"%ls%s", std::wstring(2000, L'x').c_str(), "\xFF"),
         std::wstring(1023, L'x')},
        {"empty", Format(1023, L""), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
