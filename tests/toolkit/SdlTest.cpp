// The SDL pieces without a display: SDL's dummy video driver stands in for one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/MessageQueue.h"
#include "toolkit/Canvas.h"
#include "toolkit/sdl/SdlDisplays.h"
#include "toolkit/sdl/SdlEventSource.h"
#include "toolkit/sdl/SdlInput.h"
#include "toolkit/sdl/SdlWindow.h"

using namespace toolkit;
using toolkit::sdl::SdlEventSource;

namespace {

class SdlDummy : public testing::Test {
protected:
    // The source is a member and starts SDL when the fixture is built, before SetUp runs, so the
    // driver has to be chosen at suite level.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void SetUp() override { ASSERT_TRUE(source.ok()) << SDL_GetError(); }

    // Events in SDL's queue, of every type.
    static int Queued() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // Declared before the source, whose handler appends to it: it exists before the first event
    // can be handled and outlives the source.
    std::vector<Uint32> handled;
    SdlEventSource source{[this](const SDL_Event& e) { handled.push_back(e.type); }};
};

TEST_F(SdlDummy, WakeFromAnotherThreadEndsAnUnboundedWait) {
    // Empties the queue, so that nothing but the wake can end the wait below.
    source.DispatchReady();
    // The wake may come before the wait begins or during it, depending on the threads; the wait
    // has to return in both cases.
    std::thread waker([&] { source.Wake(); });
    source.Wait(std::nullopt);  // would block for ever without the wake
    waker.join();
    source.DispatchReady();
    EXPECT_TRUE(handled.empty());  // wake-ups are not handed on
}

TEST_F(SdlDummy, WaitWithADeadlineReturnsNoEarlierThanIt) {
    source.DispatchReady();
    // Taken after the queue is drained; an event left over could end the wait before its time.
    const auto deadline = platform::Clock::now() + std::chrono::milliseconds(15);
    source.Wait(deadline);
    EXPECT_GE(platform::Clock::now(), deadline);
    source.Wait(platform::Clock::now() - std::chrono::seconds(1));  // past: returns at once
}

TEST_F(SdlDummy, ManyWakesQueueOneEventAndNoneIsLostAfterDispatch) {
    source.DispatchReady();
    const int before = Queued();
    for (int i = 0; i < 100; ++i) source.Wake();
    // One hundred wakes add a single event: while one is pending, further ones add nothing. This
    // keeps busy posting threads from filling SDL's queue.
    EXPECT_EQ(Queued(), before + 1);
    source.DispatchReady();
    EXPECT_EQ(Queued(), 0);
    // If the dispatch left the pending mark set, this wake would queue nothing and the wait at the
    // end would hang.
    source.Wake();  // after a dispatch the next wake queues again
    EXPECT_EQ(Queued(), 1);
    source.Wait(std::nullopt);  // a wake before the wait is not lost
}

TEST_F(SdlDummy, OtherEventsReachTheHandler) {
    source.DispatchReady();
    handled.clear();
    // Reserves an event type that nothing else in the process uses, so the count or comparison
    // cannot pick up a foreign event.
    const Uint32 mine = SDL_RegisterEvents(1);
    SDL_Event event{};
    event.type = mine;
    SDL_PushEvent(&event);
    // Puts a wake-up next to the event, to show that one is swallowed and the other handed on in
    // the same dispatch.
    source.Wake();
    source.DispatchReady();
    EXPECT_EQ(handled, std::vector<Uint32>{mine});
}

class Quitter : public platform::MessageHandler {
public:
    // The registration gives the handle that the worker posts to, and ties it to this object until
    // the destructor takes it back.
    Quitter() : hwnd(platform::RegisterWindow(*this)) {}
    ~Quitter() { platform::UnregisterWindow(hwnd); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message == WM_USER) {
            received += static_cast<int>(wParam);
            // Quits once the posted values 1, 2 and 3 have all arrived: their sum of 6 does not
            // depend on the order, and a lost post would leave the loop running.
            if (received == 1 + 2 + 3) platform::PostQuitMessage(7);
        }
        return 0;
    }
    HWND hwnd;
    int received = 0;
};

