// A tuning put on the controls of the main layout "XML_MAIN" as the tuning engine shows one: channel
// labels, speaker marks, levels, the current channel's bands and crossover, and curves computed by the
// engine. For the tests and benchmarks that look at the real window; no test framework here.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ChannelCurves.h"
#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "engine/Profile.h"
#include "toolkit/CComboUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "ui/controls/CSButtonUI.h"
#include "ui/controls/UIEqualizer.h"

namespace ui_test {

// What the main window shows in a picture.
struct TuningState {
    // Only 6 selects the smaller model; other values take the branch for 8. It is also the bound
    // for loops over the profile's channels.
    int outputs = 8;          // the model's output count: 8, or 6 (columns 6 and 7 and three sources hidden)
    bool parametric = false;  // the equaliser mode of "btn_arg_eq"
    // Indexes the profile's arrays unchecked, so it must be from 0 to outputs - 1. Channels 0 and
    // 1 are the linked pair and are shown selected together.
    int current = 2;          // the current channel
    bool connected = true;
};

// The main window's controls by name, as the tuning engine binds them.
class MainControls {
public:
    // Keeps only a reference, so the manager must outlive this object.
    explicit MainControls(toolkit::CPaintManagerUI& manager) : m_manager(manager) {}

    // Gives null both for a missing name and for a control of another class. Most callers use the
    // result without a test and so rely on the layout that MainLayoutTest checks.
    template <class T = toolkit::CControlUI>
    T* Find(const std::wstring& name) const {
        return dynamic_cast<T*>(m_manager.FindControl(name));
    }
    template <class T = toolkit::CControlUI>
    T* Numbered(const std::wstring& prefix, int i) const {
        return Find<T>(prefix + std::to_wstring(i));
    }
    void SetText(const std::wstring& name, const std::wstring& text) const {
        // Unlike most uses of Find, this one passes over a missing control.
        if (toolkit::CControlUI* c = Find(name)) c->SetText(text);
    }

