// The advanced menu's calibration item on the main window over the simulated device: the window runs
// over the minimised main window; when it closes with 1 the controller disconnects and connects again
// quietly and the device's settings are read back; with 0 the connection stays; a model without
// calibration opens nothing.
#include "engine/ModelCapabilities.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/ui/AutoCalFixture.h"
#include "tests/ui/ConnectionSupport.h"

namespace connection_test {
namespace {

// Runs a step inside whatever loop dispatches next (the calibration window's modal run).
class Steps final : public platform::MessageHandler {
public:
    Steps() : hwnd_(platform::RegisterWindow(*this)) {}
    ~Steps() { platform::UnregisterWindow(hwnd_); }
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;

    void Post(std::function<void()> step) {
        step_ = std::move(step);
        platform::PostMessage(hwnd_, WM_USER);
    }
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override {
        if (step_) std::exchange(step_, {})();
        return 0;
    }

private:
    HWND hwnd_;
    std::function<void()> step_;
};

class AutoCalMenuItemTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        device.WithProtocol([](simulator::DeviceProtocol& p) {
            p.state.calibration.script = {{0, 0, 0, 0}, {10, 0, 100, 0}};
        });
        OpenMainWindow();
        PlugAndWait();
    }
    // Calibrates, then decides with the button (or not at all) and closes.
    void CalibrateThenClose(const wchar_t* decision) {
        steps.Post([this, decision] {
            auto* calibration = dynamic_cast<CAutoCalWnd*>(ui_test::WindowTitled(L"updatefwwnd"));
            ASSERT_TRUE(calibration);
            EXPECT_TRUE(window->IsIconic()) << "the main window is minimised meanwhile";
            autocal_test::Click(*calibration, L"start_auto_cal");
            ASSERT_TRUE(autocal_test::PumpUntil([&] { return calibration->ResultsPending(); }));
            if (decision) autocal_test::Click(*calibration, decision);
            autocal_test::Click(*calibration, L"closebtn");
        });
    }

    Steps steps;
};

TEST_F(AutoCalMenuItemTest, AFinishedCalibrationIsReadBackFromTheDeviceQuietly) {
    engine_test::LogCapture log;
    prompts.clear();
    const std::size_t before = device.ReceivedCommands().size();
    CalibrateThenClose(L"irc_save_data");
    EXPECT_EQ(RunAutoCalibrationItem(window->GetHWND(), Manager()), 1);
    EXPECT_FALSE(window->IsIconic());
    ASSERT_TRUE(PumpUntil([&] { return Connected(); }));
    EXPECT_THAT(log.Text(), ::testing::HasSubstr(L"Auto cal finished, need to sync data from dsp again!\n"));

    // After the apply: the goodbye of the disconnect, then a whole read-back.
    const std::vector<Frame> since = CommandsSince(before);
    const auto apply = std::find_if(since.begin(), since.end(), [](const Frame& f) {
        return autocal_test::IsControl(f) && f.payload[0] == IRC_APPLY;
    });
    ASSERT_NE(apply, since.end());
    const std::vector<Frame> after(apply + 1, since.end());
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), (Frame{MCMD_MCU, MCU_PC_CONNECT, OP_SET, {0}}));
    EXPECT_THAT(std::vector<Frame>(after.begin() + 1, after.end()),
                ::testing::ElementsAreArray(ExpectedReadBack(kModel24)));
    EXPECT_TRUE(prompts.empty()) << "the reconnection is quiet";
}

TEST_F(AutoCalMenuItemTest, ACalibrationClosedWithZeroKeepsTheConnection) {
    // The close asks whether to apply the result: no.
    SetPromptScript([this](const PromptCall& call) {
        prompts.push_back(call);
        return PromptAnswer{0, {}};
    });
    CalibrateThenClose(nullptr);
    const std::size_t before = device.ReceivedCommands().size();
    EXPECT_EQ(RunAutoCalibrationItem(window->GetHWND(), Manager()), 0);
    EXPECT_TRUE(Connected());
    for (const Frame& f : CommandsSince(before)) EXPECT_FALSE(f.group == MCMD_MCU) << "no goodbye, no read-back";
}

// Unplugged during a run: the connection closes the window with 1 and the item's connect finds no device,
// quietly; nothing is left running.
TEST_F(AutoCalMenuItemTest, UnpluggedDuringARunTheWindowClosesAndTheConnectFindsNothing) {
    device.WithProtocol([](simulator::DeviceProtocol& p) {
        p.state.calibration.script = {{0, 0, 0, 0}, {1, 0, 10, 0}, {2, 0, 20, 0}};
    });
    steps.Post([this] {
        auto* calibration = dynamic_cast<CAutoCalWnd*>(ui_test::WindowTitled(L"updatefwwnd"));
        ASSERT_TRUE(calibration);
        autocal_test::Click(*calibration, L"start_auto_cal");
        ASSERT_TRUE(autocal_test::PumpUntil([&] {
            const std::vector<Frame> all = device.ReceivedCommands();
            return std::any_of(all.begin(), all.end(), autocal_test::IsStatusRead);
        }));
        device.Unplug();
    });
    EXPECT_EQ(RunAutoCalibrationItem(window->GetHWND(), Manager()), 1);
    EXPECT_EQ(TheOpenWindows().autoCal, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Disconnected(); }));
    EXPECT_FALSE(Prompted(L"${device_connect_fail}")) << "the connect after the calibration is quiet";
}

TEST_F(AutoCalMenuItemTest, AModelWithoutCalibrationOpensNothing) {
    const engine_test::CapabilitiesOverride none([](ModelCapabilities& c) { c.hasAutoCalibration = 0; });
    EXPECT_EQ(RunAutoCalibrationItem(window->GetHWND(), Manager()), 0);
    EXPECT_EQ(ui_test::WindowTitled(L"updatefwwnd"), nullptr);
    EXPECT_TRUE(Connected());
}

}  // namespace
}  // namespace connection_test
