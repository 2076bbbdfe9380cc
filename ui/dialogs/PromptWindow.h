// What the message box, the two-choice prompt, the name prompt and the busy window share: a dialog
// of the program's frame for one row of the window class table, which takes its DPI from the widest
// screen and finds its "closebtn" when its layout loads, shows a title and a text when given, and
// deletes itself when its window is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/CButtonUI.h"
#include "toolkit/WindowImplBase.h"
#include "ui/WindowClasses.h"

// Texts handed to prompts as C strings: null is empty.
inline std::wstring TextOrEmpty(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

class PromptWindow : public toolkit::WindowImplBase {
public:
    explicit PromptWindow(WindowKind kind) : m_kind(kind) {}

    // "MessageTitle" and "MessageText" take the text when it is not empty (language keys allowed);
    // an empty text leaves the layout's. Nothing happens before the window exists.
    void SetMessageTitle(std::wstring_view text);
    virtual void SetMessageText(std::wstring_view text);

    std::wstring_view CreationTitle() const { return WindowClassOf(m_kind).creationTitle; }

protected:
    std::wstring GetNativeClassName() const override;
    std::wstring GetLayoutId() const override;
    void OnLayoutLoaded() override;
    void OnWindowDestroyed(HWND hwnd) override;

    // The sender is the close button found at load time.
    bool IsCloseButton(const toolkit::TNotifyUI& msg) const;
    // The sender's name is name, compared without regard to case.
    static bool SenderIs(const toolkit::TNotifyUI& msg, std::wstring_view name);
    // Sets the text of the named control when both exist; false when the control does not.
    bool SetControlText(std::wstring_view name, std::wstring_view text);

    toolkit::CButtonUI* m_pCloseBtn = nullptr;

private:
    WindowKind m_kind;
};
