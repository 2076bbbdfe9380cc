/*
 * Shows a message box and returns the code of the button that closed it. The three entry functions
 * turn their arguments into strings and meet in ShowBox, which moves to the parent's thread, lets
 * a script answer first, and only then creates the window. The captions and the button count are
 * applied before the box runs.
 */
#include "ui/dialogs/CMsgWnd.h"

#include <string>

#include "ui/ModalDialog.h"
#include "ui/NotifyMaps.h"
#include "ui/dialogs/OwnerThread.h"
#include "ui/dialogs/PromptScript.h"

namespace {

// Undoes TextOrEmpty: a null caption travels as an empty string and becomes null again here, which
// SetButtons takes as leaving the layout's caption.
const wchar_t* Caption(const std::wstring& caption) { return caption.empty() ? nullptr : caption.c_str(); }

// buttonCount 0: the layout's buttons as they are.
int ShowBox(HWND parent, const std::wstring& title, const std::wstring& text,
            const std::array<std::wstring, 3>& captions, int buttonCount) {
    // A scripted answer comes on the thread the box would run on, so it keeps the box's place among
    // the messages already queued there.
    return RunOnParentThread(parent, [&] {
        // The code is returned before a window is created, so a scripted box never appears.
        if (const auto answer = AskPromptScript({WindowKind::Msg, parent, title, text, captions, buttonCount, {}}))
            return answer->code;
        auto* box = new CMsgWnd;
        return ShowModalDialog(box, parent, box->CreationTitle(), [&] {
            box->SetMessageTitle(title);
            box->SetMessageText(text);
            // A count of 0 must skip SetButtons, which would hide the cancel button for any count
            // below 2.
            if (buttonCount > 0)
                box->SetButtons(Caption(captions[0]), Caption(captions[1]), Caption(captions[2]), buttonCount);
        });
    });
}

}  // namespace

void CMsgWnd::SetButtons(const wchar_t* confirm, const wchar_t* cancel, const wchar_t* third, int count) {
    if (confirm) SetControlText(L"confirm_btn", confirm);
    if (toolkit::CButtonUI* cancelBtn = m_pm.FindControlAs<toolkit::CButtonUI>(L"cancel_btn")) {
        if (count < 2) {
            cancelBtn->SetVisible(false);
        } else if (cancel) {
            cancelBtn->SetText(cancel);
        }
    }
    // A third caption given with a count of 2 is ignored, and the button stays as the layout has
    // it.
    if (count == 3)
        if (toolkit::CButtonUI* thirdBtn = m_pm.FindControlAs<toolkit::CButtonUI>(L"third_btn")) {
            if (third) thirdBtn->SetText(third);
            thirdBtn->SetVisible(true);
        }
}

void CMsgWnd::OnClick(toolkit::TNotifyUI& msg) {
    if (IsCloseButton(msg) || SenderIs(msg, L"cancel_btn"))
        Close(0);
    else if (SenderIs(msg, L"confirm_btn"))
        Close(1);
    else if (SenderIs(msg, L"third_btn"))
        Close(2);
}

const toolkit::NotifyMap* CMsgWnd::GetNotifyMap() const { return &ClickNotifyMap<CMsgWnd>::map; }

int ShowMsgWnd(HWND parent, const wchar_t* title, const wchar_t* text) {
    // The count of 0 makes the empty captions irrelevant.
    return ShowBox(parent, TextOrEmpty(title), TextOrEmpty(text), {}, 0);
}

int ShowMsgWndWithButtons(HWND parent, const wchar_t* title, const wchar_t* text, const wchar_t* confirm,
                          const wchar_t* cancel, const wchar_t* third, int count) {
    return ShowBox(parent, TextOrEmpty(title), TextOrEmpty(text),
                   {TextOrEmpty(confirm), TextOrEmpty(cancel), TextOrEmpty(third)}, count);
}

int ShowMsgWndRequest(const engine::MessageBoxRequest& request) {
    return ShowBox(request.parent, request.title, request.text, request.captions, request.buttonCount);
}
