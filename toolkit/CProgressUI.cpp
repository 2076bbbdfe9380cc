/*
 * Keeps a value within a range and draws the share reached as a bar over the control's background.
 * Setters, called directly or through layout attributes, store the new state and invalidate the
 * control. Painting then works out the filled rectangle afresh from the current range and value,
 * so colour and image cover the same area.
 */
#include "toolkit/CProgressUI.h"

#include <algorithm>

#include "toolkit/AttributeParse.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"

namespace toolkit {

std::wstring_view CProgressUI::GetClass() const { return L"ProgressUI"; }

void* CProgressUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Progress")) return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal) {
    m_bHorizontal = horizontal;
    Invalidate();
}

void CProgressUI::SetMinValue(int min) {
    m_nMin = min;
    Invalidate();
}

void CProgressUI::SetMaxValue(int max) {
    m_nMax = max;
    Invalidate();
}

// Clamps against the range of the moment, so the range must be set first: with the default maximum
// of 100, setting 150 and then a maximum of 200 leaves 100. An inverted range skips std::clamp,
// whose behaviour is undefined there.
void CProgressUI::SetValue(int value) {
    m_nValue = m_nMin <= m_nMax ? std::clamp(value, m_nMin, m_nMax) : value;
    Invalidate();
}

void CProgressUI::SetForeColor(ARGB colour) {
    m_dwForeColor = colour;
    Invalidate();
}

void CProgressUI::SetForeImage(std::wstring_view image) {
    m_sForeImage = image;
    Invalidate();
}

void CProgressUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"hor"))
        SetHorizontal(ParseBool(value));
    else if (EqualsNoCase(name, L"min"))
        SetMinValue(ParseInt(value));
    else if (EqualsNoCase(name, L"max"))
        SetMaxValue(ParseInt(value));
    else if (EqualsNoCase(name, L"value"))
        SetValue(ParseInt(value));
    else if (EqualsNoCase(name, L"forecolor"))
        SetForeColor(ParseColor(value));
    else if (EqualsNoCase(name, L"foreimage"))
        SetForeImage(value);
    else
        CLabelUI::SetAttribute(name, value);
}

Rect CProgressUI::GetFilledRect() const {
    // Widened before subtracting, since extreme int limits would overflow; the products below are
    // then 64-bit too.
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    // An empty or inverted range fills nothing and never reaches the division.
    if (range <= 0) return {};
    // Clamped again because changing a limit leaves the stored value alone. For -50 to 50 at 0,
    // part is 50 of 100, so a width of 200 fills 100 pixels.
    const long long part = std::clamp<long long>(static_cast<long long>(m_nValue) - m_nMin, 0, range);
    if (m_bHorizontal)
        return {m_rcItem.left, m_rcItem.top, m_rcItem.left + static_cast<int>(m_rcItem.Width() * part / range),
                m_rcItem.bottom};
    return {m_rcItem.left, m_rcItem.bottom - static_cast<int>(m_rcItem.Height() * part / range), m_rcItem.right,
            m_rcItem.bottom};
}

void CProgressUI::PaintBkColor(Canvas& canvas) {
    if (HasFlatLook())
        canvas.FillRect(m_rcPaint, IsEnabled() ? flat::kTrack : flat::kFieldDisabled);
    else
        CLabelUI::PaintBkColor(canvas);
}

void CProgressUI::PaintForeColor(Canvas& canvas) {
    const ARGB colour = HasFlatLook() ? (IsEnabled() ? flat::kAccent : flat::kAccentDisabled) : m_dwForeColor;
    canvas.FillRect(GetFilledRect().Intersect(m_rcPaint), AdjustColor(colour));
}

void CProgressUI::PaintForeImage(Canvas& canvas) {
    if (m_sForeImage.empty()) return;
    const Rect filled = GetFilledRect().Intersect(m_rcPaint);
    if (filled.IsEmpty()) return;
    // The image spans the whole control and shows as far as the value reaches.
    const Canvas::Clip clip(canvas, filled);
    DrawImage(canvas, m_sForeImage, IsEnabled() ? 255 : flat::kDisabledImageAlpha);
}

}  // namespace toolkit
