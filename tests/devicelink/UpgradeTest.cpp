// Whole firmware upgrades against the simulated device: the frames on the wire, the progress values, the
// restart and reconnection, not-ready blocks, refusals, and devices that do not come back.
#include <thread>

#include "tests/devicelink/LinkTestSupport.h"
#include "tests/devicelink/TestImage.h"

namespace link_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs UpgradeStart and then UpgradeProcess step by step against the simulated device. Image
// writes the file and sets what the device expects, DeviceAnswers picks the acknowledgements, Run
// collects the value of each step, and Received and WrittenSinceHandshake show what reached the
// device. A start sends an enter command, then a start command with the image header; the steps
// send the blocks and a finish command. Values up to 100 are percentages, 101 means done and 255
// failed. The file name selects the MCU, DSP-flash or bootloader path.
class Upgrades : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        link->SetDeviceInfo(0x24, 8, 6, 0);
        // This handshake is the first report of each test here. WrittenSinceHandshake cuts it off
        // again, and the Take below drops its message.
        ASSERT_TRUE(link->Hand_Connect());
        main.Take();
    }

    // Writes the image under name and tells the device what it should receive.
    std::wstring Image(const std::string& name, std::size_t payloadSize, BYTE type = 1) {
        // The fields stay set after the call, so a test can compare the blocks with image.payload.
        // Both the member and the device's expectation describe only the latest image, so a new
        // call belongs between upgrades.
        image.type = type;
        image.payload = PatternPayload(payloadSize);
        sim.WithProtocol([&](simulator::DeviceProtocol& p) {
            p.upgrade.expectedHeader = image.header;
            p.upgrade.expectedPayload = image.payload;
        });
        return WritePath(dir, name, image.Bytes());
    }

    // UpgradeProcess until it returns more than 100, or for so many calls.
    std::vector<int> Run(int mostCalls = 100'000) {
        std::vector<int> values;
        for (int calls = 0; calls < mostCalls; ++calls) {
            values.push_back(link->UpgradeProcess());
            // The ending value is kept, so back() tells how the run ended. If the call limit stops
            // a transfer that never finishes, back() is at most 100 and a check for 101 fails.
            if (values.back() > 100) break;
        }
        return values;
    }

    simulator::UpgradeReceived Received() {
        // The lambda returns by value, so the caller holds a copy that later traffic does not
        // change.
        return sim.WithProtocol([](simulator::DeviceProtocol& p) { return p.upgrade.received; });
    }
    // 0x0A acknowledges as ready, 0x60 as not ready, and kNoAck sends no answer. notReadyBlock
    // counts blocks from 0 in the order they are sent, with -1 for none; a call that omits it
    // clears an earlier setting.
    void DeviceAnswers(int enterAck, int startAck, int notReadyBlock = -1) {
        sim.WithProtocol([&](simulator::DeviceProtocol& p) {
            p.upgrade.enterAck = enterAck;
            p.upgrade.startAck = startAck;
            p.upgrade.notReadyBlock = notReadyBlock;
        });
    }
    std::vector<Bytes> WrittenSinceHandshake() {
        auto written = sim.WrittenReports();
        // Erasing from an empty list would be undefined; the handshake that SetUp insists on
        // guarantees one report.
        written.erase(written.begin());
        return written;
    }

    testing_support::TempDir dir;
    TestImage image;
};

// The report expected for one MCU or bootloader block: a four-byte big-endian offset, then the
// data. Offset 76,320 becomes 00 01 2A 20. The payload must hold at least offset + n bytes.
Bytes McuBlock(BYTE sub, std::uint32_t offset, const std::vector<std::uint8_t>& payload, std::size_t n) {
    Bytes data = {static_cast<BYTE>(offset >> 24), static_cast<BYTE>(offset >> 16), static_cast<BYTE>(offset >> 8),
                  static_cast<BYTE>(offset)};
    data.insert(data.end(), payload.begin() + offset, payload.begin() + offset + n);
    // Four offset bytes and 32 of data. A shorter block is filled with zeros and carries no count
    // of its real bytes; an n above 32 would be cut here.
    data.resize(36, 0);
    return OutputReport(3, sub, 0xBB, data);
}

// DSP-flash blocks carry a count byte after the offset and are not padded to a fixed data size.
// The last block of a 120-byte payload starts 00 00 00 64 14, for offset 100 and 20 bytes. Only
// the low 16 bits of the offset are encoded, so offsets must stay below 65,536.
Bytes FlashBlock(std::uint32_t offset, const std::vector<std::uint8_t>& payload, std::size_t n) {
    Bytes data = {0, 0, static_cast<BYTE>(offset >> 8), static_cast<BYTE>(offset), static_cast<BYTE>(n)};
    data.insert(data.end(), payload.begin() + offset, payload.begin() + offset + n);
    return OutputReport(2, 0x04, 0xBB, data);
}

