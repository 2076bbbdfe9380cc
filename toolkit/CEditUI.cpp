/*
 * A single-line edit field that keeps its text, caret, selection and unfinished input-method
 * composition. Edits go through SetText or ReplaceSelection, which cut to m_iMaxChar and finish
 * with MoveCaret, so the indices stay within the text. DoEvent turns keys, characters and focus
 * changes into edits or notifications and passes the rest to the label. PaintText merges the
 * composition into a copy of the text for drawing, so m_sText never holds it.
 */
#include "toolkit/CEditUI.h"

#include <algorithm>

#include "platform/DebugTrace.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {
namespace {

// The virtual-key codes from F1 to F24 are consecutive, so a range test is enough.
bool IsFunctionKey(WPARAM key) { return key >= VK_F1 && key < VK_F1 + 24; }

}  // namespace

std::wstring_view CEditUI::GetClass() const { return L"EditUI"; }

void* CEditUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Edit")) return this;
    return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const {
    // A disabled field asks for neither the cursor nor a tab stop.
    if (!IsEnabled()) return 0;
    return UIFLAG_SETCURSOR | (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0);
}

void CEditUI::SetText(std::wstring_view text) {
    // The text is cut before it is stored: with a limit of 3, "abcd" becomes "abc" and the caret
    // lands at 3. The caret moves to the end even when the text is the same as before.
    CLabelUI::SetText(text.substr(0, static_cast<std::size_t>(std::max(m_iMaxChar, 0))));
    MoveCaret(static_cast<int>(m_sText.size()));
}

void CEditUI::SetMaxChar(int maxChar) {
    m_iMaxChar = std::max(maxChar, 0);
    // Setting the text again cuts it, so the text and maxchar attributes give the same result in
    // either order. Raising the limit later does not bring the lost characters back.
    if (m_sText.size() > static_cast<std::size_t>(m_iMaxChar)) SetText(m_sText);
}

void CEditUI::SetPasswordMode(bool password) {
    m_bPasswordMode = password;
    Invalidate();
}

std::wstring CEditUI::GetShownText() const {
    // The mask has one character for each one in m_sText, so caret and selection indices fit both
    // strings.
    return m_bPasswordMode ? std::wstring(m_sText.size(), m_cPasswordChar) : m_sText;
}

void CEditUI::SetSel(int start, int end) {
    const int length = static_cast<int>(m_sText.size());
    // A negative or too large end means the end of the text, and start is then held to at most
    // end. In "hello", (2, -1) selects 2 to 5, while (4, 2) leaves an empty selection at 2.
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, end);
    m_iSelStart = start;
    m_iSelEnd = end;
    m_iCaret = end;
    Invalidate();
}

void CEditUI::MoveCaret(int position) {
    m_iCaret = std::clamp(position, 0, static_cast<int>(m_sText.size()));
    m_iSelStart = m_iSelEnd = m_iCaret;
    Invalidate();
}

void CEditUI::ReplaceSelection(std::wstring_view text) {
    // Selected characters make room, as they are about to go. With a limit of 5 and 1 to 3
    // selected in "abcde", room is 5 - (5 - 2) = 2, so "xyz" goes in as "xy", giving "axyde" with
    // the caret at 3.
    const int room = m_iMaxChar - (static_cast<int>(m_sText.size()) - (m_iSelEnd - m_iSelStart));
    text = text.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    m_sText.replace(static_cast<std::size_t>(m_iSelStart), static_cast<std::size_t>(m_iSelEnd - m_iSelStart), text);
    MoveCaret(m_iSelStart + static_cast<int>(text.size()));
}

void CEditUI::DeleteAround(bool forward) {
    // With nothing selected, one character next to the caret is selected first and then removed
    // like any selection. In "abc" with the caret at 2, backspace selects 1 to 2 and leaves "ac"
    // with the caret at 1. At the edge of the text nothing happens.
    if (m_iSelStart == m_iSelEnd) {
        if (forward && m_iCaret < static_cast<int>(m_sText.size()))
            m_iSelEnd = m_iCaret + 1;
        else if (!forward && m_iCaret > 0)
            m_iSelStart = m_iCaret - 1;
        else
            return;
    }
    ReplaceSelection({});
}

void CEditUI::Notify(std::wstring_view type) {
    if (m_pManager) m_pManager->SendNotify(this, type);
}

