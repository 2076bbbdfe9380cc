// Group 3: the system functions of the device's microcontroller, and their reply decoder.
#include <algorithm>
#include <memory>

#include "devicelink/AppMessages.h"
#include "devicelink/CommandPayload.h"
#include "devicelink/FrameView.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "devicelink/ReplyRecords.h"
#include "devicelink/ReplyTable.h"
#include "platform/MessageQueue.h"

namespace {

// First payload byte of a handshake reply that means refusal; any other value is taken as
// acceptance.
constexpr BYTE HANDSHAKE_REFUSED = 0xF0;
// Capacity for both lengths, the password and the remark together.
constexpr std::size_t kPasswordBuffer = 40;

}  // namespace

void McuLink::PC_Connect(BYTE connected) {
    LogPrintW(L"PC_Connect = %d\n", connected);
    CommandPayload payload(L"PC_Connect", 1);
    payload.Put(connected);
    // Passes no timeout, as the upgrade does for blocks whose acknowledgement it reads separately.
    // The result is dropped, so the caller does not learn of a failure.
    Exchange(MCMD_MCU, MCU_PC_CONNECT, OP_SET, payload, std::nullopt);
}

// Whether the device accepted is found in handshakeOk, which ParseMcuReply sets from the reply and
// UpgradeStart reads later.
bool McuLink::Hand_Connect() {
    LogPrintW(L"Hand_Connect\n");
    return Exchange(MCMD_MCU, MCU_HANDSHAKE, OP_SET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::Get_Flash_Version() {
    LogPrintW(L"Get_Flash_Version\n");
    return Exchange(MCMD_MCU, MCU_GET_DSPFLASH_VER, OP_GET, CommandPayload(), timings.shortTimeoutMs);
}

// The answer is stored in bootloaderVersion and not posted. UpgradeStart clears that value, so it
// must be asked for again afterwards.
bool McuLink::Get_Bootloader_Version() {
    LogPrintW(L"Get_Bootloader_Version\n");
    return Exchange(MCMD_MCU, MCU_BOOTLOADER_VER, OP_GET, CommandPayload(), timings.shortTimeoutMs);
}

// The password itself is never logged.
bool McuLink::SetPWD(const char* password, int len, const char* remark, int remarkLen) {
    LogPrintW(L"SetPWD: len(%d)\n", len);
    CommandPayload payload(L"SetPWD", kPasswordBuffer);
    // Each text follows its own length, the layout ParsePasswordReply also reads: a password of 4
    // and a remark of 2 give [4, 4 bytes, 2, 2 bytes]. A negative length copies nothing.
    payload.Put(len).PutBytes(reinterpret_cast<const BYTE*>(password), len > 0 ? static_cast<std::size_t>(len) : 0);
    payload.Put(remarkLen).PutBytes(reinterpret_cast<const BYTE*>(remark),
                                    remarkLen > 0 ? static_cast<std::size_t>(remarkLen) : 0);
    return Exchange(MCMD_MCU, MCU_PASSWORD, OP_SET, payload, timings.replyTimeoutMs);
}

bool McuLink::Get_PWD() { return Exchange(MCMD_MCU, MCU_PASSWORD, OP_GET, CommandPayload(), timings.replyTimeoutMs); }

// UpgradeProcess also calls this when a DSP-flash upgrade ends, whether it finished or failed.
bool McuLink::MCU_Reboot_Ctrl() {
    LogPrintW(L"MCU_Reboot_Ctrl\n");
    return Exchange(MCMD_MCU, MCU_REBOOT, OP_SET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::Factory_Default_Ctrl() {
    return Exchange(MCMD_MCU, MCU_FACTORY_DEFAULT, OP_SET, CommandPayload(), timings.factoryResetTimeoutMs);
}

void McuLink::Set_Power_Off_Time(int ms, bool syncMode) {
    LogPrintW(L"Set_Power_Off_Time = %dms\n", ms);
    CommandPayload payload(L"Set_Power_Off_Time", 2);
    // Two bytes can express at most 65535 ms.
    payload.Put16(ms);
    // The payload is moved into the call and must not be used after it.
    SendOrQueue(MCMD_MCU, MCU_POWER_OFF_DELAY, OP_SET, std::move(payload), syncMode);
}

bool McuLink::Get_Delay_Power_Off_Time() {
    LogPrintW(L"Get_Delay_Power_Off_Time\n");
    return Exchange(MCMD_MCU, MCU_POWER_OFF_DELAY, OP_GET, CommandPayload(), timings.shortTimeoutMs);
}

void McuLink::ParseMcuReply(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    // Read once, so every message posted directly from this call goes to the same window even if
    // mainWnd changes meanwhile.
    const HWND main = mainWnd.load();
    switch (f.sub()) {
        case MCU_UPG_ENTER:
        case MCU_UPG_START:
        case MCU_UPG_DATA:
        case MCU_UPG_FINISH:
        case BL_UPG_ENTER:
        case BL_UPG_START:
        case BL_UPG_DATA:
        case BL_UPG_FINISH:
            // MCU and bootloader upgrades share one handler, which advances the state that the
            // upgrade code checks after each exchange.
            if (f.op() == OP_ACK) OnMcuUpgradeAck(f.sub(), f.P(0));
            return;
        case MCU_HANDSHAKE:
            LogPrintW(L"\nMCU_HANDSHAKE\n");
            // A plain acknowledgement carries no handshake data and leaves handshakeOk as it was.
            if (f.op() != OP_DATA) return;
            if (f.P(0) == HANDSHAKE_REFUSED) {
                // With 0 here UpgradeStart skips closing and reopening the device. deviceModel
                // keeps its earlier value.
                handshakeOk.store(0);
                platform::PostMessage(main, MSG_DEVICE_ABNORMAL, 0, 0);
                return;
            }
            // Both values are stored before the message is posted, so its receiver already finds
            // them up to date.
            handshakeOk.store(1);
            deviceModel.store(f.P(1));
            {
                auto reply = std::make_unique<McuHandshakeReply>();
                *reply = {0, f.P(1), f.P(2), f.P(3)};
                PostReply(main, MSG_MCU_VALUE, MCU_HANDSHAKE, std::move(reply));
            }
            // Reads the frame, because the reply object has been handed over by now.
            LogPrintW(L"model = %d, master verion = %d, slave verion = %d\n", f.P(1), f.P(2), f.P(3));
            return;
        case MCU_GET_DSPFLASH_VER:
            LogPrintW(L"MCU_GET_DSPFLASH_VER\n");
            if (f.op() != OP_DATA) return;
            {
                auto reply = std::make_unique<McuFlashVersionReply>();
                for (std::size_t i = 0; i < 4; ++i) reply->version[i] = f.P(i);
                PostReply(main, MSG_MCU_VALUE, MCU_GET_DSPFLASH_VER, std::move(reply));
            }
            // Two digits for each byte: 1, 2, 3, 4 is logged as 01020304.
            LogPrintW(L"flashver = %02d%02d%02d%02d\n", f.P(0), f.P(1), f.P(2), f.P(3));
            return;
        case MCU_BOOTLOADER_VER:
            if (f.op() == OP_DATA) bootloaderVersion.store(f.P(0));
            return;
        case MCU_PASSWORD:
            if (f.op() == OP_DATA) ParsePasswordReply(length, frame);
            return;
        case MCU_INIT:
            LogPrintW(L"MCU INIT\n");
            return;
        case MCU_POWER_OFF_DELAY:
            // High byte first: 0x0B, 0xB8 gives 11 * 256 + 184 = 3000 ms.
            if (f.op() == OP_DATA) PostReplyValue(main, MSG_MCU_VALUE, MCU_POWER_OFF_DELAY, f.P(0) << 8 | f.P(1));
            return;
        default:
            return;
    }
}

// [n, n password bytes, m, m remark bytes]; each length cut to its array and to what the frame carries.
void McuLink::ParsePasswordReply(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    auto reply = std::make_unique<McuPasswordReply>();
    const std::size_t carried = f.payloadSize();
    // Kept uncut beside reply->len, because the remark's position depends on the length the device
    // sent, not on how much was copied.
    const std::size_t n = f.P(0);
    // One carried byte is the length itself. With n = 6 and 5 bytes carried, at most 4 are copied;
    // the test on carried keeps an empty payload from wrapping below zero.
    reply->len = static_cast<int>(std::min({n, sizeof reply->pwd, carried > 1 ? carried - 1 : 0}));
    LogPrintW(L"password->len(%d),  pwd-->> ", reply->len);
    // No terminator is written, and a full array has no room for one, so readers must go by len.
    for (int i = 0; i < reply->len; ++i) reply->pwd[i] = static_cast<char>(f.P(1 + static_cast<std::size_t>(i)));
    LogPrintW(L"\n");

    const std::size_t m = f.P(n + 1);
    // Two length bytes and the password come before the remark: n = 4 with 9 bytes carried leaves
    // 3. If the frame ends earlier this is 0, and nothing is copied whatever m holds.
    const std::size_t remarkCarried = carried > n + 2 ? carried - (n + 2) : 0;
    reply->remark_len = static_cast<int>(std::min({m, sizeof reply->remark, remarkCarried}));
    LogPrintW(L"password->remark_len(%d),  -->> ", reply->remark_len);
    for (int i = 0; i < reply->remark_len; ++i) {
        const BYTE c = f.P(n + 2 + static_cast<std::size_t>(i));
        reply->remark[i] = static_cast<char>(c);
        LogPrintW(L"%c", c < 0x80 ? c : '?');  // a byte of a wider character cannot be shown alone
    }
    LogPrintW(L"\n");
    PostReply(mainWnd.load(), MSG_MCU_VALUE, MCU_PASSWORD, std::move(reply));
}
