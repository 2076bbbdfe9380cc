// What lParam carries for each application message and sub-command that the reply decoders post: one
// checked table, read at both ends. The decoders post through PostReply and PostReplyValue, which
// refuse anything the table does not name; the receiving handlers read through ReplyAs and ReplyValue,
// which return the record or value only when the sub-command's row names it, so no handler casts an
// lParam by hand.
//
// Ownership: a posted record belongs to its message. The message queue frees it after the handler
// returns, on every path (a handler that returns early, one that ignores the message, one that runs a
// nested loop in which further replies are dispatched), and also when the post fails or the window goes
// with the message queued. A handler reads the record while it runs and copies what it keeps; it never
// frees it.
//
// Not in the table: the scene window's save and delete acknowledgements (MSG_SCENE_VALUE and
// MSG_SCENE_DONE with the slot in wParam and nothing in lParam) and the toolkit's menu-command record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "devicelink/AppMessages.h"
#include "devicelink/Protocol.h"
#include "devicelink/ReplyRecords.h"
#include "platform/MessageQueue.h"

// What lParam carries.
enum class ReplyCarries : std::uint8_t {
    Value,
    DspFilter,
    DspEq,
    DspDelay,
    DspTrim,
    DspChannelValue,
    DspMix,
    DspLink,
    DspLock,
    DspInputValues,
    DspInputMixTrim,
    InputNoise,
    IrcDistance,
    IrcChannelValue,
    IrcEq,
    IrcSpectrum,
    SceneName,
    McuHandshake,
    McuFlashVersion,
    McuPassword,
};

// The record type of each kind; not defined for other types, so a wrong type does not compile.
template <class T>
struct ReplyRecordKind;
#define KORVANE_REPLY_RECORD(Type, Kind)                         \
    template <>                                                  \
    struct ReplyRecordKind<Type> {                               \
        static constexpr ReplyCarries kind = ReplyCarries::Kind; \
    }
KORVANE_REPLY_RECORD(DspFilterReply, DspFilter);
KORVANE_REPLY_RECORD(DspEqReply, DspEq);
KORVANE_REPLY_RECORD(DspDelayReply, DspDelay);
KORVANE_REPLY_RECORD(DspTrimReply, DspTrim);
KORVANE_REPLY_RECORD(DspChannelValueReply, DspChannelValue);
KORVANE_REPLY_RECORD(DspMixReply, DspMix);
KORVANE_REPLY_RECORD(DspLinkReply, DspLink);
KORVANE_REPLY_RECORD(DspLockReply, DspLock);
KORVANE_REPLY_RECORD(DspInputValuesReply, DspInputValues);
KORVANE_REPLY_RECORD(DspInputMixTrimReply, DspInputMixTrim);
KORVANE_REPLY_RECORD(InputNoiseReply, InputNoise);
KORVANE_REPLY_RECORD(IrcDistanceReply, IrcDistance);
KORVANE_REPLY_RECORD(IrcChannelValueReply, IrcChannelValue);
KORVANE_REPLY_RECORD(IrcEqReply, IrcEq);
KORVANE_REPLY_RECORD(IrcSpectrumReply, IrcSpectrum);
KORVANE_REPLY_RECORD(SceneNameReply, SceneName);
KORVANE_REPLY_RECORD(McuHandshakeReply, McuHandshake);
KORVANE_REPLY_RECORD(McuFlashVersionReply, McuFlashVersion);
KORVANE_REPLY_RECORD(McuPasswordReply, McuPassword);
#undef KORVANE_REPLY_RECORD

struct ReplyRow {
    UINT message;
    int sub;  // wParam: the sub-command, or the calibration status
    ReplyCarries carries;
};

// Calibration statuses (MSG_IRC_VALUE wParam 0 to 12) carry a value: progress, a channel or a failure.
inline constexpr int IRC_STATUS_COUNT = 13;

