// Group 3: the system functions of the device's microcontroller, and their reply decoder.
#include <memory>

#include "devicelink/AppMessages.h"
#include "devicelink/CommandPayload.h"
#include "devicelink/FrameView.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "devicelink/ReplyRecords.h"
#include "platform/MessageQueue.h"

namespace {

constexpr BYTE MCU_HANDSHAKE = 0x08;
constexpr BYTE MCU_PC_CONNECT = 0x1F;
constexpr BYTE MCU_POWER_OFF_DELAY = 0x91;
constexpr BYTE HANDSHAKE_REFUSED = 0xF0;

}  // namespace

void McuLink::PC_Connect(BYTE connected) {
    LogPrintW(L"PC_Connect = %d\n", connected);
    CommandPayload payload(1);
    payload.Put(connected);
    Exchange(MCMD_MCU, MCU_PC_CONNECT, OP_SET, payload, std::nullopt);
}

bool McuLink::Hand_Connect() {
    LogPrintW(L"Hand_Connect\n");
    return Exchange(MCMD_MCU, MCU_HANDSHAKE, OP_SET, CommandPayload(), timings.replyTimeoutMs);
}

void McuLink::Set_Power_Off_Time(int ms, BYTE syncMode) {
    LogPrintW(L"Set_Power_Off_Time = %dms\n", ms);
    CommandPayload payload(2);
    payload.Put16(static_cast<std::uint16_t>(ms));
    SendOrQueue(MCMD_MCU, MCU_POWER_OFF_DELAY, OP_SET, std::move(payload), syncMode);
}

void McuLink::ParseMcuReply(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    switch (f.sub()) {
        case MCU_HANDSHAKE:
            LogPrintW(L"\nMCU_HANDSHAKE\n");
            if (f.op() != OP_DATA) return;
            if (f.P(0) == HANDSHAKE_REFUSED) {
                handshakeOk.store(0);
                platform::PostMessage(mainWnd.load(), MSG_DEVICE_ABNORMAL, 0, 0);
                return;
            }
            handshakeOk.store(1);
            deviceModel.store(f.P(1));
            {
                auto reply = std::make_unique<McuHandshakeReply>();
                *reply = {0, f.P(1), f.P(2), f.P(3)};
                platform::PostRecord(mainWnd.load(), MSG_MCU_VALUE, MCU_HANDSHAKE, std::move(reply));
            }
            LogPrintW(L"model = %d, master verion = %d, slave verion = %d\n", f.P(1), f.P(2), f.P(3));
            return;
        default:
            return;
    }
}
