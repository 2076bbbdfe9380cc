/*
 * Joins the toolkit's windows to SDL: toolkit calls act on SDL windows, and SDL events come back
 * as window messages. A record per handle holds the SDL window, its last known rectangle, show
 * state and unpainted area, and a second map leads from SDL's window id to the handle. The record
 * is updated before SDL is called, so an event that matches it is the echo of a toolkit request
 * and is not reported. Painting happens just before the loop waits. Messages and painting run
 * window code that may destroy windows, so loops over the windows walk a copy of the handles.
 */
#include "toolkit/sdl/SdlBackend.h"

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "toolkit/WindowConstants.h"
#include "toolkit/WindowList.h"
#include "toolkit/sdl/SdlDisplays.h"
#include "toolkit/sdl/SdlInput.h"

namespace toolkit::sdl {
namespace {

// Separates input that follows the pointer, and so the capture, from keys and text, which can fall
// back to the window with the focus.
bool IsPointerInput(InputKind kind) {
    switch (kind) {
        case InputKind::MouseDown:
        case InputKind::MouseUp:
        case InputKind::DoubleClick:
        case InputKind::MouseMove:
        case InputKind::MouseWheel:
        case InputKind::MouseLeave:
            return true;
        default:
            return false;
    }
}

// Turns a screen rectangle into window pixels: 100,50 to 500,350 becomes 0,0 to 400,300.
Rect WindowArea(const Rect& screenRect) { return {0, 0, screenRect.Width(), screenRect.Height()}; }

}  // namespace

// The callback captures this, so the backend must stay at one address for as long as events_
// exists.
SdlBackend::SdlBackend() : events_([this](const SDL_Event& event) { HandleEvent(event); }) {
    // SDL starts with text input on; only a focused edit wants it.
    if (ok()) SDL_StopTextInput();
}

// Uninstalling first keeps the toolkit and the message loop from reaching a backend whose windows
// are being closed.
SdlBackend::~SdlBackend() {
    Uninstall();
    windows_.clear();
}

void SdlBackend::Install() {
    if (installed_) return;
    installed_ = true;
    SetWindowBackend(this);
    platform::SetEventSource(this);
}

// Goes in the reverse order of Install and does nothing when not installed, so the destructor may
// call it after an explicit call. The toolkit then falls back to its headless backend.
void SdlBackend::Uninstall() {
    if (!installed_) return;
    installed_ = false;
    platform::SetEventSource(nullptr);
    SetWindowBackend(nullptr);
}

void SdlBackend::SetWindowIcon(Image icon) {
    // Kept as well as applied, because CreateNativeWindow gives it to windows made later.
    icon_ = std::move(icon);
    for (auto& [handle, window] : windows_) window.native->SetIcon(icon_);
}

SdlBackend::Window* SdlBackend::Find(HWND hwnd) {
    const auto it = windows_.find(hwnd.value());
    return it == windows_.end() ? nullptr : &it->second;
}

const SdlBackend::Window* SdlBackend::Find(HWND hwnd) const {
    const auto it = windows_.find(hwnd.value());
    return it == windows_.end() ? nullptr : &it->second;
}

SdlWindow* SdlBackend::NativeWindow(HWND hwnd) const {
    const Window* window = Find(hwnd);
    return window ? window->native.get() : nullptr;
}

HWND SdlBackend::FromNativeId(std::uint32_t id) const {
    const auto it = byNativeId_.find(id);
    return it == byNativeId_.end() ? HWND() : it->second;
}

bool SdlBackend::CreateNativeWindow(HWND hwnd, const NativeWindowSpec& spec) {
    // A handle that already has a window is refused; a second one would leave two SDL ids leading
    // to the same record.
    if (!ok() || !hwnd || Find(hwnd)) return false;
    WindowOptions options;
    options.title = platform::WideToUtf8(spec.title);
    options.frame = spec.rect;
    options.borderless = true;  // the layouts draw the captions
    options.toolWindow = spec.kind == NativeWindowKind::PopupTool;
    auto native = std::make_unique<SdlWindow>(options);
    if (!native->ok()) return false;
    // An owner that is empty or has no record here leaves the window without one.
    if (const Window* owner = Find(spec.owner)) native->SetOwner(*owner->native);
    native->SetIcon(icon_);
    SDL_SetWindowResizable(native->Native(), spec.resizable ? SDL_TRUE : SDL_FALSE);

    Window window;
    window.doubleClicks = spec.doubleClicks;
    // Read back from SDL instead of copied from the spec, so later move and size events are
    // compared with what the window really got.
    window.rect = native->Frame();
    // The id has to be read before native is moved into the record.
    byNativeId_[native->Id()] = hwnd;
    window.native = std::move(native);
    windows_.emplace(hwnd.value(), std::move(window));
    return true;
}

void SdlBackend::DestroyNativeWindow(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window) return;
    // Otherwise capture_ would keep naming a window without a record, and pointer input for the
    // other windows would be redirected to it and dropped.
    if (capture_ == hwnd) SetMouseCapture(hwnd, false);
    if (textInput_ == hwnd) SetTextInput(hwnd, false, {});
    byNativeId_.erase(window->native->Id());
    windows_.erase(hwnd.value());
}

