/*
 * Brings the controls in line with the live profile. SetReadCurProfileToUI makes the full pass
 * over volumes, delays, link and lock state, band rows and graph, while the update methods each
 * refresh one part. Curves are first calculated into the live profile and then handed to the
 * editor by UpdateEqualizer, which draws for the profile's current channel. Showing a value and
 * storing it are kept apart: a bypassed channel appears flat without losing its gains.
 */
#include <algorithm>

#include "devicelink/Log.h"
#include "engine/ChannelCurves.h"
#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "platform/Time.h"
#include "ui/controller/ControlText.h"
#include "ui/controller/EqualizerManager.h"

namespace {

// Output types in the same group pair up: channels 1 to 6 among themselves, 7 and 8 likewise.
bool SameChannelGroup(int a, int b) { return (a < 6) == (b < 6); }

// The partner of channel i: the first other channel of its group carrying the paired type. A type
// without a pair (centre, mono subwoofer) has none, rather than taking an empty output.
int PartnerByOutputType(const Profile& live, int i, int outputs) {
    // Zero or less means the type has no pair. Otherwise, for channel 2, a match on output 5 is
    // taken, but one on output 6 is not, as it lies in the other group.
    const int paired = GetPairedOutputType(live.outputs[static_cast<std::size_t>(i)]);
    if (paired <= 0) return -1;
    for (int j = 0; j < outputs; ++j)
        if (j != i && SameChannelGroup(i, j) && live.outputs[static_cast<std::size_t>(j)] == paired) return j;
    return -1;
}

// The difference is narrowed to int, which is ample for the short spans timed for the log.
int ElapsedMs(std::uint64_t since) { return static_cast<int>(platform::TickCountMs() - since); }

}  // namespace

// The leading :: picks the free function of the engine; the plain name would find this member,
// which takes no profile.
void EqualizerManager::CalcChannelCurves(int channel, bool eqBypassed, unsigned points) {
    ::CalcChannelCurves(Live(), channel, eqBypassed, points);
}

// Besides filling controls this writes to the profile: linkOutputs is worked out afresh, and a
// link forces lockMode to 1. The output types must be in place beforehand, since the partners are
// derived from them.
void EqualizerManager::SetReadCurProfileToUI() {
    Profile& live = Live();
    const int outputs = OutputCount();
    const int current = live.currChannel;

    // The slider is set before the text, because the text asks the slider whether it stands at its
    // minimum.
    mainVolumeSlider.SetValue(live.mainVolume);
    mainMute.Selected(live.mainVolumeMute != 0, false);
    mainVolumeEdit.SetText(VolumeText(live.mainVolume, mainVolumeSlider.IsAtMinimum()));

    SetFreqDivider(current);
    UpdateEqEdits(current);

    ShowSpeakerMarksOfOutputs(0);  // all 24 hidden; each channel's own is shown below
    ShowOutputLabels(outputs);
    for (int i = 0; i < outputs; ++i) {
        const auto c = static_cast<std::size_t>(i);
        const ChannelConfig& ch = live.channels[c];
        Speaker(live.outputs[c]).SetVisible(true);

        // Whole dB become the slider's tenths: a gain of -12 is set as -120. At -60 the slider
        // reaches its minimum of -600, which the text below then picks up.
        chVolumeSlider[c].SetValue(ch.gain * 10);
        LogPrintW(L"set channel %d volume to %.1fdB\n", i, static_cast<double>(ch.gain));
        chVolumeEdit[c].SetText(VolumeText(ch.gain, chVolumeSlider[c].IsAtMinimum()));
        chMute[c].Selected(ch.mute != 0, false);
        chPhase[c].Selected(ch.phase != 0, false);
        chPhase[c].SetText(ch.phase != 0 ? L"${reverse phase}" : L"${positive_phase}");
        // The slider holds thousandths of the stored delay with the rest cut off, so 1.5 becomes
        // 1500.
        chDelaySlider[c].SetValue(static_cast<int>(ch.delay * 1000.0f));
        chDelayEdit[c].SetText(TruncatedDelayText(ch.delay, delayUnit));
    }

    // A link also counts as a lock: the output buttons are disabled while the partners depend on
    // the output types.
    if (live.linkMode != 0) {
        linkButton.SetSelected(true);
        live.lockMode = 1;
        lockButton.SetSelected(true);
        for (int i = 0; i < outputs; ++i) chOutputButton[static_cast<std::size_t>(i)].SetEnabled(false);
        for (int i = 0; i < outputs; ++i)
            live.linkOutputs[static_cast<std::size_t>(i)] = PartnerByOutputType(live, i, outputs);
    } else {
        linkButton.SetSelected(false);
        // Clears partners left from an earlier link; -1 stands for none.
        for (int i = 0; i < outputs; ++i) live.linkOutputs[static_cast<std::size_t>(i)] = -1;
        lockButton.SetSelected(live.lockMode != 0);
        for (int i = 0; i < outputs; ++i) chOutputButton[static_cast<std::size_t>(i)].SetEnabled(live.lockMode == 0);
    }

    // The main window re-selects the current channel on this click.
    RefAt(chEnable, current).Activate();

    // UpdateEqualizer recalculates only the current channel and its partner, yet passes the curves
    // of all outputs to the editor, so the others are calculated here.
    for (int i = 0; i < outputs; ++i)
        CalcChannelCurves(i, live.channels[static_cast<std::size_t>(i)].bypass == 1, CURVE_POINTS);
    UpdateEqualizer(-1);
}

