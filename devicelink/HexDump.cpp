/*
 * Logs bytes as hex while stepping each through StepFrameParser, so that password bytes are
 * counted instead of printed. The parser state outlives a call, so one object must see one stream
 * in order.
 */
#include "devicelink/HexDump.h"

#include "devicelink/FrameParser.h"
#include "devicelink/Log.h"
#include "devicelink/Protocol.h"

void HexDump::Log(const BYTE* bytes, std::size_t count) {
    int hidden = 0;
    const auto noteHidden = [&hidden] {
        if (hidden > 0) LogPrintW(L"(%d bytes not shown) ", hidden);
        hidden = 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (IsSecret(bytes[i])) {
            ++hidden;
            continue;
        }
        noteHidden();
        LogPrintW(L"%02x ", bytes[i]);
    }
    // Reports a hidden run that lasts to the final byte.
    noteHidden();
}

// Payload and checksum bytes (from state 6 on) of a password frame are secret.
bool HexDump::IsSecret(BYTE byte) {
    using Role = ParserStep::Role;
    const ParserStep step = StepFrameParser(state_, byte, length_);
    if (step.role == Role::Length) length_ = byte;
    if (step.role == Role::Group) group_ = byte;
    if (step.role == Role::FrameByte && state_ == 4) sub_ = byte;
    const bool inFrame = step.role == Role::FrameByte || step.role == Role::Checksum;
    const bool secret = inFrame && state_ > 5 && group_ == MCMD_MCU && sub_ == MCU_PASSWORD;
    // Advanced last, because the tests above need the state in which the byte arrived.
    state_ = step.next;
    return secret;
}
