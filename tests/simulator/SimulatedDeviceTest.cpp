// The simulated device through the HID wrapper: what it accepts, what it answers and how, unplugging,
// and the wrapper's release that waits for a read in progress.
#include "simulator/SimulatedDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Hid.h"
#include "platform/Time.h"

namespace simulator {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds an output report: the report ID 0x00, the frame, then zeros up to 65 bytes in all. A
// frame above 64 bytes would be cut by the resize.
Bytes Report(const Frame& frame) {
    Bytes report = {0x00};
    const Bytes bytes = EncodeFrame(frame);
    report.insert(report.end(), bytes.begin(), bytes.end());
    report.resize(kOutputReportSize, 0);
    return report;
}

// Gives the expected form of an input report. It has no report ID in front, so the frame starts at
// byte 0 and zeros fill it to 64.
Bytes Padded(Bytes bytes) {
    bytes.resize(kInputReportSize, 0);
    return bytes;
}

// Each test gets its own simulated device and one open handle. TearDown runs before the members
// are destroyed, so the handle is closed while the backend is still in place.
class Device : public ::testing::Test {
protected:
    void SetUp() override {
        handle = platform::HidOpen(kVendorId, kProductId);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override { platform::HidClose(handle); }

    int Write(const Bytes& report) { return platform::HidWrite(handle, report.data(), report.size()); }
    // The next input report, or what the read returned instead.
    std::pair<int, Bytes> Read(int ms = 0) {
        // The buffer keeps its full size whatever is read, so the count has to be looked at first:
        // 64 for a report, 0 when none came in time, -1 when the device is gone.
        Bytes buffer(kInputReportSize);
        const int n = platform::HidReadTimeout(handle, buffer.data(), buffer.size(), ms);
        return {n, buffer};
    }

    SimulatedDevice sim;
    ScopedHidBackend backend{sim};
    platform::HidDevice* handle = nullptr;
};

const Frame kHandshake{kGroupMcu, 0x08, kOpSet, {}};
const Frame kVolume{kGroupDsp, 0x02, kOpSet, {0x0B}};

// All three commands are written before the first read, so the replies wait in order. The third,
// 0x1F, is the notice: it is recorded as received, but the third read finds nothing.
TEST_F(Device, AnswersEachCommandWithOneReportAndTheNoticeWithNone) {
    sim.WithProtocol([](DeviceProtocol& p) { p.handshake = {0x00, 0x25, 14, 5}; });
    EXPECT_EQ(Write(Report(kHandshake)), 65);
    EXPECT_EQ(Write(Report(kVolume)), 65);
    EXPECT_EQ(Write(Report({kGroupMcu, 0x1F, kOpSet, {0x01}})), 65);
    EXPECT_EQ(Read(), std::make_pair(64, Padded(EncodeFrame({kGroupMcu, 0x08, kOpData, {0x00, 0x25, 14, 5}}))));
    EXPECT_EQ(Read(), std::make_pair(64, Padded(EncodeFrame({kGroupDsp, 0x02, kOpAck, {kAckReady}}))));
    EXPECT_EQ(Read().first, 0);
    EXPECT_THAT(sim.ReceivedCommands(), ElementsAre(kHandshake, kVolume, Frame{kGroupMcu, 0x1F, kOpSet, {0x01}}));
    EXPECT_THAT(sim.Violations(), IsEmpty());
}

TEST_F(Device, RecordsMalformedReportsAsViolationsAndAnswersNothing) {
    // Each report breaks one rule: a byte changed within the frame, a non-zero byte in the
    // filling, a report ID other than 0, and a length of 64 instead of 65.
    Bytes badChecksum = Report(kVolume);
    ++badChecksum[8];
    Bytes notZeroFilled = Report(kVolume);
    notZeroFilled[40] = 1;
    Bytes reportId = Report(kVolume);
    reportId[0] = 2;
    for (const Bytes& report : {badChecksum, notZeroFilled, reportId, Bytes(64, 0)}) Write(report);
    EXPECT_EQ(sim.Violations().size(), 4u);
    EXPECT_THAT(sim.ReceivedCommands(), IsEmpty());
    EXPECT_EQ(sim.PendingReports(), 0u);
}

// The device checks each command against its layout; what does not fit is the host's fault.
TEST_F(Device, ReportsCommandsThatBreakTheirLayout) {
    struct Case {
        const char* name;
        Frame command;
    };
    const Case cases[] = {
        {"a range set short of its values", {kGroupDsp, 0x09, kOpSet, {0, 0, 0, 2, 1, 1}}},
        {"a one-value set with two", {kGroupDsp, 0x02, kOpSet, {1, 2}}},
        {"an EQ band short of its gain", {kGroupDsp, 0x06, kOpSet, {0, 0, 0, 0, 0x03, 0xE8, 5, 8, 18}}},
        {"a filter that is neither high- nor low-pass", {kGroupDsp, 0x05, kOpSet, {0, 0, 0, 3, 1, 0, 80, 0}}},
        {"scene 11", {kGroupDsp, 0x0F, kOpGet, {11}}},
        {"an unknown DSP sub-command", {kGroupDsp, 0x2A, kOpGet, {}}},
        {"an unknown group", {4, 0x01, kOpSet, {}}},
        {"an acknowledgement sent to the device", {kGroupDsp, 0x02, kOpAck, {0x0A}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Violations add up over the whole test, so each case is measured from the count before it
        // and must add exactly one.
        const std::size_t before = sim.Violations().size();
        Write(Report(c.command));
        EXPECT_EQ(sim.Violations().size(), before + 1);
        // Takes out whatever the device answered, so that no reply is left for the next case.
        for (auto [n, bytes] = Read(); n > 0; std::tie(n, bytes) = Read()) {
        }
    }
}

// Above eight inputs a mix mask takes two bytes.
TEST_F(Device, KeepsMixMasksAsWideAsItsInputs) {
    // Twelve inputs need twelve mask bits, more than one byte holds. The set therefore carries
    // 0x01 0x23, and the get must return both bytes unchanged.
    sim.WithProtocol([](DeviceProtocol& p) { p.inputCount = 12; });
    Write(Report({kGroupDsp, 0x0B, kOpSet, {0, 4, 1, 1, 0x01, 0x23}}));
    // Removes the reply to the set, so the next read returns the reply to the get.
    Read();
    Write(Report({kGroupDsp, 0x0B, kOpGet, {0, 4, 1, 1}}));
    EXPECT_EQ(Read().second, Padded(EncodeFrame({kGroupDsp, 0x0B, kOpData, {0, 4, 1, 1, 0x01, 0x23}})));
    EXPECT_THAT(sim.Violations(), IsEmpty());
}

TEST_F(Device, ShapesItsReplies) {
    const Bytes frame = EncodeFrame({kGroupDsp, 0x02, kOpAck, {kAckReady}});
    struct Case {
        const char* name;
        ReplyShape shape;
        std::vector<Bytes> reports;
    };
    Bytes corrupt = frame;
    ++corrupt.back();
    // The 60 zeros and the frame's first 4 bytes fill one report of 64, so the frame starts at the
    // very end of it and goes on at byte 0 of the next.
    Bytes split1(60, 0);
    split1.insert(split1.end(), frame.begin(), frame.begin() + 4);
    const Bytes extra = EncodeFrame({kGroupMcu, 0x60, kOpData, {}});
    Bytes packed = frame;
    packed.insert(packed.end(), extra.begin(), extra.end());
    Bytes garbage = {0x01, 0xAA};
    garbage.insert(garbage.end(), frame.begin(), frame.end());
    const std::vector<Case> cases = {
        {"plain", {}, {Padded(frame)}},
        {"dropped", {.drop = true}, {}},
        {"corrupt checksum", {.corruptChecksum = true}, {Padded(corrupt)}},
        {"split after 4 bytes", {.split = true, .splitAt = 4}, {split1, Padded(Bytes(frame.begin() + 4, frame.end()))}},
        {"two frames in one report", {.framesAfter = {extra}}, {Padded(packed)}},
        {"garbage in front", {.garbageBefore = {0x01, 0xAA}}, {Padded(garbage)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A shape applies to the next reply, so it is set before the command is written.
        sim.ShapeNextReply(c.shape);
        Write(Report(kVolume));
        std::vector<Bytes> got;
        // Reads until nothing is left and compares the whole list, so a surplus report fails the
        // case as a missing one does. For the dropped reply the list stays empty.
        for (auto [n, bytes] = Read(); n > 0; std::tie(n, bytes) = Read()) got.push_back(bytes);
        EXPECT_EQ(got, c.reports);
    }
}

// The reply is due after 1000 ms. A read of 10 ms gives up with 0 and leaves it pending, and the
// longer read then waits for it.
TEST_F(Device, ADelayedReplyIsReadByALaterRead) {
    sim.ShapeNextReply({.delayMs = 1000});
    Write(Report(kVolume));
    EXPECT_EQ(Read(10).first, 0);  // not yet
    EXPECT_EQ(sim.PendingReports(), 1u);
    EXPECT_EQ(Read(20'000).first, 64);
}

// Unplugging also discards the reply already waiting. Plugging in again does not revive the old
// handle: a write through it still gives -1, and a newly opened handle is needed.
TEST_F(Device, UnpluggedItFailsEverythingAtOnceAndOldHandlesStayDead) {
    Write(Report(kVolume));
    sim.Unplug();
    EXPECT_EQ(sim.PendingReports(), 0u);
    EXPECT_EQ(Write(Report(kVolume)), -1);
    EXPECT_EQ(Read(60'000).first, -1);
    EXPECT_EQ(platform::HidOpen(kVendorId, kProductId), nullptr);

    sim.Plug();
    EXPECT_EQ(Write(Report(kVolume)), -1);
    platform::HidDevice* fresh = platform::HidOpen(kVendorId, kProductId);
    ASSERT_NE(fresh, nullptr);
    const Bytes report = Report(kVolume);
    EXPECT_EQ(platform::HidWrite(fresh, report.data(), report.size()), 65);
    platform::HidClose(fresh);
    EXPECT_EQ(platform::HidOpen(0x1234, kProductId), nullptr);
}

TEST_F(Device, AReadBlockedOnAnUnplugReturnsAtOnce) {
    // Starts at 1, a value the test does not expect from the read, so -1 can only have been stored
    // by the reader.
    std::atomic<int> result{1};
    std::thread reader([&] { result = Read(60'000).first; });
    while (sim.ReadsInProgress() == 0) platform::SleepMs(1);
    // The loop above has seen the read begin, so this unplug meets a read in progress and not one
    // still to come.
    sim.Unplug();
    reader.join();
    EXPECT_EQ(result.load(), -1);
}

// The wrapper's release waits in 1 ms sleeps until the read in progress has returned.
TEST_F(Device, ClosingWaitsForTheReadInProgress) {
    sim.ShapeNextReply({.delayMs = 1000});
    Write(Report(kVolume));
    std::atomic<int> result{0};
    std::thread reader([&] { result = Read(20'000).first; });
    while (sim.ReadsInProgress() == 0) platform::SleepMs(1);
    // Called while the reader is waiting for the reply due after 1000 ms. The close has to outlast
    // that read, since the reader is still using the handle.
    platform::HidClose(handle);
    // Cleared so that TearDown does not close the same handle a second time.
    handle = nullptr;
    // The read had taken the late reply before the close returned; its caller may store the result
    // only a moment later, so that is checked after the join.
    EXPECT_EQ(sim.PendingReports(), 0u);
    reader.join();
    EXPECT_EQ(result.load(), 64);
    EXPECT_THAT(sim.Violations(), IsEmpty());
    EXPECT_EQ(sim.OpenHandles(), 0);
}

}  // namespace
}  // namespace simulator
