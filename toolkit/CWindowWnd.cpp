/*
 * Runs a top-level window from creation to destruction and keeps its rectangle, show state and
 * enabled flag in step with the window backend. Changes made here are stored first and then passed
 * to the backend; moves and sizes reported by it come back through HandleMessage, which updates
 * the rectangle before PreTranslate and HandleWindowMessage run. Sent messages run their handlers
 * at once and may destroy the window or delete the object, so code that goes on afterwards takes a
 * watch from ObserveWindow first and checks it, often with m_hWnd, before using members.
 */
#include "toolkit/CWindowWnd.h"

#include <vector>

#include "toolkit/Monitors.h"
#include "toolkit/WindowList.h"

namespace toolkit {
namespace {

// Names the messages HandleMessage drops for a disabled window. Others, such as WM_CLOSE and the
// focus messages, still get through, so a new kind of input has to be added here to be blocked.
bool IsInputMessage(UINT uMsg) {
    switch (uMsg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_IME_COMPOSITION:
            return true;
        default:
            return false;
    }
}

}  // namespace

CWindowWnd::CWindowWnd() = default;

// Sends no messages, because the derived part is already destroyed and virtual calls would reach
// only this class.
CWindowWnd::~CWindowWnd() { DetachNativeWindow(); }

CWindowWnd* CWindowWnd::FromHandle(HWND hwnd) { return window_list::Find(hwnd); }

HWND CWindowWnd::Create(HWND parent, std::wstring_view title, DWORD style, DWORD exStyle, int x, int y, int cx,
                        int cy) {
    // A live window is left as it is; once it has been destroyed the same object can be created
    // again, which is why the close code and show state are reset below.
    if (m_hWnd) return HWND();
    m_hOwner = parent;
    m_sTitle = title;
    // Visibility lives in m_state alone; the flag in the style argument is used once, at the end,
    // to show the window.
    m_dwStyle = style & ~WS_VISIBLE;
    m_dwExStyle = exStyle;
    m_bEnabled = (style & WS_DISABLED) == 0;
    // One default is enough to drop both sizes: cx = 300 with cy = CW_USEDEFAULT starts as a 0 by
    // 0 rectangle.
    m_bDefaultSize = cx == CW_USEDEFAULT || cy == CW_USEDEFAULT;
    m_closeCode.reset();
    m_state = NativeShowState::Hidden;

    const CWindowWnd* owner = FromHandle(parent);
    const DisplayInfo monitor = owner ? MonitorFromRect(owner->GetWindowRect()) : PrimaryMonitor();
    const int left = x == CW_USEDEFAULT ? monitor.workArea.left : x;
    const int top = y == CW_USEDEFAULT ? monitor.workArea.top : y;
    m_rcWindow = {left, top, left + (m_bDefaultSize ? 0 : cx), top + (m_bDefaultSize ? 0 : cy)};
    m_rcRestore = m_rcWindow;

    // The handle and the list entry come before the native window, which is created for that
    // handle.
    m_hWnd = platform::RegisterWindow(*this);
    window_list::Add(this);
    NativeWindowSpec spec;
    spec.kind = (style & WS_POPUP) ? NativeWindowKind::PopupTool : NativeWindowKind::Overlapped;
    spec.owner = parent;
    spec.title = m_sTitle;
    spec.className = GetNativeClassName();
    spec.doubleClicks = (GetNativeClassStyle() & CS_DBLCLKS) != 0;
    spec.rect = m_rcWindow;
    spec.resizable = (style & WS_THICKFRAME) != 0;
    spec.maximisable = (style & WS_MAXIMIZEBOX) != 0;
    if (!GetWindowBackend().CreateNativeWindow(m_hWnd, spec)) {
        // Kept because DetachNativeWindow empties m_hWnd and OnWindowDestroyed still needs the
        // handle. That call may delete the object, so only a fresh empty handle is returned after
        // it.
        const HWND failed = m_hWnd;
        DetachNativeWindow();
        OnWindowDestroyed(failed);
        return HWND();
    }
    if (!m_bEnabled) GetWindowBackend().SetNativeEnabled(m_hWnd, false);

    const HWND hwnd = m_hWnd;
    const auto self = ObserveWindow();
    const LRESULT created = SendMessage(WM_CREATE);
    // A WM_CREATE handler may have destroyed the window or deleted the object, so the local handle
    // is tested instead of the member.
    if (!self.Alive() || !platform::IsWindow(hwnd)) return HWND();
    // As in Win32, -1 from WM_CREATE refuses the creation; the normal destruction then runs, with
    // WM_DESTROY and OnWindowDestroyed.
    if (created == -1) {
        DestroyWindow();
        return HWND();
    }
    if (style & WS_VISIBLE) ShowWindow(true, true);
    return hwnd;
}

// Does nothing without a handle, so the destructor can call it again after DestroyWindow.
void CWindowWnd::DetachNativeWindow() {
    const HWND hwnd = m_hWnd;
    if (!hwnd) return;
    window_list::Remove(this);
    GetWindowBackend().DestroyNativeWindow(hwnd);
    m_hWnd = HWND();
    m_state = NativeShowState::Hidden;
    platform::UnregisterWindow(hwnd);
    if (m_pModal) {
        // The code goes to the record on ShowModal's stack, where it outlives this object. The
        // pointer is cleared because that record ends with the run.
        m_pModal->code = m_closeCode.value_or(0);
        m_pModal = nullptr;
    }
}

void CWindowWnd::DestroyWindow() {
    const HWND hwnd = m_hWnd;
    // The flag stops a second destruction when a handler of WM_DESTROY, or an owned window going
    // down, calls this again.
    if (!hwnd || m_bDestroying) return;
    m_bDestroying = true;
    const auto self = ObserveWindow();
    // Windows it owns go first, as the window system does it.
    for (const HWND handle : window_list::OwnedBy(hwnd))
        if (CWindowWnd* window = FromHandle(handle)) window->DestroyWindow();
    if (!self.Alive()) return;
    SendMessage(WM_DESTROY);
    if (!self.Alive()) return;
    DetachNativeWindow();
    // Cleared before the callback, which may delete the object and so has to be the last step.
    m_bDestroying = false;
    OnWindowDestroyed(hwnd);
}

void CWindowWnd::OnWindowDestroyed(HWND) {}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (!m_hWnd) return;
    const auto self = ObserveWindow();
    if (!show) {
        if (m_state == NativeShowState::Hidden) return;
        m_state = NativeShowState::Hidden;
        GetWindowBackend().SetNativeShowState(m_hWnd, m_state);
        // A hidden window must not stay the active one.
        if (window_list::Active() == m_hWnd) SetActiveWindow(HWND());
        if (self.Alive()) SendMessage(WM_SHOWWINDOW, 0);
        return;
    }
    // Minimised and maximised count as shown, so they keep their state here and at most gain
    // activation.
    const bool wasHidden = m_state == NativeShowState::Hidden;
    if (wasHidden) {
        m_state = NativeShowState::Normal;
        GetWindowBackend().SetNativeShowState(m_hWnd, m_state);
        SendMessage(WM_SHOWWINDOW, 1);
    }
    if (takeFocus && self.Alive() && m_hWnd) SetActiveWindow(m_hWnd);
}

