/*
 * Scales tuning values to whole numbers through ScaledWhole, splits them by division and
 * remainder, and joins reported parts again.
 */
#include "devicelink/ValueCodec.h"

#include <climits>
#include <cmath>

int ScaledWhole(double x, int scale) {
    double scaled = x * scale;
    if (scaled > 0) scaled += 1e-3;
    if (scaled < 0) scaled -= 1e-3;
    scaled = std::trunc(scaled);
    // Only NaN differs from itself. It and the limits are handled before the cast, which is
    // undefined for values outside int.
    if (!(scaled == scaled)) return 0;
    if (scaled >= INT_MAX) return INT_MAX;
    if (scaled <= INT_MIN) return INT_MIN;
    return static_cast<int>(scaled);
}

WholeAndTenths EncodeGain(float gainDb) {
    // -3.5 dB becomes 14.5, then 145, and is sent as 14, 5.
    const int t = ScaledWhole(static_cast<double>(gainDb) + 18.0, 10);
    return {static_cast<BYTE>(t / 10), static_cast<BYTE>(t % 10)};
}

WholeAndTenths EncodeQ(float q) {
    const int t = ScaledWhole(q, 10);
    return {static_cast<BYTE>(t / 10), static_cast<BYTE>(static_cast<BYTE>(t) % 10)};
}

DelayBytes EncodeDelay(float delayMs) {
    const int t = ScaledWhole(delayMs, 1000);
    return {static_cast<BYTE>(t / 1000), static_cast<std::uint16_t>(static_cast<std::uint16_t>(t) % 1000)};
}

// Truncating first keeps the nudge from turning 2.9995 into 3.
BYTE EncodeTrim(float trimDb) { return static_cast<BYTE>(ScaledWhole(std::trunc(trimDb), 1)); }

float DecodeGain(BYTE whole, BYTE tenths) {
    float gain = static_cast<float>(whole);
    gain += static_cast<float>(tenths / 10.0);
    return gain - 18.0f;
}

float DecodeQ(BYTE whole, BYTE hundredths) { return static_cast<float>(whole + hundredths / 100.0); }

float DecodeDelay(BYTE ms, std::uint16_t us) { return static_cast<float>(ms + us / 1000.0); }
