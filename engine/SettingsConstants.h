// Constants shared by the settings model, the tuning operations and the curve mathematics.
#pragma once

#include <array>

inline constexpr int MIN_FREQ = 20;
inline constexpr int MAX_FREQ = 20000;

// The 31 ISO third-octave centres; the 11-band channels use the first 11 (20 to 200 Hz).
inline constexpr std::array<int, 31> ISO_BAND_FREQS = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

inline constexpr float DEFAULT_EQ_Q = 5.8f;
inline constexpr int CURVE_POINTS = 512;
inline constexpr float MAX_DELAY_MS = 15.0f;

// Sizes of the model's arrays.
inline constexpr int MAX_OUTPUT_CHANNELS = 8;
inline constexpr int INPUT_SOURCE_COUNT = 7;  // opt, coax, bt, aux, low, hi, dmp
inline constexpr int MAX_SOURCE_INPUTS = 8;
inline constexpr int WIDE_BAND_CHANNELS = 6;  // channels 1 to 6 have 31 bands, 7 and 8 have 11
inline constexpr int WIDE_BAND_COUNT = 31;
inline constexpr int NARROW_BAND_COUNT = 11;
