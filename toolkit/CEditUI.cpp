#include "toolkit/CEditUI.h"

#include <algorithm>

#include "platform/DebugTrace.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {
namespace {

bool IsFunctionKey(WPARAM key) { return key >= VK_F1 && key < VK_F1 + 24; }

}  // namespace

std::wstring_view CEditUI::GetClass() const { return L"EditUI"; }

void* CEditUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Edit")) return this;
    return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const {
    if (!IsEnabled()) return 0;
    return UIFLAG_SETCURSOR | (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0);
}

void CEditUI::SetText(std::wstring_view text) {
    CLabelUI::SetText(text.substr(0, static_cast<std::size_t>(std::max(m_iMaxChar, 0))));
    MoveCaret(static_cast<int>(m_sText.size()));
}

void CEditUI::SetMaxChar(int maxChar) {
    m_iMaxChar = std::max(maxChar, 0);
    if (m_sText.size() > static_cast<std::size_t>(m_iMaxChar)) SetText(m_sText);
}

void CEditUI::SetPasswordMode(bool password) {
    m_bPasswordMode = password;
    Invalidate();
}

std::wstring CEditUI::GetShownText() const {
    return m_bPasswordMode ? std::wstring(m_sText.size(), m_cPasswordChar) : m_sText;
}

void CEditUI::SetSel(int start, int end) {
    const int length = static_cast<int>(m_sText.size());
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
    const int room = m_iMaxChar - (static_cast<int>(m_sText.size()) - (m_iSelEnd - m_iSelStart));
    text = text.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    m_sText.replace(static_cast<std::size_t>(m_iSelStart), static_cast<std::size_t>(m_iSelEnd - m_iSelStart), text);
    MoveCaret(m_iSelStart + static_cast<int>(text.size()));
}

void CEditUI::DeleteAround(bool forward) {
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
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
            SetSelAll();
            m_bCaretVisible = true;
            if (m_pManager) {
                m_pManager->SetTimer(this, kCaretTimerId, kCaretBlinkMs);
                GetWindowBackend().SetTextInput(m_pManager->GetPaintWindow(), true, m_rcItem);
            }
            return;
        case UIEVENT_KILLFOCUS:
            m_bCaretVisible = false;
            m_sComposition.clear();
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
                Notify(L"valuechangedup");
            } else {
                platform::DebugTrace("SB_LINEDOWN\n");
                Notify(L"valuechangeddown");
            }
            return;
        case UIEVENT_KEYDOWN:
            switch (event.wParam) {
                case VK_UP:
                    Notify(L"valuechangedup");
                    return;
                case VK_DOWN:
                    Notify(L"valuechangeddown");
                    return;
                case VK_LEFT:
                    Notify(L"valuechangedleft");
                    return;
                case VK_RIGHT:
                    Notify(L"valuechangedright");
                    return;
                case VK_RETURN:
                    Notify(L"return");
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
                    if (IsFunctionKey(event.wParam)) break;
                    if (event.wParam == 'A' && (event.wKeyState & MK_CONTROL)) SetSelAll();
                    return;
            }
            break;
        case UIEVENT_KEYUP:
            if (event.wParam == VK_TAB || event.wParam == VK_ESCAPE || IsFunctionKey(event.wParam)) break;
            return;
        case UIEVENT_CHAR:
            if (!m_bReadOnly && IsEnabled() && event.chKey >= 0x20 && event.chKey != 0x7F) {
                const wchar_t typed[] = {event.chKey};
                ReplaceSelection({typed, 1});
            }
            return;
        case UIEVENT_IME_COMPOSITION: {
            const auto* text = reinterpret_cast<const wchar_t*>(event.lParam);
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

}  // namespace toolkit