inline constexpr auto REPLY_ROWS = [] {
    using C = ReplyCarries;
    constexpr ReplyRow fixed[] = {
        {MSG_DSP_VALUE, DSP_SOURCE_SWITCH, C::Value},
        {MSG_DSP_VALUE, DSP_VOLUME, C::Value},
        {MSG_DSP_VALUE, DSP_SUBWOOFER_VOLUME, C::Value},
        {MSG_DSP_VALUE, DSP_MUTE, C::Value},
        {MSG_DSP_VALUE, DSP_FILTER_GET, C::DspFilter},
        {MSG_DSP_VALUE, DSP_EQ_CH, C::DspEq},
        {MSG_DSP_VALUE, DSP_DELAY_CH, C::DspDelay},
        {MSG_DSP_VALUE, DSP_TRIM_CH, C::DspTrim},
        {MSG_DSP_VALUE, DSP_MUTE_CH, C::DspChannelValue},
        {MSG_DSP_VALUE, DSP_PHASE_CH, C::DspChannelValue},
        {MSG_DSP_VALUE, DSP_MIX_CH, C::DspMix},
        {MSG_DSP_VALUE, DSP_CH_TYPE, C::DspChannelValue},
        {MSG_DSP_VALUE, DSP_CH_LINK, C::DspLink},
        {MSG_DSP_VALUE, DSP_CH_LOCK, C::DspLock},
        {MSG_DSP_VALUE, DSP_EQ_BYPASS, C::DspChannelValue},
        {MSG_DSP_VALUE, DSP_INPUT_TRIM_CH, C::DspInputValues},
        {MSG_DSP_VALUE, DSP_INPUT_CH_MUTE, C::DspInputValues},
        {MSG_DSP_VALUE, INPUT_CH_PHASE, C::DspChannelValue},
        {MSG_DSP_VALUE, DSP_INPUT_EQ_CH, C::DspEq},
        {MSG_DSP_VALUE, DSP_INPUT_MIX_CH_TRIM, C::DspInputMixTrim},
        {MSG_DSP_VALUE, DSP_INPUT_THRESHOLD, C::Value},
        {MSG_DSP_VALUE, INPUT_NOISE, C::InputNoise},  // to the noise-threshold window
        {MSG_DSP_VALUE, DSP_CH_TRIM_LINK, C::DspLink},
        {MSG_DSP_VALUE, DSP_CH_DELAY_LINK, C::DspLink},
        {MSG_DSP_VALUE, DSP_REMOTE_CH, C::Value},
        {MSG_IRC_VALUE, DSP_IRC_DISTANCE, C::IrcDistance},
        {MSG_IRC_VALUE, IRC_CH_TRIM, C::IrcChannelValue},  // the trim member
        {MSG_IRC_VALUE, DSP_IRC_EQ, C::IrcEq},
        {MSG_IRC_VALUE, DSP_IRC_SPK_SIZE, C::IrcChannelValue},
        {MSG_IRC_VALUE, DSP_IRC_SPK_PHASE, C::IrcChannelValue},
        {MSG_IRC_VALUE, DSP_IRC_SPK_LEVEL, C::IrcChannelValue},
        {MSG_IRC_VALUE, DSP_IRC_SPECTRUM, C::IrcSpectrum},
        {MSG_IRC_VALUE, DSP_IRC_NOISE_LEVEL, C::IrcChannelValue},
        {MSG_SCENE_VALUE, SCENE_NAME, C::SceneName},
        {MSG_SCENE_VALUE, SCENE_CURRENT, C::Value},
        {MSG_MCU_VALUE, MCU_HANDSHAKE, C::McuHandshake},
        {MSG_MCU_VALUE, MCU_GET_DSPFLASH_VER, C::McuFlashVersion},
        {MSG_MCU_VALUE, MCU_PASSWORD, C::McuPassword},
        {MSG_MCU_VALUE, MCU_POWER_OFF_DELAY, C::Value},
    };
    constexpr int ktvValues = 10;  // karaoke sub-commands 1 to 10
    std::array<ReplyRow, std::size(fixed) + IRC_STATUS_COUNT + ktvValues> rows{};
    std::size_t n = 0;
    for (const ReplyRow& row : fixed) rows[n++] = row;
    for (int status = 0; status < IRC_STATUS_COUNT; ++status) rows[n++] = {MSG_IRC_VALUE, status, C::Value};
    for (int sub = 1; sub <= ktvValues; ++sub) rows[n++] = {MSG_KTV_VALUE, sub, C::Value};
    return rows;
}();

constexpr const ReplyRow* FindReplyRow(UINT message, int sub) {
    for (const ReplyRow& row : REPLY_ROWS)
        if (row.message == message && row.sub == sub) return &row;
    return nullptr;
}

// What lParam carries for the message and sub-command; empty when the table has no row for them.
constexpr std::optional<ReplyCarries> ReplyCarriesFor(UINT message, int sub) {
    const ReplyRow* row = FindReplyRow(message, sub);
    return row ? std::optional(row->carries) : std::nullopt;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < REPLY_ROWS.size(); ++i)
            if (FindReplyRow(REPLY_ROWS[i].message, REPLY_ROWS[i].sub) != &REPLY_ROWS[i]) return false;
        return true;
    }(),
    "one row per message and sub-command");

namespace reply_table {
// Writes the trace line of a refused post or read; false, for the callers' returns.
bool Refuse(const char* what, UINT message, int sub, ReplyCarries wanted);
const char* Name(ReplyCarries carries);
}  // namespace reply_table

// Handler side. The record of the message when the sub-command's row names T and a record came with it;
// otherwise null, after a trace line. Valid until the handler returns.
template <class T>
const T* ReplyAs(UINT message, WPARAM wParam, LPARAM lParam) {
    const int sub = static_cast<int>(wParam);
    const std::optional<ReplyCarries> carries = ReplyCarriesFor(message, sub);
    if (carries != ReplyRecordKind<T>::kind) {
        reply_table::Refuse("read", message, sub, ReplyRecordKind<T>::kind);
        return nullptr;
    }
    if (lParam == 0) {
        reply_table::Refuse("read (no record)", message, sub, ReplyRecordKind<T>::kind);
        return nullptr;
    }
    return reinterpret_cast<const T*>(lParam);
}

// The value of the message when the sub-command's row says it carries one; otherwise empty, after a
// trace line.
inline std::optional<int> ReplyValue(UINT message, WPARAM wParam, LPARAM lParam) {
    const int sub = static_cast<int>(wParam);
    if (ReplyCarriesFor(message, sub) != ReplyCarries::Value) {
        reply_table::Refuse("read", message, sub, ReplyCarries::Value);
        return std::nullopt;
    }
    return static_cast<int>(lParam);
}

// Decoder side. Posts the record when the row names its type; otherwise nothing is posted and the
// record is freed, after a trace line. False when not posted (also for an empty or closed window).
template <class T>
bool PostReply(HWND hwnd, UINT message, int sub, std::unique_ptr<T> record) {
    if (ReplyCarriesFor(message, sub) != ReplyRecordKind<T>::kind)
        return reply_table::Refuse("post", message, sub, ReplyRecordKind<T>::kind);
    return platform::PostRecord(hwnd, message, static_cast<WPARAM>(sub), std::move(record));
}

inline bool PostReplyValue(HWND hwnd, UINT message, int sub, int value) {
    if (ReplyCarriesFor(message, sub) != ReplyCarries::Value)
        return reply_table::Refuse("post", message, sub, ReplyCarries::Value);
    return platform::PostMessage(hwnd, message, static_cast<WPARAM>(sub), value);
}
