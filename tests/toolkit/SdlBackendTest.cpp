// The SDL window backend without a display: SDL's dummy video driver gives real SDL windows with
// software surfaces, and the test queues the events a display would bring.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/TextCodec.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/Monitors.h"
#include "toolkit/WindowList.h"
#include "toolkit/sdl/SdlBackend.h"

namespace {

using namespace toolkit;
using toolkit_test::TestWindow;

// The tests use fixed points that follow from these sizes. The strip at the top covers y 0 to 20
// and the row below it y 20 to 50; "ok" spans x 0 to 60, so its centre is {30, 35}, and the slider
// spans x 60 to 170.
const wchar_t* kLayout =
    L"<Window size=\"200,100\" caption=\"0,0,0,20\"><VerticalLayout bkcolor=\"#FFFFFF\">"
    L"<Control height=\"20\" bkcolor=\"#304050\"/>"
    L"<HorizontalLayout height=\"30\"><Button name=\"ok\" width=\"60\" bkcolor=\"#C04020\"/>"
    L"<Slider name=\"slider\" width=\"110\" thumbsize=\"10,10\"/></HorizontalLayout>"
    L"</VerticalLayout></Window>";

class SdlBackendTest : public testing::Test {
protected:
    // Runs before the first fixture object is built, and so before the backend member can start
    // SDL, which reads this variable when its video part starts. The 1 replaces a value already
    // set in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override {
        ASSERT_TRUE(backend.ok()) << SDL_GetError();
        backend.Install();
    }
    // The windows go first, while the backend that holds their native windows is still installed.
    void TearDown() override {
        windows.clear();
        backend.Uninstall();
    }

    // The returned reference survives further calls: when the vector grows it moves the
    // unique_ptrs, not the windows. The check is an EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    TestWindow& Open(int x = 100, int y = 50, HWND owner = HWND()) {
        windows.push_back(std::make_unique<TestWindow>(kLayout));
        TestWindow& window = *windows.back();
        EXPECT_TRUE(window.Create(owner, L"sdl", owner ? WS_POPUP : WS_OVERLAPPEDWINDOW, 0, x, y));
        window.ShowWindow();
        return window;
    }

    // Queues an event for a window as SDL would, and lets the backend handle what is queued.
    void Deliver(SDL_Event event) {
        // SDL copies the event into its queue, so the parameter may go out of scope afterwards.
        SDL_PushEvent(&event);
        backend.DispatchReady();
    }
    // SDL events name their window by SDL's own id, not by HWND. The window must still have its
    // native window.
    std::uint32_t IdOf(HWND hwnd) { return backend.NativeWindow(hwnd)->Id(); }
    SDL_Event Button(HWND hwnd, Uint32 type, Point at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = IdOf(hwnd);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        return e;
    }
    SDL_Event Motion(HWND hwnd, Point at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = IdOf(hwnd);
        e.motion.x = at.x;
        e.motion.y = at.y;
        return e;
    }
    // For a move, data1 and data2 are the new x and y.
    SDL_Event WindowEvent(HWND hwnd, Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = IdOf(hwnd);
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }
    // The colour a window's surface shows at a point.
    ARGB SurfaceColour(HWND hwnd, Point at) {
        SDL_Surface* surface = SDL_GetWindowSurface(backend.NativeWindow(hwnd)->Native());
        Uint8 r, g, b;
        // The pitch is the length of a row in bytes and may be more than the width times 4, so
        // rows are stepped by it. The read takes pixels to be 32 bits wide.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + at.y * surface->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + at.x * 4), surface->format, &r, &g, &b);
        // The alpha is set to full to allow comparison with ARGB values: red C0, green 40 and blue
        // 20 give 0xFFC04020.
        return 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }

    sdl::SdlBackend backend;
    std::vector<std::unique_ptr<TestWindow>> windows;
};

TEST_F(SdlBackendTest, EachWindowHasANativeWindowThatShowsItsPainting) {
    TestWindow& window = Open(120, 80);
    const sdl::SdlWindow* native = backend.NativeWindow(window);
    ASSERT_TRUE(native);
    // The size comes from the layout: 120 + 200 = 320 and 80 + 100 = 180.
    EXPECT_EQ(native->Frame(), (Rect{120, 80, 320, 180}));
    EXPECT_EQ(GetMonitors().front().bounds.left, 0);

    // Painting is deferred, so the surface has to be brought up to date before its pixels are
    // read.
    backend.PaintInvalidated();
    EXPECT_EQ(SurfaceColour(window, {30, 35}), 0xFFC04020u);
    EXPECT_EQ(SurfaceColour(window, {5, 5}), 0xFF304050u);

    // A change paints again when the loop next goes idle.
    window.Find(L"ok")->SetBkColor(0xFF20A040);
    // The timer's only job is to end the loop. Nothing here calls PaintInvalidated again, so the
    // new colour can reach the surface only from within the loop.
    window.messageHandlers[WM_TIMER] = [](WPARAM, LPARAM) { platform::PostQuitMessage(0); };
    window.SetTimer(1, 1);
    platform::RunMessageLoop();
    EXPECT_EQ(SurfaceColour(window, {30, 35}), 0xFF20A040u);

    window.DestroyWindow();
    // The TestWindow object lives on in the list; what is gone is its native window.
    EXPECT_FALSE(backend.NativeWindow(window));
}

