// What the toolkit asks of the native window system. The toolkit's windows (CWindowWnd and what
// derives from it) own their state: position, size, visibility, enabled state, title, focus. They call
// the backend to make a native window reflect that state, and the backend reports what only it can see
// (input, moves by the user, focus taken by another program) back as window messages.
//
// Threading: every call is made on the UI thread, the one that runs the windows' message loop, and the
// backend calls back on that thread only (through platform::SendMessage on the window's handle, which
// runs the window's handler at once).
//
// Messages a backend sends to a window, all in window pixels (the window's top-left corner is 0,0;
// points outside the window are allowed and carry negative or large values):
//   WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, and WM_LBUTTONDBLCLK in
//   place of the second WM_LBUTTONDOWN of a double click when the window's spec asks for double
//   clicks: lParam = MakePointLParam(x, y), wParam = the MK_ button and modifier bits. While the
//   window holds the mouse capture these arrive for every pointer position, also outside the window.
//   WM_MOUSELEAVE: the pointer left the window (not sent while the window holds the capture).
//   WM_MOUSEWHEEL: wParam = MakeWheelWParam(delta, MK_ bits), delta WHEEL_DELTA per notch, positive
//   when turned away from the user; lParam = MakePointLParam(x, y) of the pointer.
//   WM_KEYDOWN, WM_KEYUP: wParam = the VK_ key code, lParam = the MK_SHIFT, MK_CONTROL and MK_ALT bits.
//   WM_CHAR: wParam = one Unicode code point of committed text (typed or from an input method).
//   WM_IME_COMPOSITION: lParam = a const wchar_t* to the zero-terminated text an input method is
//   composing (valid during the call); an empty text ends the composition.
//   WM_MOVE: the user moved the window; lParam = MakePointLParam of its new top-left corner on screen.
//   WM_SIZE: the native window's size changed without the toolkit asking; lParam = MakePointLParam(cx, cy).
//   WM_SETFOCUS, WM_KILLFOCUS: the keyboard focus came to or left the native window by the user's
//   doing (another program, a click into another window); not sent for SetNativeFocus calls.
//   WM_SYSCOMMAND with SC_CLOSE: the user asked the window manager to close the window; with
//   SC_MINIMIZE or SC_RESTORE: the user minimised it or brought it back through the window manager.
//   WM_DISPLAYCHANGE: the monitors changed.
//
// Painting: the backend keeps what was invalidated and, when it shows the window's pixels (a real
// backend when its loop goes idle, the headless one when a test asks), calls PrepareWindowPaint and
// then PaintWindow (toolkit/WindowList.h) with the parts that need painting again.
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "toolkit/Cursor.h"
#include "toolkit/Display.h"
#include "toolkit/Geometry.h"

namespace toolkit {

enum class NativeWindowKind {
    Overlapped,  // a top-level window with a taskbar entry: the main window
    PopupTool,   // a popup tool window owned by its owner (kept above it, no taskbar entry): dialogs, menus
};

enum class NativeShowState { Hidden, Normal, Minimised, Maximised };

struct NativeWindowSpec {
    NativeWindowKind kind = NativeWindowKind::Overlapped;
    HWND owner;              // empty for a window without owner
    std::wstring title;      // the native title; the toolkit's own caption is drawn by the layout
    std::wstring className;  // the window class's native name (e.g. for the window manager's class hint)
    bool doubleClicks = false;
    Rect rect;  // on screen
    bool resizable = true;
    bool maximisable = true;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Creates the native window for a handle the toolkit has registered; it starts hidden. Returns
    // false when no native window could be made (the toolkit then destroys the handle).
    virtual bool CreateNativeWindow(HWND hwnd, const NativeWindowSpec& spec) = 0;
    // Destroys it. No message is sent to the window afterwards. Unknown handles are ignored.
    virtual void DestroyNativeWindow(HWND hwnd) = 0;

    virtual void SetNativeShowState(HWND hwnd, NativeShowState state) = 0;
    // Position and size on screen.
    virtual void SetNativeRect(HWND hwnd, const Rect& rect) = 0;
    // A disabled window takes no input; the toolkit also drops input that still arrives for it.
    virtual void SetNativeEnabled(HWND hwnd, bool enabled) = 0;
    virtual void SetNativeTitle(HWND hwnd, const std::wstring& title) = 0;
    // The frame the window manager draws: sizing border and maximise box.
    virtual void SetNativeFrame(HWND hwnd, bool resizable, bool maximisable) = 0;
    // Raises the window and gives it the keyboard focus.
    virtual void SetNativeFocus(HWND hwnd) = 0;

    // The part of the window (window pixels) that needs painting again.
    virtual void InvalidateNativeRect(HWND hwnd, const Rect& rect) = 0;

    // While set, pointer events reach this window wherever the pointer is.
    virtual void SetMouseCapture(HWND hwnd, bool captured) = 0;
    virtual void SetCursorKind(HWND hwnd, CursorKind shape) = 0;

    // Where the window's caption lies (window pixels; empty: none). A press there drags the window
    // when IsCaptionDragPoint(hwnd, point) says so: controls inside the caption, such as the close
    // button, take their own presses. After a drag the backend sends WM_MOVE.
    virtual void SetCaptionArea(HWND hwnd, const Rect& caption) = 0;

    // The monitors in the window system's order; the primary one (at 0,0) is marked. Never empty.
    virtual std::vector<DisplayInfo> GetMonitors() = 0;

    // Text input with an input method is wanted while an edit has the focus; caret is where the
    // composition window should appear (window pixels).
    virtual void SetTextInput(HWND hwnd, bool active, const Rect& caret) = 0;
};

// The backend the toolkit uses on this process's UI thread. Until one is set, a headless backend with
// one 1920 x 1080 monitor serves. The backend must outlive every window; set it before the first
// window is created. nullptr goes back to the built-in headless backend.
void SetWindowBackend(WindowBackend* backend);
WindowBackend& GetWindowBackend();

// For the backend's caption hit test (toolkit/WindowList.h): IsCaptionDragPoint(hwnd, point) says
// whether a press at point (window pixels) starts a window drag.

}  // namespace toolkit
