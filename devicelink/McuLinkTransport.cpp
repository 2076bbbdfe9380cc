// Writing commands, the timed read, the receive ring, the frame parser and the dispatch by group.
#include <cstring>

#include "devicelink/FrameParser.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"

namespace {

constexpr unsigned kReadErrorPauseMs = 2;  // an unplugged device fails every read at once

}  // namespace

// The sum of length, group, frame bytes and checksum is 0 modulo 256. With length 3, group 1,
// sub-command 0x02 and operation type 0x66 the sum is 0x6C, so the checksum is 0x94.
BYTE CalcFrameChecksum(BYTE length, BYTE mcmd, const BYTE* frame) {
    unsigned sum = length + mcmd;
    // length also counts the checksum byte, so the loop stops one short of it; a length of 0 or 1
    // adds no frame byte.
    for (int i = 0; i + 1 < length; ++i) sum += frame[i];
    return static_cast<BYTE>(0x100 - (sum & 0xFF));
}

bool McuLink::SendCtrlCommand(BYTE mcmd, BYTE subcmd, BYTE optype, const BYTE* data, BYTE len) {
    // The handle is loaded once, so the null check, the write and the log lines all concern the
    // same device.
    return SendCtrlCommandOn(mHidHandle.load(), mcmd, subcmd, optype, data, len);
}

bool McuLink::SendCtrlCommandOn(platform::HidDevice* device, BYTE mcmd, BYTE subcmd, BYTE optype, const BYTE* data,
                                BYTE len) {
    // With 57 payload bytes the checksum lands at index 64, the last of the report; one more would
    // write past the array.
    if (!device || len > MAX_PAYLOAD) return false;
    PrintTimestamp();
    LogPrintW(L"SendCtrlCommand\n");

    // Zero filling supplies report id 0 at index 0 and clears the tail behind a short frame.
    std::array<BYTE, OUTPUT_REPORT_SIZE> report{};
    report[1] = FRAME_HEAD_0;
    report[2] = FRAME_HEAD_1;
    // Counts sub-command, operation type, payload and checksum, but not the head, itself or the
    // group.
    report[3] = static_cast<BYTE>(len + 3);
    report[4] = mcmd;
    report[5] = subcmd;
    report[6] = optype;
    // data may be null when len is 0.
    if (len > 0) std::memcpy(&report[7], data, len);
    report[7 + len] = CalcFrameChecksum(report[3], mcmd, &report[5]);

    LogPrintW(L"begain to write data to devices:\n");
    HexDump().Log(report.data(), report.size());
    LogPrintW(L"\n");

    writing.store(1);
    LogPrintW(L"set WRITE_ROPRT = TRUE\n");
    if (platform::HidWrite(device, report.data(), report.size()) < 0) {
        LogPrintW(L"Write HidDeviceObject = %d errot = %ls\n", platform::HidDeviceNumber(device),
                  platform::HidError(device));
        writing.store(0);
        return false;
    }
    LogPrintW(L"write data ok! HidDeviceObject = %d\n", platform::HidDeviceNumber(device));
    PrintTimestamp();
    writing.store(0);
    return true;
}

bool McuLink::ReadHIDData(BYTE* buffer, unsigned timeoutMs) {
    return ReadHIDDataOn(mHidHandle.load(), buffer, timeoutMs);
}

