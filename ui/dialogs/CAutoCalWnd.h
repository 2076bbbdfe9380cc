// CAutoCalWnd: the device's automatic room calibration. The user chooses the output channels, what to
// calibrate (equaliser, delay, phase) and a sound preset and starts the measurement; AutoCalThread
// polls the device's status about once a second and fetches each channel's measured spectrum and
// computed equaliser when the device has them; the window shows the step, the progress and both
// curves in the calibration view, and at the end the result is applied or discarded on the device.
// Close codes: 1 once the result was applied or discarded with the buttons, or applied when the close
// asked about it, and when the connection closes the window: the device's settings are to be read
// again. 0 otherwise (declined at the close: discarded; no result; a system close).
//
// Definitions by concern:
//   CAutoCalWnd.cpp          construction, layout, closing, ShowAutoCalWnd
//   CAutoCalWndNotify.cpp    start, stop, apply, discard, the close button, the selections
//   CAutoCalWndMessages.cpp  the device's statuses and records, the worker's progress
//   CAutoCalWndCurves.cpp    CalcEqResponse, CalcSpectrumCurve, handing the curves to the view
//   AutoCalThread.cpp        the worker
//
// Threads: the window and everything it shows belong to the UI thread, which alone decides whether a
// calibration runs (idle, running, completed, decided). The worker sends its commands on its own
// thread, reads the few atomics below that the UI thread writes, and reports only by posting.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "devicelink/McuLink.h"
#include "devicelink/ReplyRecords.h"
#include "devicelink/WorkerThread.h"
#include "engine/Profile.h"
#include "platform/StopSignal.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/WindowImplBase.h"
#include "ui/controller/ControlRef.h"
#include "ui/controls/UIEqualizerAc.h"

class EqualizerManager;

// Each of the worker's two sleeps per status read.
inline constexpr unsigned AUTO_CAL_SLEEP_MS = 500;

struct AutoCalTimings {
    unsigned sleepMs = AUTO_CAL_SLEEP_MS;
};

// The spectrum is read in this many ranges of points.
inline constexpr int SPECTRUM_READS = 14;
inline constexpr int SPECTRUM_READ_POINTS = 9;
// The equaliser of a ready channel is read as bands 0-5 and 6-10.
inline constexpr int AUTO_CAL_EQ_BANDS = 11;
inline constexpr int AUTO_CAL_PRESETS = 9;  // "audio_effect_0" .. "audio_effect_8"

// Calibration statuses of MSG_IRC_VALUE that the window acts on.
inline constexpr int IRC_STATUS_SPECTRUM_READY = 7;
inline constexpr int IRC_STATUS_EQ_READY = 8;
inline constexpr int IRC_STATUS_DATA_UPDATE = 9;
inline constexpr int IRC_STATUS_DONE = 10;
inline constexpr int IRC_STATUS_FAILED = 11;
inline constexpr int IRC_STATUS_EXIT = 12;
inline constexpr bool IsFinalIrcStatus(int status) { return status >= IRC_STATUS_DONE && status <= IRC_STATUS_EXIT; }

// IRC_Ctrl operations.
inline constexpr int IRC_STOP = 0;
inline constexpr int IRC_START = 1;
inline constexpr int IRC_APPLY = 2;
inline constexpr int IRC_DISCARD = 3;

struct AutoCalSpectrumPoint {
    float level = 0;    // dB
    int frequency = 0;  // Hz
};
using AutoCalSpectrum = std::array<AutoCalSpectrumPoint, SPECTRUM_POINTS>;

class CAutoCalWnd : public toolkit::WindowImplBase {
public:
    // The live settings (the channels' output types) and the link; both outlive the window.
    CAutoCalWnd(Profile& profile, McuLink& link, AutoCalTimings timings = {});
    // Stops and joins a worker still there.
    ~CAutoCalWnd() override;

    // "CurveAc" and "SButton", without regard to case; nothing for other tags.
    toolkit::CControlUI* CreateControl(std::wstring_view tag) override;
    void Notify(toolkit::TNotifyUI& msg) override;
    // "closebtn" only.
    void OnClick(toolkit::TNotifyUI& msg) override;
    const toolkit::NotifyMap* GetNotifyMap() const override;

    // The channel's equaliser response from its bands, on LogFrequencyGrid(48000, points); a channel
    // without bands keeps its curve.
    void CalcEqResponse(int channel, int points);
    // The channel's spectrum as doubles for the view (points is not used).
    void CalcSpectrumCurve(int channel, int points);

