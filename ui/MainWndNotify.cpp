#include "devicelink/Log.h"
#include "toolkit/NotifyTypes.h"
#include "ui/MainWnd.h"

// The full dispatch by type and name, and the focus order, come with the notification work. The
// click on a channel button is here already: binding and refreshing make the current channel with it.
void CMainWnd::Notify(toolkit::TNotifyUI& msg) {
    LogPrintW(L"Notify %ls\n", msg.sType.c_str());
    if (msg.sType == toolkit::notify::kClick && msg.IsSenderAlive()) OnButtonClick(msg.pSender);
    WindowImplBase::Notify(msg);
}

void CMainWnd::OnButtonClick(toolkit::CControlUI* sender) {
    if (sender->GetName().starts_with(L"ch_enable_"))
        m_EqualizerManager.SetCurChannelChange(sender->GetUserDataIndex());
}