// Rewrites the volume texts from the profile and moves only the main slider; the channel sliders
// stay where they are.
void EqualizerManager::UpdateAllVolumeEdit() {
    const Profile& live = Live();
    LogPrintW(L"EqualizerManager::UpdateAllVolumeEdit");
    // Without the main slider there is no minimum, so no field reads "${off}".
    const bool haveMinimum = static_cast<bool>(mainVolumeSlider);
    const int minimum = mainVolumeSlider.GetMinValue();
    LogPrintW(L"on main volume edit change to %d dB\n", live.mainVolume);
    mainVolumeSlider.SetValue(live.mainVolume);
    mainVolumeEdit.SetText(VolumeText(live.mainVolume, haveMinimum && live.mainVolume == minimum));
    const int outputs = OutputCount();
    for (int i = 0; i < outputs; ++i) {
        // Channel gains are whole dB like the main volume, so they are compared with the main
        // slider's minimum and not with that of their own slider, which is in tenths.
        const int gain = live.channels[static_cast<std::size_t>(i)].gain;
        LogPrintW(L"on ch volume edit change to %d dB\n", gain);
        chVolumeEdit[static_cast<std::size_t>(i)].SetText(VolumeText(gain, haveMinimum && gain == minimum));
    }
}

void EqualizerManager::UpdateEqEdits(int channel) {
    const Profile& live = Live();
    // Only bands that are both in use and within the channel's capacity count: a size of 12 with
    // room for 10 fills rows 0 to 9.
    const int bands = std::min(live.GetEqSize(channel), live.GetBandCapacity(channel));
    const bool parametric = eqModeButton.GetSelected();
    const bool bypassed = bands > 0 && live.channels[static_cast<std::size_t>(channel)].bypass == 1;
    // Stays null without bands; it is read only for rows below the band count.
    const EqBand* band = bands > 0 ? live.GetEqBands(channel) : nullptr;
    for (int row = 0; row < BAND_ROWS; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (row < bands) {
            const EqBand& b = band[row];
            eqFreq[r].SetEnabled(parametric);
            eqQ[r].SetEnabled(parametric);
            eqGain[r].SetEnabled(true);
            eqSlider[r].SetEnabled(true);
            eqFreq[r].SetText(FormatText(L"%d", b.freq));
            eqQ[r].SetText(FormatText(L"%.2f", static_cast<double>(b.eqFactor)));
            // A bypassed channel or a disabled band shows 0 dB; the stored gain stays.
            const float shown = !bypassed && b.enable ? b.eqGain : 0.0f;
            eqGain[r].SetText(FormatText(L"%.1f", static_cast<double>(shown)));
            // The slider takes tenths of a dB, so 2.5 dB is set as 25.
            eqSlider[r].SetValue(static_cast<int>(shown * 10.0f));
        } else {
            // Rows past the last band are disabled and zeroed, so that nothing remains from a
            // channel with more bands.
            for (const auto* field : {&eqFreq[r], &eqQ[r], &eqGain[r]}) field->SetEnabled(false);
            eqSlider[r].SetEnabled(false);
            eqFreq[r].SetText(L"0");
            eqQ[r].SetText(L"0");
            eqGain[r].SetText(L"0.0");
            eqSlider[r].SetValue(0);
        }
    }
}

// Redraws the graph for the current channel; an index out of range leaves it as it was.
// selectedBand is only passed on to the editor.
void EqualizerManager::UpdateEqualizer(int selectedBand) {
    Profile& live = Live();
    const int current = live.currChannel;
    if (current < 0 || current >= MAX_OUTPUT_CHANNELS) return;
    const ChannelConfig& ch = live.channels[static_cast<std::size_t>(current)];

    const std::uint64_t curvesStart = platform::TickCountMs();
    CalcChannelCurves(current, ch.bypass == 1, CURVE_POINTS);
    const int partner = live.linkOutputs[static_cast<std::size_t>(current)];
    // A linked partner's curve is recalculated as well. The remaining outputs keep the curves last
    // calculated for them.
    if (live.linkMode == 1 && partner >= 0 && partner < MAX_OUTPUT_CHANNELS)
        CalcChannelCurves(partner, live.channels[static_cast<std::size_t>(partner)].bypass == 1, CURVE_POINTS);
    LogPrintW(L"UpdateEqualizer 0 cost time %d ms\n", ElapsedMs(curvesStart));

    const std::uint64_t handOverStart = platform::TickCountMs();
    // The editor gets a copy, so a disabled band stored at 4.5 dB can be drawn at 0 without
    // changing the profile.
    std::array<EqBand, BAND_ROWS> shown{};
    // BAND_ROWS is part of the minimum because it is the size of the copy being filled.
    const int count = std::min({live.GetEqSize(current), live.GetBandCapacity(current), BAND_ROWS});
    for (int i = 0; i < count; ++i) {
        const EqBand& b = live.GetEqBands(current)[i];
        EqBand& s = shown[static_cast<std::size_t>(i)];
        s.freq = b.freq;
        s.eqFactor = b.eqFactor;
        s.enable = b.enable;
        s.eqGain = ch.bypass == 1 || !b.enable ? 0.0f : b.eqGain;
    }
    const int outputs = OutputCount();
    equalizer.Use([&](UIEqualizer& editor) {
        // The count is raised to at least 0 before the cast, as a negative one would turn into a
        // huge unsigned length.
        editor.SetEqBands(std::span(shown).first(static_cast<std::size_t>(std::max(count, 0))), count, selectedBand);
        editor.setCurEqHpLp(ch.crossover.GetHpFs(), ch.crossover.GetLpFs());
        editor.SetCurves(live.freqGrid, live.gainCurve, outputs, current, live.showChEqualizer, 0);
        editor.Invalidate();
    });
    LogPrintW(L"UpdateEqualizer 1 cost time %d ms\n", ElapsedMs(handOverStart));
}
