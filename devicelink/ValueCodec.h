// How tuning values travel in payloads. Tenths and microseconds are taken from the exact decimal value
// the caller meant: x x scale is nudged 1e-3 away from zero before it is truncated, so that a float
// holding 0.699999988 still sends 7 tenths, while genuine further digits are still cut (5.56 dB gives
// 23, 5).
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

// trunc(x x scale + 1e-3 x sign(x)), limited to the int range (NaN gives 0).
int ScaledWhole(double x, int scale);

struct WholeAndTenths {
    BYTE whole;
    BYTE tenths;
};

// An equaliser gain as gain + 18: whole part and tenths digit.
WholeAndTenths EncodeGain(float gainDb);
// A Q: whole part and tenths digit (the tenths count taken modulo 256 first).
WholeAndTenths EncodeQ(float q);

struct DelayBytes {
    BYTE ms;           // whole milliseconds
    std::uint16_t us;  // microseconds within the millisecond
};
DelayBytes EncodeDelay(float delayMs);

// A trim in dB, truncated toward zero, as a two's-complement byte.
BYTE EncodeTrim(float trimDb);

// What the device reports back.
float DecodeGain(BYTE whole, BYTE tenths);     // whole + tenths / 10 - 18, added as floats
float DecodeQ(BYTE whole, BYTE hundredths);    // whole + hundredths / 100
float DecodeDelay(BYTE ms, std::uint16_t us);  // ms + us / 1000
