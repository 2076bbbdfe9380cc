/*
 * Keeps the button's look in one word of state bits, m_uButtonState, and draws from it. DoEvent
 * turns mouse, keyboard and focus events into bit changes through SetButtonState, which asks for a
 * repaint, and the paint stages read the bits when that repaint comes. A click reaches Activate
 * either from a key or from a press and release that both land on the button. The setters, which
 * SetAttribute also uses for layout text, store a value and invalidate. An image is optional
 * because painting falls back when it can't be drawn, and a colour of 0 counts as not set.
 */
#include "toolkit/CButtonUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {
namespace {

// Both overloads repaint on each call, even when the value is unchanged. The text is copied into
// the member, so the caller's buffer need not outlive the call.
void Store(std::wstring& member, std::wstring_view value, CControlUI& control) {
    member = value;
    control.Invalidate();
}

void Store(ARGB& member, ARGB value, CControlUI& control) {
    member = value;
    control.Invalidate();
}

}  // namespace

CButtonUI::CButtonUI() { m_uTextStyle |= DT_CENTER; }

std::wstring_view CButtonUI::GetClass() const { return L"ButtonUI"; }

// The pointer comes back as void*, so a caller must cast it to the class that belongs to the name
// it asked for.
void* CButtonUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Button")) return this;
    return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const {
    return (IsKeyboardEnabled() && IsEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

// Replaces the whole set of bits. To change one, callers combine it with the current
// m_uButtonState, otherwise hover, focus and capture are lost.
void CButtonUI::SetButtonState(UINT state) {
    m_uButtonState = state;
    Invalidate();
}

void CButtonUI::SetEnabled(bool enabled) {
    CLabelUI::SetEnabled(enabled);
    // Disabling drops all the other bits, so a press in progress is forgotten and its release
    // can't click. Enabling clears just the disabled bit.
    SetButtonState(enabled ? m_uButtonState & ~UISTATE_DISABLED : UISTATE_DISABLED);
}

// A return means the event ends here; a break hands it on to the label, as happens for keys other
// than Space and Return.
void CButtonUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_SETFOCUS:
            SetButtonState(m_uButtonState | UISTATE_FOCUSED);
            return;
        case UIEVENT_KILLFOCUS:
            SetButtonState(m_uButtonState & ~UISTATE_FOCUSED);
            return;
        case UIEVENT_KEYDOWN:
            // Keys activate on the way down and never set the pushed bit.
            if (IsKeyboardEnabled() && IsEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
                Activate();
                return;
            }
            break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // Windows sends a double-click message in place of the second press, so both are
            // treated as presses; otherwise every other click of a quick series would be lost.
            // UISTATE_CAPTURED records that the press began here.
            if (IsEnabled() && m_rcItem.Contains(event.ptMouse))
                SetButtonState(m_uButtonState | UISTATE_PUSHED | UISTATE_CAPTURED);
            return;
        case UIEVENT_MOUSEMOVE:
            // Dragging off the button lifts it but keeps the captured bit, so dragging back pushes
            // it again. Without a press of its own the button ignores moves.
            if (m_uButtonState & UISTATE_CAPTURED)
                SetButtonState(m_rcItem.Contains(event.ptMouse) ? m_uButtonState | UISTATE_PUSHED
                                                                : m_uButtonState & ~UISTATE_PUSHED);
            return;
        case UIEVENT_BUTTONUP:
            // A release whose press began elsewhere has no captured bit and does nothing.
            if (m_uButtonState & UISTATE_CAPTURED) {
                // The bits go before Activate, so whatever it runs sees the button already
                // released. Nothing touches the members after that call.
                SetButtonState(m_uButtonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
                if (IsEnabled() && m_rcItem.Contains(event.ptMouse)) Activate();
            }
            return;
        case UIEVENT_CAPTURELOST:
            // Ends the press without a click.
            SetButtonState(m_uButtonState & ~(UISTATE_PUSHED | UISTATE_CAPTURED));
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) SetButtonState(m_uButtonState | UISTATE_HOT);
            return;
        case UIEVENT_MOUSELEAVE:
            SetButtonState(m_uButtonState & ~UISTATE_HOT);
            return;
        default:
            break;
    }
    CLabelUI::DoEvent(event);
}

void CButtonUI::SetNormalImage(std::wstring_view image) { Store(m_sNormalImage, image, *this); }
void CButtonUI::SetHotImage(std::wstring_view image) { Store(m_sHotImage, image, *this); }
void CButtonUI::SetPushedImage(std::wstring_view image) { Store(m_sPushedImage, image, *this); }
void CButtonUI::SetDisabledImage(std::wstring_view image) { Store(m_sDisabledImage, image, *this); }
void CButtonUI::SetFocusedImage(std::wstring_view image) { Store(m_sFocusedImage, image, *this); }
void CButtonUI::SetForeImage(std::wstring_view image) { Store(m_sForeImage, image, *this); }
void CButtonUI::SetHotForeImage(std::wstring_view image) { Store(m_sHotForeImage, image, *this); }
void CButtonUI::SetHotBkColor(ARGB colour) { Store(m_dwHotBkColor, colour, *this); }
void CButtonUI::SetPushedBkColor(ARGB colour) { Store(m_dwPushedBkColor, colour, *this); }
void CButtonUI::SetDisabledBkColor(ARGB colour) { Store(m_dwDisabledBkColor, colour, *this); }
void CButtonUI::SetHotTextColor(ARGB colour) { Store(m_dwHotTextColor, colour, *this); }
void CButtonUI::SetPushedTextColor(ARGB colour) { Store(m_dwPushedTextColor, colour, *this); }
void CButtonUI::SetFocusedTextColor(ARGB colour) { Store(m_dwFocusedTextColor, colour, *this); }

void CButtonUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    // Colours go through ParseColor, and painting takes 0 as "not set": "#000000" becomes opaque
    // black, 0xFF000000, and is used, while "#00000000" gives 0 and falls back.
    if (EqualsNoCase(name, L"normalimage"))
        SetNormalImage(value);
    else if (EqualsNoCase(name, L"hotimage"))
        SetHotImage(value);
    else if (EqualsNoCase(name, L"pushedimage"))
        SetPushedImage(value);
    else if (EqualsNoCase(name, L"disabledimage"))
        SetDisabledImage(value);
    else if (EqualsNoCase(name, L"focusedimage"))
        SetFocusedImage(value);
    else if (EqualsNoCase(name, L"foreimage"))
        SetForeImage(value);
    else if (EqualsNoCase(name, L"hotforeimage"))
        SetHotForeImage(value);
    else if (EqualsNoCase(name, L"hotbkcolor"))
        SetHotBkColor(ParseColor(value));
    else if (EqualsNoCase(name, L"pushedbkcolor"))
        SetPushedBkColor(ParseColor(value));
    else if (EqualsNoCase(name, L"disabledbkcolor"))
        SetDisabledBkColor(ParseColor(value));
    else if (EqualsNoCase(name, L"hottextcolor"))
        SetHotTextColor(ParseColor(value));
    else if (EqualsNoCase(name, L"pushedtextcolor"))
        SetPushedTextColor(ParseColor(value));
    else if (EqualsNoCase(name, L"focusedtextcolor"))
        SetFocusedTextColor(ParseColor(value));
    else
        CLabelUI::SetAttribute(name, value);
}

// Pushed is tested before hot because both bits are normally set while the mouse holds the button
// down. A pushed button without a pushed colour still takes the hot colour if it is hot, then the
// background colour.
void CButtonUI::PaintBkColor(Canvas& canvas) {
    ARGB colour = m_dwBackColor;
    if (!IsEnabled()) {
        if (m_dwDisabledBkColor) colour = m_dwDisabledBkColor;
    } else if (IsPushedState() && m_dwPushedBkColor) {
        colour = m_dwPushedBkColor;
    } else if (IsHotState() && m_dwHotBkColor) {
        colour = m_dwHotBkColor;
    }
    canvas.FillRect(m_rcPaint, AdjustColor(colour));
}

void CButtonUI::PaintStatusImage(Canvas& canvas) {
    if (!IsEnabled()) {
        // DrawImage's result drives the fallback here and below: false moves on to the next
        // candidate.
        if (!DrawImage(canvas, m_sDisabledImage)) DrawImage(canvas, m_sNormalImage, flat::kDisabledImageAlpha);
        return;
    }
    const bool pushed = IsPushedState();
    // Pushed counts as hot, so a button without a pushed image shows its hot one when pressed.
    const bool hot = IsHotState() || pushed;
    if (pushed && DrawImage(canvas, m_sPushedImage)) return;
    if (hot && DrawImage(canvas, m_sHotImage)) return;
    if ((m_uButtonState & UISTATE_FOCUSED) && DrawImage(canvas, m_sFocusedImage)) return;
    if (DrawImage(canvas, m_sNormalImage)) return;
    // Reached only when no image was drawn. The overlay is left out when the state has its own
    // colour, since PaintBkColor has already shown the change; with only a hot colour set, a press
    // still gets the pushed overlay.
    if (pushed && !m_dwPushedBkColor)
        canvas.FillRect(m_rcPaint, flat::kPushedOverlay);
    else if (hot && !pushed && !m_dwHotBkColor)
        canvas.FillRect(m_rcPaint, flat::kHotOverlay);
}

void CButtonUI::PaintForeImage(Canvas& canvas) {
    // Without a usable hot image the ordinary foreground image is drawn, so it need not be given
    // twice.
    if (IsHotState() && IsEnabled() && DrawImage(canvas, m_sHotForeImage)) return;
    DrawImage(canvas, m_sForeImage, IsEnabled() ? 255 : flat::kDisabledImageAlpha);
}

void CButtonUI::PaintText(Canvas& canvas) { DrawLabelText(canvas, GetTextRect(), GetStateTextColor()); }

// Follows the same order as the images: disabled, pushed, hot, focused. A state whose colour is 0
// passes to the next one that applies.
ARGB CButtonUI::GetStateTextColor() const {
    if (!IsEnabled()) return GetPaintTextColor(false);
    if (IsPushedState() && m_dwPushedTextColor) return m_dwPushedTextColor;
    if (IsHotState() && m_dwHotTextColor) return m_dwHotTextColor;
    if ((m_uButtonState & UISTATE_FOCUSED) && m_dwFocusedTextColor) return m_dwFocusedTextColor;
    return GetPaintTextColor(true);
}

}  // namespace toolkit