TEST_F(Upgrades, AnMcuImageGoesFromItsEndToItsStart) {
    const std::wstring path = Image("MCU_UPG.bin", 64);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // A block takes three calls when its acknowledgement is ready at the first read, and the
    // percentage counts the block as soon as it is sent: 32 of 64 bytes is 50. After the last
    // block one more 100 comes before 101.
    EXPECT_THAT(Run(), ElementsAre(50, 50, 50, 100, 100, 100, 100, 101));
    EXPECT_THAT(WrittenSinceHandshake(),
                ElementsAre(OutputReport(3, 0x01, 0xBB, {}), OutputReport(3, 0x02, 0xBB, {0x11, 0x22, 0x33, 0x44}),
                            McuBlock(0x03, 32, image.payload, 32), McuBlock(0x03, 0, image.payload, 32),
                            OutputReport(3, 0x04, 0xBB, {})));
    EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
    EXPECT_EQ(sim.Restarts(), 2);  // into upgrade mode, and with the new firmware
    EXPECT_EQ(Received().finishes, 1);
}

TEST_F(Upgrades, AShortMcuImageIsOneZeroPaddedBlock) {
    const std::wstring path = Image("mcu_upg.bin", 20);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    EXPECT_THAT(Run(), ElementsAre(100, 100, 100, 100, 101));
    // Index 2 is the first block, after the enter and start commands. Its 20 bytes are followed by
    // 12 zeros.
    EXPECT_EQ(WrittenSinceHandshake()[2], McuBlock(0x03, 0, image.payload, 20));
}

