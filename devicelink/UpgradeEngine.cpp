// The firmware upgrade: putting the device into upgrade mode, reconnecting to it, and sending the image
// block by block, each acknowledged before the next; the acknowledgements arrive through the group 2
// and group 3 decoders.
#include <algorithm>
#include <cctype>
#include <cerrno>

#include "devicelink/CommandPayload.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"

namespace {

constexpr int kStarted = 0;
constexpr int kNameNotRecognised = 2;
constexpr int kNoDevice = 3;
constexpr int kDeviceRefused = 4;

constexpr int kReopenAttempts = 10;
constexpr std::uint32_t kMcuBlock = 32;
constexpr std::uint32_t kFlashBlock = 50;

constexpr std::uint16_t ACT = 0;   // act on the state
constexpr std::uint16_t PASS = 1;  // let one call pass, then read
constexpr std::uint16_t READ = 2;  // read at this call
constexpr std::uint16_t DONE = 3;  // a finish or error step has been taken

// The file name after the last '\' or '/', in upper case.
std::string UpperFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return name;
}

}  // namespace

bool McuLink::MCU_Enter_Upg_Mode() {
    LogPrintW(L"MCU_Enter_Upg_Mode\n");
    return Exchange(MCMD_MCU, MCU_UPG_ENTER, OP_SET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::BL_Enter_Upg_Mode() {
    return Exchange(MCMD_MCU, BL_UPG_ENTER, OP_SET, CommandPayload(), timings.replyTimeoutMs);
}

bool McuLink::MCU_Upg_Start_Ctrl() {
    CommandPayload payload(L"MCU_Upg_Start_Ctrl", 4);
    payload.PutBytes(mcuHeader.data(), mcuHeader.size());
    return Exchange(MCMD_MCU, MCU_UPG_START, OP_SET, payload, timings.replyTimeoutMs);
}

bool McuLink::BL_Upg_Start_Ctrl() {
    CommandPayload payload(L"BL_Upg_Start_Ctrl", 4);
    payload.PutBytes(mcuHeader.data(), mcuHeader.size());
    return Exchange(MCMD_MCU, BL_UPG_START, OP_SET, payload, timings.replyTimeoutMs);
}

bool McuLink::Flash_Upg_Start_Ctrl() {
    CommandPayload payload(L"Flash_Upg_Start_Ctrl", 4);
    payload.PutBytes(dspHeader.data(), dspHeader.size());
    return Exchange(MCMD_SCENE, FLASH_UPG_START, OP_SET, payload, timings.replyTimeoutMs);
}

bool McuLink::Flash_Upg_Data_Ctrl(std::uint32_t offset, BYTE length, const BYTE* data) {
    CommandPayload payload(L"Flash_Upg_Data_Ctrl", 5 + kFlashBlock);
    payload.Put32(offset).Put(length).PutBytes(data, length);
    return Exchange(MCMD_SCENE, FLASH_UPG_DATA, OP_SET, payload, std::nullopt);
}

void McuLink::ResetRxRing() {
    const ExchangeScope scope(*this);
    rxReadIndex = 0;
    rxWriteIndex = 0;
}

void McuLink::WaitForIdleQueue() const {
    while (!queue.IsEmpty() || commandInFlight.load()) platform::SleepMs(1);
}

int McuLink::EndUpgrade(int code) {
    mcuImage = {};
    dspImage = {};
    mcuImageSize = mcuBytesLeft = 0;
    dspImageSize = dspBytesSent = 0;
    upgradeState.store(UPG_IDLE);
    upgradeClaimed.store(false);
    return code;
}

void McuLink::AbortUpgrade() {
    std::lock_guard lock(upgradeLock);
    ackWait.store(ACT);
    EndUpgrade(0);
}

int McuLink::UpgradeStart(const wchar_t* path) {
    if (upgradeClaimed.exchange(true)) return kDeviceRefused;  // another upgrade runs
    std::lock_guard lock(upgradeLock);
    const std::string name = UpperFileName(WideToAnsiString(path));
    LogPrintW(L"UpgradeStart filename\n");
    BYTE target = 0;
    if (name.find("BL_UPG.BIN") != std::string::npos)
        target = UPG_TARGET_BOOTLOADER;
    else if (name.find("FLASH_UPG.BIN") != std::string::npos)
        target = UPG_TARGET_DSP_FLASH;
    else if (name.find("MCU_UPG.BIN") != std::string::npos)
        target = UPG_TARGET_MCU;
    else
        return EndUpgrade(kNameNotRecognised);

    // A command queued before the queue was disabled must not take a block's acknowledgement.
    WaitForIdleQueue();
    mcuBytesLeft = 0;
    dspBytesSent = 0;
    int result = 0;
    if (target == UPG_TARGET_BOOTLOADER)
        result = ReadUpgradeMcuImage(path, UPG_TARGET_BOOTLOADER, L"MCUUpgBLParsingFile!\n");
    else if (target == UPG_TARGET_DSP_FLASH)
        result = ReadFlashImageFile(path);
    else
        result = ReadUpgradeMcuImage(path, UPG_TARGET_MCU, L"MCUUpgParsingFile!\n");
    if (result != 0) return EndUpgrade(result);

    if (target == UPG_TARGET_BOOTLOADER)
        BL_Enter_Upg_Mode();
    else
        MCU_Enter_Upg_Mode();  // for a DSP-flash image too
    if (upgradeState.load() != UPG_START) return EndUpgrade(kDeviceRefused);

    // The device restarts into upgrade mode; a device whose handshake was refused is there already.
    if (handshakeOk.load() == 1 && target != UPG_TARGET_BOOTLOADER) {
        CloseHIDDevice(false);
        platform::SleepMs(timings.upgradeRestartWaitMs);
        for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
            OpenHIDDevice();
            if (IsHidOpen()) break;
            platform::SleepMs(timings.upgradeReopenRetryMs);
        }
    }
    bootloaderVersion.store(0);
    if (!IsHidOpen()) return EndUpgrade(kNoDevice);

    ResetRxRing();
    result = StartUpgrade(target);
    if (result != 0) return EndUpgrade(result);
    return kStarted;
}

int McuLink::StartMcuUpgrade() {
    std::lock_guard lock(upgradeLock);
    return StartUpgrade(UPG_TARGET_MCU);
}

int McuLink::StartBootloaderUpgrade() {
    std::lock_guard lock(upgradeLock);
    return StartUpgrade(UPG_TARGET_BOOTLOADER);
}

int McuLink::StartFlashUpgrade() {
    std::lock_guard lock(upgradeLock);
    return StartUpgrade(UPG_TARGET_DSP_FLASH);
}

// A start that is not acknowledged as ready (refused, or no acknowledgement at all) fails: the state
// would otherwise stay at UPG_START and the connection handling would ignore the device for good.
int McuLink::StartUpgrade(BYTE target) {
    if (target == UPG_TARGET_BOOTLOADER)
        BL_Upg_Start_Ctrl();
    else if (target == UPG_TARGET_DSP_FLASH)
        Flash_Upg_Start_Ctrl();
    else
        MCU_Upg_Start_Ctrl();
    if (upgradeState.load() != UPG_SEND_BIN_DATA) return kDeviceRefused;
    ackWait.store(ACT);
    return kStarted;
}

BYTE McuLink::UpgradeProcess() {
    std::lock_guard lock(upgradeLock);
    switch (ackWait.load()) {
        case PASS:
            ackWait.store(READ);
            return Progress();
        case READ:
            ReadBlockAcknowledgement();
            return Progress();
        default:
            break;
    }
    const bool flash = upgradeTarget.load() == UPG_TARGET_DSP_FLASH;
    switch (upgradeState.load()) {
        case UPG_SEND_BIN_DATA:
            return flash ? SendNextFlashBlock() : SendNextMcuBlock();
        case UPG_FINISH:
        case UPG_ERROR: {
            if (flash) MCU_Reboot_Ctrl();  // the device restarts with the new DSP flash
            const BYTE result = upgradeState.load() == UPG_FINISH ? UPGRADE_DONE : UPGRADE_FAILED;
            ackWait.store(DONE);
            EndUpgrade(0);
            return result;
        }
        default:
            return Progress();
    }
}

void McuLink::ReadBlockAcknowledgement() {
    if (!IsHidOpen()) {
        ackWait.store(DONE);
        upgradeState.store(UPG_ERROR);
        return;
    }
    PrintTimestamp();
    LogPrintW(L"begain to read data...\n");
    const ExchangeScope scope(*this);
    const bool read = ReadHIDData(readBuffer.data(), timings.replyTimeoutMs);
    PrintTimestamp();
    if (!read) {
        LogPrintW(L"read data error! %d\n", errno);
        return;  // read again at the next call
    }
    LogPrintW(L"has send out %d dtata... \n", lastReadCount);
    LogPrintW(L"data return from devices is:\n");
    for (int i = 0; i < lastReadCount; ++i) LogPrintW(L"%02X ", readBuffer[static_cast<std::size_t>(i)]);
    LogPrintW(L"\n\r");
    // The block acknowledged: act at the next call, also when a not-ready came first in the same report
    // (nothing more is coming to read). Still unacknowledged: a not-ready has set PASS; after anything
    // else the wait step stays at READ, so the next call reads again rather than stall.
    if (upgradeState.load() != UPG_WAITING_BIN_DATA_ACK) ackWait.store(ACT);
}

// MCU and bootloader images go from the end to the start in blocks of 32 bytes (the short remainder
// first), each with a 36-byte payload: the offset and 32 data bytes, zero-padded.
BYTE McuLink::SendNextMcuBlock() {
    const bool bootloader = upgradeTarget.load() == UPG_TARGET_BOOTLOADER;
    if (mcuBytesLeft == 0) {
        Exchange(MCMD_MCU, bootloader ? BL_UPG_FINISH : MCU_UPG_FINISH, OP_SET, CommandPayload(), std::nullopt);
        ackWait.store(DONE);
        upgradeState.store(UPG_FINISH);
        PrintTimestamp();
        LogPrintW(bootloader ? L"upgrade mcu bootloader finished!\n" : L"upgrade mcu finished!\n");
        return Progress();
    }
    if (!IsHidOpen()) {
        ackWait.store(DONE);
        upgradeState.store(UPG_ERROR);
        return Progress();
    }
    const std::uint32_t remainder = mcuImageSize % kMcuBlock;
    const std::uint32_t length = (mcuBytesLeft == mcuImageSize && remainder != 0) ? remainder : kMcuBlock;
    mcuBytesLeft -= length;
    CommandPayload payload(L"MCU data block", 4 + kMcuBlock);
    payload.Put32(mcuBytesLeft).PutBytes(&mcuImage[mcuBytesLeft], length);
    for (std::uint32_t i = length; i < kMcuBlock; ++i) payload.Put(0);
    Exchange(MCMD_MCU, bootloader ? BL_UPG_DATA : MCU_UPG_DATA, OP_SET, payload, std::nullopt);
    upgradeState.store(UPG_WAITING_BIN_DATA_ACK);
    ackWait.store(PASS);
    return Progress();
}

// DSP-flash images go from the start to the end in blocks of 50 bytes, the last one shorter.
BYTE McuLink::SendNextFlashBlock() {
    if (dspBytesSent >= dspImageSize) {
        Exchange(MCMD_SCENE, FLASH_UPG_FINISH, OP_SET, CommandPayload(), std::nullopt);
        ackWait.store(DONE);
        upgradeState.store(UPG_FINISH);
        PrintTimestamp();
        LogPrintW(L"upgrade dsp finished!\n");
        return Progress();
    }
    const std::uint32_t length = std::min(kFlashBlock, dspImageSize - dspBytesSent);
    const std::uint32_t offset = dspBytesSent;
    dspBytesSent += length;
    PrintTimestamp();
    LogPrintW(L"Total file len %ld; current read pos: %ld;  has read len %ld.\n", static_cast<long>(dspImageSize),
              static_cast<long>(length), static_cast<long>(dspBytesSent));
    if (!IsHidOpen()) {
        ackWait.store(DONE);
        upgradeState.store(UPG_ERROR);
        return Progress();
    }
    Flash_Upg_Data_Ctrl(offset, static_cast<BYTE>(length), &dspImage[offset]);
    upgradeState.store(UPG_WAITING_BIN_DATA_ACK);
    ackWait.store(PASS);
    return Progress();
}

BYTE McuLink::Progress() const {
    if (upgradeTarget.load() == UPG_TARGET_DSP_FLASH)
        return dspImageSize ? static_cast<BYTE>(std::uint64_t{dspBytesSent} * 100 / dspImageSize) : 0;
    return mcuImageSize ? static_cast<BYTE>(std::uint64_t{mcuImageSize - mcuBytesLeft} * 100 / mcuImageSize) : 0;
}

void McuLink::OnMcuUpgradeAck(BYTE subcmd, BYTE status) {
    switch (subcmd) {
        case MCU_UPG_ENTER:
        case BL_UPG_ENTER:
            if (status == ACK_READY) upgradeState.store(UPG_START);
            return;
        case MCU_UPG_START:
        case BL_UPG_START:
            if (status == ACK_READY) {
                upgradeState.store(UPG_SEND_BIN_DATA);
                PrintTimestamp();
                LogPrintW(L"MCU_UPG_START: ACK_READY\n\n");
            } else {
                upgradeState.store(UPG_ERROR);
                LogPrintW(L"MCU_UPG_START: ACK_NOT_READY\n\n");
            }
            return;
        case MCU_UPG_DATA:
        case BL_UPG_DATA:
            if (upgradeState.load() != UPG_WAITING_BIN_DATA_ACK) return;
            if (status == ACK_READY) {
                upgradeState.store(UPG_SEND_BIN_DATA);
                PrintTimestamp();
                LogPrintW(L"MCU UPG_WAITING_BIN_DATA_ACK: ACK_READY\n\n");
            } else if (status == NOT_READY) {
                ackWait.store(PASS);  // read again; the block is not sent again
                PrintTimestamp();
                LogPrintW(L"MCU !!!!! NOT_READY !!!!!!\n\n");
            }
            return;
        case MCU_UPG_FINISH:
        case BL_UPG_FINISH:
            if (status == ACK_READY && upgradeState.load() == UPG_FINISH) {
                PrintTimestamp();
                LogPrintW(L"MCU UPG_FINISH: ACK_READY\n\n");
            }
            return;
        default:
            return;
    }
}

void McuLink::OnFlashUpgradeAck(BYTE subcmd, BYTE status) {
    switch (subcmd) {
        case FLASH_UPG_START:
            if (status == ACK_READY && upgradeState.load() == UPG_START) {
                upgradeState.store(UPG_SEND_BIN_DATA);
                PrintTimestamp();
                LogPrintW(L"FLASH UPG_START: ACK_READY\n\n");
            } else if (status == NOT_READY) {
                upgradeState.store(UPG_ERROR);
                LogPrintW(L"FLASH UPG_START: ACK_NOT_READY\n\n");
            }
            return;
        case FLASH_UPG_DATA:
            if (upgradeState.load() != UPG_WAITING_BIN_DATA_ACK) return;
            if (status == ACK_READY) {
                upgradeState.store(UPG_SEND_BIN_DATA);
                PrintTimestamp();
                LogPrintW(L"UPG_WAITING_BIN_DATA_ACK: ACK_READY\n\n");
            } else if (status == NOT_READY) {
                ackWait.store(PASS);
                PrintTimestamp();
                LogPrintW(L"!!!!! NOT_READY !!!!!!\n\n");
            }
            return;
        case FLASH_UPG_FINISH:
            if (status == ACK_READY && upgradeState.load() == UPG_FINISH) {
                PrintTimestamp();
                LogPrintW(L"UPG_FINISH: ACK_READY\n");
            }
            return;
        default:
            return;
    }
}
