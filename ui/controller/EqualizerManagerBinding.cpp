/*
 * Finds the window's controls by name, keeps them in the manager's references and gives them a
 * starting state, then adapts them once the connected model is known. Init comes first, because
 * the other methods work through the references it binds. UpdateControlsByModel follows during a
 * read-back, on the window thread, after the handshake reply has set the output count. Both use
 * one helper for the speaker marks, which follow the output types held in the live profile.
 */
#include "devicelink/Log.h"
#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "toolkit/CPaintManagerUI.h"
#include "ui/controller/ControlBinding.h"
#include "ui/controller/EqualizerManager.h"

namespace {

// The order matters: the position here is the index into sourceButtons, and UpdateControlsByModel
// picks spdif, coax and low as 0, 1 and 3.
constexpr std::array<const wchar_t*, SOURCE_BUTTONS> kSourceButtonNames = {
    L"btn_input_source_spdif", L"btn_input_source_coax", L"btn_input_source_bt",
    L"btn_input_source_low",   L"btn_input_source_hi",
};

// Combo items are laid out 16 pixels high at the window's scale.
void SetItemHeights(const ControlRef<toolkit::CComboUI>& combo) {
    combo.Use([](toolkit::CComboUI& c) {
        for (int i = 0; i < c.GetCount(); ++i)
            if (toolkit::CControlUI* item = c.GetItemAt(i)) item->SetFixedHeight(16);
    });
}

template <class T>
void BindShown(ControlBinder& binder, ControlRef<T>& ref, const wchar_t* pattern, int number) {
    binder.Bind(ref, pattern, number);
    ref.SetVisible(true);
}

}  // namespace

void EqualizerManager::Init(toolkit::CPaintManagerUI* pm, HWND hwnd) {
    // The connection code and its workers post to mainWnd, so it is set before anything below can
    // lead to a message.
    mainWnd = hwnd;
    link.SetMsgWnd(hwnd);
    paintManager = pm;
    ControlBinder binder(*pm);

    binder.Bind(connectButton, L"btnConnect");
    binder.Bind(advanceButton, L"btn_advance");
    const ModelCapabilities& model = ModelCapabilities::Current();
    // One of the four features is enough to keep the button.
    if (!model.hasAutoCalibration && !model.hasInputThreshold && !model.hasInputMix && !model.hasKtv)
        advanceButton.SetVisible(false);

    binder.Bind(equalizer, L"equalizer");
    binder.Bind(mainVolumeEdit, L"edit_main_volume");
    binder.Bind(mainVolumeSlider, L"slider_main_volume");
    binder.Bind(mainMute, L"main_mute");

    binder.Bind(hpType, L"hp_type");
    binder.Bind(lpType, L"lp_type");
    binder.Bind(hpFreq, L"hp_freq");
    binder.Bind(lpFreq, L"lp_freq");
    binder.Bind(hpSlope, L"hp_slop");
    binder.Bind(lpSlope, L"lp_slop");
    for (const auto* combo : {&hpType, &lpType, &hpSlope, &lpSlope}) SetItemHeights(*combo);

    // Names count from 0 like the array, so eq_freq_0 is the row that UpdateEqEdits fills from
    // band 0.
    for (int band = 0; band < BAND_ROWS; ++band) {
        const auto b = static_cast<std::size_t>(band);
        binder.Bind(eqFreq[b], L"eq_freq_%d", band);
        binder.Bind(eqQ[b], L"eq_q_%d", band);
        binder.Bind(eqGain[b], L"eq_gain_%d", band);
        binder.Bind(eqSlider[b], L"eq_slider_%d", band);
    }

    // Every possible channel is bound, not just those of the present model, since the output count
    // can change with the device that connects later.
    for (int channel = 0; channel < MAX_OUTPUT_CHANNELS; ++channel) {
        const auto c = static_cast<std::size_t>(channel);
        binder.Bind(chSettings[c], L"ch_settings_%d", channel);
        BindShown(binder, chShow[c], L"ch_show_%d", channel);
        BindShown(binder, chEnable[c], L"ch_enable_%d", channel);
        BindShown(binder, chOutputButton[c], L"ch_output_btn_%d", channel);
        BindShown(binder, chVolumeSlider[c], L"slider_ch_volume_%d", channel);
        // The slider works in tenths of a dB: a gain of -60 is stored as -60 and set as -600, the
        // minimum. One step of 10 is 1 dB.
        chVolumeSlider[c].Use([](toolkit::CSliderUI& slider) {
            slider.SetMinValue(-600);
            slider.SetMaxValue(0);
            slider.SetChangeStep(10);
        });
        BindShown(binder, chVolumeEdit[c], L"edit_ch_volume_%d", channel);
        BindShown(binder, chMute[c], L"ch_mute_%d", channel);
        BindShown(binder, chPhase[c], L"ch_phase_%d", channel);
        binder.Bind(chDelaySlider[c], L"slider_ch_delay_%d", channel);
        BindShown(binder, chDelayEdit[c], L"edit_ch_delay_%d", channel);
        BindShown(binder, chUnit[c], L"ch_unit_%d", channel);
    }

    for (std::size_t i = 0; i < kSourceButtonNames.size(); ++i) binder.Bind(sourceButtons[i], kSourceButtonNames[i]);
    sourceButtons[0].Selected(true, false);

    // Output types count from 1, so type 1 is "speaker_1" at index 0. Marks start hidden and
    // appear only for types that an output carries.
    for (int type = 1; type <= SPEAKER_MARKS; ++type) {
        ControlRef<CSButtonUI>& mark = speakers[static_cast<std::size_t>(type - 1)];
        binder.Bind(mark, L"speaker_%d", type);
        mark.SetText(L"");
        mark.SetVisible(false);
    }

    // Buttons count the slots from 0, while scene names are read from the device as 1 to
    // SCENE_COUNT.
    for (int slot = 0; slot < SCENE_COUNT; ++slot)
        binder.Bind(profileButtons[static_cast<std::size_t>(slot)], L"btn_profile_%d", slot);

    binder.Bind(resetEqButton, L"btn_reset_eq");
    binder.Bind(bypassButton, L"btn_bypass");
    binder.Bind(eqModeButton, L"btn_arg_eq");
    // While this is unselected, UpdateEqEdits keeps the frequency and Q fields disabled and leaves
    // only the gains editable.
    eqModeButton.SetSelected(false);
    binder.Bind(resetOutputButton, L"btn_reset_output");
    binder.Bind(lockButton, L"btn_lock_output");
    binder.Bind(linkButton, L"btn_link_output");

    // The command this sends is dropped: the queue is still disabled.
    mainVolumeSlider.SetValue(Live().mainVolume);
    SetMainVolume();

    // The main window makes channel 0 current on this click.
    chEnable[0].Activate();

    // Init opens no device, so labels and marks show what the live profile holds at this point.
    const int outputs = OutputCount();
    ShowOutputLabels(outputs);
    ShowSpeakerMarksOfOutputs(outputs);

    connectButton.SetFocus();
}

