/*
 * Builds, resets and adapts the settings record, and gives access to its equaliser bands. The
 * constructor ties each channel to its band array and then calls Reset, which fills in the
 * defaults; SetOutputCount goes through the same Reset. Two counts are at work: the record's own
 * outputCount picks the default output types, while the count of the model in force decides which
 * mix entries are reset and whether channels 7 and 8 have bands. Reset and FollowModel note that
 * last decision in narrowChannelsInUse_, so a later FollowModel acts only on a real change.
 */
#include "engine/Profile.h"

#include <algorithm>

#include "devicelink/Log.h"
#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"

namespace {

constexpr int SOURCE_LOW = 4;
constexpr int SOURCE_HI = 5;

bool IsChannel(int index) { return index >= 0 && index < MAX_OUTPUT_CHANNELS; }

bool ModelUsesNarrowChannels() { return ModelCapabilities::Current().outputCount > WIDE_BAND_CHANNELS; }

// Gives each band 0 dB gain, the default Q and the frequency at its own index in ISO_BAND_FREQS;
// an 11-band array therefore takes the first 11 entries of that table.
template <std::size_t N>
void ResetBands(std::array<EqBand, N>& bands) {
    for (std::size_t i = 0; i < N; ++i) bands[i].Set(0.0f, DEFAULT_EQ_Q, ISO_BAND_FREQS[i], 1);
}

}  // namespace

Profile::Profile() {
    // Reset ties channels 7 and 8 to their bands only when the model uses them, so the pointers
    // are set here first. GetBandCapacity returns 0 for a channel without a band pointer.
    for (int c = 0; c < WIDE_BAND_CHANNELS; ++c) channels[c].bands = bands31[c].data();
    for (int c = WIDE_BAND_CHANNELS; c < MAX_OUTPUT_CHANNELS; ++c)
        channels[c].bands = bands11[c - WIDE_BAND_CHANNELS].data();
    Reset();
}

void Profile::Reset() {
    model = -1;
    mcuVersion = -1;
    dspVersion = -1;

    // Bass and treble gain outlive a reset: they are saved here because assigning a fresh
    // KtvSettings would set both to 0.
    const int bassGain = ktv.bassGain;
    const int trebleGain = ktv.trebleGain;
    ktv = KtvSettings{};
    ktv.micVol = 60;
    ktv.musicVol = 60;
    ktv.bassGain = bassGain;
    ktv.trebleGain = trebleGain;
    powerOffDelay = 0;
    inputThreshold = -40;

    // Must come before the channels are rebuilt below, since each default crossover is looked up
    // from the output code. Channel 6, for example, gets code 20 (70 to 320) with eight outputs
    // but code 23 (30 to 50) with six.
    outputs = outputCount == 6 ? DEFAULT_OUTPUTS_6 : DEFAULT_OUTPUTS_8;

    currChannel = 0;
    lockMode = 0;
    linkMode = 0;
    linkOutputs.fill(-1);

    source = 0;
    mainVolume = -5;
    mainVolumeMute = 0;
    subVolume = 0;
    sceneId = 0;

    for (int s = 0; s < INPUT_SOURCE_COUNT; ++s) {
        inputs[s] = s == SOURCE_LOW || s == SOURCE_HI ? DEFAULT_INPUT_MASKS_MULTI : DEFAULT_INPUT_MASKS_STEREO;
    }

    // Entries of outputs the model does not have keep their values.
    const int modelOutputs = std::clamp(ModelCapabilities::Current().outputCount, 0, MAX_OUTPUT_CHANNELS);
    for (int s = 0; s < INPUT_SOURCE_COUNT; ++s) {
        for (int k = 0; k < MAX_SOURCE_INPUTS; ++k) {
            for (int o = 0; o < modelOutputs; ++o) {
                mixPhase[s][k][o] = 0;
                inputMixVolume[s][k][o] = 100;
            }
        }
    }

    showChEqualizer.fill(0);

    for (auto& bands : bands31) ResetBands(bands);
    for (auto& bands : bands11) ResetBands(bands);

    for (int c = 0; c < WIDE_BAND_CHANNELS; ++c) {
        channels[c] = ChannelConfig(bands31[c].data(), WIDE_BAND_COUNT, GetDefaultCrossover(outputs[c]), 0, 0, 0, 0);
    }
    // Remembered for FollowModel, which compares it with the model in force.
    narrowChannelsInUse_ = modelOutputs > WIDE_BAND_CHANNELS;
    for (int c = WIDE_BAND_CHANNELS; c < MAX_OUTPUT_CHANNELS; ++c) {
        if (narrowChannelsInUse_) {
            channels[c] = ChannelConfig(bands11[c - WIDE_BAND_CHANNELS].data(), NARROW_BAND_COUNT,
                                        GetDefaultCrossover(outputs[c]), 0, 0, 0, 0);
        } else {
            // Only the count drops to 0. The band pointer, crossover, gain and delay stay as they
            // were, although the band storage itself was reset above.
            channels[c].eqSize = 0;
        }
    }
}

