// The calibration window's controls: start and stop, apply and discard, the close button, and the
// selections of channels, options and curves.
#include "devicelink/Log.h"
#include "platform/MessageQueue.h"
#include "platform/Precondition.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/NotifyTypes.h"
#include "ui/dialogs/CAutoCalWnd.h"
#include "ui/dialogs/CMsgWnd.h"

namespace {

bool SenderIs(const toolkit::TNotifyUI& msg, std::wstring_view name) {
    return msg.pSender && toolkit::EqualsNoCase(msg.pSender->GetName(), name);
}

}  // namespace

void CAutoCalWnd::Notify(toolkit::TNotifyUI& msg) {
    // A box shown from here runs the loop, in which the window may be closed and gone.
    const auto alive = ObserveWindow();
    if (msg.sType == toolkit::notify::kClick) {
        if (SenderIs(msg, L"start_auto_cal"))
            OnStartClicked();
        else if (SenderIs(msg, L"irc_save_data"))
            OnApplyClicked();
        else if (SenderIs(msg, L"irc_cancel_data"))
            OnDiscardClicked();
    } else if (msg.sType == toolkit::notify::kSelectChanged) {
        OnSelectChanged(msg);
    }
    if (alive.Alive()) WindowImplBase::Notify(msg);
}

void CAutoCalWnd::OnClick(toolkit::TNotifyUI& msg) {
    // The first test keeps a message without a sender from matching a close button that is not
    // there.
    if (closeButton && msg.pSender == closeButton.get()) OnCloseClicked();
}

void CAutoCalWnd::OnStartClicked() {
    if (mIrcModel.load() == 0) {
        ShowMsgWndWithButtons(GetHWND(), L"${tips}", L"${irc_option_warning_tips}", L"${confirm}", nullptr, nullptr, 1);
        return;
    }
    int mode = 0;
    // The first selected preset wins: presets[2] gives mode 3, and mode stays 0 when none is
    // selected. OnApplyClicked sends this stored mode, not the selection at that time.
    for (int i = 0; i < AUTO_CAL_PRESETS; ++i)
        if (presets[static_cast<std::size_t>(i)].IsSelected()) {
            mode = i + 1;
            break;
        }
    eqMode.store(mode);
    std::uint16_t mask = 0;
    // One bit for each selected output channel: boxes 0 and 2 give 1 | 4 = 0x5.
    for (int c = 0; c < OutputCount(); ++c)
        if (channelBoxes[static_cast<std::size_t>(c)].IsSelected()) mask = static_cast<std::uint16_t>(mask | 1u << c);
    mIrcCh.store(mask);
    LogPrintW(L"mIrcCh = 0x%x\n", static_cast<unsigned>(mask));
    if (running)
        StopCalibration();
    else
        StartCalibration();
}

void CAutoCalWnd::StartCalibration() {
    KORVANE_PRECONDITION(platform::IsWindowThread(GetHWND()), "a calibration starts on its window's thread");
    // A worker of an earlier run may still be in its last sleep: it must be gone before the new run's
    // state is set, or it would go on polling as a second worker.
    JoinWorker();
    startButton.SetText(L"${stop}");
    tips.SetText(L"${start_irc_tips}");
    closeButton.SetEnabled(false);
    running = true;
    resultsPending = false;
    decided = false;
    mIrcStatus.store(0);
    skipProgress.store(0);
    // JoinWorker and StopCalibration leave the request set. Uncleared, it would make OnIrcValue
    // drop the statuses and records of the new run.
    stopRequested.Clear();
    workerTarget = GetHWND();
    // Comes last because the thread may run at once, and it is given this window, whose state must
    // be set by then.
    worker = std::make_unique<WorkerThread>(AutoCalThread, this);
}

void CAutoCalWnd::StopCalibration() {
    KORVANE_PRECONDITION(platform::IsWindowThread(GetHWND()), "a calibration stops on its window's thread");
    // Asked first, so that the worker ends after the exchange it is in, within a batch of reads too.
    stopRequested.Request();
    link->IRC_Ctrl(IRC_STOP, 0, 0, true);
    // The request stays set after the join, so OnIrcValue lets go of messages still queued from
    // the stopped run.
    JoinWorker();
    ShowIdle();
    tips.SetText(L"${irc_stoped}");
    running = false;
    resultsPending = false;
    decided = false;
}

void CAutoCalWnd::ShowIdle() {
    closeButton.SetEnabled(true);
    startButton.SetText(L"${start_irc}");
    startButton.SetEnabled(true);
}

