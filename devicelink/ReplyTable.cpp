/*
 * Reports a mismatch between what a table row carries and what a caller wants as one trace line,
 * and supplies the type names printed in it.
 */
#include "devicelink/ReplyTable.h"

#include "platform/DebugTrace.h"

namespace reply_table {

const char* Name(ReplyCarries carries) {
    constexpr const char* names[] = {
        "a value",          "DspFilterReply",       "DspEqReply",           "DspDelayReply",
        "DspTrimReply",     "DspChannelValueReply", "DspMixReply",          "DspLinkReply",
        "DspLockReply",     "DspInputValuesReply",  "DspInputMixTrimReply", "InputNoiseReply",
        "IrcDistanceReply", "IrcChannelValueReply", "IrcEqReply",           "IrcSpectrumReply",
        "SceneNameReply",   "McuHandshakeReply",    "McuFlashVersionReply", "McuPasswordReply",
    };
    // The names are indexed by enum value and must keep the order of ReplyCarries; this catches a
    // differing count, not swapped entries.
    static_assert(std::size(names) == static_cast<std::size_t>(ReplyCarries::McuPassword) + 1);
    return names[static_cast<std::size_t>(carries)];
}

bool Refuse(const char* what, UINT message, int sub, ReplyCarries wanted) {
    // The row is looked up again only for the trace text.
    const std::optional<ReplyCarries> row = ReplyCarriesFor(message, sub);
    platform::DebugTrace("reply table: %s of %s refused for message %u sub-command 0x%02x, which carries %s\n", what,
                         Name(wanted), message, static_cast<unsigned>(sub), row ? Name(*row) : "nothing");
    return false;
}

}  // namespace reply_table
