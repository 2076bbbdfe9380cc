/*
 * A gain in dB becomes a linear factor, a coefficient becomes a saturated fixed-point word, and a
 * word gets its bytes in big-endian order.
 */
#include "engine/CoefficientWords.h"

#include <bit>
#include <cmath>
#include <limits>

double DbToGain(double db, int on, int sign) {
    if (db <= -100.0) on = 0;
    return std::pow(10.0, db / 20.0) * on * sign;
}

int32_t ToFixedPoint(int isSigned, int fracBits, double x) {
    if (fracBits > 31) return -1;
    const double scale = fracBits == 31 ? 2147483647.0 : std::ldexp(1.0, fracBits);
    const double magnitude = std::fabs(x) * scale;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    int32_t word = 0;
    // Saturation comes before the cast because converting a double beyond int32_t is undefined.
    // Since word never passes 2^31 - 1, -word cannot overflow: x = -0.5 with 31 fractional bits
    // gives -1073741823.
    if (std::isnan(magnitude))
        word = 0;
    else if (magnitude >= static_cast<double>(kMax))
        word = kMax;
    else
        word = static_cast<int32_t>(magnitude);  // truncates: the whole part
    if (x < 0.0) return isSigned ? -word : -1;
    return word;
}

uint32_t HostToBigEndian32(uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(value);
    return value;
}
