// A real X server (Xvfb, started by the test command): an SDL window opens, shows a painted canvas
// that a screenshot reads back, and a click injected through XTest arrives as input through the event
// source while the platform's message loop runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "XServer.h"
#include "platform/MessageQueue.h"
#include "toolkit/Canvas.h"
#include "toolkit/sdl/SdlDisplays.h"
#include "toolkit/sdl/SdlEventSource.h"
#include "toolkit/sdl/SdlInput.h"
#include "toolkit/sdl/SdlWindow.h"

using namespace toolkit;

namespace {

constexpr UINT kMsgFromWorker = WM_USER + 1;
constexpr UINT_PTR kGuardTimer = 1;
constexpr auto kGuard = std::chrono::seconds(20);  // only against a hang; the run takes milliseconds

// Ends the loop once the click and the worker's message have both arrived, or when the guard expires.
class LoopWindow : public platform::MessageHandler {
public:
    LoopWindow() : hwnd(platform::RegisterWindow(*this)) { platform::SetTimer(hwnd, kGuardTimer, 100); }
    ~LoopWindow() { platform::UnregisterWindow(hwnd); }

    LRESULT HandleMessage(UINT message, WPARAM, LPARAM) override {
        if (message == kMsgFromWorker) workerMessage = true;
        if (message == WM_TIMER && std::chrono::steady_clock::now() - started > kGuard) platform::PostQuitMessage(1);
        return 0;
    }

    HWND hwnd;
    bool workerMessage = false;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

class SdlUnderX : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "x11", 1); }

    void SetUp() override {
        ASSERT_TRUE(source.ok()) << SDL_GetError();
        ASSERT_TRUE(x.ok()) << "no X display";
        platform::SetEventSource(&source);
    }
    void TearDown() override { platform::SetEventSource(nullptr); }

    // Runs SDL's events until the window is mapped and shown.
    void WaitUntilShown(const sdl::SdlWindow& window) {
        const auto until = std::chrono::steady_clock::now() + kGuard;
        while (!(SDL_GetWindowFlags(window.Native()) & SDL_WINDOW_SHOWN) || !exposed) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "window never shown";
            source.Wait(platform::Clock::now() + std::chrono::milliseconds(50));
            source.DispatchReady();
        }
    }

    std::vector<InputEvent> input;
    bool exposed = false;
    int captionHits = 0;
    sdl::SdlEventSource source{[this](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIT_TEST) captionHits++;
        if (auto in = sdl::TranslateInput(e)) input.push_back(*in);
    }};
    testing_support::XServer x;
};

TEST_F(SdlUnderX, PaintedCanvasShowsOnScreenAndAnInjectedClickArrives) {
    const std::vector<DisplayInfo> displays = sdl::ListDisplays();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].bounds, (Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(displays[0].primary);

    sdl::SdlWindow window({"Korvane test window", {200, 150, 600, 450}});
    ASSERT_TRUE(window.ok());
    window.SetCaptionTest([](Point p) { return p.y < 30; });
    window.Show();
    WaitUntilShown(window);

    // Paint: white, a red block, a caption bar and some text.
    {
        TextRenderer text;
        FontList fonts;
        fonts.defaultFont = {L"WenQuanYi Micro Hei", 14};
        Image& target = window.BeginPaint();
        ASSERT_EQ(target.Width(), 400);
        Canvas canvas(target, text, fonts);
        canvas.FillRect({0, 0, 400, 300}, 0xFFFFFFFF);
        canvas.FillRect({0, 0, 400, 30}, 0xFF303030);
        canvas.DrawText(L"标题 Caption", {8, 0, 392, 30}, -1, 0xFFFFFFFF, DT_VCENTER | DT_SINGLELINE);
        canvas.FillRect({100, 100, 200, 160}, 0xFFFF0000);
    }
    ASSERT_TRUE(window.Update());

    // The screenshot: what the X server shows at the window's place.
    const Rect frame = window.Frame();
    const Image shot = x.Screenshot(frame);
    ASSERT_EQ(shot.Width(), 400);
    EXPECT_EQ(shot.PixelAt(150, 130), 0xFFFF0000u);
    EXPECT_EQ(shot.PixelAt(50, 200), 0xFFFFFFFFu);
    EXPECT_EQ(shot.PixelAt(398, 2), 0xFF303030u);
    EXPECT_NE(shot.PixelAt(0, 0), shot.PixelAt(398, 290));
    std::filesystem::create_directories(std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots");
    EXPECT_TRUE(shot.SavePng((std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots" / "sdl-window.png").string()));

    // A press on the caption starts a drag and is no click; then a click on the red block. Both are
    // injected as a user's would be, while the loop also serves a worker.
    input.clear();
    LoopWindow loop;
    x.Click({frame.left + 50, frame.top + 10});
    x.Click({frame.left + 150, frame.top + 130});
    std::thread worker([&] { platform::PostMessage(loop.hwnd, kMsgFromWorker); });

    const auto clicked = [&] {
        bool down = false, up = false;
        for (const InputEvent& in : input) {
            if (in.windowId != window.Id() || in.point != Point{150, 130} || in.button != MouseButton::Left) continue;
            down = down || in.kind == InputKind::MouseDown;
            up = up || (down && in.kind == InputKind::MouseUp);
        }
        return up;
    };
    const platform::LoopResult result = platform::RunMessageLoop([&] { return !(clicked() && loop.workerMessage); });
    worker.join();
    EXPECT_FALSE(result.quit) << "the guard ended the loop";
    EXPECT_TRUE(clicked());
    EXPECT_TRUE(loop.workerMessage);
    EXPECT_EQ(captionHits, 1);
    for (const InputEvent& in : input) EXPECT_FALSE(in.kind == InputKind::MouseDown && in.point.y < 30);
}

}  // namespace
