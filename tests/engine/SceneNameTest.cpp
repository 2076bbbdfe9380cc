/*
 * Checks SceneName as a 16-byte record of eight UTF-16 units. Text enters through Assign or as raw
 * little-endian bytes and is read back with ToWide or ToUtf16LeBytes. Either way in leaves the
 * eighth unit NUL, so at most seven carry text.
 */
#include "engine/SceneName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SceneName, IsSixteenBytesOfUtf16) {
    static_assert(sizeof(SceneName) == 16);
    SceneName name;
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(name.ToWide(), L"");
}

TEST(SceneName, StoresAtMostSevenUnitsAndATerminator) {
    struct Case {
        const char* name;
        std::wstring text;
        std::u16string units;  // what is stored before the zeros
    };
    const std::vector<Case> cases = {
        {"short", L"Rock", u"Rock"},
        {"exactly seven", L"Seven77", u"Seven77"},
        {"cut to seven", L"TenLetters", u"TenLett"},
        {"Chinese", L"\u6d41\u884c", u"\u6d41\u884c"},
        {"a pair that would be split is dropped", L"abcdef\U0001F3B5", u"abcdef"},
        {"a pair that fits", L"abcde\U0001F3B5", u"abcde\U0001F3B5"},
        {"empty", L"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneName name;
        // Fills all seven text units first: if Assign left old units in place, "Rock" would be
        // followed by three X's.
        name.Assign(L"XXXXXXX");
        name.Assign(c.text);
        std::u16string expected = c.units;
        // Pads to all eight units, so the comparison covers the zeros behind the text too.
        expected.resize(8, u'\0');
        EXPECT_EQ(std::u16string(name.units.begin(), name.units.end()), expected);
        EXPECT_EQ(name.units[7], u'\0');
        EXPECT_EQ(name.IsEmpty(), c.units.empty());
    }
    SceneName name;
    name.Assign(L"abcde\U0001F3B5");
    EXPECT_EQ(name.ToWide(), L"abcde\U0001F3B5");
}

TEST(SceneName, Utf16LeBytesKeepTheLastUnitNul) {
    SceneName name;
    name.Assign(L"R\u00f6ck");
    const auto bytes = name.ToUtf16LeBytes();
    EXPECT_EQ(bytes[0], 'R');
    EXPECT_EQ(bytes[1], 0);
    // U+00F6 is one unit, stored low byte first: F6, then 00.
    EXPECT_EQ(bytes[2], 0xF6);
    EXPECT_EQ(bytes[3], 0x00);

    std::array<std::uint8_t, 16> full;
    // Every unit reads 0x6161, leaving no terminator in the input.
    full.fill('a');
    SceneName back;
    back.AssignUtf16LeBytes(full);
    EXPECT_EQ(back.units[0], u'\u6161');
    EXPECT_EQ(back.units[7], u'\0');
    EXPECT_EQ(back.ToWide().size(), 7u);

    back.AssignUtf16LeBytes(bytes);
    EXPECT_EQ(back, name);
}

}  // namespace
