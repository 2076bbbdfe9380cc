// How window input becomes control events: hit testing, hover, the mouse capture from press to
// release, the focus move on a press, keys and characters to the focus holder, and control timers.
#include <cstdlib>

#include "platform/Time.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {

// Sets the fields that the events here share; callers add key state and parameters themselves.
// Timer and key events pass an empty point.
TEventUI CPaintManagerUI::MakeEvent(int type, CControlUI* sender, Point point) const {
    TEventUI event;
    event.Type = type;
    event.pSender = sender;
    event.dwTimestamp = static_cast<DWORD>(platform::TickCountMs());
    event.ptMouse = point;
    return event;
}

// Reports whether both this manager and the control outlived the handler. The watches are locals
// taken beforehand, so the answer needs neither object. False does not tell which one is gone: a
// caller that goes on using the manager must ask its own watch as well.
bool CPaintManagerUI::SendEvent(CControlUI* control, TEventUI& event) {
    const auto self = Observe();
    const auto alive = control->Observe();
    control->DoEvent(event);
    return self.Alive() && alive.Alive();
}

void CPaintManagerUI::SetHot(CControlUI* control, Point point) {
    if (control == m_pHot) return;
    const auto self = Observe();
    if (CControlUI* old = m_pHot) {
        // Cleared before the event, so that a handler that leads back into SetHot does not send
        // this control a second leave.
        m_pHot = nullptr;
        TEventUI leave = MakeEvent(UIEVENT_MOUSELEAVE, old, point);
        old->DoEvent(leave);
        if (!self.Alive()) return;
    }
    if (control && control->Observe().Alive()) {
        m_pHot = control;
        TEventUI enter = MakeEvent(UIEVENT_MOUSEENTER, control, point);
        // The enter handler may have made another control hot, so the pointer is dropped only if
        // it still names the one that died.
        if (!SendEvent(control, enter) && self.Alive() && m_pHot == control) m_pHot = nullptr;
    }
}

// Ends the capture without telling the control, as a normal button-up does; CancelCapture is for a
// press that is cut short.
void CPaintManagerUI::ReleaseCapture() {
    if (!m_pCaptured) return;
    m_pCaptured = nullptr;
    GetWindowBackend().SetMouseCapture(m_hWndPaint, false);
}

// The control is remembered first because ReleaseCapture clears the member. The event goes out
// last, so its handler already finds the capture gone. That handler may also destroy this manager,
// which is why callers that carry on check their watch.
void CPaintManagerUI::CancelCapture() {
    CControlUI* control = m_pCaptured;
    if (!control) return;
    ReleaseCapture();
    TEventUI lost = MakeEvent(UIEVENT_CAPTURELOST, control, m_ptLastMousePos);
    SendEvent(control, lost);
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (uMsg) {
        case WM_SIZE:
            NeedUpdate();
            return false;
        case WM_ENABLE:
            // A disabled window gets no more input: nothing stays pressed or hovered in it.
            if (wParam == 0) {
                m_toolTip.Hide();
                const auto self = Observe();
                CancelCapture();
                if (self.Alive()) SetHot(nullptr, {});
            }
            return false;
        case WM_KILLFOCUS:
            // The button-up of a press now goes to the window that took the focus, if anywhere.
            m_toolTip.Hide();
            CancelCapture();
            return false;
        case WM_TIMER: {
            // The tip's own timer is tried first; the remaining ones are matched by window timer
            // and passed on under the control's own id.
            if (m_toolTip.OnTimer(wParam)) return true;
            for (const ControlTimer& timer : m_timers) {
                if (timer.windowTimer != wParam) continue;
                TEventUI event = MakeEvent(UIEVENT_TIMER, timer.control, {});
                event.wParam = timer.id;
                SendEvent(timer.control, event);
                // Leaving at once matters: the handler may have changed m_timers or destroyed this
                // manager, so the loop must not go on.
                return true;
            }
            return false;
        }
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEWHEEL:
            return HandleMouse(uMsg, wParam, lParam);
        case WM_KEYDOWN:
            m_toolTip.Hide();
            return HandleKey(uMsg, wParam, lParam);
        case WM_KEYUP:
        case WM_CHAR:
        case WM_IME_COMPOSITION:
            return HandleKey(uMsg, wParam, lParam);
        default:
            return false;
    }
}

