// What the device-link tests share: a window on the test thread that keeps the messages posted to it
// (copying the records they carry), the diagnostic log read back, and a fixture that runs a real McuLink
// against the simulated device through the HID wrapper.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "simulator/SimulatedDevice.h"
#include "tests/support/TempDir.h"

namespace link_test {

using simulator::Bytes;

// Short waits, so that a missing reply costs little.
inline LinkTimings TestTimings(unsigned replyMs = 300) {
    LinkTimings t;
    t.replyTimeoutMs = replyMs;
    t.sceneTimeoutMs = replyMs;
    t.shortTimeoutMs = replyMs;
    t.factoryResetTimeoutMs = replyMs;
    t.upgradeRestartWaitMs = 20;
    t.upgradeReopenRetryMs = 10;
    return t;
}

// Pumps the test thread's queue until done() holds or a generous limit passes (a failing test ends,
// a passing one never waits for the limit).
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        platform::DispatchPendingMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A window on the test thread. Records are copied during dispatch, before the queue frees them.
class MessageSink final : public platform::MessageHandler {
public:
    struct Message {
        UINT id = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        std::any record;  // a copy of the record, for the ids registered with Keep
    };

    MessageSink() : hwnd(platform::RegisterWindow(*this)) {}
    ~MessageSink() { platform::UnregisterWindow(hwnd); }
    MessageSink(const MessageSink&) = delete;
    MessageSink& operator=(const MessageSink&) = delete;

    // Messages with this id (and wParam) carry a T in lParam.
    template <class T>
    void Keep(UINT id, WPARAM wParam) {
        copiers_[{id, wParam}] = [](LPARAM l) { return std::any(*reinterpret_cast<const T*>(l)); };
    }

    LRESULT HandleMessage(UINT id, WPARAM wParam, LPARAM lParam) override {
        Message m{id, wParam, lParam, {}};
        if (const auto it = copiers_.find({id, wParam}); it != copiers_.end() && lParam) m.record = it->second(lParam);
        messages_.push_back(std::move(m));
        return 0;
    }

    // Dispatches what is queued and hands over everything received so far.
    std::vector<Message> Take() {
        platform::DispatchPendingMessages();
        return std::exchange(messages_, {});
    }
    std::size_t Count() const { return messages_.size(); }

    const HWND hwnd;

private:
    std::map<std::pair<UINT, WPARAM>, std::function<std::any(LPARAM)>> copiers_;
    std::vector<Message> messages_;
};

// The diagnostic log switched on into a temporary file for one test.
class LogCapture {
public:
    LogCapture() : path_(dir_.file("save.log")) { InitConsoleWindow(platform::Utf8ToWide(path_).c_str()); }
    ~LogCapture() { CloseLogFile(); }

    // Switches the log off and returns everything written, without the worker's start line: the worker
    // thread writes it whenever it gets going, even in the middle of a line built from several calls.
    std::wstring Text() {
        CloseLogFile();
        const std::string bytes = testing_support::ReadBytes(path_);
        std::u16string units;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8));
        std::wstring text = platform::Utf16ToWide(units);
        const std::wstring start = L"McuCmdThread start\n";
        if (const auto at = text.find(start); at != std::wstring::npos) text.erase(at, start.size());
        return text;
    }

private:
    testing_support::TempDir dir_;
    std::string path_;
};

// A 64-byte-or-shorter input report is zero-filled by the device; the helpers build frames the way the
// device does.
inline Bytes FrameBytes(std::uint8_t group, std::uint8_t sub, std::uint8_t op, Bytes payload) {
    return simulator::EncodeFrame(simulator::Frame{group, sub, op, std::move(payload)});
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The 65-byte output report the host must write for a frame.
inline Bytes OutputReport(std::uint8_t group, std::uint8_t sub, std::uint8_t op, Bytes payload) {
    Bytes report = Concat({{0x00}, FrameBytes(group, sub, op, std::move(payload))});
    report.resize(65, 0);
    return report;
}

// A real McuLink on the simulated device, opened, with the test thread's window as its main window.
class LinkTest : public ::testing::Test {
protected:
    explicit LinkTest(LinkTimings timings = TestTimings()) : timings_(timings) {}

    void SetUp() override {
        link = std::make_unique<McuLink>(timings_);
        link->SetMsgWnd(main.hwnd);
        link->OpenHIDDevice();
        ASSERT_TRUE(link->IsHidOpen());
    }

    void TearDown() override {
        if (link) link->CloseHIDDevice(false);
        link.reset();
        EXPECT_THAT(sim.Violations(), ::testing::IsEmpty());
    }

    // Reads one report as a command's read does, under the exchange lock.
    bool ReadOne() {
        std::lock_guard lock(link->exchangeLock);
        return link->ReadHIDData(link->readBuffer.data(), link->timings.replyTimeoutMs);
    }

    LinkTimings timings_;
    simulator::SimulatedDevice sim;
    simulator::ScopedHidBackend backend{sim};
    MessageSink main;
    std::unique_ptr<McuLink> link;
};

}  // namespace link_test
