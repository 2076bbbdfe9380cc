// The calibration's worker and its window's state: one worker at a time, the UI thread deciding when
// a run is over, a stop that takes effect within one exchange, and a close during a run that stops the
// device's calibration first. Records that arrive while stopping are let go (LeakSanitizer in the
// sanitizer runs checks they are freed).
#include "tests/ui/AutoCalFixture.h"
#include "ui/dialogs/OpenWindows.h"

namespace {

using namespace autocal_test;

class AutoCalFaultsTest : public AutoCalTest {};

TEST_F(AutoCalFaultsTest, ADoubleClickOnStartStartsOnceAndStopsWithOneWorkerOnly) {
    Script({{0, 0, 0, 0}, {1, 0, 10, 0}});
    Run([&](CAutoCalWnd& window) {
        const toolkit::Rect rc = ControlOf(window, L"start_auto_cal")->GetPos();
        toolkit::HeadlessBackend::DoubleClick(window, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        EXPECT_FALSE(window.IsRunning());
        EXPECT_FALSE(window.WorkerExists());
        EXPECT_EQ(window.WorkersRunning(), 0);
        Click(window, L"closebtn");
    });
    EXPECT_EQ(CountCommands(IsModuleSelect), 1u);
    EXPECT_EQ(CountCommands([](const Frame& f) { return IsControl(f) && f.payload[0] == IRC_START; }), 1u);
    EXPECT_TRUE(ReceivedControl(IRC_STOP));
    // Nothing polls after the stop.
    const std::vector<Frame> commands = Commands();
    const auto stop = std::find_if(commands.begin(), commands.end(),
                                   [](const Frame& f) { return IsControl(f) && f.payload[0] == IRC_STOP; });
    EXPECT_EQ(std::count_if(stop, commands.end(), IsStatusRead), 0);
}

TEST_F(AutoCalFaultsTest, ApplyRightAfterTheFinalStatusAppliesWhileTheWorkerIsStillEnding) {
    Script({{0, 0, 0, 0}, {10, 0, 100, 0}});
    EXPECT_EQ(Run(
                  [&](CAutoCalWnd& window) {
                      Click(window, L"start_auto_cal");
                      ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
                      // The worker sleeps a second before it sees the final status.
                      EXPECT_TRUE(window.WorkerExists());
                      EXPECT_FALSE(window.IsRunning());
                      Click(window, L"irc_save_data");
                      EXPECT_EQ(Tips(window), L"${irc_applyed}");
                      Click(window, L"closebtn");
                  },
                  AutoCalTimings{}),
              1);
    EXPECT_TRUE(ReceivedControl(IRC_APPLY));
    EXPECT_FALSE(ReceivedControl(IRC_STOP));
}

TEST_F(AutoCalFaultsTest, StartingAgainRightAfterARunJoinsItsWorkerFirstSoOnlyOneWorkerPolls) {
    Script({{0, 0, 0, 0}, {3, 0, 30, 0}, {10, 0, 100, 0}});
    Run(
        [&](CAutoCalWnd& window) {
            Click(window, L"start_auto_cal");
            ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
            EXPECT_EQ(window.WorkersRunning(), 1) << "the first worker has not ended yet";
            const std::size_t firstRun = CountCommands(IsStatusRead);
            EXPECT_EQ(firstRun, 3u);
            Click(window, L"start_auto_cal");
            EXPECT_FALSE(window.ResultsPending()) << "a new start clears the result";
            EXPECT_TRUE(window.IsRunning());
            int most = 0;
            ASSERT_TRUE(PumpUntil([&] {
                most = std::max(most, window.WorkersRunning());
                return window.ResultsPending();
            }));
            EXPECT_EQ(most, 1) << "a worker of the first run polled with the second";
            EXPECT_EQ(CountCommands(IsStatusRead), 2 * firstRun);
            Click(window, L"irc_cancel_data");
            Click(window, L"closebtn");
        },
        AutoCalTimings{200});
    EXPECT_EQ(CountCommands(IsModuleSelect), 2u);
}

TEST_F(AutoCalFaultsTest, AStopDuringTheSpectrumReadsEndsTheBatchWithinOneExchangeAndLetsItsRecordsGo) {
    Script({{0, 0, 0, 0}, {7, 2, 60, 0}, {8, 2, 70, 0}, {10, 0, 100, 0}});
    // The module, the start and two status reads answer at once; then each spectrum read takes a while.
    for (int i = 0; i < 4; ++i) device.ShapeNextReply({});
    for (int i = 0; i < SPECTRUM_READS; ++i) device.ShapeNextReply({.delayMs = 60});
    Run([&](CAutoCalWnd& window) {
        const AutoCalSpectrum before = window.Spectrum(2);
        Click(window, L"start_auto_cal");
        ASSERT_TRUE(PumpUntil([&] { return CountCommands(IsSpectrumRead) >= 1; }));
        Click(window, L"start_auto_cal");
        EXPECT_FALSE(window.WorkerExists());
        EXPECT_EQ(Tips(window), L"${irc_stoped}");
        // Records of the read in progress arrived while stopping: none was kept.
        ASSERT_TRUE(PumpUntil([&] { return device.PendingReports() == 0; }));
        platform::DispatchPendingMessages();
        for (int k = 0; k < SPECTRUM_POINTS; ++k) {
            EXPECT_EQ(window.Spectrum(2)[static_cast<std::size_t>(k)].level, before[static_cast<std::size_t>(k)].level);
            EXPECT_EQ(window.Spectrum(2)[static_cast<std::size_t>(k)].frequency,
                      before[static_cast<std::size_t>(k)].frequency);
        }
        Click(window, L"closebtn");
    });
    const std::vector<Frame> commands = Commands();
    const auto stop = std::find_if(commands.begin(), commands.end(),
                                   [](const Frame& f) { return IsControl(f) && f.payload[0] == IRC_STOP; });
    ASSERT_NE(stop, commands.end());
    // At most the read in progress and one begun before the stop was asked for; nothing after the stop.
    EXPECT_LE(std::count_if(commands.begin(), stop, IsSpectrumRead), 2);
    EXPECT_EQ(std::count_if(stop, commands.end(), [](const Frame& f) { return IsSpectrumRead(f) || IsStatusRead(f); }),
              0);
    EXPECT_EQ(CountCommands(IsEqRead), 0u);
}

struct CloseCase {
    const char* name;
    std::function<void(CAutoCalWnd&)> close;
    int code;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AutoCalCloseDuringRunTest : public AutoCalTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AutoCalCloseDuringRunTest, ClosingDuringARunStopsTheDevicesCalibrationAndEndsTheWorkerFirst) {
    Script({{0, 0, 0, 0}, {1, 0, 10, 0}, {7, 0, 20, 0}, {2, 0, 30, 0}, {3, 0, 40, 0}});
    EXPECT_EQ(Run([&](CAutoCalWnd& window) {
                  Click(window, L"start_auto_cal");
                  ASSERT_TRUE(PumpUntil([&] { return CountCommands(IsSpectrumRead) >= 3; }));
                  GetParam().close(window);
                  // The window goes with this dispatch.
                  ASSERT_TRUE(PumpUntil([&] { return !ui_test::WindowTitled(kTitle); }));
              }),
              GetParam().code);
    EXPECT_TRUE(ReceivedControl(IRC_STOP));
    // The worker was joined before the window went: nothing more reaches the device.
    const std::size_t after = Commands().size();
    EXPECT_EQ(manager->link.IsReading(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * kShortSleeps.sleepMs));
    EXPECT_EQ(Commands().size(), after);
    EXPECT_TRUE(IsControl(Commands().back()));
    EXPECT_EQ(manager->link.ircWnd.load(), HWND());
    EXPECT_EQ(TheOpenWindows().autoCal, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AutoCalCloseDuringRunTest,
    ::testing::Values(CloseCase{"SystemClose", [](CAutoCalWnd& w) { w.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, 0},
                      CloseCase{"ClosedByTheConnection",
                                [](CAutoCalWnd&) { CloseOpenWindow(TheOpenWindows().autoCal, 1); }, 1}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