    // A plausible tuning in p, shown on the controls: the model's default outputs with their crossovers,
    // a few bands raised and cut, channel 1 muted, channel 3 reversed, channels 0 and 1 linked and locked,
    // connected.
    void ShowTuning(Profile& p, const TuningState& state) const;
    // The equaliser, crossover and curves of the current channel.
    void ShowChannel(Profile& p, const TuningState& state) const;

private:
    toolkit::CPaintManagerUI& m_manager;
};

// Works in two passes: it first fills the profile and computes the curves, and then copies the
// values to the controls, ending with ShowChannel for the current channel. It changes the model
// capabilities and the output name map for the whole program, not just p.
inline void MainControls::ShowTuning(Profile& p, const TuningState& state) const {
    SetModelCapabilities(state.outputs == 6 ? 0x25 : 0x24);
    InitOutputNameMap();
    // Takes a yes or no for the six-output model, not the count itself. The loop below reads
    // p.outputs to choose each crossover, so this has to come first.
    p.SetOutputCount(state.outputs == 6);
    const int n = state.outputs;
    for (int c = 0; c < n; ++c) {
        ChannelConfig& ch = p.channels[static_cast<std::size_t>(c)];
        ch.crossover = GetDefaultCrossover(p.outputs[static_cast<std::size_t>(c)]);
        ch.bypass = 0;
        // Gives each channel its own level, from 0 down to -21 for channel 7, so that the columns
        // can be told apart.
        ch.gain = -3 * c;
        ch.mute = c == 1;
        ch.phase = c == 3;
        ch.delay = 0.35f * static_cast<float>(c);
        for (int b = 0; b < p.GetEqSize(c); ++b) {
            // A sine of height 5 rounded to tenths, shifted by the channel. Band 0 of channel 2
            // has sin(2) = 0.909, times 50 is 45.5, which rounds to 45 and gives 4.5.
            const float gain = static_cast<float>(std::round(10.0 * 5.0 * std::sin(b * 0.55 + c))) / 10.0f;
            // Only every third band gets its gain and the rest stay flat. Band 12 is among them
            // and gets its own factor of 2.2, so one curve differs in width.
            ch.bands[b].Set(b % 3 == 0 ? gain : 0.0f, b == 12 ? 2.2f : DEFAULT_EQ_Q, ISO_BAND_FREQS[b], 1);
        }
        // The first four channels are shown, and the current one as well, so its curve is there
        // even for channel 6.
        p.showChEqualizer[static_cast<std::size_t>(c)] = c < 4 || c == state.current;
        // Comes last in the loop, because the curves are computed from the crossover and bands set
        // above.
        CalcChannelCurves(p, c, false, CURVE_POINTS);
    }
    p.linkMode = p.lockMode = 1;
    // -1 stands for no partner; the two lines below make channels 0 and 1 point at each other.
    p.linkOutputs.fill(-1);
    p.linkOutputs[0] = 1;
    p.linkOutputs[1] = 0;

    // Runs over all columns of the layout, not just the model's, so that the surplus ones are
    // hidden. Their other controls are left as they were.
    for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) {
        const bool shown = c < n;
        Find(L"ch_settings_" + std::to_wstring(c))->SetVisible(shown);
        if (!shown) continue;
        const ChannelConfig& ch = p.channels[static_cast<std::size_t>(c)];
        Numbered<toolkit::CControlUI>(L"ch_output_btn_", c)
            ->SetText(GetOutputLabelKey(p.outputs[static_cast<std::size_t>(c)]));
        // The lock set above makes this disable the buttons for every shown channel; a picture of
        // unlocked outputs enables them again afterwards.
        Numbered<toolkit::CControlUI>(L"ch_output_btn_", c)->SetEnabled(!p.lockMode);
        // With current 0 or 1 both linked columns are selected; with current 2 only column 2 is.
        Numbered<CSButtonUI>(L"ch_enable_", c)->SetSelected(c == state.current || (state.current <= 1 && c <= 1));
        Numbered<toolkit::COptionUI>(L"ch_show_", c)
            ->Selected(p.showChEqualizer[static_cast<std::size_t>(c)] != 0, false);
        // The slider counts tenths, so a gain of -21 becomes -210, within its range of -600 to 0.
        Numbered<toolkit::CSliderUI>(L"slider_ch_volume_", c)->SetValue(ch.gain * 10);
        Numbered<toolkit::CControlUI>(L"edit_ch_volume_", c)->SetText(std::to_wstring(ch.gain));
        Numbered<toolkit::COptionUI>(L"ch_mute_", c)->Selected(ch.mute != 0, false);
        Numbered<toolkit::COptionUI>(L"ch_phase_", c)->Selected(ch.phase != 0, false);
        Numbered<toolkit::CControlUI>(L"ch_phase_", c)->SetText(ch.phase ? L"${reverse phase}" : L"${positive_phase}");
        // The slider counts thousandths, so 0.35 for channel 1 becomes 350; the field beside it
        // shows the same value as "0.350".
        Numbered<toolkit::CSliderUI>(L"slider_ch_delay_", c)->SetValue(static_cast<int>(ch.delay * 1000));
        wchar_t delay[16];
        std::swprintf(delay, 16, L"%.3f", static_cast<double>(ch.delay));
        Numbered<toolkit::CControlUI>(L"edit_ch_delay_", c)->SetText(delay);
    }
    for (int s = 1; s <= 24; ++s) {
        auto* mark = Numbered<CSButtonUI>(L"speaker_", s);
        // The number in a mark's name is the output type itself, so it can be asked of the profile
        // directly.
        mark->SetVisible(p.HasOutputType(s));
        const int own = p.outputs[static_cast<std::size_t>(state.current)];
        mark->SetSelected(s == own ||
                          (state.current <= 1 && s == p.outputs[static_cast<std::size_t>(1 - state.current)]));
    }
    for (const wchar_t* name : {L"btn_input_source_spdif", L"btn_input_source_coax", L"btn_input_source_low"})
        Find(name)->SetVisible(n == 8);
    Find<toolkit::COptionUI>(L"btn_input_source_bt")->Selected(true, false);
    // Set unscaled, unlike the channel volumes, as this slider has a step of 1 in whole units.
    Find<toolkit::CSliderUI>(L"slider_main_volume")->SetValue(-12);
    SetText(L"edit_main_volume", L"-12");
    Find<CSButtonUI>(L"btn_link_output")->SetSelected(p.linkMode != 0);
    Find<CSButtonUI>(L"btn_lock_output")->SetSelected(p.lockMode != 0);
    auto* connect = Find<CSButtonUI>(L"btnConnect");
    connect->SetSelected(state.connected);
    connect->SetText(state.connected ? L"${btn_connected}" : L"${btn_disconnected}");
    connect->SetTextColor(state.connected ? 0xFF00FF00 : 0xFFFF0000);
    const wchar_t* scenes[] = {L"Daily", L"Bass+", L"", L"Vocal", L"", L"", L"", L"", L"", L""};
    for (int i = 0; i < 10; ++i)
        SetText(L"btn_profile_" + std::to_wstring(i), *scenes[i] ? scenes[i] : L"POS" + std::to_wstring(i + 1));
    Numbered<toolkit::COptionUI>(L"btn_profile_", 1)->Selected(true, false);

