// The whole toolkit on a real X server (Xvfb, started by the test command): a layout window opens
// through the SDL backend and paints itself, a click injected through XTest reaches its button's
// "click" notification while the platform's loop runs, and a screenshot is taken.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "XServer.h"
#include "platform/MessageQueue.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/sdl/SdlBackend.h"

#include <SDL.h>

using namespace toolkit;

namespace {

constexpr UINT_PTR kPollTimer = 77;
constexpr auto kGuard = std::chrono::seconds(20);  // only against a hang; the run takes milliseconds
constexpr ARGB kButtonColour = 0xFFC04020;
constexpr ARGB kCaptionColour = 0xFF304050;

const wchar_t* kLayout =
    L"<Window size=\"300,200\" caption=\"0,0,0,30\"><VerticalLayout bkcolor=\"#F0F0F0\">"
    L"<HorizontalLayout height=\"30\" bkcolor=\"#304050\"><Label text=\"Caption\" textcolor=\"#FFFFFF\"/>"
    L"</HorizontalLayout>"
    L"<HorizontalLayout inset=\"40,40,0,0\"><Button name=\"ok\" width=\"100\" height=\"40\" text=\"OK\" "
    L"bkcolor=\"#C04020\" textcolor=\"#FFFFFF\"/></HorizontalLayout>"
    L"</VerticalLayout></Window>";

class SdlBackendUnderX : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "x11", 1); }

    void SetUp() override {
        ASSERT_TRUE(backend.ok()) << SDL_GetError();
        ASSERT_TRUE(x.ok()) << "no X display";
        backend.Install();
    }
    void TearDown() override { backend.Uninstall(); }

    // Runs the platform's loop until done() holds, looking again every few milliseconds; false when
    // the guard ran out first.
    bool RunUntil(toolkit_test::TestWindow& window, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kGuard;
        bool guarded = false;
        window.messageHandlers[WM_TIMER] = [&](WPARAM id, LPARAM) {
            if (id == kPollTimer && std::chrono::steady_clock::now() > until) {
                guarded = true;
                platform::PostQuitMessage(1);
            }
        };
        window.SetTimer(kPollTimer, 10);
        platform::RunMessageLoop([&] { return !done(); });
        window.KillTimer(kPollTimer);
        return !guarded && done();
    }

    sdl::SdlBackend backend;
    testing_support::XServer x;
};

TEST_F(SdlBackendUnderX, AWindowOpensAScriptedClickReachesItsButtonAndAScreenshotIsTaken) {
    toolkit_test::TestWindow window(kLayout);
    ASSERT_TRUE(window.Create(HWND(), L"Korvane backend test", WS_OVERLAPPEDWINDOW, 0, 300, 200));
    window.ShowWindow();
    const Rect frame = window.GetWindowRect();
    ASSERT_EQ(frame, (Rect{300, 200, 600, 400}));

    // The window is mapped, exposed and painted by the loop, not by the test.
    const Point button{frame.left + 50, frame.top + 75};  // inside the button, clear of its text
    const auto painted = [&] {
        const Image shot = x.Screenshot({button.x, button.y, button.x + 1, button.y + 1});
        return !shot.IsEmpty() && shot.PixelAt(0, 0) == kButtonColour;
    };
    ASSERT_TRUE(RunUntil(window, painted)) << "the window never showed its painting";
    const Image shot = x.Screenshot(frame);
    EXPECT_EQ(shot.PixelAt(150, 10), kCaptionColour);
    EXPECT_EQ(shot.PixelAt(10, 150), 0xFFF0F0F0u);
    std::filesystem::create_directories(std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots");
    EXPECT_TRUE(
        shot.SavePng((std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots" / "sdl-backend-window.png").string()));

    // A press on the caption drags the window (no window manager here moves it) and reaches no control;
    // then a click on the button, as a user's.
    window.TakeLog();
    x.Click({frame.left + 200, frame.top + 10});
    x.Click(button);
    const auto clicked = [&] {
        for (const std::wstring& entry : window.log)
            if (entry == L"click ok") return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(window, clicked)) << "the click never arrived";
    EXPECT_EQ(window.TakeLog(), (std::vector<std::wstring>{L"setfocus ok", L"click ok"}));

    // The button shows its hot face while the pointer rests on it.
    ASSERT_TRUE(RunUntil(window, [&] {
        const Image face = x.Screenshot({button.x, button.y, button.x + 1, button.y + 1});
        return !face.IsEmpty() && face.PixelAt(0, 0) != kButtonColour;
    }));
    window.DestroyWindow();
}

}  // namespace
