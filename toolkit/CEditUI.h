// A one-line text field. The text is edited in the control itself, so the typed text is there when
// its "killfocus" runs. Over an enabled edit the wheel sends "valuechangedup" (away from the user) or
// "valuechangeddown"; Up, Down, Left and Right send "valuechangedup", "valuechangeddown",
// "valuechangedleft" and "valuechangedright" and do not move the caret; Return sends "return". All
// of these are used up. Tab goes to the next tab stop; Escape and the function keys reach the window.
#pragma once

#include "toolkit/CLabelUI.h"
#include "toolkit/FlatLook.h"

namespace toolkit {

class CEditUI : public CLabelUI {
public:
    // The caret blinks on this control timer.
    static constexpr UINT kCaretTimerId = 6553;
    static constexpr UINT kCaretBlinkMs = 500;

    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    UINT GetControlFlags() const override;

    // Cut to the maximum length; the caret goes to the end.
    void SetText(std::wstring_view text) override;
    int GetMaxChar() const { return m_iMaxChar; }
    void SetMaxChar(int maxChar);
    bool IsPasswordMode() const { return m_bPasswordMode; }
    void SetPasswordMode(bool password);
    wchar_t GetPasswordChar() const { return m_cPasswordChar; }
    void SetPasswordChar(wchar_t c) { m_cPasswordChar = c; }
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    // What is drawn: the text, or as many password characters.
    std::wstring GetShownText() const;

    // Selection from start to end (characters); -1 for end means the end of the text.
    void SetSel(int start, int end);
    void SetSelAll() { SetSel(0, -1); }
    int GetSelStart() const { return m_iSelStart; }
    int GetSelEnd() const { return m_iSelEnd; }
    int GetCaret() const { return m_iCaret; }
    bool IsCaretVisible() const { return m_bCaretVisible; }
    // Text an input method is composing at the caret, not yet part of the text.
    const std::wstring& GetComposition() const { return m_sComposition; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // The shown text on one line, scrolled so that the caret stays in view while focused, with the
    // selection, the input method's composition (underlined, at the caret) and the blinking caret. An
    // edit whose layout gives it no background and no border draws a flat white field.
    void PaintBkColor(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;
    void PaintBorder(Canvas& canvas) override;

private:
    flat::FieldState FieldState() const;
    void Notify(std::wstring_view type);
    void ReplaceSelection(std::wstring_view text);
    void DeleteAround(bool forward);
    void MoveCaret(int position);

    int m_iMaxChar = 255;
    bool m_bPasswordMode = false;
    wchar_t m_cPasswordChar = L'*';
    bool m_bReadOnly = false;
    int m_iCaret = 0;
    int m_iSelStart = 0;
    int m_iSelEnd = 0;
    bool m_bCaretVisible = false;
    std::wstring m_sComposition;
};

}  // namespace toolkit