void SdlBackend::SetNativeShowState(HWND hwnd, NativeShowState state) {
    Window* window = Find(hwnd);
    if (!window) return;
    SdlWindow& native = *window->native;
    // Stored before the SDL calls, so the minimise or restore event they cause finds the state
    // already set and is not sent back as the user's doing.
    window->state = state;
    switch (state) {
        case NativeShowState::Hidden:
            native.Hide();
            return;
        case NativeShowState::Minimised:
            native.Show();
            native.Minimize();
            return;
        case NativeShowState::Normal:
        case NativeShowState::Maximised:  // the toolkit gives it the work area's rectangle itself
            if (native.IsMinimized()) native.Restore();
            native.Show();
            // What the window showed before it was hidden or minimised may be gone, so all of it
            // is painted again.
            window->dirty.Add(WindowArea(window->rect));
            return;
    }
}

void SdlBackend::SetNativeRect(HWND hwnd, const Rect& rect) {
    Window* window = Find(hwnd);
    if (!window) return;
    // Stored first, so the events that answer SetFrame match the record and are ignored.
    window->rect = rect;
    window->native->SetFrame(rect);
}

void SdlBackend::SetNativeEnabled(HWND hwnd, bool enabled) {
    // SDL is not told: the flag takes effect in HandleInput, which drops input, and in
    // HandleFocusGained, which hands the focus back.
    if (Window* window = Find(hwnd)) window->enabled = enabled;
}

void SdlBackend::SetNativeTitle(HWND hwnd, const std::wstring& title) {
    if (Window* window = Find(hwnd)) window->native->SetTitle(platform::WideToUtf8(title));
}

void SdlBackend::SetNativeFrame(HWND hwnd, bool resizable, bool) {
    if (Window* window = Find(hwnd)) SDL_SetWindowResizable(window->native->Native(), resizable ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetNativeFocus(HWND hwnd) {
    Window* window = Find(hwnd);
    // A hidden window is skipped; the toolkit may still regard it as the active one.
    if (!window || window->state == NativeShowState::Hidden) return;
    window->native->Raise();
    SDL_SetWindowInputFocus(window->native->Native());
}

void SdlBackend::InvalidateNativeRect(HWND hwnd, const Rect& rect) {
    if (Window* window = Find(hwnd)) window->dirty.Add(rect);
}

// A release counts only from the window that holds the capture: if A captured and B took over, a
// late release from A leaves B's capture in place.
void SdlBackend::SetMouseCapture(HWND hwnd, bool captured) {
    if (captured) {
        capture_ = hwnd;
        SDL_CaptureMouse(SDL_TRUE);
    } else if (capture_ == hwnd) {
        capture_ = HWND();
        SDL_CaptureMouse(SDL_FALSE);
    }
}

// The handle is ignored because there is one pointer, and so one cursor shape for all windows.
void SdlBackend::SetCursorKind(HWND, CursorKind shape) { cursors_.Set(shape); }

// The test captures the handle and not the record, so for a window the toolkit no longer knows it
// simply answers false. An empty caption removes the test.
void SdlBackend::SetCaptionArea(HWND hwnd, const Rect& caption) {
    Window* window = Find(hwnd);
    if (!window) return;
    // The toolkit decides, so that the controls in the caption keep their own presses.
    window->native->SetCaptionTest(caption.IsEmpty() ? SdlWindow::CaptionTest()
                                                     : [hwnd](Point p) { return IsCaptionDragPoint(hwnd, p); });
}

std::vector<DisplayInfo> SdlBackend::GetMonitors() {
    std::vector<DisplayInfo> displays = ListDisplays();
    // Callers rely on at least one monitor, so a 1920 x 1080 one stands in when SDL lists none.
    if (displays.empty()) displays.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true});
    bool primary = false;
    for (const DisplayInfo& display : displays) primary = primary || display.primary;
    // With no primary monitor marked, the first in SDL's order takes that role.
    if (!primary) displays.front().primary = true;
    return displays;
}

