/*
 * Sets up, runs and tears down the calibration window. The constructor gives each output channel
 * flat bands and a zero-level spectrum, so that OnLayoutLoaded has curves to compute and show once
 * it has bound the controls. As its last step OnLayoutLoaded gives the link this window's handle,
 * and from then on replies can reach it. Closing or destroying the window first ends a run;
 * OnWindowDestroyed then withdraws the handle and deletes the object. ShowAutoCalWnd wraps that
 * life in a modal call and afterwards relies only on the returned code and the parent.
 */
#include "ui/dialogs/CAutoCalWnd.h"

#include "engine/SettingsConstants.h"
#include "toolkit/AttributeParse.h"
#include "ui/DpiChoice.h"
#include "ui/ModalDialog.h"
#include "ui/NotifyMaps.h"
#include "ui/WindowClasses.h"
#include "ui/controller/ControlBinding.h"
#include "ui/controller/EqualizerManager.h"
#include "ui/controls/CSButtonUI.h"
#include "ui/dialogs/OpenWindows.h"

namespace {

// Output types a calibration never measures: no speaker, and the subwoofers.
constexpr int kNoSpeaker = 0;
bool IsSubwoofer(int type) { return type >= 22 && type <= 24; }

}  // namespace

// Fills data only and touches no control, since none is bound yet. Channels past the output count
// keep zero bands.
CAutoCalWnd::CAutoCalWnd(Profile& liveProfile, McuLink& deviceLink, AutoCalTimings sleeps)
    : profile(&liveProfile), link(&deviceLink), timings(sleeps) {
    const int outputs = OutputCount();
    for (int c = 0; c < outputs; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        // The band arrays have room for the wide count on every channel. On a narrow channel the
        // entries past bandCount stay unused, so loops must stop at bandCount, not at the array's
        // size.
        bandCount[ch] = c < WIDE_BAND_CHANNELS ? WIDE_BAND_COUNT : NARROW_BAND_COUNT;
        for (int j = 0; j < bandCount[ch]; ++j)
            bands[ch][static_cast<std::size_t>(j)].Set(0.0f, DEFAULT_EQ_Q, ISO_BAND_FREQS[static_cast<std::size_t>(j)],
                                                       1);
        // Evenly spaced in integer steps: the last point lies at 19834 Hz.
        for (int k = 0; k < SPECTRUM_POINTS; ++k)
            spectrum[ch][static_cast<std::size_t>(k)] = {0.0f, MIN_FREQ + (MAX_FREQ - MIN_FREQ) * k / SPECTRUM_POINTS};
        showChannel[ch] = 1;
    }
}

// The worker reads this object's atomics through a plain pointer, so it must have ended before the
// members are destroyed.
CAutoCalWnd::~CAutoCalWnd() { JoinWorker(); }

int CAutoCalWnd::OutputCount() const { return EqualizerManager::OutputCount(); }

std::wstring CAutoCalWnd::GetNativeClassName() const {
    return std::wstring(WindowClassOf(WindowKind::AutoCal).nativeClassName);
}

std::wstring CAutoCalWnd::GetLayoutId() const { return std::wstring(WindowClassOf(WindowKind::AutoCal).layoutKey); }

toolkit::CControlUI* CAutoCalWnd::CreateControl(std::wstring_view tag) {
    if (toolkit::EqualsNoCase(tag, L"CurveAc")) return new UIEqualizerAc;
    if (toolkit::EqualsNoCase(tag, L"SButton")) return new CSButtonUI;
    return nullptr;
}

const toolkit::NotifyMap* CAutoCalWnd::GetNotifyMap() const { return &ClickNotifyMap<CAutoCalWnd>::map; }

