// What the simulated device remembers: the DSP settings of the live state (scene 0) and of the ten
// stored scenes, and the device-wide values. Values are kept in the units the protocol carries them in,
// so that a read-back returns what was set.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace simulator {

inline constexpr int kOutputs = 8;
inline constexpr int kInputs = 16;
inline constexpr int kSources = 7;
inline constexpr int kBands = 31;
inline constexpr int kInputBands = 8;
inline constexpr int kScenes = 11;  // 0 live, 1..10 stored
inline constexpr int kNameSize = 16;
inline constexpr int kSpectrumPoints = 121;

struct EqBandState {
    std::uint16_t freq = 1000;
    std::uint8_t qWhole = 5;  // Q 5.8
    std::uint8_t qTenths = 8;
    std::uint8_t gainWhole = 18;  // gain + 18: 0 dB
    std::uint8_t gainTenths = 0;
};

struct FilterState {
    std::uint8_t type = 1;
    std::uint16_t freq = 20;
    std::uint8_t slope = 0;
};

struct OutputState {
    OutputState();
    FilterState highPass;
    FilterState lowPass;
    std::array<EqBandState, kBands> eq;
    std::uint8_t delayMs = 0;
    std::uint16_t delayUs = 0;
    std::int8_t attenuation = 0;  // dB as the host sends it; reported as a trim of -attenuation
    std::uint8_t mute = 0;
    std::uint8_t phase = 0;
    std::uint8_t type = 0;
    std::uint8_t eqBypass = 0;
    std::vector<std::uint8_t> remap;
};

struct InputState {
    std::uint8_t trim = 0;
    std::uint8_t mute = 0;
    std::uint8_t phase = 0;
    std::array<EqBandState, kInputBands> eq{};
};

struct LinkState {
    std::uint8_t link = 0;
    std::array<std::uint8_t, kOutputs / 2> pairs{};  // from channel << 4 | to channel
};

struct DspScene {
    std::array<OutputState, kOutputs> outputs{};
    std::array<InputState, kInputs> inputs{};
    std::array<std::array<std::uint16_t, kOutputs>, kSources> mixMasks{};                     // [source][output]
    std::array<std::array<std::array<std::int8_t, kOutputs>, kInputs>, kSources> mixTrims{};  // [source][input][output]
    LinkState link, trimLink, delayLink;
    std::uint8_t lock = 0;
    std::uint8_t bypass = 0;
};

// One step of the scripted calibration, as IRC_Get reports it.
struct CalibrationStatus {
    std::uint8_t status = 0;
    std::uint8_t channel = 0;
    std::uint8_t progress = 0;
    std::uint8_t failure = 0;
};

struct SpectrumPoint {
    std::uint16_t freq = 0;  // whole Hz
    std::uint8_t freqHundredths = 0;
    std::int8_t level = 0;  // whole dB
    std::int8_t levelHundredths = 0;
};

struct Calibration {
    Calibration();
    bool running = false;
    std::size_t step = 0;
    std::vector<CalibrationStatus> script;  // the statuses one run reports, one per IRC_Get
    std::array<std::array<SpectrumPoint, kSpectrumPoints>, kOutputs> spectrum{};
    std::array<std::array<EqBandState, kBands>, kOutputs> eq{};
    std::array<std::uint16_t, kOutputs> distance{};  // hundredths
    std::array<std::uint8_t, kOutputs> trim{}, size{}, phase{}, level{}, noise{};
    std::uint8_t testMic = 0;
    std::uint8_t testModule = 0;
};

struct DeviceState {
    std::array<DspScene, kScenes> scenes{};
    std::array<std::array<std::uint8_t, kNameSize>, kScenes> names{};  // all 0xFF: erased
    std::array<std::vector<std::uint8_t>, kScenes> profiles{};         // scene profile blocks
    std::uint8_t currentScene = 0;
    std::uint8_t selectedScene = 0;

    std::uint8_t source = 0x51;
    int mainVolumeDb = 0;
    std::uint8_t subwooferVolume = 0;
    std::uint8_t mute = 0;
    std::int8_t inputThreshold = -60;
    std::array<std::uint8_t, kInputs> inputNoiseLevel{};  // dB + 100, in tenths below
    std::array<std::uint8_t, kInputs> inputNoiseTenths{};
    std::uint16_t remoteChannel = 0;

    std::array<std::uint8_t, 4> flashVersion{1, 2, 3, 4};
    std::uint8_t bootloaderVersion = 7;
    std::vector<std::uint8_t> password;
    std::vector<std::uint8_t> remark;
    std::uint16_t powerOffDelayMs = 0;
    std::array<std::uint16_t, 11> karaoke{};  // by sub-command 1..10

    Calibration calibration;

    DeviceState();
    DspScene& live() { return scenes[0]; }
};

}  // namespace simulator
