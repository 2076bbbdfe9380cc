/*
 * Checks the steps that turn a level in dB into a device word: a linear gain, a fixed-point
 * integer, and a byte order. Each function is tested on its own with literal values, so no test
 * depends on another function's result.
 */
#include "engine/CoefficientWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The gain is sign · 10^(dB/20), so 20 dB with sign -1 gives -10. It is exactly 0 when switched
// off or at -100 dB and below, while -99.9 dB still gives a small gain.
TEST(DbToGain, Values) {
    const struct {
        double db;
        int on, sign;
        double gain;
    } cases[] = {
        {0, 1, 1, 1.0},    {20, 1, -1, -10.0}, {-40, 1, 1, 0.01}, {-99.9, 1, 1, 1.0115794542598983e-05},
        {-100, 1, 1, 0.0}, {-120, 1, -1, 0.0}, {6, 0, 1, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(DbToGain(c.db, c.on, c.sign), c.gain, 1e-15) << c.db << " dB";
}

// 2^31 - 1 = 2147483647; 0.5 of it truncates to 1073741823; 1.5·2^23 = 12582912.
TEST(ToFixedPoint, WordsTruncatedAndSaturated) {
    // Negative saturation stops at -2147483647, one short of the int32_t minimum. A negative bit
    // count scales down: 5 · 2^-1 = 2.5, cut to 2.
    const struct {
        int isSigned, fracBits;
        double x;
        int32_t word;
    } cases[] = {
        {1, 31, 0.5, 1073741823},
        {1, 31, -0.5, -1073741823},
        {0, 31, -0.5, -1},
        {1, 31, 1.0, 2147483647},
        {1, 31, 2.0, 2147483647},
        {1, 23, 1.5, 12582912},
        {1, 23, -1.5, -12582912},
        {1, 24, -1000.0, -2147483647},
        {1, 0, 3.9, 3},
        {1, -1, 5.0, 2},
        {1, 32, 0.5, -1},
        {0, 40, -0.5, -1},
        {1, 31, std::numeric_limits<double>::quiet_NaN(), 0},
        {1, 31, -std::numeric_limits<double>::infinity(), -2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToFixedPoint(c.isSigned, c.fracBits, c.x), c.word) << c.x << " in " << c.fracBits << " bits";
}

TEST(HostToBigEndian32, BytesInNetworkOrder) {
    const uint32_t word = HostToBigEndian32(0x11223344u);
    unsigned char bytes[4];
    // Copying the word out shows its layout in memory, so the same expectations hold whatever the
    // host's byte order.
    std::memcpy(bytes, &word, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0x44);
}

}  // namespace
