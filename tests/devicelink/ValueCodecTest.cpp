// Tuning values to payload bytes and back.
#include "devicelink/ValueCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One row serves gains and Qs alike: the value to encode and the two bytes expected for it.
struct TenthsCase {
    float value;
    int whole, tenths;
};

// The offset of 18 makes the lowest gain, -18, travel as 0, so no sign is sent: -3.5 becomes 14.5,
// bytes 14 and 5. The rows for 0.7f and 5.56f rule out both a bare cut, which could lose a tenth
// to float error, and rounding, which would turn 23.56 into 23.6.
TEST(ValueCodec, GainsTravelAsGainPlus18InTenths) {
    const TenthsCase cases[] = {
        {-18.0f, 0, 0}, {12.0f, 30, 0}, {5.5f, 23, 5},
        {-3.5f, 14, 5}, {0.7f, 18, 7},  // 0.699999988 as a float: still 7 tenths
        {-0.7f, 17, 3},                 // 17.3
        {5.56f, 23, 5},                 // genuine extra digits are cut
        {-1.3f, 16, 7}, {0.0f, 18, 0},
    };
    for (const TenthsCase& c : cases) {
        const WholeAndTenths bytes = EncodeGain(c.value);
        EXPECT_EQ(bytes.whole, c.whole) << c.value;
        EXPECT_EQ(bytes.tenths, c.tenths) << c.value;
    }
}

// Q has no offset. Digits past the tenths are cut, so 9.99 stays 9 and 9 and does not carry to 10.
TEST(ValueCodec, QsTravelAsWholeAndTenths) {
    const TenthsCase cases[] = {{5.8f, 5, 8}, {0.5f, 0, 5},  {0.7f, 0, 7},
                                {1.0f, 1, 0}, {9.99f, 9, 9}, {30.0f, 30, 4}};  // 300 tenths, taken modulo 256 first: 44
    for (const TenthsCase& c : cases) {
        const WholeAndTenths bytes = EncodeQ(c.value);
        EXPECT_EQ(bytes.whole, c.whole) << c.value;
        EXPECT_EQ(bytes.tenths, c.tenths) << c.value;
    }
}

// The second part is a count of microseconds, not decimal digits: 4.003 ms gives 3. The float
// 9.999f lies just below 9.999, so a bare cut would give 998.
TEST(ValueCodec, DelaysTravelAsMillisecondsAndMicroseconds) {
    struct Case {
        float ms;
        int whole, us;
    };
    const Case cases[] = {{2.345f, 2, 345}, {15.0f, 15, 0}, {0.001f, 0, 1},
                          {4.003f, 4, 3},   {0.0f, 0, 0},   {9.999f, 9, 999}};
    for (const Case& c : cases) {
        const DelayBytes bytes = EncodeDelay(c.ms);
        EXPECT_EQ(bytes.ms, c.whole) << c.ms;
        EXPECT_EQ(bytes.us, c.us) << c.ms;
    }
}

TEST(ValueCodec, TrimsAreTruncatedTowardZero) {
    EXPECT_EQ(EncodeTrim(-5.0f), 0xFB);
    // Rounding down would give -6, or 0xFA; truncation keeps -5, whose low byte is 256 - 5 = 0xFB.
    EXPECT_EQ(EncodeTrim(-5.9f), 0xFB);
    EXPECT_EQ(EncodeTrim(5.9f), 5);
    EXPECT_EQ(EncodeTrim(60.0f), 60);
    EXPECT_EQ(EncodeTrim(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(EncodeTrim(1e20f), 0xFF);  // limited to the int range, then its low byte
}

TEST(ValueCodec, RepliesDecodeToTheValuesSent) {
    // A Q reply carries hundredths in its second byte, 5 + 80/100, whereas EncodeQ produces
    // tenths.
    EXPECT_FLOAT_EQ(DecodeQ(5, 80), 5.8f);
    EXPECT_FLOAT_EQ(DecodeGain(14, 5), -3.5f);
    EXPECT_NEAR(DecodeGain(18, 7), 0.7f, 1e-5);  // added as floats, as the device tools do
    // 0x159 is 345 microseconds.
    EXPECT_FLOAT_EQ(DecodeDelay(2, 0x159), 2.345f);
}

}  // namespace