void CWindowWnd::ShowWindow(int command) {
    if (!m_hWnd) return;
    // Every message sent below may end this window; nothing is touched after one that did.
    const auto self = ObserveWindow();
    switch (command) {
        case SW_HIDE:
            ShowWindow(false);
            return;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE: {
            // Minimising a hidden window also makes it visible, so it announces that with
            // WM_SHOWWINDOW.
            const bool wasHidden = m_state == NativeShowState::Hidden;
            m_state = NativeShowState::Minimised;
            GetWindowBackend().SetNativeShowState(m_hWnd, m_state);
            if (window_list::Active() == m_hWnd) SetActiveWindow(HWND());
            if (wasHidden && self.Alive() && m_hWnd) SendMessage(WM_SHOWWINDOW, 1);
            return;
        }
        case SW_SHOWMAXIMIZED:
            // Shown without focus first, so a hidden window passes through Normal and Maximise
            // saves its rectangle for restoring; activation follows at the end.
            ShowWindow(true, false);
            if (!self.Alive() || !m_hWnd) return;
            Maximise();
            if (self.Alive() && m_hWnd) SetActiveWindow(m_hWnd);
            return;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            if (m_state == NativeShowState::Maximised) ApplyRect(m_rcRestore);
            if (!self.Alive() || !m_hWnd) return;
            // A hidden window keeps that state so that ShowWindow below sees the change and sends
            // WM_SHOWWINDOW.
            if (m_state != NativeShowState::Hidden) {
                m_state = NativeShowState::Normal;
                GetWindowBackend().SetNativeShowState(m_hWnd, m_state);
            }
            ShowWindow(true, true);
            return;
        default:
            ShowWindow(true, true);
    }
}