void Profile::SetOutputCount(bool sixOutputs) {
    outputCount = sixOutputs ? 6 : 8;
    Reset();
}

void Profile::FollowModel() {
    const bool inUse = ModelUsesNarrowChannels();
    // Without this return, a repeated call under an unchanged model would wipe the band settings
    // of channels 7 and 8.
    if (inUse == narrowChannelsInUse_) return;
    narrowChannelsInUse_ = inUse;
    for (int c = WIDE_BAND_CHANNELS; c < MAX_OUTPUT_CHANNELS; ++c) {
        auto& bands = bands11[c - WIDE_BAND_CHANNELS];
        if (inUse) ResetBands(bands);
        channels[c].bands = bands.data();
        channels[c].eqSize = inUse ? NARROW_BAND_COUNT : 0;
    }
}

const EqBand* Profile::GetEqBands(int channel) const {
    if (channel >= 1 && channel < WIDE_BAND_CHANNELS) return bands31[channel].data();
    if (channel >= WIDE_BAND_CHANNELS && channel < MAX_OUTPUT_CHANNELS) {
        // Asks the model in force and not the record's flag, so the answer changes with the model
        // even before FollowModel runs.
        if (ModelUsesNarrowChannels()) return bands11[channel - WIDE_BAND_CHANNELS].data();
        return nullptr;
    }
    return bands31[0].data();
}

EqBand* Profile::GetEqBands(int channel) {
    // Casting const away is allowed here because this overload is called on a non-const record
    // that owns the arrays.
    return const_cast<EqBand*>(static_cast<const Profile*>(this)->GetEqBands(channel));
}

int Profile::GetEqSize(int channel) const { return IsChannel(channel) ? channels[channel].eqSize : 0; }

int Profile::GetBandCapacity(int channel) const {
    if (!IsChannel(channel) || !channels[channel].bands) return 0;
    return channel < WIDE_BAND_CHANNELS ? WIDE_BAND_COUNT : NARROW_BAND_COUNT;
}

void Profile::CopyOutConfig(int from, int to) {
    LogPrintA("copy out config from %d to %d\n", from, to);
    if (!IsChannel(from) || !IsChannel(to)) return;
    const ChannelConfig& src = channels[from];
    ChannelConfig& dst = channels[to];

    // A 31-band and an 11-band channel can meet here (device replies, profile files): copy only the
    // bands both have.
    const int bandCount = std::min(src.eqSize, dst.eqSize);
    // Copying a channel onto itself skips the bands, as both sides share one array.
    if (src.bands && dst.bands && src.bands != dst.bands) {
        for (int b = 0; b < bandCount; ++b) {
            dst.bands[b].enable = src.bands[b].enable;
            dst.bands[b].eqFactor = src.bands[b].eqFactor;
            dst.bands[b].eqGain = src.bands[b].eqGain;
            dst.bands[b].freq = src.bands[b].freq;
        }
    }

    const Crossover& x = src.crossover;
    dst.crossover.SetHpType(x.GetHpType());
    dst.crossover.SetLpType(x.GetLpType());
    dst.crossover.SetHpFs(x.GetHpFs());
    dst.crossover.SetLpFs(x.GetLpFs());
    dst.crossover.SetHpSlope(x.GetHpSlope());
    dst.crossover.SetLpSlope(x.GetLpSlope());

    dst.bypass = src.bypass;
    dst.gain = src.gain;
}