    // Last, because it draws the curves computed above.
    ShowChannel(p, state);
}

// Needs a profile whose curves are already computed, since it hands p.gainCurve to the editor
// without calculating anything.
inline void MainControls::ShowChannel(Profile& p, const TuningState& state) const {
    const int cur = state.current;
    const ChannelConfig& ch = p.channels[static_cast<std::size_t>(cur)];
    const int bands = p.GetEqSize(cur);
    // Goes over all 31 rows of the layout, even if the channel has fewer bands, so that no row
    // keeps old text.
    for (int b = 0; b < 31; ++b) {
        const bool present = b < bands;
        // Rows past the channel's bands show a flat default at the usual frequency and are
        // disabled below. The stored bands beyond the count are not read.
        const EqBand band = present ? ch.bands[b] : EqBand{0.0f, DEFAULT_EQ_Q, ISO_BAND_FREQS[b], 1};
        wchar_t text[16];
        std::swprintf(text, 16, L"%d", band.freq);
        Numbered<toolkit::CControlUI>(L"eq_freq_", b)->SetText(text);
        std::swprintf(text, 16, L"%.2f", static_cast<double>(band.eqFactor));
        Numbered<toolkit::CControlUI>(L"eq_q_", b)->SetText(text);
        std::swprintf(text, 16, L"%.1f", static_cast<double>(band.eqGain));
        Numbered<toolkit::CControlUI>(L"eq_gain_", b)->SetText(text);
        // Tenths again: a gain of 4.5 puts the slider at 45, within -180 to 120.
        Numbered<toolkit::CSliderUI>(L"eq_slider_", b)->SetValue(static_cast<int>(band.eqGain * 10));
        // Frequency and Q can be edited in parametric mode only, while gain and its slider work in
        // both modes.
        Numbered<toolkit::CControlUI>(L"eq_freq_", b)->SetEnabled(present && state.parametric);
        Numbered<toolkit::CControlUI>(L"eq_q_", b)->SetEnabled(present && state.parametric);
        Numbered<toolkit::CControlUI>(L"eq_gain_", b)->SetEnabled(present);
        Numbered<toolkit::CControlUI>(L"eq_slider_", b)->SetEnabled(present);
    }
    auto* mode = Find<CSButtonUI>(L"btn_arg_eq");
    mode->SetSelected(state.parametric);
    mode->SetText(state.parametric ? L"${peq_mode}" : L"${geq_mode}");
    SetText(L"btn_bypass", L"${bypass_eq}");
    const Crossover& x = ch.crossover;
    // The stored value is used directly as the item index, which is why the type lists keep a
    // hidden item 0.
    Find<toolkit::CComboUI>(L"hp_type")->SelectItem(x.GetHpType());
    Find<toolkit::CComboUI>(L"lp_type")->SelectItem(x.GetLpType());
    Find<toolkit::CComboUI>(L"hp_slop")->SelectItem(x.GetHpSlope());
    Find<toolkit::CComboUI>(L"lp_slop")->SelectItem(x.GetLpSlope());
    SetText(L"hp_freq", std::to_wstring(x.GetHpFs()) + L"Hz");
    SetText(L"lp_freq", std::to_wstring(x.GetLpFs()) + L"Hz");

    auto* eq = Find<UIEqualizer>(L"equalizer");
    // Brings the layout up to date first, so that the curve editor has its place and size when it
    // receives the data.
    m_manager.UpdateLayout();
    eq->SetParametricMode(state.parametric);
    // The span covers only the bands the channel has, in step with the count passed beside it.
    eq->SetEqBands(std::span<const EqBand>(ch.bands, static_cast<std::size_t>(bands)), bands, 4);
    eq->setCurEqHpLp(x.GetHpFs(), x.GetLpFs());
    eq->SetCurves(p.freqGrid, p.gainCurve, state.outputs, cur, p.showChEqualizer, 0);
}

}  // namespace ui_test