void CEditUI::DoEvent(TEventUI& event) {
    // A return means the event is used up here; a break sends it on to CLabelUI::DoEvent at the
    // end.
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
            SetSelAll();
            // The caret shows at once instead of waiting for the first timer tick.
            m_bCaretVisible = true;
            if (m_pManager) {
                m_pManager->SetTimer(this, kCaretTimerId, kCaretBlinkMs);
                GetWindowBackend().SetTextInput(m_pManager->GetPaintWindow(), true, m_rcItem);
            }
            return;
        case UIEVENT_KILLFOCUS:
            m_bCaretVisible = false;
            m_sComposition.clear();
            // Drops the selection while the caret stays where it is.
            MoveCaret(m_iCaret);
            if (m_pManager) {
                m_pManager->KillTimer(this, kCaretTimerId);
                GetWindowBackend().SetTextInput(m_pManager->GetPaintWindow(), false, m_rcItem);
            }
            return;
        case UIEVENT_TIMER:
            if (event.wParam == kCaretTimerId) {
                m_bCaretVisible = !m_bCaretVisible;
                Invalidate();
            }
            return;
        case UIEVENT_SCROLLWHEEL:
            if (!IsEnabled()) break;
            if (event.wParam == SB_LINEUP) {
                platform::DebugTrace("SB_LINEUP\n");
                Notify(notify::kValueChangedUp);
            } else {
                // Whatever is not SB_LINEUP counts as a step down.
                platform::DebugTrace("SB_LINEDOWN\n");
                Notify(notify::kValueChangedDown);
            }
            return;
        case UIEVENT_KEYDOWN:
            switch (event.wParam) {
                // The arrow keys, left and right included, go out as notifications and do not move
                // the caret.
                case VK_UP:
                    Notify(notify::kValueChangedUp);
                    return;
                case VK_DOWN:
                    Notify(notify::kValueChangedDown);
                    return;
                case VK_LEFT:
                    Notify(notify::kValueChangedLeft);
                    return;
                case VK_RIGHT:
                    Notify(notify::kValueChangedRight);
                    return;
                case VK_RETURN:
                    Notify(notify::kReturn);
                    return;
                case VK_BACK:
                case VK_DELETE:
                    if (!m_bReadOnly) DeleteAround(event.wParam == VK_DELETE);
                    return;
                case VK_HOME:
                    MoveCaret(0);
                    return;
                case VK_END:
                    MoveCaret(static_cast<int>(m_sText.size()));
                    return;
                case VK_TAB:
                case VK_ESCAPE:
                    break;
                default:
                    // Function keys, like Tab and Escape above, are passed on. Other keys end
                    // here, so the container does not see them; the characters they type come
                    // separately as UIEVENT_CHAR.
                    if (IsFunctionKey(event.wParam)) break;
                    if (event.wParam == 'A' && (event.wKeyState & MK_CONTROL)) SetSelAll();
                    return;
            }
            break;
        case UIEVENT_KEYUP:
            // The same keys are passed on as for key down, so both halves of a key press take the
            // same way.
            if (event.wParam == VK_TAB || event.wParam == VK_ESCAPE || IsFunctionKey(event.wParam)) break;
            return;
        case UIEVENT_CHAR:
            // Control characters are kept out of the text: backspace and Enter also arrive as
            // characters, but were dealt with as key presses.
            if (!m_bReadOnly && IsEnabled() && event.chKey >= 0x20 && event.chKey != 0x7F) {
                const wchar_t typed[] = {event.chKey};
                // The array has no terminating null, hence the explicit length.
                ReplaceSelection({typed, 1});
            }
            return;
        case UIEVENT_IME_COMPOSITION: {
            const auto* text = reinterpret_cast<const wchar_t*>(event.lParam);
            // Each event replaces the whole composition, and a null pointer clears it. The text is
            // copied because painting needs it later.
            m_sComposition = text ? text : L"";
            Invalidate();
            return;
        }
        case UIEVENT_DBLCLICK:
            if (IsEnabled()) SetSelAll();
            return;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_BUTTONUP:
        case UIEVENT_MOUSEMOVE:
            return;
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"maxchar"))
        SetMaxChar(ParseInt(value, 255));
    else if (EqualsNoCase(name, L"password"))
        SetPasswordMode(ParseBool(value));
    else if (EqualsNoCase(name, L"passwordchar"))
        SetPasswordChar(value.empty() ? L'*' : value.front());
    else if (EqualsNoCase(name, L"readonly"))
        SetReadOnly(ParseBool(value));
    else
        CLabelUI::SetAttribute(name, value);
}

flat::FieldState CEditUI::FieldState() const {
    if (!IsEnabled()) return flat::FieldState::Disabled;
    return IsFocused() ? flat::FieldState::Focused : flat::FieldState::Normal;
}