// The order matters: controls are bound before they are set, the curves are computed before they
// are shown, and the handle is published last.
void CAutoCalWnd::OnLayoutLoaded() {
    ApplyDpiRule(m_pm);
    ControlBinder bind(m_pm);
    bind.Bind(closeButton, L"closebtn");
    bind.Bind(displaySpectrum, L"display_spk");
    bind.Bind(displayEq, L"display_eq");
    bind.Bind(progress, L"progress");
    bind.Bind(tips, L"tips");
    for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c)
        bind.Bind(channelBoxes[static_cast<std::size_t>(c)], L"ch_checkbox_%d", c);
    for (int i = 0; i < AUTO_CAL_PRESETS; ++i) bind.Bind(presets[static_cast<std::size_t>(i)], L"audio_effect_%d", i);
    bind.Bind(calibrateEq, L"irc_eq");
    bind.Bind(calibrateDelay, L"irc_delay");
    bind.Bind(calibratePhase, L"irc_phase");
    bind.Bind(startButton, L"start_auto_cal");
    bind.Bind(view, L"equalizer_ac");
    bind.Bind(applyButton, L"irc_save_data");
    bind.Bind(discardButton, L"irc_cancel_data");

    const int outputs = OutputCount();
    for (int c = 0; c < outputs; ++c) {
        const auto& box = channelBoxes[static_cast<std::size_t>(c)];
        box.SetVisible(true);
        box.Selected(true, false);
        showChannel[static_cast<std::size_t>(c)] = 1;
    }
    for (int c = 0; c < outputs; ++c) {
        CalcEqResponse(c, CURVE_POINTS);
        CalcSpectrumCurve(c, CURVE_POINTS);
        const int type = profile->outputs[static_cast<std::size_t>(c)];
        // Both curves are computed before this test, so an excluded channel has data too. Its box
        // is cleared and disabled and its curve hidden.
        if (type != kNoSpeaker && !IsSubwoofer(type)) continue;
        const auto& box = channelBoxes[static_cast<std::size_t>(c)];
        box.Selected(false, false);
        box.SetEnabled(false);
        showChannel[static_cast<std::size_t>(c)] = 0;
        // Only a subwoofer gets the explanation; a channel without a speaker is disabled without
        // one.
        if (IsSubwoofer(type)) box.Use([](toolkit::COptionUI& b) { b.SetToolTip(L"${irc_subwoof_not_test}"); });
    }
    ShowEqCurves();
    ShowSpectrumCurves();
    link->ircWnd.store(GetHWND());
}

void CAutoCalWnd::OnWindowDestroyed(HWND hwnd) {
    // Replies that come later have nowhere to go; the link frees them.
    HWND mine = hwnd;
    // Clears the link's handle only if it still names this window, so that a handle stored since
    // by another window survives. A failed exchange overwrites its first argument, hence the local
    // copy.
    link->ircWnd.compare_exchange_strong(mine, HWND());
    WindowImplBase::OnWindowDestroyed(hwnd);
    // Must come last, as no member may be used after it. The destructor joins a worker that is
    // still there.
    delete this;
}

// Leaving handled false lets the message go on to its normal processing, so the window really
// closes after the run has ended.
LRESULT CAutoCalWnd::HandleClose(UINT, WPARAM, LPARAM, bool& handled) {
    EndRunForClose();
    handled = false;
    return 0;
}

// An ordinary close comes through here as well, after HandleClose, so EndRunForClose has to
// tolerate a second call.
LRESULT CAutoCalWnd::HandleDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    // A window destroyed without a close (its owner went) stops a run all the same.
    EndRunForClose();
    handled = false;
    return 0;
}

// An index out of range gives 0 here, while the accessors below throw std::out_of_range; a
// negative index becomes a huge unsigned one and throws too.
int CAutoCalWnd::BandCount(int channel) const {
    return channel >= 0 && channel < MAX_OUTPUT_CHANNELS ? bandCount[static_cast<std::size_t>(channel)] : 0;
}

const std::array<EqBand, WIDE_BAND_COUNT>& CAutoCalWnd::Bands(int channel) const {
    return bands.at(static_cast<std::size_t>(channel));
}

const AutoCalSpectrum& CAutoCalWnd::Spectrum(int channel) const {
    return spectrum.at(static_cast<std::size_t>(channel));
}

const Curve& CAutoCalWnd::EqGainCurve(int channel) const { return eqGain.at(static_cast<std::size_t>(channel)); }

const SpectrumCurve& CAutoCalWnd::SpectrumLevelCurve(int channel) const {
    return spectrumLevel.at(static_cast<std::size_t>(channel));
}

// The window is allocated with new and never deleted here, because it deletes itself once its
// native window is destroyed.
int ShowAutoCalWnd(HWND parent, EqualizerManager& manager, const AutoCalTimings& timings) {
    auto* window = new CAutoCalWnd(manager.Live(), manager.link, timings);
    const OpenWindowScope<toolkit::CWindowWnd> open(TheOpenWindows().autoCal, window);
    // Null if no toolkit window belongs to the handle; minimising and restoring are then skipped.
    // After the run the handle is looked up again and must give the same pointer, so a parent
    // destroyed meanwhile is not called.
    toolkit::CWindowWnd* parentWindow = toolkit::CWindowWnd::FromHandle(parent);
    const int code = ShowModalDialog(window, parent, WindowClassOf(WindowKind::AutoCal).creationTitle, [parentWindow] {
        if (parentWindow) parentWindow->ShowWindow(toolkit::SW_SHOWMINIMIZED);
    });
    // The parent may have gone during the run (the program was asked to end).
    if (parentWindow && toolkit::CWindowWnd::FromHandle(parent) == parentWindow)
        parentWindow->ShowWindow(toolkit::SW_SHOWNORMAL);
    return code;
}
