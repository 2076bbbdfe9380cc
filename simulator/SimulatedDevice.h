// The simulated device: a HID backend (platform/Hid.h) that takes the host's 65-byte output reports,
// checks each frame, and answers with 64-byte input reports (frame at offset 0, zero fill) from a FIFO,
// so that a reply the host gave up on is read during its next exchange. It can be unplugged (writes and
// reads fail at once, old handles stay dead) and plugged again, and it can shape its replies: delay,
// drop, split, pack with more frames, garbage in front, a corrupt checksum. Each time it comes or goes
// (plugged, unplugged, restarting, back after a restart) the windows registered for HID interfaces get
// the arrival or removal notification a real device's interface would give (platform/DeviceNotifications).
//
// Anything the host does wrong (a malformed report, a bad checksum, closing a device while reading it)
// is recorded as a violation for the test to check. Thread-safe.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Hid.h"
#include "simulator/DeviceProtocol.h"
#include "simulator/FrameCodec.h"

namespace simulator {

inline constexpr std::uint16_t kVendorId = 0x0483;
inline constexpr std::uint16_t kProductId = 0x5750;

// Shapes one reply frame on its way into the input reports.
struct ReplyShape {
    unsigned delayMs = 0;  // readable this long after the command was written
    bool drop = false;     // never sent
    bool split = false;    // the first splitAt bytes end one report, the rest begins the next
    std::size_t splitAt = 4;
    bool corruptChecksum = false;      // the checksum byte is off by one
    Bytes garbageBefore{};             // bytes in front of the frame in its report
    std::vector<Bytes> framesAfter{};  // more whole frames packed after it into the same report
};

// String reads that fail, as a bit mask.
inline constexpr unsigned kManufacturerString = 1;
inline constexpr unsigned kProductString = 2;
inline constexpr unsigned kSerialNumberString = 4;
inline constexpr unsigned kIndexedString = 8;

class SimulatedDevice final : public platform::HidBackend {
public:
    using Clock = std::chrono::steady_clock;

    // Starts plugged in. Like hidraw, the indexed string cannot be read.
    SimulatedDevice();
    ~SimulatedDevice() override;
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    int Init() override { return 0; }
    std::unique_ptr<platform::HidConnection> Open(std::uint16_t vendorId, std::uint16_t productId) override;

    void Plug();
    // Pending reports are lost; open handles fail from now on, also after the next Plug.
    void Unplug();
    bool IsPlugged() const;

    // After a restart (the device unplugs itself, for example after a reboot command) it comes back when
    // the host tries to open it, after this many failed attempts; -1: it never comes back.
    void SetComeBackAfterFailedOpens(int attempts);
    int Restarts() const;

    void SetUnreadableStrings(unsigned mask);

    // Each shape applies to one later reply frame, in the order given.
    void ShapeNextReply(ReplyShape shape);
    // A report the device sends by itself: the bytes, zero-filled to 64.
    void SendReport(const Bytes& bytes, unsigned delayMs = 0);

    // Runs f on the device's protocol state, under the device's lock.
    template <class F>
    auto WithProtocol(F&& f) {
        std::lock_guard lock(mutex_);
        return f(protocol_);
    }

    // What the host wrote: every output report, and the commands that passed the checks.
    std::vector<Bytes> WrittenReports() const;
    std::vector<Frame> ReceivedCommands() const;
    std::vector<std::string> Violations() const;
    std::size_t PendingReports() const;
    // Pending reports that a read would return now.
    std::size_t ReadyReports() const;
    int SuccessfulOpens() const;
    int OpenHandles() const { return openHandles_.load(); }
    int ReadCalls() const { return readCalls_.load(); }
    int TimedOutReads() const { return timedOutReads_.load(); }
    // Reads in progress on any handle.
    int ReadsInProgress() const { return readsInProgress_.load(); }

private:
    class Connection;
    friend class Connection;

    struct PendingReport {
        Bytes bytes;  // 64
        Clock::time_point readyAt;
    };

    // Under mutex_.
    bool Usable(unsigned generation) const { return plugged_ && generation == generation_; }
    void Violation(std::string what);
    void Queue(const Frame& reply, const Clock::time_point& written);
    void QueueReport(Bytes bytes, Clock::time_point readyAt);
    void UnplugLocked();
    void Restart();

    int Write(unsigned generation, const std::uint8_t* data, std::size_t length);
    int Read(unsigned generation, std::uint8_t* data, std::size_t length, int milliseconds);
    int ReadString(unsigned generation, unsigned which, const wchar_t* value, wchar_t* text, std::size_t capacity);
    void Closed(int readsInProgressOnHandle);

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable reportsChanged_;
    bool plugged_ = true;
    unsigned generation_ = 1;  // bumped by each unplug; a handle of an older generation is dead
    unsigned unreadableStrings_ = kIndexedString;
    std::deque<ReplyShape> shapes_;
    std::deque<PendingReport> reports_;
    std::vector<Bytes> written_;
    std::vector<Frame> received_;
    std::vector<std::string> violations_;
    int successfulOpens_ = 0;
    bool restarting_ = false;
    bool restartOnNextRead_ = false;
    int failedOpensSinceRestart_ = 0;
    int comeBackAfterFailedOpens_ = 0;
    int restarts_ = 0;
    DeviceProtocol protocol_;

    std::atomic<int> readsInProgress_{0};
    std::atomic<int> openHandles_{0};
    std::atomic<int> readCalls_{0};
    std::atomic<int> timedOutReads_{0};
};

// Installs a backend for the HID wrapper for its own lifetime.
class ScopedHidBackend {
public:
    explicit ScopedHidBackend(platform::HidBackend& backend) { platform::SetHidBackend(&backend); }
    ~ScopedHidBackend() { platform::SetHidBackend(nullptr); }
    ScopedHidBackend(const ScopedHidBackend&) = delete;
    ScopedHidBackend& operator=(const ScopedHidBackend&) = delete;
};

}  // namespace simulator
