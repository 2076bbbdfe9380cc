/*
 * Opens and closes the HID connection and carries out single exchanges, either at once or through
 * the command queue. An exchange holds exchangeLock and keeps the handle it loaded at its start
 * for both write and read. Closing takes the published handle away first, then closes the device
 * itself or leaves it in detached for the running exchange to close. Each successful open and each
 * close raises connectionEpoch, by which a thread bound to an older connection is refused.
 */
#include "devicelink/McuLink.h"

#include <cstdio>

#include "devicelink/CommandPayload.h"
#include "devicelink/Log.h"
#include "platform/TextCodec.h"

namespace {

constexpr std::size_t kStringCapacity = 255;
constexpr int kMostUnreadableStrings = 2;  // three unreadable strings of four: the device did not answer

// The connection the calling thread's exchanges are bound to, if any (McuLink::ConnectionBinding).
thread_local const McuLink* boundLink = nullptr;
// The epoch boundLink had when the binding was made. Both are per thread, so a binding must be
// destroyed on the thread that made it, with nested ones ending in reverse order.
thread_local unsigned boundEpoch = 0;

}  // namespace

std::string WideToAnsiString(const wchar_t* text) { return platform::WideToCodePage(text ? text : L""); }

McuLink::McuLink(const LinkTimings& linkTimings) : timings(linkTimings), cmdThread(McuCmdThread, this) {}

McuLink::~McuLink() {
    // Must come before Join, or the worker would never leave its loop. Join can last as long as
    // the worker's current read, whose time-out is 10000 ms by default.
    running.store(0);
    cmdThread.Join();
    // The owner closes first; a handle left open, or left for an exchange that never ended, is not leaked.
    std::scoped_lock lock(exchangeLock, closingLock);
    CloseDetachedLocked();
    platform::HidClose(mHidHandle.exchange(nullptr));
}

McuLink::ConnectionBinding::ConnectionBinding(const McuLink& link, unsigned epoch)
    : previousLink_(boundLink), previousEpoch_(boundEpoch) {
    boundLink = &link;
    boundEpoch = epoch;
}

McuLink::ConnectionBinding::~ConnectionBinding() {
    boundLink = previousLink_;
    boundEpoch = previousEpoch_;
}

// A thread with no binding, or bound to another link, is always allowed. Example: the first open
// makes the epoch 1, its close 2 and the next open 3; a worker bound to 1 is refused at 2 and
// still at 3.
bool McuLink::ExchangeAllowed() const { return boundLink != this || boundEpoch == connectionEpoch.load(); }

McuLink::ExchangeScope::~ExchangeScope() {
    std::lock_guard closing(link_.closingLock);
    link_.CloseDetachedLocked();
    // Unlocked by hand while closingLock is still held. Left to the member's destructor, it would
    // come after closingLock is free, and a closer could then find the exchange still locked and
    // leave a handle just after the last look at detached.
    lock_.unlock();
}

void McuLink::CloseHandle(const DetachedHandle& handle) {
    if (handle.sayGoodbye) {
        LogPrintW(L"PC_Connect = %d\n", 0);
        const BYTE leaving = 0;
        // Sent on the handle passed in, because mHidHandle no longer holds it by now.
        SendCtrlCommandOn(handle.device, MCMD_MCU, MCU_PC_CONNECT, OP_SET, &leaving, 1);
    }
    platform::HidClose(handle.device);
    writing.store(0);
    LogPrintW(L"CloseHIDDevice!\n");
}

void McuLink::CloseDetachedLocked() {
    for (const DetachedHandle& handle : detached) CloseHandle(handle);
    detached.clear();
}