TEST_F(Upgrades, ALargeMcuImageStartsWithItsShortRemainder) {
    const std::wstring path = Image("KORVANE_DSP6_420_MCU_UPG.bin", 76'336);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    const std::vector<int> values = Run();
    EXPECT_EQ(values.back(), 101);
    const simulator::UpgradeReceived received = Received();
    // 76,336 = 2,385 * 32 + 16, so there are 2,386 blocks. The 16 odd bytes go first, at offset
    // 76,320, and each later offset is a multiple of 32 down to 0.
    ASSERT_EQ(received.offsets.size(), 2386u);
    EXPECT_EQ(received.offsets[0], 76'320u);
    EXPECT_EQ(received.offsets[1], 76'288u);
    EXPECT_EQ(received.offsets.back(), 0u);
    EXPECT_EQ(WrittenSinceHandshake()[2], McuBlock(0x03, 76'320, image.payload, 16));
    // Progress may stand still but must never fall, the closing 101 included.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(Upgrades, ADspFlashImageGoesFromItsStartAndTheDeviceReboots) {
    LogCapture log;
    const std::wstring path = Image("FLASH_UPG.BIN", 120, 9);  // the type byte is not compared
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // Blocks hold 50 bytes, and the percentage is rounded down: 50 of 120 gives 41, 100 of 120
    // gives 83.
    EXPECT_THAT(Run(), ElementsAre(41, 41, 41, 83, 83, 83, 100, 100, 100, 100, 101));
    EXPECT_THAT(WrittenSinceHandshake(),
                ElementsAre(OutputReport(3, 0x01, 0xBB, {}), OutputReport(2, 0x03, 0xBB, {0x11, 0x22, 0x33, 0x44}),
                            FlashBlock(0, image.payload, 50), FlashBlock(50, image.payload, 50),
                            FlashBlock(100, image.payload, 20), OutputReport(2, 0x05, 0xBB, {}),
                            OutputReport(3, 0x8F, 0xBB, {})));
    EXPECT_EQ(sim.Restarts(), 2);  // into upgrade mode, and after the reboot
    const std::wstring text = log.Text();
    EXPECT_NE(text.find(L"upgrade dsp finished!\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"UPG_FINISH: ACK_READY\n"), std::wstring::npos);  // decoded by the reboot's read
}

// A block answered NOT_READY is not sent again; the device's later READY moves on.
TEST_F(Upgrades, ANotReadyBlockIsWrittenOnce) {
    DeviceAnswers(0x0A, 0x0A, 0);
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // Two more calls at 50 than in an undisturbed run, spent waiting for the READY. The offsets
    // below show that block 32 still reached the device just once.
    EXPECT_THAT(Run(), ElementsAre(50, 50, 50, 50, 50, 100, 100, 100, 100, 101));
    EXPECT_THAT(Received().offsets, ElementsAre(32u, 0u));
}

// The first block's acknowledgement is dropped; the device sends it later, behind other reports.
TEST_F(Upgrades, ABlockAcknowledgementIsReadPastWhatComesBeforeIt) {
    // Each report read costs a step. The unrelated report adds a fourth 50, while two
    // acknowledgements in one report add none, because the whole report is decoded in one read and
    // the later READY counts.
    struct Case {
        const char* name;
        std::vector<Bytes> reports;  // what the reads after the first block get, in order
        std::vector<int> values;
    };
    const Bytes notReady = FrameBytes(3, 0x03, 0xEE, {0x60});
    const Bytes ready = FrameBytes(3, 0x03, 0xEE, {0x0A});
    const Case cases[] = {
        {"an unrelated report, then the acknowledgement",
         {FrameBytes(3, 0x60, 0xDD, {}), ready},
         {50, 50, 50, 50, 100, 100, 100, 100, 101}},
        {"not ready and ready in one report", {Concat({notReady, ready})}, {50, 50, 50, 100, 100, 100, 100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(link->UpgradeStart(Image("MCU_UPG.BIN", 64).c_str()), 0);
        // This has to follow UpgradeStart, otherwise the dropped reply would be the one to the
        // enter command and the start would fail.
        sim.ShapeNextReply({.drop = true});
        for (const Bytes& report : c.reports) sim.SendReport(report);
        // The low limit ends a run soon if the acknowledgement is missed.
        EXPECT_THAT(Run(20), ElementsAreArray(c.values));
        EXPECT_THAT(Received().offsets, ElementsAre(32u, 0u));
        link->AbortUpgrade();
        link->CloseHIDDevice(false);  // the device restarts with its new firmware
        link->OpenHIDDevice();
    }
}

TEST_F(Upgrades, ABootloaderUpgradeKeepsTheConnection) {
    const std::wstring path = Image("BL_UPG.BIN", 40);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // The 40 bytes split into a first block of 8 at offset 32 and a full one at offset 0, so
    // progress is 8 / 40 = 20 and then 100.
    EXPECT_THAT(Run(), ElementsAre(20, 20, 20, 100, 100, 100, 100, 101));
    const auto written = WrittenSinceHandshake();
    EXPECT_EQ(written.front(), OutputReport(3, 0xA0, 0xBB, {}));
    EXPECT_EQ(written[1], OutputReport(3, 0xA1, 0xBB, {0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(written[2], McuBlock(0xA2, 32, image.payload, 8));
    EXPECT_EQ(written.back(), OutputReport(3, 0xA3, 0xBB, {}));
    EXPECT_EQ(sim.SuccessfulOpens(), 1);  // never closed and reopened
}

TEST_F(Upgrades, AfterARefusedHandshakeTheDeviceIsNotReopened) {
    sim.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.status = simulator::kHandshakeRefused; });
    ASSERT_TRUE(link->Hand_Connect());
    // The handshake call succeeds even when refused, so the test makes sure of the refusal before
    // relying on it.
    ASSERT_EQ(link->handshakeOk.load(), 0);
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // The one open is the fixture's own; the upgrade goes on over that connection and still
    // finishes.
    EXPECT_EQ(sim.SuccessfulOpens(), 1);
    EXPECT_EQ(Run().back(), 101);
}

TEST_F(Upgrades, ADeviceBackAfterSomeAttemptsIsReopened) {
    ASSERT_TRUE(link->Get_Bootloader_Version());
    // The version must be non-zero first, or the zero expected after the start would not prove
    // that reopening clears it.
    ASSERT_NE(link->bootloaderVersion.load(), 0);
    sim.SetComeBackAfterFailedOpens(4);
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    EXPECT_EQ(link->UpgradeStart(path.c_str()), 0);
    // The fixture's open and the one after the restart; the four failed attempts do not count.
    EXPECT_EQ(sim.SuccessfulOpens(), 2);
    EXPECT_EQ(link->bootloaderVersion.load(), 0);
    EXPECT_EQ(Run().back(), 101);
}

TEST_F(Upgrades, ADeviceThatNeverComesBackEndsTheStartWith3) {
    // With -1 no later open succeeds, so the start has to give up by itself and leave the device
    // closed.
    sim.SetComeBackAfterFailedOpens(-1);
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    EXPECT_EQ(link->UpgradeStart(path.c_str()), 3);
    EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
    EXPECT_FALSE(link->IsHidOpen());
}

// The device refuses or ignores the enter or start command: 4, the state back at UPG_IDLE, and the
// next start is not blocked by the failed one.
TEST_F(Upgrades, RefusedStartsReturn4) {
    struct Case {
        const char* name;
        std::string file;
        int enterAck, startAck;
    };
    constexpr int kNone = simulator::Upgrade::kNoAck;
    const Case cases[] = {
        {"MCU start not ready", "MCU_UPG.BIN", 0x0A, 0x60},
        {"MCU start with another byte", "MCU_UPG.BIN", 0x0A, 0x01},
        {"MCU start never acknowledged", "MCU_UPG.BIN", 0x0A, kNone},
        {"MCU enter never acknowledged", "MCU_UPG.BIN", kNone, 0x0A},
        {"MCU enter not ready", "MCU_UPG.BIN", 0x60, 0x0A},
        {"bootloader start not ready", "BL_UPG.BIN", 0x0A, 0x60},
        {"DSP-flash start not ready", "FLASH_UPG.BIN", 0x0A, 0x60},
        {"DSP-flash start never acknowledged", "FLASH_UPG.BIN", 0x0A, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceAnswers(c.enterAck, c.startAck);
        const std::wstring path = Image(c.file, 64);
        EXPECT_EQ(link->UpgradeStart(path.c_str()), 4);
        EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
        // A start can fail after the device was closed for its restart, and the next case needs an
        // open one.
        if (!link->IsHidOpen()) link->OpenHIDDevice();
    }
    DeviceAnswers(0x0A, 0x0A);
    EXPECT_EQ(link->UpgradeStart(Image("MCU_UPG.BIN", 64).c_str()), 0);
    EXPECT_EQ(Run().back(), 101);
}

TEST_F(Upgrades, ASecondStartWhileOneRunsIsRefused) {
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // The refusal must leave the running upgrade alone, which the full run to 101 below confirms.
    EXPECT_EQ(link->UpgradeStart(path.c_str()), 4);
    EXPECT_EQ(Run().back(), 101);
}

TEST_F(Upgrades, AnAbandonedUpgradeIsAbortedAndCanStartAgain) {
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // One step sends the first block and leaves its acknowledgement unread. It is drained further
    // down, so that the next start does not meet it in place of its own replies.
    link->UpgradeProcess();
    link->AbortUpgrade();
    EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
    EXPECT_EQ(link->UpgradeProcess(), 0);        // nothing left to do
    while (sim.PendingReports() > 0) ReadOne();  // the abandoned block's acknowledgement
    EXPECT_EQ(link->UpgradeStart(path.c_str()), 0);
    EXPECT_EQ(Run().back(), 101);
}

// The tuning engine closes the device when it is pulled out; the next step fails the upgrade.
TEST_F(Upgrades, ADeviceRemovedDuringTheTransferFailsIt) {
    const std::wstring path = Image("MCU_UPG.BIN", 96);
    ASSERT_EQ(link->UpgradeStart(path.c_str()), 0);
    // Braced initializers are evaluated from left to right, so these are three steps in order.
    // They complete the first of three blocks: 32 / 96 gives 33.
    EXPECT_THAT(std::vector<int>({link->UpgradeProcess(), link->UpgradeProcess(), link->UpgradeProcess()}),
                ElementsAre(33, 33, 33));
    sim.Unplug();
    link->CloseHIDDevice(false);
    // The first step after the removal still reports the old 33, and the next one returns 255,
    // which ends Run.
    EXPECT_THAT(Run(), ElementsAre(33, 255));
    EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
}

// A command queued before the queue was disabled is sent before the upgrade begins, so it cannot take
// a block's acknowledgement.
TEST_F(Upgrades, StartWaitsForTheCommandQueue) {
    const std::wstring path = Image("MCU_UPG.BIN", 64);
    link->EnableCmdQueue();
    std::thread upgrade;
    // Written by the upgrade thread and read here, hence atomic; -1 cannot be mistaken for the 0
    // of a successful start.
    std::atomic<int> started{-1};
    {
        // While the test holds exchangeLock the queue cannot send, so the three commands are still
        // waiting when the queue is disabled and the upgrade thread starts.
        std::unique_lock hold(link->exchangeLock);
        for (int i = 0; i < 3; ++i) link->Set_Power_Off_Time(i, 0);
        link->DisableCmdQueue();
        upgrade = std::thread([&] { started = link->UpgradeStart(path.c_str()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);  // not even the image is read yet
    }
    // Joining comes after the scope that releases the lock, since the start could not finish while
    // it is held. It also comes before the first ASSERT: an early return with a joinable thread
    // would terminate the program.
    upgrade.join();
    ASSERT_EQ(started.load(), 0);
    const auto written = WrittenSinceHandshake();
    ASSERT_GE(written.size(), 4u);
    // Byte 5 of a report is the sub-command, after the zero byte, AA 55, length and group. All
    // three queued commands must come before the enter command at index 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(written[static_cast<std::size_t>(i)][5], 0x91) << i;
    EXPECT_EQ(written[3], OutputReport(3, 0x01, 0xBB, {}));
    EXPECT_EQ(Run().back(), 101);
}

}  // namespace
}  // namespace link_test
