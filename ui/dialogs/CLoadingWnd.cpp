/*
 * Runs the modal busy window and keeps an owner's reference to it, which a watch and a generation
 * count guard against windows that close or are replaced while Show is still waiting.
 */
#include "ui/dialogs/CLoadingWnd.h"

#include "ui/ModalDialog.h"
#include "ui/NotifyMaps.h"

void CLoadingWnd::OnClick(toolkit::TNotifyUI& msg) {
    if (IsCloseButton(msg) || SenderIs(msg, L"cancel_btn"))
        Close(0);
    else if (SenderIs(msg, L"confirm_btn"))
        Close(1);
}

const toolkit::NotifyMap* CLoadingWnd::GetNotifyMap() const { return &ClickNotifyMap<CLoadingWnd>::map; }

int ShowLoadingWnd(HWND parent, CLoadingWnd* loading) {
    if (!loading) return 0;
    return ShowModalDialog(loading, parent, loading->CreationTitle());
}

// The window can close by its own buttons, so the pointer counts only while the watch says it is
// alive.
CLoadingWnd* LoadingWndRef::Get() const { return m_alive && m_alive->Alive() ? m_pWnd : nullptr; }

void LoadingWndRef::Show(HWND owner) {
    Hide();
    auto* loading = new CLoadingWnd;
    // If a message dispatched during the first Show calls Show again, the outer call holds 1 while
    // m_generation is 2.
    const unsigned mine = ++m_generation;
    m_pWnd = loading;
    m_alive = loading->ObserveWindow();
    ShowLoadingWnd(owner, loading);
    // A newer busy window may have taken the reference while this one ran; it stays.
    if (m_generation != mine) return;
    m_pWnd = nullptr;
    m_alive.reset();
}

void LoadingWndRef::Hide() {
    if (CLoadingWnd* loading = Get()) loading->Close(1);
    m_pWnd = nullptr;
    m_alive.reset();
}
