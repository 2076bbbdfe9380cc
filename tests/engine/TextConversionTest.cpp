/*
 * Checks that WideToMultiByte encodes in the code page it is given and passes null through as
 * null.
 */
#include "engine/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WideToMultiByte, CopiesInTheCodePage) {
    EXPECT_EQ(std::string(WideToMultiByte(L"DSP6.420", CP_ACP).get()), "DSP6.420");
    // The same two characters take two bytes each here, three in UTF-8.
    EXPECT_EQ(std::string(WideToMultiByte(L"\u6d41\u884c", CP_ACP).get()), "\xC1\xF7\xD0\xD0");
    EXPECT_EQ(std::string(WideToMultiByte(L"\u6d41\u884c", CP_UTF8).get()), "\xE6\xB5\x81\xE8\xA1\x8C");
    EXPECT_EQ(std::string(WideToMultiByte(L"", CP_ACP).get()), "");
    EXPECT_EQ(WideToMultiByte(nullptr, CP_ACP), nullptr);
}

}  // namespace