bool CPaintManagerUI::HandleMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Hit testing needs current positions, so pending layout work is done before FindControl is
    // asked.
    UpdateLayout();
    const auto self = Observe();
    // A leave message carries no position, so the last known one stands in for it.
    const Point point = uMsg == WM_MOUSELEAVE ? m_ptLastMousePos : PointFromLParam(lParam);
    m_ptLastMousePos = point;
    // Anything the mouse does ends a tip; only a move over a control with one starts the wait again.
    m_toolTip.Hide();
    switch (uMsg) {
        case WM_MOUSELEAVE:
            // During a press the hovered control is kept; the first move after the release brings
            // it up to date.
            if (!m_pCaptured) SetHot(nullptr, point);
            return false;
        case WM_MOUSEMOVE: {
            // A captured control gets the moves wherever the pointer is, which lets a drag run
            // past its edges. Hover and tips stay as they are meanwhile.
            CControlUI* target = m_pCaptured;
            if (!target) {
                SetHot(FindControl(point), point);
                if (!self.Alive()) return true;
                // Taken from m_pHot and not from the hit test, because a leave or enter handler
                // may have deleted the control that was found.
                target = m_pHot;
                m_toolTip.PointerMoved(m_pHot, point);
            }
            if (!target) {
                SetCursor(CursorKind::Arrow);
                return false;
            }
            TEventUI cursor = MakeEvent(UIEVENT_SETCURSOR, target, point);
            if (!SendEvent(target, cursor)) return true;
            TEventUI move = MakeEvent(UIEVENT_MOUSEMOVE, target, point);
            move.wKeyState = wParam;
            SendEvent(target, move);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // A capture still held here lost its release somewhere.
            CancelCapture();
            if (!self.Alive()) return true;
            CControlUI* control = FindControl(point);
            if (!control) return false;
            // The focus change runs handlers that may delete the pressed control or this manager,
            // so both are checked before the capture is set.
            const auto alive = control->Observe();
            // The focus moves before anything else happens, so that an edit commits its text before
            // the click that the press may lead to.
            SetFocus(control);
            if (!self.Alive() || !alive.Alive()) return true;
            // Set before the press event, so that a handler that disables the window or takes its
            // focus away can still have the press cancelled.
            m_pCaptured = control;
            GetWindowBackend().SetMouseCapture(m_hWndPaint, true);
            // The second press of a double click arrives as UIEVENT_DBLCLICK in place of a
            // button-down, and its release as a normal button-up.
            TEventUI press = MakeEvent(uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, control, point);
            press.wKeyState = wParam;
            SendEvent(control, press);
            return true;
        }
        case WM_LBUTTONUP: {
            CControlUI* control = m_pCaptured;
            // Without a capture the press began elsewhere or was cancelled, so this release must
            // not turn into a click.
            if (!control) return false;
            // Released before the event: the click may open a modal window.
            ReleaseCapture();
            TEventUI release = MakeEvent(UIEVENT_BUTTONUP, control, point);
            release.wKeyState = wParam;
            SendEvent(control, release);
            return true;
        }
        case WM_RBUTTONDOWN: {
            CControlUI* control = FindControl(point);
            if (!control) return false;
            TEventUI press = MakeEvent(UIEVENT_RBUTTONDOWN, control, point);
            SendEvent(control, press);
            return true;
        }
        case WM_RBUTTONUP: {
            CControlUI* under = FindControl(point);
            // The release goes to the capture holder, the menu request to the control under the
            // pointer. With a left press held on A and the right button let go over B, A gets
            // UIEVENT_RBUTTONUP and B gets UIEVENT_CONTEXTMENU.
            CControlUI* control = m_pCaptured ? m_pCaptured : under;
            if (!control) return false;
            // A Watch cannot be made empty, so control's fills in when nothing is under the
            // pointer; the test of under below keeps it from being consulted.
            const auto underAlive = under ? under->Observe() : control->Observe();
            TEventUI release = MakeEvent(UIEVENT_RBUTTONUP, control, point);
            // If just the receiver died, the menu can still go to a different control under the
            // pointer.
            if (!SendEvent(control, release) && !self.Alive()) return true;
            if (under && underAlive.Alive()) {
                TEventUI menu = MakeEvent(UIEVENT_CONTEXTMENU, under, point);
                SendEvent(under, menu);
            }
            return true;
        }
        case WM_MOUSEWHEEL: {
            CControlUI* control = FindControl(point);
            if (!control) return false;
            const int delta = WheelDeltaFromWParam(wParam);
            // One event per whole notch of 120, and at least one: a delta of 360 gives 3 events,
            // and 30 from a fine wheel gives 1 instead of 0.
            const int notches = std::max(1, std::abs(delta) / WHEEL_DELTA);
            for (int i = 0; i < notches; ++i) {
                TEventUI wheel = MakeEvent(UIEVENT_SCROLLWHEEL, control, point);
                wheel.wParam = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
                // The low word holds the key flags; the high word is the wheel delta.
                wheel.wKeyState = wParam & 0xFFFF;
                // A handler may delete the control in the middle of a turn, and the remaining
                // notches then have no receiver.
                if (!SendEvent(control, wheel)) break;
            }
            return true;
        }
        default:
            return false;
    }
}

bool CPaintManagerUI::HandleKey(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CControlUI* focus = m_pFocus;
    bool taken = false;
    if (focus) {
        const int type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN
                         : uMsg == WM_KEYUP ? UIEVENT_KEYUP
                         : uMsg == WM_CHAR  ? UIEVENT_CHAR
                                            : UIEVENT_IME_COMPOSITION;
        TEventUI event = MakeEvent(type, focus, {});
        event.chKey = static_cast<wchar_t>(wParam);
        event.wParam = wParam;
        event.lParam = lParam;
        // Modifiers are read from the MK_ bits of lParam, here and for Tab below, so the sender of
        // key messages has to put them there.
        event.wKeyState = static_cast<WPARAM>(lParam) & (MK_SHIFT | MK_CONTROL | MK_ALT);
        // The manager itself may be gone, so Tab handling, which uses its members, is skipped.
        if (!SendEvent(focus, event)) return true;
        taken = !event.bUnhandled;
    }
    if (taken) return true;
    // Reached when nothing has the focus or the holder left the key unhandled, so a control can
    // keep Tab for itself. Shift reverses the direction.
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB) return SetNextTabControl((static_cast<WPARAM>(lParam) & MK_SHIFT) == 0);
    return false;
}

}  // namespace toolkit
