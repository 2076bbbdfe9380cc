/*
 * Draws one text inside a control's rectangle and turns layout attributes into a font, colours and
 * DT_ flags. Painting runs from PaintText through GetTextRect and GetPaintTextColor to
 * DrawLabelText, which derived controls can call with a rectangle and colour of their own. A
 * colour of 0 means "not set" and is resolved at paint time.
 */
#include "toolkit/CLabelUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"

namespace toolkit {

std::wstring_view CLabelUI::GetClass() const { return L"LabelUI"; }

void* CLabelUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Label")) return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetText(std::wstring_view text) {
    CControlUI::SetText(text);
    // The text feeds EstimateSize only while the width is automatic, so only then must the layout
    // run again.
    if (m_bAutoCalcWidth) NeedUpdate();
}

void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextColor(ARGB colour) {
    m_dwTextColor = colour;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(ARGB colour) {
    m_dwDisabledTextColor = colour;
    Invalidate();
}

void CLabelUI::SetTextPadding(const Rect& padding) {
    m_rcTextPadding = padding;
    Invalidate();
}

void CLabelUI::SetTextStyle(UINT style) {
    m_uTextStyle = style;
    Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool autoWidth) {
    m_bAutoCalcWidth = autoWidth;
    NeedUpdate();
}

Size CLabelUI::EstimateSize(Size available) {
    Size size = CControlUI::EstimateSize(available);
    // Without a manager there is nothing to measure with, so the base size stands. Otherwise the
    // text width plus the scaled padding replaces the base width, even a fixed one, and the height
    // is kept: a text 40 wide with 5 on each side gives 50.
    if (m_bAutoCalcWidth && m_pManager) {
        const Rect pad = GetTextPadding();
        size.cx = m_pManager->MeasureText(GetDisplayText(), m_iFont).cx + pad.left + pad.right;
    }
    return size;
}

void CLabelUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    // A case-sensitive substring search, so one value may hold several words.
    const auto contains = [value](std::wstring_view word) { return value.find(word) != std::wstring_view::npos; };
    if (EqualsNoCase(name, L"align")) {
        UINT style = m_uTextStyle & ~(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (contains(L"left")) style |= DT_LEFT;
        if (contains(L"center")) style |= DT_CENTER;
        if (contains(L"right")) style |= DT_RIGHT;
        SetTextStyle(style);
    } else if (EqualsNoCase(name, L"valign")) {
        // In Win32, DT_VCENTER and DT_BOTTOM work only with DT_SINGLELINE, so each word adds it
        // and wrapping is dropped. The order of attributes therefore matters: a "wordbreak" read
        // after "valign" turns wrapping back on.
        UINT style = m_uTextStyle & ~(DT_TOP | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK);
        if (contains(L"top")) style |= DT_TOP | DT_SINGLELINE;
        if (contains(L"vcenter")) style |= DT_VCENTER | DT_SINGLELINE;
        if (contains(L"bottom")) style |= DT_BOTTOM | DT_SINGLELINE;
        SetTextStyle(style);
    } else if (EqualsNoCase(name, L"endellipsis")) {
        SetTextStyle(ParseBool(value) ? m_uTextStyle | DT_END_ELLIPSIS : m_uTextStyle & ~DT_END_ELLIPSIS);
    } else if (EqualsNoCase(name, L"wordbreak")) {
        // Wrapping and DT_SINGLELINE exclude each other, so both branches swap them in one step.
        SetTextStyle(ParseBool(value) ? (m_uTextStyle | DT_WORDBREAK | DT_EDITCONTROL) & ~DT_SINGLELINE
                                      : (m_uTextStyle & ~(DT_WORDBREAK | DT_EDITCONTROL)) | DT_SINGLELINE);
    } else if (EqualsNoCase(name, L"noprefix")) {
        SetTextStyle(ParseBool(value) ? m_uTextStyle | DT_NOPREFIX : m_uTextStyle & ~DT_NOPREFIX);
    } else if (EqualsNoCase(name, L"font")) {
        SetFont(ParseInt(value, -1));
    } else if (EqualsNoCase(name, L"textcolor")) {
        SetTextColor(ParseColor(value));
    } else if (EqualsNoCase(name, L"disabledtextcolor")) {
        SetDisabledTextColor(ParseColor(value));
    } else if (EqualsNoCase(name, L"textpadding")) {
        SetTextPadding(ParseRect(value));
    } else if (EqualsNoCase(name, L"showhtml")) {
        SetShowHtml(ParseBool(value));
    } else if (EqualsNoCase(name, L"autocalcwidth")) {
        SetAutoCalcWidth(ParseBool(value));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CLabelUI::PaintText(Canvas& canvas) { DrawLabelText(canvas, GetTextRect(), GetPaintTextColor(IsEnabled())); }

void CLabelUI::DrawLabelText(Canvas& canvas, const Rect& rect, ARGB colour) const {
    const std::wstring text = GetDisplayText();
    // The colour is adjusted here, so callers pass it unadjusted.
    if (!text.empty()) canvas.DrawText(text, rect, m_iFont, AdjustColor(colour), m_uTextStyle);
}

ARGB CLabelUI::GetPaintTextColor(bool enabled) const {
    const ARGB own = enabled ? m_dwTextColor : m_dwDisabledTextColor;
    // An unset disabled colour falls back to the window's disabled default, not to the label's own
    // text colour. Without a manager the 0 is returned as it is.
    if (own || !m_pManager) return own;
    return enabled ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
}

Rect CLabelUI::GetTextRect() const {
    const Rect pad = GetTextPadding();
    return {m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right, m_rcItem.bottom - pad.bottom};
}

}  // namespace toolkit
