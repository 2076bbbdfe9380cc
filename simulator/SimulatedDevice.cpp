/*
 * Plays a USB HID device in memory: a host's write is decoded, handed to the protocol, and its
 * replies are queued as reports that later reads take from the front. Each Connection forwards to
 * the shared SimulatedDevice and carries the generation it was opened under, which no longer
 * matches after an unplug or restart. One mutex guards the queue and the plugged state, while a
 * condition variable wakes blocked reads when either changes. A restart unplugs the device, and a
 * later Open can bring it back.
 */
#include "simulator/SimulatedDevice.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/DeviceNotifications.h"

namespace simulator {
namespace {

// What the system reports when a device's HID interface comes or goes: the same notification the
// windows registered for HID interfaces get for real devices. It is only posted, so it may be made
// under the device's lock.
void Announce(WPARAM event) {
    platform::AnnounceDeviceInterface(event, GUID_DEVINTERFACE_HID,
                                      platform::HidInterfacePath(platform::UsbIds{kVendorId, kProductId}));
}

}  // namespace

// One open handle. Closing it (destroying it) while a read runs on it is the host's fault.
class SimulatedDevice::Connection final : public platform::HidConnection {
public:
    // The generation is fixed for the handle's life, so plugging the device in again doesn't
    // revive an old handle; the host must open a new one.
    Connection(SimulatedDevice& device, unsigned generation) : device_(device), generation_(generation) {
        ++device_.openHandles_;
    }
    ~Connection() override {
        // Passes this handle's own read count, not readsInProgress_, so a read running on another
        // handle doesn't count as a violation here.
        device_.Closed(reads_.load());
        --device_.openHandles_;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int GetManufacturerString(wchar_t* text, std::size_t capacity) override {
        return device_.ReadString(generation_, kManufacturerString, L"Korvane Simulator", text, capacity);
    }
    int GetProductString(wchar_t* text, std::size_t capacity) override {
        return device_.ReadString(generation_, kProductString, L"Simulated DSP", text, capacity);
    }
    int GetSerialNumberString(wchar_t* text, std::size_t capacity) override {
        return device_.ReadString(generation_, kSerialNumberString, L"SIM-0001", text, capacity);
    }
    int GetIndexedString(int, wchar_t* text, std::size_t capacity) override {
        return device_.ReadString(generation_, kIndexedString, L"", text, capacity);
    }
    // Accepts either mode without storing it, because how long a read waits depends on the
    // milliseconds passed to ReadTimeout alone.
    int SetNonblocking(int) override { return 0; }
    int Write(const unsigned char* data, std::size_t length) override {
        return device_.Write(generation_, data, length);
    }
    int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) override {
        // Raised before Read blocks and lowered after it returns, so another thread can see
        // through ReadsInProgress that a read is under way. The counters are atomics because they
        // are changed outside the device's mutex.
        ++reads_;
        ++device_.readsInProgress_;
        ++device_.readCalls_;
        const int n = device_.Read(generation_, data, length, milliseconds);
        --device_.readsInProgress_;
        --reads_;
        return n;
    }
    const wchar_t* Error() override { return L"the simulated device is not plugged in"; }

private:
    SimulatedDevice& device_;
    const unsigned generation_;
    std::atomic<int> reads_{0};
};

SimulatedDevice::SimulatedDevice() = default;

SimulatedDevice::~SimulatedDevice() = default;

std::unique_ptr<platform::HidConnection> SimulatedDevice::Open(std::uint16_t vendorId, std::uint16_t productId) {
    std::lock_guard lock(mutex_);
    if (vendorId != kVendorId || productId != kProductId) return nullptr;
    // Brings a restarting device back from within the host's own open attempts. With
    // comeBackAfterFailedOpens_ at 2, the first two calls raise the count and return null, and the
    // third plugs the device in and succeeds. At 0 the first call succeeds. A negative value skips
    // this block, so Open keeps failing until Plug is called.
    if (!plugged_ && restarting_ && comeBackAfterFailedOpens_ >= 0) {
        if (failedOpensSinceRestart_ >= comeBackAfterFailedOpens_) {
            plugged_ = true;
            restarting_ = false;
            Announce(DBT_DEVICEARRIVAL);
        } else {
            ++failedOpensSinceRestart_;
        }
    }
    if (!plugged_) return nullptr;
    ++successfulOpens_;
    return std::make_unique<Connection>(*this, generation_);
}

void SimulatedDevice::Plug() {
    bool arrived = false;
    {
        std::lock_guard lock(mutex_);
        // Remembers whether the state really changed, so that plugging in a device that is already
        // present posts no second arrival.
        arrived = !plugged_;
        plugged_ = true;
        restarting_ = false;
    }
    if (arrived) Announce(DBT_DEVICEARRIVAL);
}

void SimulatedDevice::Unplug() {
    bool removed = false;
    {
        std::lock_guard lock(mutex_);
        removed = plugged_;
        UnplugLocked();
    }
    // Wakes reads blocked in wait_until; they find their generation outdated and return -1 instead
    // of sleeping until their deadline.
    reportsChanged_.notify_all();
    if (removed) Announce(DBT_DEVICEREMOVECOMPLETE);
}

void SimulatedDevice::UnplugLocked() {
    plugged_ = false;
    restartOnNextRead_ = false;
    // Kills every open handle at once, without keeping a list of them.
    ++generation_;
    reports_.clear();
}

// Under mutex_; readers are woken by the caller.
void SimulatedDevice::Restart() {
    // Must come before UnplugLocked clears plugged_, or the removal would never be announced.
    if (plugged_) Announce(DBT_DEVICEREMOVECOMPLETE);
    UnplugLocked();
    restarting_ = true;
    failedOpensSinceRestart_ = 0;
    ++restarts_;
    reportsChanged_.notify_all();
}

void SimulatedDevice::SetComeBackAfterFailedOpens(int attempts) {
    std::lock_guard lock(mutex_);
    comeBackAfterFailedOpens_ = attempts;
}

int SimulatedDevice::Restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

bool SimulatedDevice::IsPlugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

void SimulatedDevice::SetUnreadableStrings(unsigned mask) {
    std::lock_guard lock(mutex_);
    unreadableStrings_ = mask;
}

void SimulatedDevice::ShapeNextReply(ReplyShape shape) {
    std::lock_guard lock(mutex_);
    shapes_.push_back(std::move(shape));
}

void SimulatedDevice::SendReport(const Bytes& bytes, unsigned delayMs) {
    {
        std::lock_guard lock(mutex_);
        QueueReport(bytes, Clock::now() + std::chrono::milliseconds(delayMs));
    }
    reportsChanged_.notify_all();
}

std::vector<Bytes> SimulatedDevice::WrittenReports() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<Frame> SimulatedDevice::ReceivedCommands() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> SimulatedDevice::Violations() const {
    std::lock_guard lock(mutex_);
    return violations_;
}

std::size_t SimulatedDevice::PendingReports() const {
    std::lock_guard lock(mutex_);
    return reports_.size();
}

std::size_t SimulatedDevice::ReadyReports() const {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // Counting stops at the first report that isn't due, even if later ones are, since reads take
    // reports strictly from the front.
    std::size_t ready = 0;
    while (ready < reports_.size() && reports_[ready].readyAt <= now) ++ready;
    return ready;
}

int SimulatedDevice::SuccessfulOpens() const {
    std::lock_guard lock(mutex_);
    return successfulOpens_;
}

void SimulatedDevice::Violation(std::string what) { violations_.push_back(std::move(what)); }

// Reports longer than 64 bytes spill into further reports, all readable at the same time.
void SimulatedDevice::QueueReport(Bytes bytes, Clock::time_point readyAt) {
    // The at == 0 test makes empty input still yield one report of 64 zeros. An input of 130 bytes
    // gives three reports, the last with 2 bytes of content and 62 zeros.
    for (std::size_t at = 0; at < bytes.size() || at == 0; at += kInputReportSize) {
        const auto end = std::min(bytes.size(), at + kInputReportSize);
        Bytes report(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        report.resize(kInputReportSize, 0);
        reports_.push_back(PendingReport{std::move(report), readyAt});
    }
}

// Uses up one shape per reply, including a reply that is then dropped; with no shape waiting, the
// defaults send the frame whole and without delay.
void SimulatedDevice::Queue(const Frame& reply, const Clock::time_point& written) {
    ReplyShape shape;
    if (!shapes_.empty()) {
        shape = std::move(shapes_.front());
        shapes_.pop_front();
    }
    if (shape.drop) return;
    Bytes frame = EncodeFrame(reply);
    if (shape.corruptChecksum) ++frame.back();
    Bytes content = shape.garbageBefore;
    // splitAt counts from the start of the frame, so garbage in front moves the cut: 3 garbage
    // bytes and splitAt 4 cut at 7. A splitAt beyond the frame is capped at its end, which puts
    // the cut between this frame and framesAfter.
    const std::size_t cut = content.size() + std::min(shape.splitAt, frame.size());
    content.insert(content.end(), frame.begin(), frame.end());
    for (const Bytes& more : shape.framesAfter) content.insert(content.end(), more.begin(), more.end());

    const auto readyAt = written + std::chrono::milliseconds(shape.delayMs);
    if (shape.split) {
        // The first part ends its report, as a frame that does not fit in what is left of a report.
        Bytes first(cut < kInputReportSize ? kInputReportSize - cut : 0, 0);
        // Zeros go in front so the first part ends exactly at byte 64: a cut at 4 gives 60 zeros
        // and then 4 bytes. The remainder starts at offset 0 of the next report.
        first.insert(first.end(), content.begin(), content.begin() + static_cast<std::ptrdiff_t>(cut));
        QueueReport(std::move(first), readyAt);
        QueueReport(Bytes(content.begin() + static_cast<std::ptrdiff_t>(cut), content.end()), readyAt);
    } else {
        QueueReport(std::move(content), readyAt);
    }
}

// Takes the time before waiting for the lock, so reply delays count from the moment of the call. A
// malformed report still returns its full length: the host sees a successful write, and the
// problem shows up among the violations.
int SimulatedDevice::Write(unsigned generation, const std::uint8_t* data, std::size_t length) {
    const auto now = Clock::now();
    {
        std::lock_guard lock(mutex_);
        if (!Usable(generation)) return -1;
        written_.emplace_back(data, data + length);
        std::string problem;
        const std::optional<Frame> command = DecodeOutputReport(data, length, problem);
        if (!command) {
            Violation("host wrote a bad report: " + problem);
            return static_cast<int>(length);
        }
        received_.push_back(*command);
        const Response response = protocol_.Handle(*command);
        if (!response.problem.empty()) Violation("host sent " + response.problem);
        for (const Frame& reply : response.frames) Queue(reply, now);
        // Runs after the replies are queued. Restart::Now therefore discards them, because Restart
        // clears the queue, while AfterNextRead leaves them for one more read. If the queue is
        // empty, for example because the reply's shape dropped it, there is nothing for a read to
        // take, so the restart happens at once.
        if (response.restart == Response::Restart::Now ||
            (response.restart == Response::Restart::AfterNextRead && reports_.empty()))
            Restart();
        else if (response.restart == Response::Restart::AfterNextRead)
            restartOnNextRead_ = true;
    }
    reportsChanged_.notify_all();
    return static_cast<int>(length);
}

// Waits in a loop because a wake-up may mean a new report, an unplug or nothing at all, so
// everything is checked again each time. A timeout of zero or less checks the queue once and
// returns 0 if nothing is due.
int SimulatedDevice::Read(unsigned generation, std::uint8_t* data, std::size_t length, int milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!Usable(generation)) return -1;
        const auto now = Clock::now();
        if (!reports_.empty() && reports_.front().readyAt <= now) {
            const Bytes report = std::move(reports_.front().bytes);
            reports_.pop_front();
            // A buffer shorter than the report gets its first bytes; the rest is lost, as the
            // report has already left the queue.
            const std::size_t n = std::min(length, report.size());
            std::copy_n(report.begin(), n, data);
            // The bytes are already copied, so this read still succeeds; the next one on the same
            // handle returns -1.
            if (std::exchange(restartOnNextRead_, false)) Restart();
            return static_cast<int>(n);
        }
        if (now >= deadline) {
            ++timedOutReads_;
            return 0;
        }
        auto wakeAt = deadline;
        // Wakes early for a delayed report: with 500 ms left and the front one due in 50 ms, the
        // wait ends after about 50 ms.
        if (!reports_.empty()) wakeAt = std::min(wakeAt, reports_.front().readyAt);
        reportsChanged_.wait_until(lock, wakeAt);
    }
}

int SimulatedDevice::ReadString(unsigned generation, unsigned which, const wchar_t* value, wchar_t* text,
                                std::size_t capacity) {
    std::lock_guard lock(mutex_);
    // The capacity test also protects the subtraction below, which would wrap around at 0.
    if (!Usable(generation) || (unreadableStrings_ & which) || capacity == 0) return -1;
    std::wcsncpy(text, value, capacity - 1);
    // wcsncpy writes no terminator when the text is cut short. With a capacity of 5, "SIM-0001"
    // becomes "SIM-" plus this null.
    text[capacity - 1] = L'\0';
    return 0;
}

// Returns before locking in the normal case, so an orderly close never waits for the device.
void SimulatedDevice::Closed(int readsInProgressOnHandle) {
    if (readsInProgressOnHandle == 0) return;
    std::lock_guard lock(mutex_);
    Violation("host closed the device while a read was in progress");
}

}  // namespace simulator
