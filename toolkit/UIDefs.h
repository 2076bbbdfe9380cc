// The vocabulary shared by controls, windows and the paint manager: control events, notifications and
// the small interfaces through which windows take part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"
#include "toolkit/Geometry.h"
#include "toolkit/LifeToken.h"

namespace toolkit {

class CControlUI;

// Events a control receives from its paint manager (CControlUI::DoEvent).
enum UIEventType {
    UIEVENT_KEYDOWN = 1,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,             // chKey: one committed character
    UIEVENT_IME_COMPOSITION,  // lParam: const wchar_t* composition text, empty when it ends
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_RBUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,  // wParam: SB_LINEUP (away from the user) or SB_LINEDOWN
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_SETCURSOR,
    UIEVENT_TIMER,  // wParam: the control's timer id
    // The press that captured the mouse ends without a release reaching the control: its window lost
    // the focus or was disabled, or the control was hidden or disabled. Nothing counts as clicked.
    UIEVENT_CAPTURELOST,
};

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    Point ptMouse;  // window pixels
    wchar_t chKey = 0;
    WPARAM wKeyState = 0;  // MK_ bits
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Set by the root when an event bubbled up the whole tree without a control taking it; keys and
    // characters that nobody took then reach the window.
    bool bUnhandled = false;
};

// A notification a control sends to its window (CPaintManagerUI::SendNotify), synchronously.
struct TNotifyUI {
    std::wstring sType;
    std::wstring sVirtualWnd;  // of the sender or its nearest container that names one
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    Point ptMouse;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Set by SendNotify: a handler may delete the sender, after which nothing may touch it.
    std::optional<LifeToken::Watch> senderLife;
    bool IsSenderAlive() const { return pSender && (!senderLife || senderLife->Alive()); }
};

class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

// Sees a window's messages before the window does; handled stops them.
class IMessageFilterUI {
public:
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

// Makes controls for layout tags the toolkit does not know; nullptr skips the element.
class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(std::wstring_view className) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

// Asked for a language key that the current table lacks; no value leaves the text as written.
class IQueryControlText {
public:
    virtual std::optional<std::wstring> QueryControlText(std::wstring_view key) = 0;

protected:
    ~IQueryControlText() = default;
};

// Control flags (CControlUI::GetControlFlags).
inline constexpr UINT UIFLAG_TABSTOP = 0x0001;  // reached by the Tab key
inline constexpr UINT UIFLAG_SETCURSOR = 0x0002;

// Button states (CButtonUI and what derives from it).
inline constexpr UINT UISTATE_FOCUSED = 0x0001;
inline constexpr UINT UISTATE_SELECTED = 0x0002;
inline constexpr UINT UISTATE_DISABLED = 0x0004;
inline constexpr UINT UISTATE_HOT = 0x0008;
inline constexpr UINT UISTATE_PUSHED = 0x0010;
inline constexpr UINT UISTATE_CAPTURED = 0x0040;

}  // namespace toolkit
