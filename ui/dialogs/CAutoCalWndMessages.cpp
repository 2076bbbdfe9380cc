// What reaches the calibration window as messages: the device's statuses and calibration records
// (MSG_IRC_VALUE, posted by the link's decoder, the records owned by the message) and the worker's
// progress reports.
#include <array>

#include "devicelink/AppMessages.h"
#include "devicelink/Log.h"
#include "devicelink/ReplyTable.h"
#include "ui/controller/ControlText.h"
#include "ui/dialogs/CAutoCalWnd.h"

namespace {

// The step each status shows in "tips"; null: the status changes no text. Status 4's text is written
// without braces and shows as it is.
constexpr std::array<const wchar_t*, 7> kStepTexts = {
    nullptr,                   // 0 start of the test
    L"${detect_speaker}",      // 1 speaker detection
    L"${detect_level}",        // 2 level test
    L"${detect_location}",     // 3 delay test
    L"adjust_ch_volume",       // 4 trim test
    L"${compensate_eq}",       // 5 equaliser test
    L"${test_freq_response}",  // 6 frequency-response test
};

// The failure codes of status 11.
constexpr std::array<const wchar_t*, 6> kFailureTexts = {
    L"${irc_failed_level}", L"${irc_failed_mic}",       L"${irc_failed_speaker}",
    L"${irc_failed_delay}", L"${irc_failed_ch_volume}", L"${irc_failed_eq}",
};

constexpr int kDistanceRecord = DSP_IRC_DISTANCE;  // 20
constexpr int kEqRecord = DSP_IRC_EQ;              // 22
constexpr int kSpectrumRecord = DSP_IRC_SPECTRUM;  // 26

bool IsChannel(int channel) { return channel >= 0 && channel < MAX_OUTPUT_CHANNELS; }

}  // namespace

LRESULT CAutoCalWnd::HandleOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (uMsg) {
        case MSG_IRC_PROGRESS:
            progress.SetValue(static_cast<int>(wParam));
            break;
        case MSG_IRC_COMPLETED:
            tips.SetText(L"${irc_completed}");
            closeButton.SetEnabled(true);
            break;
        case MSG_IRC_FAILED:
            closeButton.SetEnabled(true);
            tips.SetText(L"${irc_failed}");
            resultsPending = false;
            break;
        case MSG_IRC_STOPPED:
            closeButton.SetEnabled(true);
            tips.SetText(L"${irc_stoped}");
            resultsPending = false;
            break;
        case MSG_IRC_VALUE:
            OnIrcValue(wParam, lParam);
            break;
        default:
            handled = false;
    }
    return 0;
}

void CAutoCalWnd::OnIrcValue(WPARAM kind, LPARAM value) {
    mIrcStatus.store(static_cast<int>(kind));
    // While stopping, statuses and records are only let go (the message frees its record).
    if (stopRequested.Requested()) return;
    if (kind < static_cast<WPARAM>(IRC_STATUS_COUNT)) {
        OnIrcStatus(static_cast<int>(kind), ReplyValue(MSG_IRC_VALUE, kind, value).value_or(0));
    } else if (kind == kDistanceRecord) {
        if (const auto* reply = ReplyAs<IrcDistanceReply>(MSG_IRC_VALUE, kind, value)) OnDistance(*reply);
    } else if (kind == kEqRecord) {
        if (const auto* reply = ReplyAs<IrcEqReply>(MSG_IRC_VALUE, kind, value)) OnEqRecord(*reply);
    } else if (kind == kSpectrumRecord) {
        if (const auto* reply = ReplyAs<IrcSpectrumReply>(MSG_IRC_VALUE, kind, value)) OnSpectrumRecord(*reply);
    }
    // Trims, speaker sizes, phases, levels and noise levels are not used.
}

void CAutoCalWnd::OnIrcStatus(int status, int number) {
    if (status < static_cast<int>(kStepTexts.size())) {
        if (const wchar_t* step = kStepTexts[static_cast<std::size_t>(status)]) tips.SetText(step);
        progressValue.store(number);
        return;
    }
    switch (status) {
        case IRC_STATUS_SPECTRUM_READY:
        case IRC_STATUS_EQ_READY:
            dataChannel.store(static_cast<BYTE>(number));
            return;
        case IRC_STATUS_DATA_UPDATE:
            tips.SetText(L"${test_freq_response}");
            skipProgress.store(1);
            return;
        case IRC_STATUS_DONE:
        case IRC_STATUS_EXIT:
            // The run is over here, not when the worker notices: a click now applies the result.
            running = false;
            tips.SetText(L"${irc_completed}");
            ShowIdle();
            resultsPending = true;
            progressValue.store(number);
            return;
        case IRC_STATUS_FAILED:
            running = false;
            ShowIdle();
            resultsPending = false;
            if (number >= 0 && number < static_cast<int>(kFailureTexts.size()))
                tips.SetText(kFailureTexts[static_cast<std::size_t>(number)]);
            return;
        default:
            return;
    }
}

void CAutoCalWnd::OnDistance(const IrcDistanceReply& reply) {
    // Nothing asks the device for distances; a label the layout lacks shows nothing.
    if (toolkit::CControlUI* label = m_pm.FindControl(FormatText(L"ch_%d: ", reply.channel))) {
        label->SetVisible(true);
        label->SetText(FormatText(L"%f", static_cast<double>(reply.distance)));
    }
}

void CAutoCalWnd::OnEqRecord(const IrcEqReply& reply) {
    LogPrintW(L"message DSP_IRC_EQ\n");
    if (!IsChannel(reply.channel) || reply.band < 0 || reply.band >= WIDE_BAND_COUNT) return;
    EqBand& band = bands[static_cast<std::size_t>(reply.channel)][static_cast<std::size_t>(reply.band)];
    band.freq = reply.freq;
    band.eqFactor = reply.q;
    band.eqGain = reply.gain;
    LogPrintW(L"ch(%d), band(%d), freq=%d, Q=%1.2f, Gain=%.2f\n", reply.channel, reply.band, reply.freq,
              static_cast<double>(reply.q), static_cast<double>(reply.gain));
    // The last band of a read makes the channel's curve anew.
    if (reply.band < AUTO_CAL_EQ_BANDS - 1) return;
    LogPrintW(L"update EQ response\n");
    CalcEqResponse(reply.channel, CURVE_POINTS);
    ShowEqCurves();
    LogPrintW(L"update EQ response end\n");
}

void CAutoCalWnd::OnSpectrumRecord(const IrcSpectrumReply& reply) {
    if (!IsChannel(reply.channel) || reply.point < 0 || reply.point >= SPECTRUM_POINTS) return;
    spectrum[static_cast<std::size_t>(reply.channel)][static_cast<std::size_t>(reply.point)] = {
        reply.level, static_cast<int>(reply.freq)};
    if (reply.point < SPECTRUM_POINTS - 1) return;
    CalcSpectrumCurve(reply.channel, CURVE_POINTS);
    ShowSpectrumCurves();
}