// A run the device has reported done leaves its worker object behind with running already false,
// so the test is on worker itself. The request must precede Join, which would otherwise wait for
// the worker to end of its own accord.
void CAutoCalWnd::JoinWorker() {
    if (!worker) return;
    stopRequested.Request();
    worker->Join();
    worker->Release();
    worker.reset();
}

// Ends a run as StopCalibration does but leaves the controls alone. The join is outside the test
// because a worker can outlast the run it served.
void CAutoCalWnd::EndRunForClose() {
    if (running) {
        stopRequested.Request();
        link->IRC_Ctrl(IRC_STOP, 0, 0, true);
        running = false;
        resultsPending = false;
    }
    JoinWorker();
}

void CAutoCalWnd::OnApplyClicked() {
    // Results can be decided on once, after the device has reported the end of a run.
    // resultsPending stays true after the choice, so it is decided that blocks a second one.
    if (running || !resultsPending || decided) {
        tips.SetText(L"${irc_start_tips}");
        return;
    }
    link->IRC_Ctrl(IRC_APPLY, 0, eqMode.load(), true);
    tips.SetText(L"${irc_applyed}");
    decided = true;
}

void CAutoCalWnd::OnDiscardClicked() {
    if (running || !resultsPending || decided) {
        tips.SetText(L"${irc_start_tips}");
        return;
    }
    link->IRC_Ctrl(IRC_DISCARD, 0, 0, true);
    tips.SetText(L"${irc_canceled}");
    decided = true;
}

void CAutoCalWnd::OnCloseClicked() {
    JoinWorker();
    if (decided) {
        Close(1);
        return;
    }
    if (resultsPending) {
        const auto alive = ObserveWindow();
        const int answer = ShowMsgWnd(GetHWND(), L"${tips}", L"${irc_apply_tips}");
        // The box runs the loop: the connection may have closed this window meanwhile.
        if (!alive.Alive()) return;
        // Only code 1 applies; cancelling or closing the box gives 0 and discards.
        if (answer == 1) {
            link->IRC_Ctrl(IRC_APPLY, 0, eqMode.load(), true);
            Close(1);
        } else {
            link->IRC_Ctrl(IRC_DISCARD, 0, 0, true);
            Close(0);
        }
        return;
    }
    // Reached with no results to ask about, as after a stop, a failure or no run at all.
    link->IRC_Ctrl(IRC_DISCARD, 0, 0, true);
    Close(0);
}

void CAutoCalWnd::OnSelectChanged(toolkit::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const std::wstring& name = msg.pSender->GetName();
    const int index = msg.pSender->GetUserDataIndex();
    LogPrintW(L"on option %ls DUI_MSGTYPE_SELECTCHANGED index ", name.c_str());
    LogPrintW(L"%d\n", index);
    auto* option = dynamic_cast<toolkit::COptionUI*>(msg.pSender);
    const bool selected = option && option->IsSelected();
    const auto setModelBit = [this](int bit, bool on) {
        // Changes one bit and returns the new value for the log: 1 with bit 2 switched on gives 5,
        // and 5 with bit 0 switched off gives 4.
        const int model = on ? mIrcModel.load() | 1 << bit : mIrcModel.load() & ~(1 << bit);
        mIrcModel.store(model);
        return model;
    };
    if (name == L"display_eq") {
        showEqCurves = selected ? 1 : 0;
        ShowEqCurves();
    } else if (name == L"display_spk") {
        showSpectrum = selected ? 1 : 0;
        ShowSpectrumCurves();
    } else if (toolkit::StartsWith(name, L"ch_checkbox_")) {
        if (index < 0 || index >= OutputCount()) return;
        showChannel[static_cast<std::size_t>(index)] =
            channelBoxes[static_cast<std::size_t>(index)].IsSelected() ? 1 : 0;
        ShowEqCurves();
        ShowSpectrumCurves();
    } else if (name == L"irc_eq") {
        // The call in the argument is what changes the option bit, so this line cannot be dropped
        // as mere logging.
        LogPrintW(L"mIrcModel %02x\n", setModelBit(0, selected));
    } else if (name == L"irc_delay") {
        LogPrintW(L"mIrcModel %02x\n", setModelBit(1, selected));
    } else if (name == L"irc_phase") {
        LogPrintW(L"mOptionIrcDelay %d\n", selected ? 1 : 0);
        LogPrintW(L"mIrcModel %02x\n", setModelBit(2, selected));
    }
}
