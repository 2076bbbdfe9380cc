/*
 * Asks the user to pick one of two choices and returns the pick as a close code. A scripted
 * answer, when there is one, replaces the window altogether. Otherwise the texts are set once the
 * window exists, and a click on the confirm button reads the choices.
 */
#include "ui/dialogs/CMsgCheckBoxWnd.h"

#include <string>

#include "toolkit/COptionUI.h"
#include "ui/ModalDialog.h"
#include "ui/NotifyMaps.h"
#include "ui/dialogs/PromptScript.h"

void CMsgCheckBoxWnd::SetMessageText(std::wstring_view text) {
    if (text.empty() || !SetControlText(L"MessageText", text)) return;
    // SetControlText has just succeeded on this name, so the control is there and needs no null
    // test.
    m_pm.FindControl(L"MessageText")->NeedParentUpdate();
}

void CMsgCheckBoxWnd::SetCheckTexts(std::wstring_view first, std::wstring_view second) {
    if (first.empty() || second.empty()) return;
    SetControlText(L"check_box_0", first);
    SetControlText(L"check_box_1", second);
}

void CMsgCheckBoxWnd::OnClick(toolkit::TNotifyUI& msg) {
    if (IsCloseButton(msg) || SenderIs(msg, L"cancel_btn")) {
        Close(0);
    } else if (SenderIs(msg, L"confirm_btn")) {
        // The choices are read only now.
        const auto selected = [this](std::wstring_view name) {
            const auto* option = m_pm.FindControlAs<toolkit::COptionUI>(name);
            return option && option->IsSelected();
        };
        // The first choice wins should both be selected. A choice the layout lacks counts as not
        // selected.
        if (selected(L"check_box_0"))
            Close(1);
        else if (selected(L"check_box_1"))
            Close(2);
    }
}

const toolkit::NotifyMap* CMsgCheckBoxWnd::GetNotifyMap() const { return &ClickNotifyMap<CMsgCheckBoxWnd>::map; }

int ShowMsgCheckBoxWnd(HWND parent, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                       const wchar_t* second) {
    PromptCall call;
    call.kind = WindowKind::MsgCheckBox;
    call.parent = parent;
    call.title = TextOrEmpty(title);
    call.text = TextOrEmpty(text);
    call.captions = {TextOrEmpty(first), TextOrEmpty(second), {}};
    if (const auto answer = AskPromptScript(call)) return answer->code;
    auto* prompt = new CMsgCheckBoxWnd;
    // The callback fills in the texts because their controls exist only after the window has been
    // created.
    return ShowModalDialog(prompt, parent, prompt->CreationTitle(), [&] {
        prompt->SetMessageTitle(call.title);
        prompt->SetMessageText(call.text);
        prompt->SetCheckTexts(call.captions[0], call.captions[1]);
    });
}
