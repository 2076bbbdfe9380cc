/*
 * Lets the user edit a scene name held in the caller's buffer. The buffer is handed over before
 * the window is created, fills the edit when the layout loads, and is written only on acceptance.
 * Typed and scripted names pass through the same cut, so both end up as a scene slot would store
 * them.
 */
#include "ui/dialogs/CNameMsgWnd.h"

#include <algorithm>
#include <string>

#include "engine/SceneName.h"
#include "toolkit/NotifyTypes.h"
#include "ui/ModalDialog.h"
#include "ui/NotifyMaps.h"
#include "ui/dialogs/PromptScript.h"

namespace {

// Marks that belong to the character before them.
bool IsCombining(wchar_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

void CopyNameToBuffer(std::wstring_view text, NameBuffer buffer) {
    // What a scene slot keeps of the text, so that the name confirmed is the name stored.
    SceneName stored;
    stored.Assign(text);
    std::wstring name = stored.ToWide();
    // A letter whose marks were cut off goes too.
    while (!name.empty() && name.size() < text.size() && IsCombining(text[name.size()])) name.pop_back();
    std::copy(name.begin(), name.end(), buffer.begin());
    // The name has at most 7 units, so the terminator fits in the 8 of the buffer.
    buffer[name.size()] = L'\0';
}

std::wstring_view NameInBuffer(NameBuffer buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), L'\0');
    return {buffer.data(), static_cast<std::size_t>(end - buffer.begin())};
}

void CNameMsgWnd::SetButtonTexts(std::wstring_view confirm, std::wstring_view cancel) {
    if (!confirm.empty()) SetControlText(L"confirm_btn", confirm);
    if (!cancel.empty()) SetControlText(L"cancel_btn", cancel);
}

void CNameMsgWnd::FocusNameEdit() {
    if (m_pNameEdit) m_pNameEdit->SetFocus();
}

void CNameMsgWnd::OnLayoutLoaded() {
    PromptWindow::OnLayoutLoaded();
    m_pNameEdit = m_pm.FindControlAs<toolkit::CEditUI>(L"name_edt");
    if (m_pNameEdit && m_buffer) m_pNameEdit->SetText(NameInBuffer(*m_buffer));
}

void CNameMsgWnd::Notify(toolkit::TNotifyUI& msg) {
    // Return is not passed on to the base class, since Accept has already asked the window to
    // close.
    if (msg.sType == toolkit::notify::kReturn && m_pNameEdit && msg.pSender == m_pNameEdit) {
        Accept();
        return;
    }
    PromptWindow::Notify(msg);
}

void CNameMsgWnd::OnClick(toolkit::TNotifyUI& msg) {
    if (IsCloseButton(msg) || SenderIs(msg, L"cancel_btn"))
        Close(0);
    else if (SenderIs(msg, L"confirm_btn"))
        Accept();
    else if (SenderIs(msg, L"third_btn"))
        Close(2);
}

const toolkit::NotifyMap* CNameMsgWnd::GetNotifyMap() const { return &ClickNotifyMap<CNameMsgWnd>::map; }

LRESULT CNameMsgWnd::HandleKeyDown(UINT, WPARAM, LPARAM, bool& handled) {
    // Left unhandled so that the key still gets its usual processing after the focus has moved.
    handled = false;
    FocusNameEdit();
    return 0;
}

void CNameMsgWnd::Accept() {
    // Without an edit in the layout, accepting stores an empty name.
    if (m_buffer) CopyNameToBuffer(m_pNameEdit ? m_pNameEdit->GetText() : std::wstring(), *m_buffer);
    Close(1);
}

int ShowNameMsgWnd(HWND parent, NameBuffer buffer) {
    PromptCall call;
    call.kind = WindowKind::NameMsg;
    call.parent = parent;
    call.name = NameInBuffer(buffer);
    if (const auto answer = AskPromptScript(call)) {
        if (answer->code == 1) CopyNameToBuffer(answer->name, buffer);
        return answer->code;
    }
    auto* prompt = new CNameMsgWnd;
    // Must precede ShowModalDialog, during which OnLayoutLoaded reads the buffer. Only a span is
    // kept, so the caller's storage has to outlive the dialog.
    prompt->SetResultBuffer(buffer);
    return ShowModalDialog(prompt, parent, prompt->CreationTitle(), [prompt] { prompt->FocusNameEdit(); });
}
