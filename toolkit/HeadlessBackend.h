// A window backend without a display: it keeps what the toolkit asked of each native window so that
// tests can read it back, takes its monitor list from the test, injects input as the real backend
// would and paints a window into an image when asked. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/DirtyRegion.h"
#include "toolkit/Image.h"
#include "toolkit/InputDelivery.h"
#include "toolkit/WindowBackend.h"

namespace toolkit {

class HeadlessBackend final : public WindowBackend {
public:
    struct Window {
        NativeWindowSpec spec;  // as created; rect and title follow later changes
        NativeShowState state = NativeShowState::Hidden;
        bool enabled = true;
        bool resizable = true;
        bool maximisable = true;
        Rect caption;
        std::vector<Rect> invalidated;  // every rectangle asked for, oldest first
        bool textInput = false;
        DirtyRegion dirty;  // what the next Render paints
        Image frame;        // the window's pixels as last rendered
    };

    // One 1920 x 1080 monitor with a 40-pixel panel at the bottom, unless the test gives others; in a
    // list that marks no primary monitor, the one at 0,0 is.
    HeadlessBackend();
    explicit HeadlessBackend(std::vector<DisplayInfo> monitors);

    void SetMonitors(std::vector<DisplayInfo> monitors);

    // The record of a live native window, or nullptr.
    const Window* Find(HWND hwnd) const;
    std::size_t WindowCount() const { return windows_.size(); }
    HWND CaptureWindow() const { return capture_; }
    HWND FocusWindow() const { return focus_; }
    CursorKind Cursor() const { return cursor_; }
    void ClearInvalidations();

    // Paints the window as a real backend would show it: what was invalidated since the last render
    // (everything the first time and after a size change) into the window's own image, which it
    // returns; nullptr for an unknown handle or a window without area.
    const Image* Render(HWND hwnd);

    // Input as the user would give it, delivered at once to the window (points in window pixels).
    static void MouseMove(HWND hwnd, Point p);
    static void MouseDown(HWND hwnd, Point p);
    static void MouseUp(HWND hwnd, Point p);
    static void Click(HWND hwnd, Point p);        // down and up
    static void DoubleClick(HWND hwnd, Point p);  // down, up, double-click press, up
    static void RightClick(HWND hwnd, Point p);
    static void Wheel(HWND hwnd, Point p, int notches);  // positive: away from the user
    static void MouseLeave(HWND hwnd);
    static void KeyDown(HWND hwnd, WPARAM key, WPARAM modifiers = 0);
    static void TypeText(HWND hwnd, std::wstring_view text);
    static void Compose(HWND hwnd, const std::wstring& composition);
    // Input in the toolkit's own terms, delivered as a real backend delivers what it sees (double
    // clicks as the window's class wants them, held buttons in the MK_ bits, no leave while captured).
    void Inject(HWND hwnd, const InputEvent& in);

    // WindowBackend.
    bool CreateNativeWindow(HWND hwnd, const NativeWindowSpec& spec) override;
    void DestroyNativeWindow(HWND hwnd) override;
    void SetNativeShowState(HWND hwnd, NativeShowState state) override;
    void SetNativeRect(HWND hwnd, const Rect& rect) override;
    void SetNativeEnabled(HWND hwnd, bool enabled) override;
    void SetNativeTitle(HWND hwnd, const std::wstring& title) override;
    void SetNativeFrame(HWND hwnd, bool resizable, bool maximisable) override;
    void SetNativeFocus(HWND hwnd) override;
    void InvalidateNativeRect(HWND hwnd, const Rect& rect) override;
    void SetMouseCapture(HWND hwnd, bool captured) override;
    void SetCursorKind(HWND hwnd, CursorKind shape) override;
    void SetCaptionArea(HWND hwnd, const Rect& caption) override;
    std::vector<DisplayInfo> GetMonitors() override;
    void SetTextInput(HWND hwnd, bool active, const Rect& caret) override;

private:
    Window* FindMutable(HWND hwnd);

    std::map<std::uintptr_t, Window> windows_;
    std::vector<DisplayInfo> monitors_;
    HWND capture_;
    HWND focus_;
    CursorKind cursor_ = CursorKind::Arrow;
    InputDelivery delivery_;
};

}  // namespace toolkit
