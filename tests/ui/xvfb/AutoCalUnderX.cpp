// The calibration window on a real X server (Xvfb, one per screen size), through the SDL backend,
// against the simulated device's calibration: opened over a stand-in for the main window, which is
// minimised meanwhile, clicked as a user would (XTest), with screenshots before (the subwoofer's tip
// up), during and after the calibration in both languages, kept under screenshots/ in the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/DeviceNotifications.h"
#include "platform/MessageQueue.h"
#include "simulator/SimulatedDevice.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "tests/toolkit/xvfb/XServer.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinResources.h"
#include "toolkit/sdl/SdlBackend.h"
#include "ui/controller/EqualizerManager.h"
#include "ui/dialogs/CAutoCalWnd.h"
#include "ui/mirsel.h"

#include <SDL.h>

namespace {

using namespace std::chrono_literals;

constexpr UINT WM_STEP = WM_USER + 300;
constexpr UINT_PTR kPollTimer = 78;
constexpr auto kGuard = 60s;  // only against a hang

class AutoCalUnderX : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "x11", 1); }

    void SetUp() override {
        ASSERT_TRUE(backend.ok()) << SDL_GetError();
        ASSERT_TRUE(x.ok()) << "no X display";
        backend.Install();
        SetupSkinResources();
        ASSERT_TRUE(toolkit::language::Register(L"cn_zh", L"lan/lan_cn.xml"));
        ASSERT_TRUE(toolkit::language::Register(L"en", L"lan/lan_en.xml"));
        platform::WatchSystemDevices(false);
        platform::SetHidBackend(&device);
        manager = std::make_unique<EqualizerManager>();
        manager->link.OpenHIDDevice();
        ASSERT_TRUE(manager->link.Hand_Connect());
        owner.messageHandlers[WM_STEP] = [this](WPARAM, LPARAM) {
            if (step) std::exchange(step, {})();
        };
        ASSERT_TRUE(owner.Create(HWND(), L"Korvane DSP Audio", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 1230, 650));
        owner.ShowWindow();
        screenshots = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(screenshots);
    }
    void TearDown() override {
        owner.DestroyWindow();
        if (manager) manager->link.CloseHIDDevice(false);
        manager.reset();
        platform::SetHidBackend(nullptr);
        toolkit::skin::Reset();
        toolkit::language::Reset();
        backend.Uninstall();
    }

    // Runs the loop until done() holds, looking every few milliseconds; false when the guard ran out.
    bool RunUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kGuard;
        bool guarded = false;
        owner.messageHandlers[WM_TIMER] = [&](WPARAM id, LPARAM) {
            if (id == kPollTimer && std::chrono::steady_clock::now() > until) guarded = true;
        };
        owner.SetTimer(kPollTimer, 10);
        platform::RunMessageLoop([&] { return !done() && !guarded; });
        owner.KillTimer(kPollTimer);
        return done();
    }

    // Where a control of the window is on the desktop: its centre.
    static toolkit::Point OnScreen(CAutoCalWnd& window, std::wstring_view name) {
        window.GetPaintManager().UpdateLayout();
        const toolkit::Rect rc = window.GetPaintManager().FindControl(name)->GetPos();
        const toolkit::Rect frame = window.GetWindowRect();
        return {frame.left + (rc.left + rc.right) / 2, frame.top + (rc.top + rc.bottom) / 2};
    }
    bool Painted(CAutoCalWnd& window) {
        // The start button's accent, clear of its text, shows once the window has painted itself. One
        // pixel: a whole screenshot at every look would keep the loop from going idle and painting.
        const toolkit::Rect start = window.GetPaintManager().FindControl(L"start_auto_cal")->GetPos();
        const toolkit::Rect frame = window.GetWindowRect();
        const toolkit::Point at{frame.left + start.left + 6, frame.top + start.top + 6};
        const toolkit::Image shot = x.Screenshot({at.x, at.y, at.x + 1, at.y + 1});
        return !shot.IsEmpty() && shot.ColourAt(0, 0) == 0xFF2B6FD8u;
    }
    // The user's part of one run, inside the window's modal loop.
    void Script(CAutoCalWnd& window, const std::string& suffix);
    void Shoot(CAutoCalWnd& window, const std::string& name) {
        backend.PaintInvalidated();
        const toolkit::Image shot = x.Screenshot(window.GetWindowRect());
        EXPECT_TRUE(shot.SavePng((screenshots / (name + ".png")).string())) << name;
    }

    toolkit::sdl::SdlBackend backend;
    testing_support::XServer x;
    simulator::SimulatedDevice device;
    std::unique_ptr<EqualizerManager> manager;
    toolkit_test::TestWindow owner{toolkit_test::Layout(L"<Label text=\"main window\"/>", 1230, 650)};
    std::function<void()> step;
    std::filesystem::path screenshots;
};

