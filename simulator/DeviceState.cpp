/*
 * Gives the device its starting values where the default member initialisers are not enough:
 * equaliser frequencies, a made-up calibration result and erased scene names. Constructing a
 * DeviceState runs the other constructors here, so a factory reset, which assigns a new one,
 * brings the same values back.
 */
#include "simulator/DeviceState.h"

#include <cmath>

namespace simulator {
namespace {

// The ISO third-octave centres the device starts its bands on.
constexpr std::uint16_t kIsoFreqs[kBands] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                                             250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                             3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

template <std::size_t N>
void IsoBands(std::array<EqBandState, N>& bands) {
    // Sets the frequency alone, so Q stays at 5.8 and gain at 0 dB. N must not exceed kBands, the
    // length of the table.
    for (std::size_t i = 0; i < N; ++i) bands[i].freq = kIsoFreqs[i];
}

// Whole and hundredths parts with the sign of value on both.
std::pair<std::int8_t, std::int8_t> SignedHundredths(double value) {
    // Rounding comes before the split so that a carry reaches the whole part. Division truncates
    // towards zero and the remainder takes the dividend's sign: -2.5 gives -250, then -2 and -50.
    const long total = std::lround(value * 100);
    return {static_cast<std::int8_t>(total / 100), static_cast<std::int8_t>(total % 100)};
}

}  // namespace

// The low-pass starts at 20000 Hz; the high-pass keeps its default of 20 Hz.
OutputState::OutputState() : lowPass{1, 20000, 0} { IsoBands(eq); }

Calibration::Calibration() {
    script = {{0, 0, 0, 0},  {1, 0, 10, 0}, {2, 0, 20, 0}, {3, 0, 40, 0}, {4, 0, 50, 0},  {5, 0, 60, 0},
              {6, 0, 70, 0}, {7, 0, 80, 0}, {8, 0, 85, 0}, {9, 0, 90, 0}, {10, 0, 100, 0}};
    for (int ch = 0; ch < kOutputs; ++ch) {
        for (int i = 0; i < kSpectrumPoints; ++i) {
            // 121 points spaced evenly on a logarithmic scale over three decades: point 0 is 20
            // Hz, point 60 about 632.46 Hz, point 120 20000 Hz.
            const double freq = 20.0 * std::pow(1000.0, i / 120.0);
            // The level swings between -6 and 0 dB, and ch shifts the curve so that the channels
            // differ.
            const auto [level, levelHundredths] = SignedHundredths(-3.0 + 3.0 * std::sin(i / 10.0 + ch));
            spectrum[ch][i] = {static_cast<std::uint16_t>(freq),
                               static_cast<std::uint8_t>(std::lround(freq * 100) % 100), level, levelHundredths};
        }
        IsoBands(eq[ch]);
        // Stored as gain + 18, so 12 to 23 means -6 to +5 dB.
        for (int b = 0; b < kBands; ++b) eq[ch][b].gainWhole = static_cast<std::uint8_t>(12 + (b + ch) % 12);
        distance[ch] = static_cast<std::uint16_t>(150 + 25 * ch);
        trim[ch] = static_cast<std::uint8_t>(ch);
        size[ch] = static_cast<std::uint8_t>(1 + ch % 3);
        phase[ch] = static_cast<std::uint8_t>(ch % 2);
        level[ch] = static_cast<std::uint8_t>(80 + ch);
        noise[ch] = static_cast<std::uint8_t>(30 + ch);
    }
}

DeviceState::DeviceState() {
    for (auto& name : names) name.fill(0xFF);
    // The level is stored as dB + 100: input 0 has 40 for -60 dB, input 15 has 55 for -45 dB.
    for (int i = 0; i < kInputs; ++i) inputNoiseLevel[i] = static_cast<std::uint8_t>(40 + i);  // -60 dB and up
}

}  // namespace simulator