void CEditUI::PaintBkColor(Canvas& canvas) {
    // PaintBorder makes the same test, so a field is drawn either wholly flat or wholly as the
    // layout describes.
    if (HasOwnFrame())
        CLabelUI::PaintBkColor(canvas);
    else
        flat::DrawFieldFace(canvas, m_rcItem, FieldState());
}

void CEditUI::PaintBorder(Canvas& canvas) {
    if (HasOwnFrame())
        CLabelUI::PaintBorder(canvas);
    else
        flat::DrawFieldBorder(canvas, m_rcItem, std::max(1, Scale(1)), FieldState());
}

void CEditUI::PaintText(Canvas& canvas) {
    Rect rect = GetTextRect();
    // A flat field keeps its text off the border.
    if (!HasOwnFrame() && m_rcTextPadding == Rect{}) {
        rect.left += Scale(4);
        rect.right -= Scale(4);
    }
    if (rect.IsEmpty()) return;
    const bool focused = IsFocused() && IsEnabled();
    const std::size_t caret = static_cast<std::size_t>(std::clamp(m_iCaret, 0, static_cast<int>(m_sText.size())));
    const std::wstring_view composition = focused ? std::wstring_view(m_sComposition) : std::wstring_view();
    std::wstring shown = GetShownText();
    shown.insert(caret, composition);
    // Text indices after the caret move behind the composition.
    const auto shownIndex = [&](int i) {
        // With "abcd", the caret at 2 and composition "xy", the shown text is "abxycd": index 2
        // stays 2 and index 3 becomes 5.
        const auto index = static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(m_sText.size())));
        return index <= caret ? index : index + composition.size();
    };
    const auto offset = [&](std::size_t index) { return canvas.CaretOffset(shown, m_iFont, index); };

    const int width = offset(shown.size());
    const int caretX = offset(caret + composition.size());
    int origin = rect.left;
    if (width <= rect.Width()) {
        if (m_uTextStyle & DT_CENTER) origin += (rect.Width() - width) / 2;
        if (m_uTextStyle & DT_RIGHT) origin += rect.Width() - width;
    } else if (focused) {
        // Text too wide for the field is shifted left just enough to keep the caret in view. With
        // a field 100 wide, the caret at 150 and Scale(2) giving 2, the shift is 52 and the caret
        // lands at 98. Without focus the beginning of the text shows.
        origin -= std::max(0, caretX - rect.Width() + Scale(2));
    }
    // Horizontal alignment flags are left out because origin already includes them.
    const std::uint32_t flags = (m_uTextStyle & (DT_VCENTER | DT_BOTTOM)) | DT_SINGLELINE | DT_NOPREFIX;
    // An empty field is measured with a space so that the caret still has a line height.
    const int lineHeight = canvas.MeasureText(shown.empty() ? std::wstring_view(L" ") : shown, m_iFont, 0, flags).cy;
    const int lineTop = flags & DT_VCENTER  ? rect.top + (rect.Height() - lineHeight) / 2
                        : flags & DT_BOTTOM ? rect.bottom - lineHeight
                                            : rect.top;
    const Rect line{origin, lineTop, origin + width + 1, lineTop + lineHeight};
    const Rect textRect{line.left, rect.top, line.right, rect.bottom};
    const ARGB colour = AdjustColor(GetPaintTextColor(IsEnabled()));

    // Shifted text starts left of the field, so it has to be clipped to it.
    const Canvas::Clip clip(canvas, rect);
    const std::size_t selStart = shownIndex(m_iSelStart), selEnd = shownIndex(m_iSelEnd);
    const Rect selection{origin + offset(selStart), line.top, origin + offset(selEnd), line.bottom};
    const bool selected = focused && selStart < selEnd;
    if (selected) canvas.FillRect(selection, flat::kSelection);
    canvas.DrawText(shown, textRect, m_iFont, colour, flags);
    // The whole text is drawn again, clipped to the selection, so that the recoloured letters fall
    // exactly on the first ones.
    if (selected) {
        const Canvas::Clip inSelection(canvas, selection);
        canvas.DrawText(shown, textRect, m_iFont, flat::kSelectionText, flags);
    }
    // At a scale of 80 per cent Scale(1) is cut to 0, which would make the lines vanish.
    const int pen = std::max(1, Scale(1));
    // Underlines the composition, from the caret's place in m_sText to the composition's end,
    // where the caret is drawn.
    if (!composition.empty())
        canvas.FillRect({origin + offset(caret), line.bottom - pen, origin + caretX, line.bottom}, colour);
    if (focused && m_bCaretVisible)
        canvas.FillRect({origin + caretX, line.top, origin + caretX + pen, line.bottom}, colour);
}

}  // namespace toolkit
