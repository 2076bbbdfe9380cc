/*
 * Serves several prompt kinds from one class: the kind picks the table row that names the native
 * class and layout, and texts reach controls by name.
 */
#include "ui/dialogs/PromptWindow.h"

#include "toolkit/AttributeParse.h"
#include "ui/DpiChoice.h"

void PromptWindow::SetMessageTitle(std::wstring_view text) {
    if (!text.empty()) SetControlText(L"MessageTitle", text);
}

void PromptWindow::SetMessageText(std::wstring_view text) {
    if (!text.empty()) SetControlText(L"MessageText", text);
}

std::wstring PromptWindow::GetNativeClassName() const { return std::wstring(WindowClassOf(m_kind).nativeClassName); }

std::wstring PromptWindow::GetLayoutId() const { return std::wstring(WindowClassOf(m_kind).layoutKey); }

void PromptWindow::OnLayoutLoaded() {
    ApplyDpiRule(m_pm);
    m_pCloseBtn = m_pm.FindControlAs<toolkit::CButtonUI>(L"closebtn");
}

void PromptWindow::OnWindowDestroyed(HWND hwnd) {
    WindowImplBase::OnWindowDestroyed(hwnd);
    // Comes last because the base still uses the object; it must have been created with new.
    delete this;
}

bool PromptWindow::IsCloseButton(const toolkit::TNotifyUI& msg) const {
    // Without the null test, a layout lacking the button would match a message that has no sender.
    return m_pCloseBtn && msg.pSender == m_pCloseBtn;
}

bool PromptWindow::SenderIs(const toolkit::TNotifyUI& msg, std::wstring_view name) {
    return msg.pSender && toolkit::EqualsNoCase(msg.pSender->GetName(), name);
}

bool PromptWindow::SetControlText(std::wstring_view name, std::wstring_view text) {
    toolkit::CControlUI* control = m_pm.FindControl(name);
    // A layout may omit the control; the text is then dropped.
    if (!control) return false;
    control->SetText(text);
    return true;
}