TEST_F(SdlDummy, TheMessageLoopServesPostsFromWorkersAndSdlEvents) {
    // From here the message loop waits on SDL's queue, so that posts and SDL events can both end
    // its wait. The source belongs to the fixture and must be taken out again before it is
    // destroyed.
    platform::SetEventSource(&source);
    Quitter window;
    const Uint32 mine = SDL_RegisterEvents(1);
    std::thread worker([&] {
        for (WPARAM i = 1; i <= 3; ++i) {
            platform::PostMessage(window.hwnd, WM_USER, i);
            SDL_Event event{};
            event.type = mine;
            SDL_PushEvent(&event);
            // The pause spreads the posts out, giving the loop a chance to go back to waiting
            // between them.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const platform::LoopResult result = platform::RunMessageLoop();
    // Joined before the events are counted. The third post ends the loop, perhaps before the
    // worker has pushed its third SDL event.
    worker.join();
    platform::SetEventSource(nullptr);
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(window.received, 6);
    // Picks up an SDL event that arrived after the loop had ended; without this the count could
    // come to 2.
    source.DispatchReady();
    // Counts one type and not the whole list, since SDL may have queued events of its own
    // meanwhile.
    EXPECT_EQ(std::count(handled.begin(), handled.end(), mine), 3);
}

TEST_F(SdlDummy, DisplayListMarksTheMonitorAtTheOriginPrimary) {
    const std::vector<DisplayInfo> displays = sdl::ListDisplays();
    ASSERT_FALSE(displays.empty());
    EXPECT_EQ(displays[0].bounds.left, 0);
    EXPECT_EQ(displays[0].bounds.top, 0);
    EXPECT_TRUE(displays[0].primary);
    EXPECT_FALSE(displays[0].workArea.IsEmpty());
}

TEST_F(SdlDummy, WindowShowsWhatTheCanvasPaintsIntoItsSurface) {
    sdl::SdlWindow window({"canvas", {10, 20, 210, 120}});
    ASSERT_TRUE(window.ok());
    // The frame is given by its edges: 210 - 10 = 200 wide and 120 - 20 = 100 high.
    EXPECT_EQ(window.Frame().Width(), 200);
    Image& target = window.BeginPaint();
    ASSERT_EQ(target.Width(), 200);
    {
        // The inner block ends the canvas and its text renderer before the window is told to show
        // the image.
        TextRenderer text;
        const FontList fonts;
        Canvas canvas(target, text, fonts);
        canvas.FillRect({0, 0, 200, 100}, 0xFFFFFFFF);
        canvas.FillRect({50, 40, 60, 50}, 0xFF204080);
    }
    // In the window's own coordinates, covering all of it, so both probed pixels are brought up to
    // date.
    const Rect dirty[] = {{0, 0, 200, 100}};
    EXPECT_TRUE(window.Update(dirty));

    SDL_Surface* surface = SDL_GetWindowSurface(window.Native());
    // Steps rows by the pitch in bytes and reads 32-bit pixels. The result has no alpha, so
    // 0xFF204080 as painted is compared as 0x204080.
    const auto pixel = [&](int x, int y) {
        Uint8 r, g, b;
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + x * 4), surface->format, &r, &g, &b);
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    };
    // This point lies inside the small rectangle from {50, 40} to {60, 50}; the next one lies
    // outside it, on the white ground.
    EXPECT_EQ(pixel(55, 45), 0x204080u);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
}

// The fixed window id 3 and point {12, 34} are what the test looks for in the translation. Inside
// this namespace the function hides the toolkit's enum of the same name, which is why the test
// writes toolkit::MouseButton.
SDL_Event MouseButton(Uint32 type, Uint8 button, Uint8 clicks) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 3;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = 12;
    e.button.y = 34;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = 3;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// The pointer position has fields of its own in a wheel event, with values that differ from those
// of the button events.
SDL_Event Wheel(Sint32 y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = 3;
    e.wheel.y = y;
    e.wheel.direction = direction;
    e.wheel.mouseX = 7;
    e.wheel.mouseY = 8;
    return e;
}

TEST(SdlInput, MouseEventsTranslate) {
    struct Case {
        SDL_Event event;
        InputKind kind;
        toolkit::MouseButton button;
    };
    // SDL counts the clicks in a row. The second press becomes a double click and the third a
    // plain press again, while a release stays a release whatever its count.
    const Case cases[] = {
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1), InputKind::MouseDown, toolkit::MouseButton::Left},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2), InputKind::DoubleClick, toolkit::MouseButton::Left},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3), InputKind::MouseDown, toolkit::MouseButton::Left},
        {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2), InputKind::MouseUp, toolkit::MouseButton::Left},
        {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1), InputKind::MouseUp, toolkit::MouseButton::Right},
    };
    for (const Case& c : cases) {
        const auto in = sdl::TranslateInput(c.event);
        // The result is optional and is dereferenced below, so an empty one has to end the test
        // here.
        ASSERT_TRUE(in);
        EXPECT_EQ(in->kind, c.kind);
        EXPECT_EQ(in->button, c.button);
        EXPECT_EQ(in->windowId, 3u);
        EXPECT_EQ(in->point, (Point{12, 34}));
    }

    const auto up = sdl::TranslateInput(Wheel(1, SDL_MOUSEWHEEL_NORMAL));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, InputKind::MouseWheel);
    EXPECT_EQ(up->wheelLines, 1);
    EXPECT_EQ(up->point, (Point{7, 8}));
    // A flipped wheel reports the opposite sign, so 2 has to come out as -2.
    EXPECT_EQ(sdl::TranslateInput(Wheel(2, SDL_MOUSEWHEEL_FLIPPED))->wheelLines, -2);
    EXPECT_FALSE(sdl::TranslateInput(Wheel(0, SDL_MOUSEWHEEL_NORMAL)));  // sideways only

    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    EXPECT_EQ(sdl::TranslateInput(leave)->kind, InputKind::MouseLeave);
    // The same event with another window code: leaving is input, being exposed is not, and the
    // translation is then empty.
    leave.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_FALSE(sdl::TranslateInput(leave));
}

