// The settings model: every tuning setting of the device, or of one of its ten scene slots.
//
// A Profile is large (tens of kB) and its channels point into its own band storage, so it is never
// copied or moved; keep it in its owner or on the heap, never on a worker thread's stack. It has no
// lock: one thread uses it at a time.
//
// Every channel has its band storage for the record's whole life (31 bands for channels 1 to 6, 11 for
// 7 and 8); the model decides only how many of them are in use (eqSize). Whoever changes the model
// calls FollowModel on every record it keeps, so band counts, readers, writers and curves agree with
// the model in force.
#pragma once

#include <array>

#include "engine/ChannelConfig.h"
#include "engine/SettingsConstants.h"

using OutputTable = std::array<int, MAX_OUTPUT_CHANNELS>;

inline constexpr OutputTable DEFAULT_OUTPUTS_8 = {6, 12, 15, 18, 19, 20, 22, 23};
inline constexpr OutputTable DEFAULT_OUTPUTS_6 = {6, 12, 15, 18, 22, 23, 0, 0};

// Routing masks per output: opt, coax, bt, aux and dmp are stereo; low and hi carry six inputs.
inline constexpr OutputTable DEFAULT_INPUT_MASKS_STEREO = {1, 2, 1, 2, 3, 3, 1, 2};
inline constexpr OutputTable DEFAULT_INPUT_MASKS_MULTI = {1, 2, 4, 8, 3, 3, 1, 2};

struct KtvSettings {
    int howling = 0;
    int micVol = 0;    // dB
    int musicVol = 0;  // dB
    int voiceChanger = 0;
    int echoLevel = 0;  // dB
    int echoDelay = 0;  // ms
    int reverbLevel = 0;
    int reverbTime = 0;  // ms
    int bassGain = 0;
    int trebleGain = 0;
};

template <typename T>
using PerOutput = std::array<T, MAX_OUTPUT_CHANNELS>;
template <typename T>
using PerSource = std::array<T, INPUT_SOURCE_COUNT>;
using MixTable = PerSource<std::array<PerOutput<int>, MAX_SOURCE_INPUTS>>;  // [source][input][output]
using Curve = std::array<double, CURVE_POINTS>;

class Profile {
public:
    Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Back to the defaults. The default output types follow this record's outputCount; the mix
    // entries and the band count of channels 7 and 8 follow the model's output count.
    void Reset();
    // outputCount := 6 or 8, then Reset.
    void SetOutputCount(bool sixOutputs);
    // Gives channels 7 and 8 the band counts of the model in force, when it has changed since this
    // record last followed it (at a Reset or here): 11 bands on a model with more than six outputs, else
    // 0. Bands a channel gains start from their defaults; every other setting stays.
    void FollowModel();

    // Channel index 1..5: channels 2 to 6; 6 and 7: the 11-band arrays when the model has more than
    // six outputs, else null; any other index: channel 1's array.
    EqBand* GetEqBands(int channel);
    const EqBand* GetEqBands(int channel) const;
    int GetEqSize(int channel) const;  // 0 for an index outside 0..7
    // How many bands the channel's storage holds: 31 for channels 1 to 6, 11 for 7 and 8, whatever the
    // model; 0 for an index outside 0..7.
    int GetBandCapacity(int channel) const;

    // Copies the bands, crossover, EQ bypass and gain of one channel onto another; delay, mute, phase
    // and the destination's bpType stay.
    void CopyOutConfig(int from, int to);

    // Output-type queries over all eight entries of outputs.
    bool HasOutputType(int code) const;
    bool IsOutputTypeFree(int code, int channel) const;
    bool HasLinkablePair() const;

    int model = 0;  // 0x24 or 0x25; -1 while not reported
    int mcuVersion = 0;
    int dspVersion = 0;
    std::array<int, 4> flashVersion{};
    int source = 0;  // InputSource index 0..6
    int mainVolume = 0;
    int subVolume = 0;  // carried by the profile files only
    int sceneId = 0;    // scene number that channel commands carry (0 = live settings)
    int mainVolumeMute = 0;
    int outputCount = 8;  // length of the channel list this record serves; changed by SetOutputCount only
    PerOutput<ChannelConfig> channels{};
    PerSource<PerOutput<int>> inputs{};  // [source][output]: bit k = input k of the source feeds the output
    MixTable inputMixVolume{};
    MixTable mixPhase{};
    PerOutput<int> outputs{};      // OutputType codes
    PerOutput<int> linkOutputs{};  // partner channel, -1 = none; stored both ways
    PerOutput<int> showChEqualizer{};
    int currChannel = 0;
    int linkMode = 0;
    int lockMode = 0;
    int inputThreshold = 0;  // dBu, -81 = off
    int powerOffDelay = 0;   // ms
    KtvSettings ktv{};
    Curve hpCurve{};
    Curve lpCurve{};
    PerOutput<Curve> freqGrid{};
    PerOutput<Curve> gainCurve{};
    std::array<std::array<EqBand, WIDE_BAND_COUNT>, WIDE_BAND_CHANNELS> bands31{};
    std::array<std::array<EqBand, NARROW_BAND_COUNT>, MAX_OUTPUT_CHANNELS - WIDE_BAND_CHANNELS> bands11{};

private:
    // Channels 7 and 8 are in use: the model this record last followed has more than six outputs.
    bool narrowChannelsInUse_ = true;
};