    // What the window holds, for the tests.
    bool IsRunning() const { return running; }
    bool ResultsPending() const { return resultsPending; }
    bool Decided() const { return decided; }
    std::uint16_t ChannelMask() const { return mIrcCh.load(); }
    int CalibrationModel() const { return mIrcModel.load(); }
    int EqMode() const { return eqMode.load(); }
    int BandCount(int channel) const;
    const std::array<EqBand, WIDE_BAND_COUNT>& Bands(int channel) const;
    const AutoCalSpectrum& Spectrum(int channel) const;
    const Curve& EqGainCurve(int channel) const;
    const SpectrumCurve& SpectrumLevelCurve(int channel) const;
    bool WorkerExists() const { return worker != nullptr; }
    // AutoCalThreads between their first and last line.
    int WorkersRunning() const { return workersRunning.load(); }

protected:
    std::wstring GetNativeClassName() const override;
    std::wstring GetLayoutId() const override;
    void OnLayoutLoaded() override;
    // Closing, by any way, during a run first stops the device's calibration and ends the worker.
    LRESULT HandleClose(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnWindowDestroyed(HWND hwnd) override;

private:
    friend void AutoCalThread(CAutoCalWnd* window);

    // CAutoCalWndNotify.cpp
    void OnStartClicked();
    void StartCalibration();
    void StopCalibration();
    void OnApplyClicked();
    void OnDiscardClicked();
    void OnCloseClicked();
    void OnSelectChanged(toolkit::TNotifyUI& msg);
    // Ends a worker still there (it has nothing left to do or is told to stop) and waits for it.
    void JoinWorker();
    // A run still going is stopped on the device and its worker ended: for the window's close.
    void EndRunForClose();
    // The buttons as they are between runs.
    void ShowIdle();

    // CAutoCalWndMessages.cpp
    void OnIrcValue(WPARAM kind, LPARAM value);
    void OnIrcStatus(int status, int value);
    void OnDistance(const IrcDistanceReply& reply);
    void OnEqRecord(const IrcEqReply& reply);
    void OnSpectrumRecord(const IrcSpectrumReply& reply);

    // CAutoCalWndCurves.cpp
    void ShowEqCurves();
    void ShowSpectrumCurves();

    int OutputCount() const;

    Profile* profile;
    McuLink* link;
    const AutoCalTimings timings;

    // Controls.
    ControlRef<toolkit::CButtonUI> closeButton;                                    // "closebtn"
    ControlRef<toolkit::COptionUI> displaySpectrum;                                // "display_spk"
    ControlRef<toolkit::COptionUI> displayEq;                                      // "display_eq"
    ControlRef<toolkit::CProgressUI> progress;                                     // "progress"
    ControlRef<toolkit::CControlUI> tips;                                          // "tips"
    std::array<ControlRef<toolkit::COptionUI>, MAX_OUTPUT_CHANNELS> channelBoxes;  // "ch_checkbox_%d"
    std::array<ControlRef<toolkit::COptionUI>, AUTO_CAL_PRESETS> presets;          // "audio_effect_%d"
    ControlRef<toolkit::COptionUI> calibrateEq;                                    // "irc_eq"
    ControlRef<toolkit::COptionUI> calibrateDelay;                                 // "irc_delay"
    ControlRef<toolkit::COptionUI> calibratePhase;                                 // "irc_phase"
    ControlRef<toolkit::CButtonUI> startButton;                                    // "start_auto_cal"
    ControlRef<UIEqualizerAc> view;                                                // "equalizer_ac"
    ControlRef<toolkit::CButtonUI> applyButton;                                    // "irc_save_data"
    ControlRef<toolkit::CButtonUI> discardButton;                                  // "irc_cancel_data"

    // The calibration's data, UI thread.
    std::array<std::array<EqBand, WIDE_BAND_COUNT>, MAX_OUTPUT_CHANNELS> bands{};
    std::array<int, MAX_OUTPUT_CHANNELS> bandCount{};
    std::array<AutoCalSpectrum, MAX_OUTPUT_CHANNELS> spectrum{};
    std::array<Curve, MAX_OUTPUT_CHANNELS> eqFreq{};
    std::array<Curve, MAX_OUTPUT_CHANNELS> eqGain{};
    std::array<SpectrumCurve, MAX_OUTPUT_CHANNELS> spectrumFreq{};
    std::array<SpectrumCurve, MAX_OUTPUT_CHANNELS> spectrumLevel{};
    std::array<std::uint8_t, MAX_OUTPUT_CHANNELS> showChannel{};
    std::uint8_t showEqCurves = 1;
    std::uint8_t showSpectrum = 1;

    // Set by the UI thread, read by the worker.
    std::atomic<std::uint16_t> mIrcCh{0};  // bit c: channel c is calibrated
    std::atomic<int> mIrcModel{7};         // bit 0 equaliser, bit 1 delay, bit 2 phase
    std::atomic<int> eqMode{0};            // 0 no preset, 1..9 the first preset chosen
    std::atomic<int> mIrcStatus{0};        // the last status or record kind received
    std::atomic<BYTE> dataChannel{0};      // the channel whose data is ready (statuses 7 and 8)
    std::atomic<int> progressValue{0};
    std::atomic<BYTE> skipProgress{0};  // status 9: the worker skips one progress report and clears it
    platform::StopSignal stopRequested;
    HWND workerTarget;  // where the worker posts; set before it starts
    std::atomic<int> workersRunning{0};

    // The window's state, UI thread only.
    bool running = false;         // a calibration runs on the device
    bool resultsPending = false;  // completed, its result on the device, not yet applied or discarded
    bool decided = false;         // applied or discarded after completion
    std::unique_ptr<WorkerThread> worker;
};

// The polling loop: select the module, start, then read the status about once a second and the
// ready channel's spectrum (status 7) or equaliser (status 8), until the status is final or a stop is
// requested, which ends it within one exchange.
void AutoCalThread(CAutoCalWnd* window);

// Runs the calibration window modally over parent (minimised meanwhile, shown normally afterwards)
// for the controller's live settings and link, recorded as the open calibration window for the run.
// Returns the close code; 1: the calibration finished and its result was applied or discarded.
int ShowAutoCalWnd(HWND parent, EqualizerManager& manager, const AutoCalTimings& timings = {});
