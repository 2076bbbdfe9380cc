// The dialogs that the connection reaches while they run: the input mixer, the calibration, the
// firmware update and the forced update window. Each launcher records its window for the length of the
// modal run (OpenWindowScope); outside a run the reference is empty. Opening the device closes the
// update and mixer windows, losing it closes the mixer and calibration windows, and a device that comes
// back during a forced update is handed to the forced update window.
//
// UI thread only: the windows live on it, and so do the connection's handlers.
#pragma once

class CForceUpdateWnd;
namespace toolkit {
class CWindowWnd;
}

struct OpenWindows {
    toolkit::CWindowWnd* mixer = nullptr;
    toolkit::CWindowWnd* autoCal = nullptr;
    toolkit::CWindowWnd* updateFw = nullptr;
    CForceUpdateWnd* forceUpdate = nullptr;
};

// The program's one set of references.
OpenWindows& TheOpenWindows();

// Closes the window a reference holds, if any, with the close code. The reference itself is cleared
// by the launcher when its modal run returns.
void CloseOpenWindow(toolkit::CWindowWnd* window, unsigned code);

// Holds one reference for a launcher's modal run and empties it on every way out.
template <class Window>
class OpenWindowScope {
public:
    OpenWindowScope(Window*& reference, Window* window) : reference_(reference) { reference_ = window; }
    ~OpenWindowScope() { reference_ = nullptr; }
    OpenWindowScope(const OpenWindowScope&) = delete;
    OpenWindowScope& operator=(const OpenWindowScope&) = delete;

private:
    Window*& reference_;
};
