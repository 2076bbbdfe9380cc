// The two-choice prompt: in which direction a channel link copies the settings, for a model that
// does not choose links by selection. "confirm_btn" closes with 1 when "check_box_0" is selected,
// else with 2 when "check_box_1" is; with neither selected it does nothing. "cancel_btn" and
// "closebtn" close with 0.
#pragma once

#include <string_view>

#include "ui/dialogs/PromptWindow.h"

class CMsgCheckBoxWnd : public PromptWindow {
public:
    CMsgCheckBoxWnd() : PromptWindow(WindowKind::MsgCheckBox) {}

    // Also lays the label out again for the new text.
    void SetMessageText(std::wstring_view text) override;
    // Both texts or neither: with either empty the choices keep the layout's texts.
    void SetCheckTexts(std::wstring_view first, std::wstring_view second);

    void OnClick(toolkit::TNotifyUI& msg) override;
    const toolkit::NotifyMap* GetNotifyMap() const override;
};

// Creates the prompt over parent, centres it, sets title, message and choices, and runs it.
int ShowMsgCheckBoxWnd(HWND parent, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                       const wchar_t* second);