void McuLink::OpenHIDDevice() {
    if (IsHidOpen()) return;
    if (platform::HidInit() != 0) return;
    platform::HidDevice* device = platform::HidOpen(HID_VENDOR_ID, HID_PRODUCT_ID);
    if (!device) {
        LogPrintW(L"unable to open device\n");
        return;
    }

    int failures = 0;
    wchar_t text[kStringCapacity];
    // Emptied before each read, so that a failed one logs an empty text and not the string before
    // it.
    text[0] = L'\0';
    if (platform::HidGetManufacturerString(device, text, kStringCapacity) < 0) {
        LogPrintW(L"Unable to read manufacturer string\n");
        ++failures;
    }
    ConsolePrintW(L"Manufacturer String: %ls\n", text);

    text[0] = L'\0';
    if (platform::HidGetProductString(device, text, kStringCapacity) < 0) {
        LogPrintW(L"Unable to read product string\n");
        ++failures;
    }
    LogPrintW(L"Product String: %ls\n", text);

    text[0] = L'\0';
    if (platform::HidGetSerialNumberString(device, text, kStringCapacity) < 0) {
        LogPrintW(L"Unable to read serial number string\n");
        ++failures;
    }
    LogPrintW(L"Serial Number String: (%d) %ls", static_cast<int>(text[0]), text);
    LogPrintW(L"\n");

    text[0] = L'\0';
    if (platform::HidGetIndexedString(device, 1, text, kStringCapacity) < 0) {
        LogPrintW(L"Unable to read indexed string 1\n");
        ++failures;
    }
    LogPrintW(L"Indexed String 1: %ls\n", text);

    // One or two failures of the four are tolerated; three or four close the device before any
    // other thread could see it.
    if (failures > kMostUnreadableStrings) {
        LogPrintW(L"read HID info error, unable open device correctly\n");
        platform::HidClose(device);
        return;
    }
    platform::HidSetNonblocking(device, 1);

    // Published without the exchange lock: an exchange still running on an older handle keeps it.
    platform::HidDevice* none = nullptr;
    // Two threads can both pass the IsHidOpen check above; only the one that finds the handle
    // still null publishes its device, and the other closes its own.
    if (!mHidHandle.compare_exchange_strong(none, device)) {
        platform::HidClose(device);  // another thread opened it meanwhile
        return;
    }
    ++connectionEpoch;
}

void McuLink::CloseHIDDevice(bool sayGoodbye) {
    // The swap lets exactly one of several closers get the handle, so the device is not closed
    // twice.
    platform::HidDevice* device = mHidHandle.exchange(nullptr);
    if (!device) return;  // not open, or another closer came first
    ++connectionEpoch;
    // Under closingLock an exchange in progress has not yet made its last check for detached handles,
    // so a handle left to it is closed as it ends.
    std::lock_guard closing(closingLock);
    // Exchanges take exchangeLock and then closingLock, the reverse of the order here. Only trying
    // the lock avoids a deadlock and keeps the closer from waiting for a reply.
    std::unique_lock exchange(exchangeLock, std::try_to_lock);
    if (!exchange) {
        LogPrintW(L"CloseHIDDevice: closed when the exchange in progress ends\n");
        detached.push_back({device, sayGoodbye});
        return;
    }
    CloseHandle({device, sayGoodbye});
}

void McuLink::SetDeviceInfo(BYTE model, int outputs, int inputs, int hundredths) {
    deviceModelByte.store(model);
    outputCount.store(outputs);
    inputCount.store(inputs);
    trimHundredths.store(hundredths);
}

void McuLink::PrintTimestamp() {
    const platform::LocalTime now = platform::GetLocalTime();
    {
        std::lock_guard lock(timeStampLock);
        timeStamp = now;
    }
    // Prints the local copy, after timeStampLock is released. Minutes, seconds and milliseconds
    // are not padded: 09:05:03 and 7 ms appear as 09:5:3:7.
    LogPrintW(L"%d.%02d.%02d %02d:%d:%d:%d\n", now.year, now.month, now.day, now.hour, now.minute, now.second,
              now.milliseconds);
}

bool McuLink::Refused(const CommandPayload& payload) {
    if (payload.Fits()) return false;
    LogPrintW(L"%ls: payload of %d bytes does not fit, not sent\n", payload.builder(),
              static_cast<int>(payload.wanted()));
    return true;
}

bool McuLink::Exchange(BYTE mcmd, BYTE subcmd, BYTE optype, const CommandPayload& payload,
                       std::optional<unsigned> timeoutMs) {
    if (Refused(payload)) return false;
    const ExchangeScope scope(*this);
    // Checked after the lock is taken, since the connection may have been closed while this thread
    // waited for it.
    if (!ExchangeAllowed()) return false;  // a worker of a connection that has been closed
    platform::HidDevice* device = mHidHandle.load();
    const bool written = SendCtrlCommandOn(device, mcmd, subcmd, optype, payload.data(), payload.size());
    // Tests whether a time-out was given, not its value: 0 would still read. With one, the read
    // follows even a failed write, and its result alone is returned.
    if (!timeoutMs) return written;
    return ReadHIDDataOn(device, readBuffer.data(), *timeoutMs);
}

void McuLink::SendOrQueue(BYTE mcmd, BYTE subcmd, BYTE optype, CommandPayload&& payload, bool syncMode) {
    if (Refused(payload)) return;
    if (syncMode) {
        Exchange(mcmd, subcmd, optype, payload, timings.replyTimeoutMs);
        return;
    }
    if (!queueEnabled.load()) return;
    // The size is taken before Release gives the buffer away to the command.
    McuCommand command{mcmd, subcmd, optype, nullptr, payload.size()};
    command.cmd_data = payload.Release();
    queue.Enqueue(std::move(command));  // on failure the command is lost, and freed
}