// As with the capture, a stop counts only from the window that started the input: when the focus
// goes from an edit in A to one in B, a late stop from A does not end B's input.
void SdlBackend::SetTextInput(HWND hwnd, bool active, const Rect& caret) {
    Window* window = Find(hwnd);
    if (active && window) {
        textInput_ = hwnd;
        window->native->StartTextInput(caret);
    } else if (textInput_ == hwnd) {
        textInput_ = HWND();
        SDL_StopTextInput();
    }
}

void SdlBackend::Wait(std::optional<platform::Clock::time_point> deadline) {
    // The loop has nothing else to do: the moment to show what changed.
    PaintInvalidated();
    events_.Wait(deadline);
}

void SdlBackend::Wake() { events_.Wake(); }

void SdlBackend::DispatchReady() { events_.DispatchReady(); }

void SdlBackend::PaintInvalidated() {
    // Painting runs window code that can create or destroy windows, which would upset a loop over
    // windows_ itself.
    std::vector<HWND> handles;
    for (const auto& [handle, window] : windows_)
        if (!window.dirty.IsEmpty()) handles.push_back(HWND(handle));
    for (const HWND hwnd : handles) PaintOne(hwnd);
}

void SdlBackend::PaintOne(HWND hwnd) {
    Window* window = Find(hwnd);
    // The unpainted area is kept, so it is still there when the window is shown again.
    if (!window || window->state == NativeShowState::Hidden || window->state == NativeShowState::Minimised) return;
    PrepareWindowPaint(hwnd);
    // PrepareWindowPaint runs window code, so the old pointer may be stale; that code may also
    // have added to the area or removed the window.
    window = Find(hwnd);
    if (!window || window->dirty.IsEmpty()) return;
    Image& target = window->native->BeginPaint();
    // With no surface to draw on, the area stays recorded for the next idle moment.
    if (target.IsEmpty()) return;
    // A new surface holds nothing of the last frame.
    const Size size{target.Width(), target.Height()};
    // After a change from 400 x 300 to 600 x 300 the whole surface is added, not just the new 200
    // columns.
    if (window->painted != size) {
        window->painted = size;
        window->dirty.Add(target.Bounds());
    }
    // Taken before painting, so an area invalidated while PaintWindow runs waits for the next
    // round.
    const std::vector<Rect> dirty = window->dirty.Take(target.Bounds());
    PaintWindow(hwnd, target, dirty);
    // The record is used again without a new lookup, so painting must not destroy the window.
    window->native->Update(dirty);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
    // There is no return here: a window event is also offered to TranslateInput below, while a
    // display event is not.
    if (event.type == SDL_WINDOWEVENT)
        if (const HWND hwnd = FromNativeId(event.window.windowID)) HandleWindowEvent(hwnd, event.window);
    if (event.type == SDL_DISPLAYEVENT) {
        std::vector<HWND> handles;
        for (const auto& [handle, window] : windows_) handles.push_back(HWND(handle));
        for (const HWND hwnd : handles) platform::SendMessage(hwnd, WM_DISPLAYCHANGE);
        return;
    }
    if (std::optional<InputEvent> in = TranslateInput(event)) HandleInput(std::move(*in));
}

