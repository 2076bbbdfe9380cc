// The name prompt: asks for a scene name. "name_edt" opens with the caller's buffer's text and has
// the keyboard focus; "confirm_btn" or Return in the edit stores the typed name in the buffer and
// closes with 1; "cancel_btn" and "closebtn" close with 0 and "third_btn" with 2, leaving the buffer
// as it was. A key that reaches the window itself gives the focus back to the edit.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "toolkit/CEditUI.h"
#include "ui/dialogs/PromptWindow.h"

// A scene name: at most 7 characters and the terminating zero.
inline constexpr std::size_t kNameBufferSize = 8;
using NameBuffer = std::span<wchar_t, kNameBufferSize>;

// Stores text in the buffer as a scene slot keeps it, cut to its first 7 characters (7 UTF-16 code
// units, so a character beyond the basic plane counts twice), and terminates it. The cut never
// leaves half a character: not half a surrogate pair, nor a letter whose combining marks it would
// cut off.
void CopyNameToBuffer(std::wstring_view text, NameBuffer buffer);
// The buffer's text up to its terminator (all of it when it has none).
std::wstring_view NameInBuffer(NameBuffer buffer);

class CNameMsgWnd : public PromptWindow {
public:
    CNameMsgWnd() : PromptWindow(WindowKind::NameMsg) {}

    // Given before the window exists; read when the layout loads, written when the user accepts.
    void SetResultBuffer(NameBuffer buffer) { m_buffer = buffer; }
    // Captions of "confirm_btn" and "cancel_btn"; an empty one leaves the layout's.
    void SetButtonTexts(std::wstring_view confirm, std::wstring_view cancel);
    void FocusNameEdit();

    void Notify(toolkit::TNotifyUI& msg) override;
    void OnClick(toolkit::TNotifyUI& msg) override;
    const toolkit::NotifyMap* GetNotifyMap() const override;

protected:
    void OnLayoutLoaded() override;
    LRESULT HandleKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void Accept();

    std::optional<NameBuffer> m_buffer;
    toolkit::CEditUI* m_pNameEdit = nullptr;
};

// Opens the prompt over parent with the name buffer; 1 when a name was confirmed.
int ShowNameMsgWnd(HWND parent, NameBuffer buffer);
