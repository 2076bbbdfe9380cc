/*
 * Runs a skinned window by offering a message to a chain of takers: the controls, the handler for
 * that message, the catch-all handler and finally the plain window default, ending at the first
 * that claims it. WM_CREATE builds the control tree and registers the window as key filter and
 * notifier with its paint manager, and OnWindowDestroyed takes both registrations back. Clicks
 * return through the notification map and become a close or a system command. A handler may delete
 * the window, so the chain checks that it is still alive before going on.
 */
#include "toolkit/WindowImplBase.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/NotifyTypes.h"

namespace toolkit {

WindowImplBase::WindowImplBase() { m_pm.SetTextQuery(this); }

// The native window goes before the paint manager and the controls it holds.
WindowImplBase::~WindowImplBase() {
    DetachNativeWindow();
    // The language code is told to forget this address because the object behind it is going away.
    language::ForgetTextQuery(this);
}

UINT WindowImplBase::GetNativeClassStyle() const { return CS_DBLCLKS; }

void WindowImplBase::Notify(TNotifyUI& msg) { NotifyPump(msg); }

void WindowImplBase::OnClick(TNotifyUI& msg) {
    if (!msg.pSender) return;
    const std::wstring& name = msg.pSender->GetName();
    // The size buttons go through the window's own message chain, so a derived HandleSysCommand
    // can step in before the default; the close button calls Close directly.
    if (EqualsNoCase(name, L"closebtn"))
        Close(1);
    else if (EqualsNoCase(name, L"minbtn"))
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    else if (EqualsNoCase(name, L"maxbtn"))
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    else if (EqualsNoCase(name, L"restorebtn"))
        SendMessage(WM_SYSCOMMAND, SC_RESTORE);
}

namespace {

// OnClick is virtual, so a call through this member pointer reaches a derived override without a
// new entry.
constexpr NotifyMapEntry kBaseEntries[] = {
    {notify::kClick, L"", &NotifyThunk<WindowImplBase, &WindowImplBase::OnClick>},
};

}  // namespace

// constinit makes the build fail if this ever needs run-time initialisation, so a derived map in
// another source file can link to it whatever the start-up order.
constinit const NotifyMap WindowImplBase::kBaseNotifyMap{nullptr, kBaseEntries};

const NotifyMap* WindowImplBase::GetNotifyMap() const { return &kBaseNotifyMap; }

CControlUI* WindowImplBase::CreateControl(std::wstring_view) { return nullptr; }

std::optional<std::wstring> WindowImplBase::LookUpControlText(std::wstring_view) { return std::nullopt; }

// Writes handled for Return and Escape on key down; otherwise it keeps the value the caller passed
// in.
LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& handled) {
    if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) handled = ResponseDefaultKeyEvent(wParam);
    return 0;
}

bool WindowImplBase::ResponseDefaultKeyEvent(WPARAM key) { return key == VK_ESCAPE; }

bool WindowImplBase::IsCaptionDragPoint(Point point) const { return m_pm.IsCaptionDragPoint(point); }

bool WindowImplBase::PreTranslate(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return m_pm.PreMessageHandler(uMsg, wParam, lParam, result);
}

LRESULT WindowImplBase::HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Taken before the first handler runs: once the object is deleted, this local and result are
    // all that may still be touched.
    const auto self = ObserveWindow();
    LRESULT result = 0;
    // Controls first: keys an edit takes never reach the window, input over a control is its own.
    if (m_pm.MessageHandler(uMsg, wParam, lParam, result) || !self.Alive()) return result;
    // Starts as true, so an override that leaves handled alone ends the message there. A base
    // handler clears it: WM_CLOSE then passes HandleClose and HandleOtherMessage and ends in
    // CWindowWnd.
    bool handled = true;
    switch (uMsg) {
        case WM_CREATE:
            result = HandleCreate(uMsg, wParam, lParam, handled);
            break;
        case WM_CLOSE:
            result = HandleClose(uMsg, wParam, lParam, handled);
            break;
        case WM_DESTROY:
            result = HandleDestroy(uMsg, wParam, lParam, handled);
            break;
        case WM_GETMINMAXINFO:
            result = HandleGetMinMaxInfo(uMsg, wParam, lParam, handled);
            break;
        case WM_KILLFOCUS:
            result = HandleKillFocus(uMsg, wParam, lParam, handled);
            break;
        case WM_KEYDOWN:
            result = HandleKeyDown(uMsg, wParam, lParam, handled);
            break;
        case WM_LBUTTONDOWN:
            result = HandleLButtonDown(uMsg, wParam, lParam, handled);
            break;
        case WM_SYSCOMMAND:
            result = HandleSysCommand(uMsg, wParam, lParam, handled);
            break;
        default:
            handled = false;
    }
    if (handled || !self.Alive()) return result;
    result = HandleOtherMessage(uMsg, wParam, lParam, handled);
    if (handled || !self.Alive()) return result;
    return CWindowWnd::HandleWindowMessage(uMsg, wParam, lParam);
}

LRESULT WindowImplBase::HandleCreate(UINT, WPARAM, LPARAM, bool& handled) {
    handled = true;
    m_pm.Init(GetHWND());
    m_pm.AddPreMessageFilter(this);
    CDialogBuilder builder;
    CControlUI* root = builder.Create(GetLayoutId(), this, &m_pm);
    // By the window system's convention -1 from WM_CREATE means that creation failed; handled is
    // already true, so the value goes straight back to the sender.
    if (!root) return -1;
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    const Size init = m_pm.GetInitSize();
    // The layout gives its size unscaled: at 150 percent a width of 400 becomes 600 pixels. A size
    // given at creation wins, and a layout without a positive size changes nothing.
    if (HasDefaultSize() && init.cx > 0 && init.cy > 0)
        ResizeClient(m_pm.GetDPIObj()->Scale(init.cx), m_pm.GetDPIObj()->Scale(init.cy));
    OnLayoutLoaded();
    return 0;
}

// Clearing handled passes the message on, and the 0 returned is then overwritten by the next step.
// The other base handlers below work the same way.
LRESULT WindowImplBase::HandleClose(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleGetMinMaxInfo(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleKillFocus(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleKeyDown(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleLButtonDown(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleSysCommand(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT WindowImplBase::HandleOtherMessage(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

// Undoes the two registrations of HandleCreate; an override that leaves this out keeps the
// window's address in the paint manager's lists.
void WindowImplBase::OnWindowDestroyed(HWND) {
    m_pm.RemovePreMessageFilter(this);
    m_pm.RemoveNotifier(this);
}

}  // namespace toolkit
