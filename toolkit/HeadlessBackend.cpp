/*
 * Stands in for a display: each native window is a record in windows_, keyed by handle value,
 * which the toolkit's calls update and tests read through Find. Invalidated rectangles collect in
 * the record until Render lays the window out and paints them into its frame. Input takes two
 * paths: the static functions send fixed messages and keep no state, while Inject goes through
 * delivery_, which remembers held buttons.
 */
#include "toolkit/HeadlessBackend.h"

#include <algorithm>

#include "platform/MessageQueue.h"
#include "toolkit/WindowConstants.h"
#include "toolkit/WindowList.h"

namespace toolkit {
namespace {

std::vector<DisplayInfo> DefaultMonitors() { return {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}}; }

void SendPoint(HWND hwnd, UINT message, WPARAM keys, Point p) {
    platform::SendMessage(hwnd, message, keys, MakePointLParam(p.x, p.y));
}

}  // namespace

HeadlessBackend::HeadlessBackend() : monitors_(DefaultMonitors()) {}

// Goes through SetMonitors so that an empty list or one without a primary monitor is handled the
// same way.
HeadlessBackend::HeadlessBackend(std::vector<DisplayInfo> monitors) { SetMonitors(std::move(monitors)); }

void HeadlessBackend::SetMonitors(std::vector<DisplayInfo> monitors) {
    monitors_ = monitors.empty() ? DefaultMonitors() : std::move(monitors);
    // A mark given by the caller is kept as it is. Without one, left and top must both be 0: of
    // monitors at 0,0 and 1920,0 the first becomes primary.
    const bool marked = std::any_of(monitors_.begin(), monitors_.end(), [](const DisplayInfo& d) { return d.primary; });
    if (!marked)
        for (DisplayInfo& display : monitors_) display.primary = display.bounds.left == 0 && display.bounds.top == 0;
}

const HeadlessBackend::Window* HeadlessBackend::Find(HWND hwnd) const {
    const auto it = windows_.find(hwnd.value());
    return it == windows_.end() ? nullptr : &it->second;
}

