// The program's message box, drawn with the skin: a title, a message and up to three buttons.
// Close codes: 1 "confirm_btn", 0 "cancel_btn", "closebtn" or a close from outside (a device
// arriving or leaving closes the open "msgwnd"), 2 "third_btn".
//
// Any thread may open one: off the parent's thread the box runs on that thread while the caller
// waits (the parent must then be given). Texts may be language keys ("${tips}"); null texts are empty.
#pragma once

#include <string_view>

#include "engine/MessageBoxSeam.h"
#include "ui/dialogs/PromptWindow.h"

class CMsgWnd : public PromptWindow {
public:
    CMsgWnd() : PromptWindow(WindowKind::Msg) {}

    // "confirm_btn" takes the first caption; with a count below 2 "cancel_btn" is hidden, otherwise
    // it takes the second; with a count of 3 "third_btn" takes the third and is shown. A null caption
    // leaves the layout's.
    void SetButtons(const wchar_t* confirm, const wchar_t* cancel, const wchar_t* third, int count);

    void OnClick(toolkit::TNotifyUI& msg) override;
    const toolkit::NotifyMap* GetNotifyMap() const override;
};

// The layout's buttons keep their own captions.
int ShowMsgWnd(HWND parent, const wchar_t* title, const wchar_t* text);
int ShowMsgWndWithButtons(HWND parent, const wchar_t* title, const wchar_t* text, const wchar_t* confirm,
                          const wchar_t* cancel, const wchar_t* third, int count);

// The box the start-up plugs into the engine (engine::SetMessageBoxFunction).
int ShowMsgWndRequest(const engine::MessageBoxRequest& request);