TEST(SdlInput, KeysBecomeVirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        std::uint32_t vk;
    };
    // SDL's letter keys have the codes of small letters, virtual keys those of capitals, so SDLK_a
    // gives 'A'. Both Enter keys share one code, F12 is 11 after F1, and a key without a mapping
    // gives 0.
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F1 + 11},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, VK_NUMPAD0 + 9},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_CAPSLOCK, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::VirtualKey(c.key), c.vk) << SDL_GetKeyName(c.key);

    const auto down = sdl::TranslateInput(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LSHIFT | KMOD_RCTRL, 1));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, InputKind::KeyDown);
    EXPECT_EQ(down->key, VK_RETURN);
    // The side of a modifier key is dropped: left Shift and right Ctrl give the same flags as
    // their counterparts would.
    EXPECT_EQ(down->modifiers, kModShift | kModControl);
    EXPECT_TRUE(down->repeat);
    EXPECT_EQ(sdl::TranslateInput(Key(SDL_KEYUP, SDLK_x))->kind, InputKind::KeyUp);
}

TEST(SdlInput, TextAndCompositionArriveAsWideText) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = 3;
    // SDL passes text as UTF-8 in a fixed array inside the event. These two characters take 3 + 1
    // bytes there and come out as two wide characters.
    std::strcpy(text.text.text, "中a");
    const auto typed = sdl::TranslateInput(text);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->kind, InputKind::Text);
    EXPECT_EQ(typed->text, L"中a");

    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    edit.edit.windowID = 3;
    std::strcpy(edit.edit.text, "zhong");
    // The cursor stands after two characters, between "zh" and "ong", and has to arrive unchanged.
    edit.edit.start = 2;
    const auto composing = sdl::TranslateInput(edit);
    ASSERT_TRUE(composing);
    EXPECT_EQ(composing->kind, InputKind::Composition);
    EXPECT_EQ(composing->text, L"zhong");
    EXPECT_EQ(composing->compositionCursor, 2);
}

}  // namespace