HeadlessBackend::Window* HeadlessBackend::FindMutable(HWND hwnd) {
    const auto it = windows_.find(hwnd.value());
    return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessBackend::ClearInvalidations() {
    for (auto& [handle, window] : windows_) window.invalidated.clear();
}

const Image* HeadlessBackend::Render(HWND hwnd) {
    if (!FindMutable(hwnd)) return nullptr;
    PrepareWindowPaint(hwnd);
    // The layout may have ended the window or resized it.
    Window* w = FindMutable(hwnd);
    if (!w) return nullptr;
    const Rect area{0, 0, w->spec.rect.Width(), w->spec.rect.Height()};
    if (area.IsEmpty()) return nullptr;
    // A new record's frame is 0 x 0, so the first render comes through here too. The new image
    // holds none of the earlier pixels, hence the pending rectangles give way to the whole area.
    if (w->frame.Width() != area.Width() || w->frame.Height() != area.Height()) {
        w->frame = Image::Create(area.Width(), area.Height());
        w->dirty.Clear();
        w->dirty.Add(area);
    }
    const std::vector<Rect> dirty = w->dirty.Take(area);
    if (!dirty.empty()) PaintWindow(hwnd, w->frame, dirty);
    // Looked up again because w would dangle if painting ended the window.
    w = FindMutable(hwnd);
    return w && !w->frame.IsEmpty() ? &w->frame : nullptr;
}

// These send straight to the window and leave delivery_ alone, so a button pressed here does not
// count as held in a later Inject.
void HeadlessBackend::MouseMove(HWND hwnd, Point p) { SendPoint(hwnd, WM_MOUSEMOVE, 0, p); }
void HeadlessBackend::MouseDown(HWND hwnd, Point p) { SendPoint(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, p); }
void HeadlessBackend::MouseUp(HWND hwnd, Point p) { SendPoint(hwnd, WM_LBUTTONUP, 0, p); }

void HeadlessBackend::Click(HWND hwnd, Point p) {
    MouseMove(hwnd, p);
    MouseDown(hwnd, p);
    MouseUp(hwnd, p);
}

void HeadlessBackend::DoubleClick(HWND hwnd, Point p) {
    Click(hwnd, p);
    SendPoint(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, p);
    MouseUp(hwnd, p);
}

void HeadlessBackend::RightClick(HWND hwnd, Point p) {
    MouseMove(hwnd, p);
    SendPoint(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, p);
    SendPoint(hwnd, WM_RBUTTONUP, 0, p);
}

void HeadlessBackend::Wheel(HWND hwnd, Point p, int notches) {
    platform::SendMessage(hwnd, WM_MOUSEWHEEL, MakeWheelWParam(notches * WHEEL_DELTA, 0), MakePointLParam(p.x, p.y));
}

void HeadlessBackend::MouseLeave(HWND hwnd) { platform::SendMessage(hwnd, WM_MOUSELEAVE); }

// Presses and releases in one call, with the modifiers in lParam because wParam carries the key.
void HeadlessBackend::KeyDown(HWND hwnd, WPARAM key, WPARAM modifiers) {
    platform::SendMessage(hwnd, WM_KEYDOWN, key, static_cast<LPARAM>(modifiers));
    platform::SendMessage(hwnd, WM_KEYUP, key, static_cast<LPARAM>(modifiers));
}

void HeadlessBackend::TypeText(HWND hwnd, std::wstring_view text) {
    for (const wchar_t ch : text) platform::SendMessage(hwnd, WM_CHAR, static_cast<WPARAM>(ch));
}

// The message carries the address of the caller's characters, so a handler that needs the text
// later has to copy it.
void HeadlessBackend::Compose(HWND hwnd, const std::wstring& composition) {
    platform::SendMessage(hwnd, WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(composition.c_str()));
}

void HeadlessBackend::Inject(HWND hwnd, const InputEvent& in) {
    const Window* w = Find(hwnd);
    if (!w) return;
    // The target is filled in before anything is sent, so a handler may destroy the window without
    // leaving a reference to its record in use.
    delivery_.Deliver({hwnd, w->spec.doubleClicks, capture_ == hwnd}, in);
}

bool HeadlessBackend::CreateNativeWindow(HWND hwnd, const NativeWindowSpec& spec) {
    Window window;
    window.spec = spec;
    // Copied out of spec so that SetNativeFrame can change them while spec keeps the values from
    // creation.
    window.resizable = spec.resizable;
    window.maximisable = spec.maximisable;
    windows_[hwnd.value()] = std::move(window);
    return true;
}

void HeadlessBackend::DestroyNativeWindow(HWND hwnd) {
    windows_.erase(hwnd.value());
    if (capture_ == hwnd) capture_ = HWND();
    if (focus_ == hwnd) focus_ = HWND();
}

void HeadlessBackend::SetNativeShowState(HWND hwnd, NativeShowState state) {
    if (Window* w = FindMutable(hwnd)) w->state = state;
}

// Nothing is marked dirty here: Render compares the sizes itself, and a move alone needs no
// repainting.
void HeadlessBackend::SetNativeRect(HWND hwnd, const Rect& rect) {
    if (Window* w = FindMutable(hwnd)) w->spec.rect = rect;
}

void HeadlessBackend::SetNativeEnabled(HWND hwnd, bool enabled) {
    if (Window* w = FindMutable(hwnd)) w->enabled = enabled;
}

void HeadlessBackend::SetNativeTitle(HWND hwnd, const std::wstring& title) {
    if (Window* w = FindMutable(hwnd)) w->spec.title = title;
}

void HeadlessBackend::SetNativeFrame(HWND hwnd, bool resizable, bool maximisable) {
    if (Window* w = FindMutable(hwnd)) {
        w->resizable = resizable;
        w->maximisable = maximisable;
    }
}

void HeadlessBackend::SetNativeFocus(HWND hwnd) {
    if (FindMutable(hwnd)) focus_ = hwnd;
}

void HeadlessBackend::InvalidateNativeRect(HWND hwnd, const Rect& rect) {
    if (Window* w = FindMutable(hwnd)) {
        // Recorded twice: invalidated is a log that lasts until ClearInvalidations, while dirty is
        // used up by painting.
        w->invalidated.push_back(rect);
        w->dirty.Add(rect);
    }
}

// A release counts only from the window that holds the capture, so a late one cannot take it from
// another window.
void HeadlessBackend::SetMouseCapture(HWND hwnd, bool captured) {
    if (captured)
        capture_ = hwnd;
    else if (capture_ == hwnd)
        capture_ = HWND();
}

void HeadlessBackend::SetCursorKind(HWND, CursorKind shape) { cursor_ = shape; }

void HeadlessBackend::SetCaptionArea(HWND hwnd, const Rect& caption) {
    if (Window* w = FindMutable(hwnd)) w->caption = caption;
}

std::vector<DisplayInfo> HeadlessBackend::GetMonitors() { return monitors_; }

void HeadlessBackend::SetTextInput(HWND hwnd, bool active, const Rect&) {
    if (Window* w = FindMutable(hwnd)) w->textInput = active;
}

}  // namespace toolkit