TEST_F(SdlBackendTest, AClickThroughSdlReachesTheButtonsNotification) {
    TestWindow& window = Open();
    Deliver(Motion(window, {30, 35}));
    Deliver(Button(window, SDL_MOUSEBUTTONDOWN, {30, 35}));
    Deliver(Button(window, SDL_MOUSEBUTTONUP, {30, 35}));
    EXPECT_EQ(window.TakeLog(), (std::vector<std::wstring>{L"setfocus ok", L"click ok"}));
}

TEST_F(SdlBackendTest, PointerEventsGoToTheWindowHoldingTheCapture) {
    TestWindow& owner = Open(100, 50);
    TestWindow& other = Open(400, 50);
    auto* slider = owner.Find<CSliderUI>(L"slider");
    // Lays the window out now, so that the thumb's rectangle is read in its final place.
    owner.GetPaintManager().UpdateLayout();
    const Rect thumb = slider->GetThumbRect();
    // The thumb is 10 by 10, so 5 in from its corner is the centre.
    Deliver(Button(owner, SDL_MOUSEBUTTONDOWN, {thumb.left + 5, thumb.top + 5}));
    ASSERT_TRUE(slider->IsCaptured());
    // The pointer is over the other window, right of the owner's slider: the owner's drag goes on.
    Deliver(Motion(other, {10, thumb.top + 5}));
    // The event's x of 10 is relative to the other window at 400, which makes 410 on the screen
    // and 310 in the owner at 100. That is past the slider's right edge at 170, so the value stops
    // at its maximum.
    EXPECT_EQ(slider->GetValue(), slider->GetMaxValue());
    Deliver(Button(other, SDL_MOUSEBUTTONUP, {10, thumb.top + 5}));
    EXPECT_FALSE(slider->IsCaptured());
    // Both events carried the other window's id, yet it noticed neither.
    EXPECT_TRUE(other.TakeLog().empty());
}

TEST_F(SdlBackendTest, WhatTheUserDoesToAWindowReachesIt) {
    TestWindow& window = Open(100, 50);
    // Moves the toolkit made itself come back unchanged and are no news.
    Deliver(WindowEvent(window, SDL_WINDOWEVENT_MOVED, 100, 50));
    EXPECT_EQ(window.GetWindowRect(), (Rect{100, 50, 300, 150}));
    Deliver(WindowEvent(window, SDL_WINDOWEVENT_MOVED, 140, 70));
    // The position changes and the size stays: 140 + 200 = 340 and 70 + 100 = 170.
    EXPECT_EQ(window.GetWindowRect(), (Rect{140, 70, 340, 170}));

    bool displayChanged = false;
    window.messageHandlers[WM_DISPLAYCHANGE] = [&](WPARAM, LPARAM) { displayChanged = true; };
    // This event carries no window id; the backend has to pass the change on to the window by
    // itself.
    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    Deliver(display);
    EXPECT_TRUE(displayChanged);

    Deliver(WindowEvent(window, SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window.IsIconic());
    Deliver(WindowEvent(window, SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(window.IsIconic());

    HWND closed;
    window.onDestroyed = [&](HWND hwnd) { closed = hwnd; };
    // Copied before the close, so that the handle can still be compared and looked up once the
    // window is destroyed.
    const HWND hwnd = window;
    Deliver(WindowEvent(window, SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(closed, hwnd);
    EXPECT_FALSE(platform::IsWindow(hwnd));
}

TEST_F(SdlBackendTest, FocusTheUserMovesIsReportedWithTheWindowThatTakesIt) {
    TestWindow& first = Open(100, 50);
    TestWindow& second = Open(400, 50);
    ASSERT_EQ(GetActiveWindow(), second.GetHWND());
    std::vector<WPARAM> killedFor;
    second.messageHandlers[WM_KILLFOCUS] = [&](WPARAM wParam, LPARAM) { killedFor.push_back(wParam); };

    // SDL reports the loss before the gain; the loser learns who gained.
    SDL_Event lost = WindowEvent(second, SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event gained = WindowEvent(first, SDL_WINDOWEVENT_FOCUS_GAINED);
    // Both events are queued before one dispatch. Delivered one by one, the loss would be handled
    // while no gain was in sight, and the loser would be told of no window, as in the next step.
    SDL_PushEvent(&lost);
    SDL_PushEvent(&gained);
    backend.DispatchReady();
    EXPECT_EQ(GetActiveWindow(), first.GetHWND());
    // One entry: the loss is reported once, with the handle of the window that gained the focus.
    EXPECT_EQ(killedFor, std::vector<WPARAM>{first.GetHWND().value()});

    // The focus going to another program: the loser hears of it with no window.
    Deliver(WindowEvent(first, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(GetActiveWindow());

    // A window held disabled by a modal run does not take the focus.
    SetActiveWindow(second);
    // The gain that SDL reports next for the disabled window must leave the second one active.
    first.EnableWindow(false);
    Deliver(WindowEvent(first, SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(GetActiveWindow(), second.GetHWND());
}

}  // namespace