void CWindowWnd::Maximise() {
    const DisplayInfo monitor = MonitorFromRect(m_rcWindow);
    // The work area is only a proposal: the handler of WM_GETMINMAXINFO can change position and
    // size through the pointer. The structure is on the stack, so the message has to be sent, not
    // posted.
    MINMAXINFO info{};
    info.ptMaxPosition = {monitor.workArea.left, monitor.workArea.top};
    info.ptMaxSize = {monitor.workArea.Width(), monitor.workArea.Height()};
    const auto self = ObserveWindow();
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!self.Alive() || !m_hWnd) return;
    // Only the first maximise saves the rectangle. A window at 100, 100 to 500, 400 that is
    // maximised twice still restores to that place, not to the maximised one.
    if (m_state != NativeShowState::Maximised) m_rcRestore = m_rcWindow;
    m_state = NativeShowState::Maximised;
    GetWindowBackend().SetNativeShowState(m_hWnd, m_state);
    ApplyRect({info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
               info.ptMaxPosition.y + info.ptMaxSize.y});
}

UINT CWindowWnd::ShowModal() {
    const HWND hwnd = m_hWnd;
    // A second run on the same window is refused with 0, as there is one m_pModal to receive the
    // code.
    if (!hwnd || m_pModal) return 0;
    // Read now because m_hOwner may be gone with the object when the owner is released.
    const HWND owner = m_hOwner;
    ModalRun run;
    m_pModal = &run;
    ShowWindow(true, true);
    window_list::HoldOwner(owner);
    // Tests the copied handle, so the run ends when the window is unregistered, even if that
    // already happened during ShowWindow.
    platform::RunModalLoop([hwnd] { return platform::IsWindow(hwnd); });
    // The object may be gone now; only the handle is used from here on.
    if (CWindowWnd* window = FromHandle(hwnd)) {
        // A quit request ended the run: the dialog closes with 0 and the quit goes on outwards.
        window->m_closeCode = 0;
        window->DestroyWindow();
    }
    window_list::ReleaseOwner(owner);
    return run.code;
}

void CWindowWnd::Close(UINT code) {
    if (!m_hWnd) return;
    if (!m_closeCode) m_closeCode = code;
    // Posted, so the calling handler finishes before the window goes. Close(2) followed by
    // Close(1) posts twice, but the code stays 2.
    platform::PostMessage(m_hWnd, WM_CLOSE, code);
}

void CWindowWnd::CenterWindow() {
    if (!m_hWnd) return;
    const int width = m_rcWindow.Width();
    const int height = m_rcWindow.Height();
    const CWindowWnd* owner = FromHandle(m_hOwner);
    DisplayInfo monitor;
    int left;
    int top;
    // A hidden or minimised owner is not centred on; it only chooses the monitor.
    if (owner && owner->IsWindowVisible() && !owner->IsIconic()) {
        const Rect area = owner->GetWindowRect();
        monitor = MonitorFromRect(area);
        // An owner from 100 to 500 and a window 200 wide give 100 + (400 - 200) / 2 = 200.
        left = area.left + (area.Width() - width) / 2;
        top = area.top + (area.Height() - height) / 2;
    } else {
        monitor = owner ? MonitorFromRect(owner->GetWindowRect()) : MonitorFromRect(m_rcWindow);
        left = monitor.workArea.left + (monitor.workArea.Width() - width) / 2;
        top = monitor.workArea.top + (monitor.workArea.Height() - height) / 2;
    }
    ApplyRect(KeepInside({left, top, left + width, top + height}, monitor.workArea));
}

void CWindowWnd::SetWindowRect(const Rect& rect) {
    if (!m_hWnd) return;
    // A new rectangle ends the maximised state; otherwise IsZoomed would stay true and a later
    // restore would jump back to m_rcRestore.
    if (m_state == NativeShowState::Maximised) {
        m_state = NativeShowState::Normal;
        GetWindowBackend().SetNativeShowState(m_hWnd, m_state);
    }
    ApplyRect(rect);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    // The two sizes are taken as the whole window's, with nothing added for a frame; the top left
    // corner stays.
    SetWindowRect({m_rcWindow.left, m_rcWindow.top, m_rcWindow.left + cx, m_rcWindow.top + cy});
}

