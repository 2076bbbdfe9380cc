// The calibration's worker. Every command is written at once on this thread and its reply read here;
// the link's decoder posts what the replies carry to the window, which updates the status this loop
// acts on. The loop touches no control: it reads the window's atomics and posts its progress.
#include <algorithm>

#include "devicelink/AppMessages.h"
#include "devicelink/Log.h"
#include "platform/MessageQueue.h"
#include "platform/Precondition.h"
#include "ui/dialogs/CAutoCalWnd.h"

namespace {

// The ready channel's data, read in batches; a stop between two reads ends the batch.
void ReadSpectrum(McuLink& link, const platform::StopSignal& stop, int channel) {
    for (int first = 0; first < SPECTRUM_POINTS && !stop.Requested(); first += SPECTRUM_READ_POINTS)
        link.IRC_Get_Spectrum(channel, first, std::min(first + SPECTRUM_READ_POINTS - 1, SPECTRUM_POINTS - 1));
}

void ReadEq(McuLink& link, const platform::StopSignal& stop, int channel) {
    constexpr int kFirstHalf = 6;
    if (!stop.Requested()) link.IRC_Get_EQ(channel, 0, kFirstHalf - 1);
    if (!stop.Requested()) link.IRC_Get_EQ(channel, kFirstHalf, AUTO_CAL_EQ_BANDS - 1);
}

}  // namespace

void AutoCalThread(CAutoCalWnd* window) {
    KORVANE_PRECONDITION(!platform::IsWindowThread(window->workerTarget),
                         "the calibration polls off its window's thread");
    ++window->workersRunning;
    LogPrintW(L"AutoCalThread begin\n");
    McuLink& link = *window->link;
    const platform::StopSignal& stop = window->stopRequested;
    const unsigned sleepMs = window->timings.sleepMs;

    link.IRC_Sel_Test_Module(window->mIrcModel.load(), true);
    link.IRC_Ctrl(IRC_START, window->mIrcCh.load(), window->eqMode.load(), true);
    while (!IsFinalIrcStatus(window->mIrcStatus.load()) && !stop.Requested()) {
        link.IRC_Get();
        if (!stop.SleepMs(sleepMs)) break;
        // The status as the window has taken it from the reply.
        switch (window->mIrcStatus.load()) {
            case IRC_STATUS_SPECTRUM_READY:
                ReadSpectrum(link, stop, window->dataChannel.load());
                break;
            case IRC_STATUS_EQ_READY:
                ReadEq(link, stop, window->dataChannel.load());
                break;
            case IRC_STATUS_DATA_UPDATE:
                if (window->skipProgress.exchange(0)) break;
                [[fallthrough]];
            default:
                platform::PostMessage(window->workerTarget, MSG_IRC_PROGRESS,
                                      static_cast<WPARAM>(window->progressValue.load()));
        }
        if (!stop.SleepMs(sleepMs)) break;
    }
    LogPrintW(L"AutoCalThread end, pwm->mIrcStatus=0x%x\n", static_cast<unsigned>(window->mIrcStatus.load()));
    --window->workersRunning;
}
