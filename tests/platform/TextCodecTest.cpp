/*
 * Checks the conversions between wide text, code page 936, UTF-8 and UTF-16 against fixed byte
 * sequences. The string forms are compared whole. The buffer forms are given small capacities, to
 * show that they cut between characters, end with a terminator and return the length without it.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// "中文DSP音效" in code page 936: 中 D6 D0, 文 CE C4, 音 D2 F4, 效 D0 A7.
const std::string kGbk =
    "\xD6\xD0\xCE\xC4"
    "DSP"
    "\xD2\xF4\xD0\xA7";
// Seven wide characters stand against eleven bytes in kGbk, so a length in one form is no length
// in the other.
const std::wstring kWide = L"\u4E2D\u6587DSP\u97F3\u6548";

TEST(TextCodec, CodePageRoundTrip) {
    EXPECT_EQ(platform::WideToCodePage(kWide), kGbk);
    EXPECT_EQ(platform::CodePageToWide(kGbk), kWide);
    EXPECT_EQ(platform::WideToCodePage(L"\uD55C\u4E2D"), "?\xD6\xD0");  // Hangul has no code in 936
}

// capacity counts the terminator too: with 17 there is room for 16 bytes, but "A" and seven
// characters take 15 and the next needs two, so one byte stays free.
struct CutCase {
    std::size_t capacity;
    std::string expected;  // stored bytes, never half a character
};

TEST(TextCodec, WideToCodePageCutsOnACharacterBoundary) {
    const std::wstring text = L"A\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587";  // 1 + 8 x 2 bytes
    const std::vector<CutCase> cases = {
        {1, ""},
        {2, "A"},
        {3, "A"},  // room for 2 bytes: "A" plus half of 中 would not do
        {4, "A\xD6\xD0"},
        {16, "A\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0"},  // 15 bytes: 1 + 7 x 2
        {17, "A\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0"},
        {18, "A\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4"},
        {40, "A\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        // Filling with 'x' proves that the terminator was written and not just found there.
        std::vector<char> buffer(c.capacity, 'x');
        const std::size_t n = platform::WideToCodePage(text, buffer.data(), buffer.size());
        EXPECT_EQ(std::string(buffer.data(), n), c.expected);
        EXPECT_EQ(buffer[n], '\0');
    }
}

TEST(TextCodec, CodePageToWideCutsAndTerminates) {
    wchar_t buffer[4];
    EXPECT_EQ(platform::CodePageToWide(kGbk, buffer, 4), 3u);
    EXPECT_EQ(std::wstring(buffer), L"\u4E2D\u6587D");
    EXPECT_EQ(platform::CodePageToWide("\xD6", buffer, 4), 1u);  // a lone lead byte
    EXPECT_EQ(std::wstring(buffer), L"?");
}

TEST(TextCodec, CodePageBoundary) {
    // The limit of 3 falls inside the second character, bytes 2 and 3, so it moves back to 2. A
    // limit past the end becomes the text's length, 11.
    EXPECT_EQ(platform::CodePageBoundary(kGbk, 3), 2u);
    EXPECT_EQ(platform::CodePageBoundary(kGbk, 4), 4u);
    EXPECT_EQ(platform::CodePageBoundary(kGbk, 100), kGbk.size());
}

TEST(TextCodec, Utf8AndUtf16) {
    const std::wstring text = L"a\u00E9\u4E2D\U0001F600";
    EXPECT_EQ(platform::WideToUtf8(text), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::Utf8ToWide("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), text);
    EXPECT_EQ(platform::Utf8ToWide("a\xC3"), L"a\uFFFD");
    EXPECT_EQ(platform::WideToUtf16(text), u"a\u00E9\u4E2D\U0001F600");
    EXPECT_EQ(platform::Utf16ToWide(u"a\u00E9\u4E2D\U0001F600"), text);

    std::string bytes;
    platform::AppendUtf16Le(L"P\u4E2D\n", bytes);
    // The length 6 is given because the text holds zero bytes, and a plain literal would end at
    // the first. Neither a byte order mark nor a terminator is appended.
    EXPECT_EQ(bytes, std::string("P\0\x2D\x4E\n\0", 6));
}

}  // namespace