void CWindowWnd::ApplyRect(const Rect& rect) {
    if (!m_hWnd) return;
    const bool resized = rect.Width() != m_rcWindow.Width() || rect.Height() != m_rcWindow.Height();
    m_rcWindow = rect;
    GetWindowBackend().SetNativeRect(m_hWnd, rect);
    // Only a change of size sends WM_SIZE; a plain move sends nothing. It comes last because its
    // handler may end the window, so callers check before going on.
    if (resized) SendMessage(WM_SIZE, 0, MakePointLParam(rect.Width(), rect.Height()));
}

void CWindowWnd::EnableWindow(bool enable) {
    if (!m_hWnd || m_bEnabled == enable) return;
    m_bEnabled = enable;
    GetWindowBackend().SetNativeEnabled(m_hWnd, enable);
    const auto self = ObserveWindow();
    // A disabled window gives up activation before it hears WM_ENABLE, and losing activation may
    // end it, hence the check below.
    if (!enable && window_list::Active() == m_hWnd) SetActiveWindow(HWND());
    if (self.Alive() && m_hWnd) SendMessage(WM_ENABLE, enable ? 1 : 0);
}

void CWindowWnd::SetWindowText(std::wstring_view title) {
    m_sTitle = title;
    if (m_hWnd) GetWindowBackend().SetNativeTitle(m_hWnd, m_sTitle);
}

void CWindowWnd::SetStyle(DWORD style) {
    m_dwStyle = style & ~WS_VISIBLE;
    // Only the resizable frame and the maximise box reach the native window; other bits are just
    // remembered.
    if (m_hWnd)
        GetWindowBackend().SetNativeFrame(m_hWnd, (m_dwStyle & WS_THICKFRAME) != 0, (m_dwStyle & WS_MAXIMIZEBOX) != 0);
}

bool CWindowWnd::SetTimer(UINT_PTR id, UINT elapseMs) { return platform::SetTimer(m_hWnd, id, elapseMs); }

bool CWindowWnd::KillTimer(UINT_PTR id) { return platform::KillTimer(m_hWnd, id); }

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A call that yields no result reads as 0.
    return platform::SendMessage(m_hWnd, uMsg, wParam, lParam).value_or(0);
}

bool CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return platform::PostMessage(m_hWnd, uMsg, wParam, lParam);
}

bool CWindowWnd::IsCaptionDragPoint(Point) const { return false; }

void CWindowWnd::Paint(Image&, std::span<const Rect>) {}

bool CWindowWnd::PreTranslate(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A disabled window takes no input, whatever the backend still delivers.
    if (!m_bEnabled && IsInputMessage(uMsg)) return 0;
    if (uMsg == WM_SETFOCUS || uMsg == WM_KILLFOCUS) window_list::NoteFocus(m_hWnd, uMsg == WM_SETFOCUS);
    // The backend's reports of moves and sizes the user made; the toolkit's own changes agree already.
    if (uMsg == WM_MOVE) {
        const Point at = PointFromLParam(lParam);
        // WM_MOVE carries only the corner, so the size is kept: a 300 by 200 window moved to 50,
        // 60 becomes 50, 60 to 350, 260.
        m_rcWindow = {at.x, at.y, at.x + m_rcWindow.Width(), at.y + m_rcWindow.Height()};
    } else if (uMsg == WM_SIZE) {
        const Point size = PointFromLParam(lParam);
        m_rcWindow.right = m_rcWindow.left + size.x;
        m_rcWindow.bottom = m_rcWindow.top + size.y;
    }
    const auto self = ObserveWindow();
    LRESULT result = 0;
    // The watch is read only when PreTranslate lets the message through; either way the local
    // result can be returned without the object.
    if (PreTranslate(uMsg, wParam, lParam, result) || !self.Alive()) return result;
    result = HandleWindowMessage(uMsg, wParam, lParam);
    // A close the window refused does not fix the code of a later one.
    if (uMsg == WM_CLOSE && self.Alive() && m_hWnd && !m_bDestroying) m_closeCode.reset();
    return result;
}

LRESULT CWindowWnd::HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM) {
    switch (uMsg) {
        case WM_CLOSE:
            // A WM_CLOSE that did not come from Close brings its code in wParam; a code already
            // fixed by Close wins.
            if (!m_closeCode) m_closeCode = static_cast<UINT>(wParam);
            DestroyWindow();
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a WM_SYSCOMMAND are used by the system and must be masked off:
            // 0xF012 compares as 0xF010.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Goes through WM_CLOSE instead of destroying directly, so a derived window
                    // can refuse.
                    SendMessage(WM_CLOSE, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(SW_SHOWMINIMIZED);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(SW_SHOWMAXIMIZED);
                    break;
                case SC_RESTORE:
                    ShowWindow(SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace toolkit
