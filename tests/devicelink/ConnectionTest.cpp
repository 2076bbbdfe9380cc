// Opening and closing the device: the string-read rule, unplugging and re-plugging, closing during an
// exchange, and several closers at once.
#include <atomic>
#include <thread>

#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

using simulator::kIndexedString;
using simulator::kManufacturerString;
using simulator::kProductString;
using simulator::kSerialNumberString;

class Connection : public LinkTest {
protected:
    void SetUp() override {
        link = std::make_unique<McuLink>(TestTimings());
        link->SetMsgWnd(main.hwnd);
    }
};

TEST_F(Connection, ThreeUnreadableStringsOfFourMeanTheDeviceDidNotOpen) {
    struct Case {
        const char* name;
        unsigned unreadable;
        bool opens;
    };
    const Case cases[] = {
        {"every string read", 0, true},
        {"the indexed string, as on hidraw", kIndexedString, true},
        {"two strings", kIndexedString | kSerialNumberString, true},
        {"three strings", kIndexedString | kSerialNumberString | kProductString, false},
        {"three others", kManufacturerString | kSerialNumberString | kProductString, false},
        {"all four", kIndexedString | kSerialNumberString | kProductString | kManufacturerString, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        sim.SetUnreadableStrings(c.unreadable);
        link->OpenHIDDevice();
        EXPECT_EQ(link->IsHidOpen(), c.opens);
        EXPECT_EQ(sim.OpenHandles(), c.opens ? 1 : 0);
        const bool refused =
            log.Text().find(L"read HID info error, unable open device correctly\n") != std::wstring::npos;
        EXPECT_EQ(refused, !c.opens);
        link->CloseHIDDevice(false);
        EXPECT_EQ(sim.OpenHandles(), 0);
    }
}

TEST_F(Connection, OpeningLogsTheStringsItRead) {
    LogCapture log;
    link->OpenHIDDevice();
    const std::wstring text = log.Text();
    EXPECT_NE(text.find(L"Product String: Simulated DSP\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"Serial Number String: (83) SIM-0001\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"Unable to read indexed string 1\nIndexed String 1: \n"), std::wstring::npos);
    EXPECT_EQ(text.find(L"Manufacturer String"), std::wstring::npos);  // the console only
}

TEST_F(Connection, OpeningAnOpenDeviceDoesNothing) {
    link->OpenHIDDevice();
    link->OpenHIDDevice();
    EXPECT_EQ(sim.SuccessfulOpens(), 1);
    EXPECT_EQ(sim.OpenHandles(), 1);
}

TEST_F(Connection, AnUnpluggedDeviceDoesNotOpenAndOpensAgainWhenPluggedIn) {
    LogCapture log;
    sim.Unplug();
    link->OpenHIDDevice();
    EXPECT_FALSE(link->IsHidOpen());
    sim.Plug();
    link->OpenHIDDevice();
    EXPECT_TRUE(link->IsHidOpen());
    EXPECT_TRUE(link->Hand_Connect());

    // A handle from before an unplug stays dead after the re-plug; reopening gives a working one.
    sim.Unplug();
    sim.Plug();
    EXPECT_FALSE(link->Hand_Connect());
    link->CloseHIDDevice(false);
    link->OpenHIDDevice();
    EXPECT_TRUE(link->Hand_Connect());
    EXPECT_NE(log.Text().find(L"unable to open device\n"), std::wstring::npos);
}

TEST_F(Connection, ClosingSaysGoodbyeWhenAsked) {
    link->OpenHIDDevice();
    link->CloseHIDDevice(true);
    EXPECT_FALSE(link->IsHidOpen());
    EXPECT_THAT(sim.WrittenReports(), ::testing::ElementsAre(OutputReport(3, 0x1F, 0xBB, {0x00})));
    link->CloseHIDDevice(true);  // closed already: nothing is sent
    EXPECT_EQ(sim.WrittenReports().size(), 1u);
}

// A close during another thread's exchange returns at once: the exchange keeps its handle, the reply it
// reads belongs to a closed connection and is dropped, and its thread closes the device as the
// exchange ends, never during the read (the simulated device records that as a violation).
TEST_F(Connection, ClosingDuringAnExchangeLeavesTheCloseToItsThread) {
    LogCapture log;
    link = std::make_unique<McuLink>(TestTimings(20'000));
    link->OpenHIDDevice();
    sim.ShapeNextReply({.delayMs = 300});
    std::atomic<bool> answered{false};
    std::atomic<bool> done{false};
    std::thread exchange([&] {
        answered = link->Hand_Connect();
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return sim.ReadsInProgress() == 1; }));
    link->CloseHIDDevice(true);
    EXPECT_FALSE(link->IsHidOpen());
    EXPECT_EQ(sim.OpenHandles(), 1) << "the handle is closed by the exchange, not by this thread";
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    exchange.join();
    EXPECT_FALSE(answered.load());
    EXPECT_EQ(link->handshakeOk.load(), 0);
    EXPECT_TRUE(main.Take().empty());
    EXPECT_EQ(sim.OpenHandles(), 0);
    // The goodbye went out before the close.
    EXPECT_EQ(sim.ReceivedCommands().back(), (simulator::Frame{MCMD_MCU, MCU_PC_CONNECT, OP_SET, {0}}));
    EXPECT_NE(log.Text().find(L"CloseHIDDevice!\n"), std::wstring::npos);
    EXPECT_THAT(sim.Violations(), ::testing::IsEmpty());
}

// Like hidraw, an unplugged device fails every read at once; the read retries until its time-out, but
// only while the handle is still the link's: the close that follows the removal ends it.
TEST_F(Connection, AReadOnAnUnpluggedDeviceEndsWithTheClose) {
    link = std::make_unique<McuLink>(TestTimings(60'000));
    link->OpenHIDDevice();
    sim.ShapeNextReply({.drop = true});
    std::atomic<bool> done{false};
    std::thread exchange([&] {
        link->Hand_Connect();
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return sim.ReadsInProgress() == 1; }));
    sim.Unplug();
    link->CloseHIDDevice(true);
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, std::chrono::seconds(30))) << "the read went on retrying";
    exchange.join();
    EXPECT_EQ(sim.OpenHandles(), 0);
}

// A worker bound to one connection talks to no other: after the close its exchanges fail without
// I/O, also once another connection is open.
TEST_F(Connection, AWorkerBoundToAClosedConnectionSendsNothing) {
    link->OpenHIDDevice();
    const unsigned epoch = link->ConnectionEpoch();
    std::atomic<int> step{0};
    std::atomic<bool> answers[3] = {};
    std::thread worker([&] {
        const McuLink::ConnectionBinding binding(*link, epoch);
        answers[0] = link->Hand_Connect();
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
        answers[1] = link->Hand_Connect();
        answers[2] = link->Get_Main_Volume();
    });
    ASSERT_TRUE(PumpUntil([&] { return step.load() == 1; }));
    link->CloseHIDDevice(false);
    link->OpenHIDDevice();
    ASSERT_TRUE(link->IsHidOpen());
    const std::size_t written = sim.WrittenReports().size();
    step = 2;
    worker.join();
    EXPECT_TRUE(answers[0].load());
    EXPECT_FALSE(answers[1].load());
    EXPECT_FALSE(answers[2].load());
    EXPECT_EQ(sim.WrittenReports().size(), written);
    // An unbound thread uses the new connection.
    EXPECT_TRUE(link->Hand_Connect());
}

// Unplug handling and the upgrade may close at the same moment; one of them closes.
TEST_F(Connection, TwoClosersCloseOnce) {
    LogCapture log;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        link->OpenHIDDevice();
        ASSERT_TRUE(link->IsHidOpen());
        std::thread other([&] { link->CloseHIDDevice(false); });
        link->CloseHIDDevice(false);
        other.join();
        EXPECT_FALSE(link->IsHidOpen());
    }
    EXPECT_EQ(sim.OpenHandles(), 0);
    const std::wstring text = log.Text();
    int closes = 0;
    for (auto at = text.find(L"CloseHIDDevice!\n"); at != std::wstring::npos;
         at = text.find(L"CloseHIDDevice!\n", at + 1))
        ++closes;
    EXPECT_EQ(closes, kRounds);
}

TEST_F(Connection, TwoOpenersOpenOnce) {
    for (int round = 0; round < 20; ++round) {
        std::thread other([&] { link->OpenHIDDevice(); });
        link->OpenHIDDevice();
        other.join();
        EXPECT_TRUE(link->IsHidOpen());
        EXPECT_EQ(sim.OpenHandles(), 1);
        link->CloseHIDDevice(false);
    }
}

}  // namespace
}  // namespace link_test