bool McuLink::ReadHIDDataOn(platform::HidDevice* device, BYTE* buffer, unsigned timeoutMs) {
    const std::uint64_t start = platform::TickCountMs();
    LogPrintW(L"ReadHIDData timestart = %ld\n", static_cast<long>(start));
    reading.store(1);
    for (;;) {
        // Taken away by a close (or replaced by a newer device): an unplugged device is not retried.
        if (!device || mHidHandle.load() != device) {
            LogPrintW(L"mHidHandle is NULL\n");
            lastReadCount = 0;
            reading.store(0);
            return false;
        }
        // Each retry gets the full time-out again, so the call can last nearly twice timeoutMs:
        // with 100, a read failing at 90 ms is followed by one that may wait until about 192 ms. A
        // count of 0 is a time-out, not an error, and ends the loop.
        lastReadCount = platform::HidReadTimeout(device, buffer, INPUT_REPORT_SIZE, static_cast<int>(timeoutMs));
        // An error is retried with the whole time-out while the time-out has not passed since the start.
        if (lastReadCount >= 0 || platform::TickCountMs() - start > timeoutMs) break;
        platform::SleepMs(kReadErrorPauseMs);
    }
    LogPrintW(L"ReadHIDData done timeend-timestart = %ld\n", static_cast<long>(platform::TickCountMs() - start));
    LogPrintW(L"ReadHIDData NumberOfBytesRead = %d\n", lastReadCount);
    // A reply of a connection closed during the read is dropped: it must not reach a later one.
    if (lastReadCount > 0 && mHidHandle.load() != device) {
        LogPrintW(L"mHidHandle is NULL\n");
        lastReadCount = 0;
    }
    if (lastReadCount <= 0) {
        lastReadCount = 0;
        reading.store(0);
        return false;
    }
    LogPrintW(L"read data: ");
    readDump.Log(buffer, static_cast<std::size_t>(lastReadCount));
    // The whole report is queued before parsing. The parser state lives in members, so a frame may
    // span several reads, and true means that bytes arrived, not that a reply was complete.
    for (int i = 0; i < lastReadCount; ++i) PushRxByte(buffer[i]);
    LogPrintW(L"\n");
    ParseRxRing();
    // Cleared after parsing, so the reply decoders run while reading is still 1.
    reading.store(0);
    return true;
}

// Equal indices mean an empty ring, so at most 1023 bytes may wait unread. There is no check here;
// ReadHIDDataOn asks for at most 64 bytes and runs the parser after queuing them.
void McuLink::PushRxByte(BYTE byte) {
    rxRing[static_cast<std::size_t>(rxWriteIndex)] = byte;
    rxWriteIndex = (rxWriteIndex + 1) % static_cast<int>(RX_RING_SIZE);
}

void McuLink::ParseRxRing() {
    // The handle is checked again for each byte, so a close during a dispatched reply stops the
    // parsing and leaves the remaining bytes in the ring.
    while (rxReadIndex != rxWriteIndex && IsHidOpen()) {
        lastByte = rxRing[static_cast<std::size_t>(rxReadIndex)];
        rxReadIndex = (rxReadIndex + 1) % static_cast<int>(RX_RING_SIZE);
        parserState = ParseRxByte(parserState, lastByte, frameLength, frameGroup, frameBuffer.data());
    }
}

BYTE McuLink::ParseRxByte(BYTE state, BYTE byte, BYTE& length, BYTE& group, BYTE* frame) {
    // The step is chosen with the length held before this byte; a length byte is stored only
    // afterwards.
    const ParserStep step = StepFrameParser(state, byte, length);
    switch (step.role) {
        case ParserStep::Role::Length:
            length = byte;
            break;
        case ParserStep::Role::Group:
            group = byte;
            break;
        case ParserStep::Role::FrameByte:
            // State 4 maps to frame[0], the sub-command, and state 5 to frame[1], the operation
            // type.
            frame[state - 4] = byte;
            break;
        case ParserStep::Role::Checksum:
            // A frame with a wrong checksum is dropped without a trace, and the parser moves on to
            // step.next either way.
            if (byte == CalcFrameChecksum(length, group, frame)) DispatchReply(length, group, frame);
            break;
        case ParserStep::Role::Outside:
        case ParserStep::Role::Dropped:
            break;
    }
    return step.next;
}

void McuLink::DispatchReply(BYTE length, BYTE mcmd, const BYTE* frame) {
    // length includes the checksum, so 3 means an empty payload and 4 means one payload byte.
    if (length < 3) return;  // no whole sub-command and operation type
    switch (mcmd) {
        case MCMD_DSP:
            ParseDspReply(length, frame);
            break;
        case MCMD_SCENE:
            ParseSceneReply(length, frame);
            break;
        case MCMD_MCU:
            ParseMcuReply(length, frame);
            break;
        case MCMD_KTV:
            ParseKtvReply(length, frame);
            break;
        default:
            break;
    }
}