// A message sent from here may destroy the window, so a case updates the record first, sends last
// and then returns without touching it again.
void SdlBackend::HandleWindowEvent(HWND hwnd, const SDL_WindowEvent& event) {
    Window* window = Find(hwnd);
    if (!window) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            window->dirty.Add(WindowArea(window->rect));
            return;
        case SDL_WINDOWEVENT_CLOSE:
            // Just a request: the native window stays until the toolkit calls DestroyNativeWindow.
            platform::SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE);
            return;
        case SDL_WINDOWEVENT_MOVED: {
            // Moves the toolkit asked for come back as they were asked; others are the user's.
            if (event.data1 == window->rect.left && event.data2 == window->rect.top) return;
            // The size is kept: 100,100 to 500,400 moved to 120,90 becomes 120,90 to 520,390.
            window->rect = {event.data1, event.data2, event.data1 + window->rect.Width(),
                            event.data2 + window->rect.Height()};
            platform::SendMessage(hwnd, WM_MOVE, 0, MakePointLParam(event.data1, event.data2));
            return;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // SetNativeRect has already stored a size the toolkit asked for, so an equal size is
            // its echo.
            if (event.data1 == window->rect.Width() && event.data2 == window->rect.Height()) return;
            window->rect.right = window->rect.left + event.data1;
            window->rect.bottom = window->rect.top + event.data2;
            window->dirty.Add(WindowArea(window->rect));
            platform::SendMessage(hwnd, WM_SIZE, 0, MakePointLParam(event.data1, event.data2));
            return;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (window->state == NativeShowState::Minimised || window->state == NativeShowState::Hidden) return;
            window->state = NativeShowState::Minimised;
            platform::SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE);
            return;
        case SDL_WINDOWEVENT_RESTORED:
            // A restore by the toolkit has already changed the state, so one that still finds
            // Minimised is the user's. Normal also serves for a maximised window, as the two are
            // shown alike here.
            if (window->state != NativeShowState::Minimised) return;
            window->state = NativeShowState::Normal;
            window->dirty.Add(WindowArea(window->rect));
            platform::SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            HandleFocusGained(hwnd);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            HandleFocusLost(hwnd);
            return;
        default:
            return;
    }
}

void SdlBackend::HandleFocusGained(HWND hwnd) {
    const HWND active = GetActiveWindow();
    // The toolkit moved the focus there itself.
    if (active == hwnd) return;
    const Window* window = Find(hwnd);
    if (!window) return;
    // A window held disabled by a modal run: the focus belongs to the window above it.
    if (!window->enabled) {
        // The native focus goes back to the window the toolkit regards as active, and no message
        // is sent because its own view has not changed.
        if (active) SetNativeFocus(active);
        return;
    }
    if (active && platform::IsWindow(active)) platform::SendMessage(active, WM_KILLFOCUS, hwnd.value());
    // Checked after the first message, since losing the focus may make a window close and take
    // this one with it.
    if (platform::IsWindow(hwnd)) platform::SendMessage(hwnd, WM_SETFOCUS, active.value());
}

void SdlBackend::HandleFocusLost(HWND hwnd) {
    // SetActiveWindow changes the active handle before the native focus, so a loss it caused ends
    // here.
    if (GetActiveWindow() != hwnd) return;
    // When another of these windows gains the focus next, that event tells the loser where it went
    // (a menu stays open while its own sub-menu has the focus).
    std::array<SDL_Event, 16> queued;
    // Peeking leaves the events queued for normal handling. At most 16 are looked at, and an error
    // returns a negative count, which skips the loop and reports the loss.
    const int count =
        SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        const SDL_WindowEvent& next = queued[static_cast<std::size_t>(i)].window;
        if (next.event == SDL_WINDOWEVENT_FOCUS_GAINED && FromNativeId(next.windowID)) return;
    }
    // The 0 says that no window of the toolkit receives the focus.
    platform::SendMessage(hwnd, WM_KILLFOCUS, 0);
}

void SdlBackend::HandleInput(InputEvent in) {
    HWND target = FromNativeId(in.windowId);
    if (IsPointerInput(in.kind)) {
        // A leave event stays with the window the pointer left; other pointer input goes to the
        // holder of the capture.
        if (capture_ && target != capture_ && in.kind != InputKind::MouseLeave) {
            // A point of another window, seen from the one that holds the capture.
            const Window* from = Find(target);
            const Window* to = Find(capture_);
            if (from && to) {
                // With the source window at 300,200 and the holder at 100,100, the point 10,20
                // becomes 210,120. If either window is unknown, the point stays as it came.
                in.point.x += from->rect.left - to->rect.left;
                in.point.y += from->rect.top - to->rect.top;
            }
            target = capture_;
        }
    } else if (!target) {
        // Keys and text that name no known window go to the one with the focus.
        target = GetActiveWindow();
    }
    const Window* window = Find(target);
    // Checked after the redirection, so it is the final receiver that must exist and be enabled.
    if (!window || !window->enabled) return;
    delivery_.Deliver({target, window->doubleClicks, capture_ == target}, in);
}

}  // namespace toolkit::sdl