TEST_F(AutoCalUnderX, ACalibrationBeforeDuringAndAfterInBothLanguages) {
    const int scale = x.ScreenSize().cx >= 2460 ? 200 : 100;  // the DPI rule's choice for these screens
    for (const auto& [language, tag] : {std::pair{L"en", "en"}, std::pair{L"cn_zh", "cn"}}) {
        SCOPED_TRACE(tag);
        toolkit::language::Select(language);
        device.WithProtocol([](simulator::DeviceProtocol& p) {
            p.state.calibration.script = {{0, 0, 0, 0},  {1, 0, 10, 0}, {2, 0, 20, 0}, {3, 0, 30, 0},  {5, 0, 50, 0},
                                          {7, 0, 55, 0}, {8, 0, 60, 0}, {7, 1, 65, 0}, {8, 1, 70, 0},  {6, 0, 75, 0},
                                          {6, 0, 80, 0}, {6, 0, 85, 0}, {9, 0, 90, 0}, {10, 0, 100, 0}};
        });
        const std::string suffix = std::string("_") + tag + "@" + std::to_string(scale);
        step = [&] {
            auto* window =
                dynamic_cast<CAutoCalWnd*>(toolkit::CWindowWnd::FromHandle(toolkit::FindWindowByTitle(L"updatefwwnd")));
            ASSERT_TRUE(window);
            const auto alive = window->ObserveWindow();
            Script(*window, suffix);
            // A script that failed half way leaves the window open: close it, so that the run ends.
            if (alive.Alive()) window->Close(99);
        };
        owner.PostMessage(WM_STEP);
        EXPECT_EQ(ShowAutoCalWnd(owner, *manager, AutoCalTimings{120}), 1);
        EXPECT_FALSE(owner.IsIconic());
    }
}

void AutoCalUnderX::Script(CAutoCalWnd& window, const std::string& suffix) {
    const int scale = window.GetPaintManager().GetScale();
    ASSERT_TRUE(RunUntil([&] { return Painted(window); })) << "the window never showed";
    EXPECT_TRUE(owner.IsIconic());
    EXPECT_EQ(window.GetWindowRect().Width(), 900 * scale / 100);

    // Before: the pointer rests on a subwoofer's box.
    x.MoveTo(OnScreen(window, L"ch_checkbox_7"));
    ASSERT_TRUE(RunUntil([&] { return window.GetPaintManager().GetToolTip().Current().has_value(); }));
    Shoot(window, "autocal_before" + suffix);

    x.Click(OnScreen(window, L"start_auto_cal"));
    ASSERT_TRUE(RunUntil([&] { return window.IsRunning(); }));
    // During: two channels measured, the frequency response under way.
    ASSERT_TRUE(RunUntil([&] { return window.Spectrum(1)[120].level != 0 && window.Bands(1)[10].eqGain != 0; }));
    ASSERT_TRUE(
        RunUntil([&] { return window.GetPaintManager().FindControl(L"tips")->GetText() == L"${test_freq_response}"; }));
    Shoot(window, "autocal_during" + suffix);

    ASSERT_TRUE(RunUntil([&] {
        auto* progress = dynamic_cast<toolkit::CProgressUI*>(window.GetPaintManager().FindControl(L"progress"));
        return window.ResultsPending() && progress && progress->GetValue() == 100;
    }));
    Shoot(window, "autocal_after" + suffix);

    x.Click(OnScreen(window, L"irc_save_data"));
    ASSERT_TRUE(RunUntil([&] { return window.Decided(); }));
    const auto alive = window.ObserveWindow();
    x.Click(OnScreen(window, L"closebtn"));
    EXPECT_TRUE(RunUntil([&] { return !alive.Alive(); }));
}

}  // namespace
