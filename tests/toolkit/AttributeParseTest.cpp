/*
 * Turns colour strings into 0xAARRGGBB numbers with toolkit::ParseColor and compares them with a
 * table, printing the text of a case that fails.
 */
#include <gtest/gtest.h>

#include "toolkit/AttributeParse.h"

namespace {

TEST(ParseColor, SixDigitsAreOpaqueAndEightKeepTheirAlpha) {
    struct Case {
        const wchar_t* text;
        toolkit::ARGB colour;
    };
    // Six digits gain alpha FF, so "#000000" gives 0xFF000000, while the shorter "#FFF" stays
    // 0xFFF with alpha 0.
    const Case cases[] = {
        {L"#FF112233", 0xFF112233},
        {L"#80112233", 0x80112233},
        {L"#00112233", 0x00112233},
        {L"#112233", 0xFF112233},
        {L"112233", 0xFF112233},
        {L"0x112233", 0xFF112233},
        {L"#000000", 0xFF000000},
        {L"0", 0},
        {L"", 0},
        {L"#FFF", 0xFFF},
        {L" #a0b0c0", 0xFFA0B0C0},
        {L"#ff112233 #ff445566", 0xFF112233},
    };
    for (const Case& c : cases) EXPECT_EQ(toolkit::ParseColor(c.text), c.colour) << testing::PrintToString(c.text);
}

}  // namespace