void EqualizerManager::UpdateControlsByModel() {
    const ModelCapabilities& model = ModelCapabilities::Current();
    const int outputs = OutputCount();
    for (int channel = 0; channel < MAX_OUTPUT_CHANNELS; ++channel) {
        const auto c = static_cast<std::size_t>(channel);
        // Set both ways, so a model with more outputs gets its channels back: with 6 outputs, 0 to
        // 5 are shown and the rest hidden.
        chSettings[c].SetVisible(channel < outputs);
        chShow[c].SetVisible(channel < outputs);
    }
    ShowSpeakerMarksOfOutputs(outputs);

    // spdif, coax and low exist on the first model only; an unknown id leaves them as they are.
    if (model.currentModel == 0x24 || model.currentModel == 0x25)
        for (const std::size_t i : {0u, 1u, 3u}) sourceButtons[i].SetVisible(model.currentModel == 0x24);
}

// Callers pass stored types unchecked; type 0 becomes index -1, and the range is left to RefAt.
const ControlRef<CSButtonUI>& EqualizerManager::Speaker(int type) const { return RefAt(speakers, type - 1); }

// Hides every mark before showing the wanted ones, or a type that no output carries any more would
// keep its mark. A count of 0 therefore just hides them all.
void EqualizerManager::ShowSpeakerMarksOfOutputs(int outputCount) {
    for (const ControlRef<CSButtonUI>& mark : speakers) mark.SetVisible(false);
    for (int i = 0; i < outputCount && i < MAX_OUTPUT_CHANNELS; ++i)
        Speaker(Live().outputs[static_cast<std::size_t>(i)]).SetVisible(true);
}

void EqualizerManager::ShowOutputLabels(int outputCount) {
    for (int i = 0; i < outputCount && i < MAX_OUTPUT_CHANNELS; ++i) {
        // A type without a label key gives null, which is shown as empty text.
        const wchar_t* key = GetOutputLabelKey(Live().outputs[static_cast<std::size_t>(i)]);
        chOutputButton[static_cast<std::size_t>(i)].SetText(key ? key : L"");
    }
}
