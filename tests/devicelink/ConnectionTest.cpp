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

// The close waits for the exchange in progress; the device is never closed during a read (the
// simulated device records that as a violation).
TEST_F(Connection, ClosingWaitsForTheExchangeInProgress) {
    link = std::make_unique<McuLink>(TestTimings(20'000));
    link->OpenHIDDevice();
    sim.ShapeNextReply({.delayMs = 1000});
    std::atomic<bool> answered{false};
    std::thread exchange([&] { answered = link->Hand_Connect(); });
    ASSERT_TRUE(PumpUntil([&] { return sim.ReadsInProgress() == 1; }));
    link->CloseHIDDevice(false);
    // The reply was decoded inside the exchange, before the close could take the lock.
    EXPECT_EQ(link->handshakeOk.load(), 1);
    exchange.join();
    EXPECT_TRUE(answered.load());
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
