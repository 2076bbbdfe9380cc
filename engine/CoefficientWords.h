// Conversions of gains and coefficients into the device's 32-bit words. No path of the application
// uses them; they are kept with the curve mathematics they belong to. Pure functions.
#pragma once

#include <cstdint>

// 10^(db/20)·on·sign; on counts as 0 at -100 dB and below (such a gain is off).
double DbToGain(double db, int on, int sign);

// The whole part of |x|·(2^31 - 1) for fracBits 31, of |x|·2^fracBits for fewer, saturated at
// 2^31 - 1; -1 for fracBits above 31. A negative x gives the two's complement of that word when
// isSigned is set, else -1. NaN gives 0.
int32_t ToFixedPoint(int isSigned, int fracBits, double x);

// The value with its bytes in big-endian order (reversed on a little-endian host).
uint32_t HostToBigEndian32(uint32_t value);
