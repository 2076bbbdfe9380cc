// One equaliser band and one output channel of the settings model.
#pragma once

#include <cstdint>

#include "engine/Crossover.h"
#include "engine/SettingsConstants.h"

struct EqBand {
    float eqGain = 0.0f;  // dB
    float eqFactor = DEFAULT_EQ_Q;
    int freq = 12500;  // Hz
    std::uint8_t enable = 1;

    EqBand& Set(float gain, float q, int frequency, std::uint8_t enabled) {
        eqGain = gain;
        eqFactor = q;
        freq = frequency;
        enable = enabled;
        return *this;
    }
};

// A channel's bands live in the Profile that holds the channel; bands points at them.
struct ChannelConfig {
    EqBand* bands = nullptr;
    int eqSize = 0;           // 31, 11, or 0 for channels 7 and 8 of a 6-output model
    int gain = 0;             // whole dB, 0 down to -60
    int mute = 0;             // 1 = muted
    float delay = 0;          // ms, 0 to MAX_DELAY_MS
    int phase = 1;            // 1 = polarity reversed
    std::uint8_t bypass = 0;  // 1 = the whole equaliser is bypassed
    Crossover crossover;

    ChannelConfig() = default;
    // The gain is truncated to whole dB; a channel built this way starts with its equaliser bypassed.
    ChannelConfig(EqBand* bands_, int eqSize_, const Crossover& crossover_, float gain_, float delay_, int mute_,
                  int phase_)
        : bands(bands_),
          eqSize(eqSize_),
          gain(static_cast<int>(gain_)),
          mute(mute_),
          delay(delay_),
          phase(phase_),
          bypass(1),
          crossover(crossover_) {}
};
