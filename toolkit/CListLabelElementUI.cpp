/*
 * Paints one text item from its selected and hot flags and from the item colours of the combo
 * above it. The combo is looked up through the parent at each use, so a change of its colours
 * needs no copying to the items.
 */
#include "toolkit/CListLabelElementUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CComboUI.h"
#include "toolkit/Canvas.h"

namespace toolkit {

std::wstring_view CListLabelElementUI::GetClass() const { return L"ListLabelElementUI"; }

void* CListLabelElementUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"ListLabelElement")) return this;
    return CLabelUI::GetInterface(name);
}

void CListLabelElementUI::SetSelectedState(bool selected) {
    m_bSelected = selected;
    Invalidate();
}

void CListLabelElementUI::SetHotState(bool hot) {
    m_bHot = hot;
    Invalidate();
}

const ListItemLook* CListLabelElementUI::OwnerLook() const {
    // A parent that is not a combo gives null, and the callers then use a default look.
    const auto* combo = m_pParent ? static_cast<CComboUI*>(m_pParent->GetInterface(L"Combo")) : nullptr;
    return combo ? &combo->GetItemLook() : nullptr;
}

void CListLabelElementUI::PaintBkColor(Canvas& canvas) {
    const ListItemLook look = OwnerLook() ? *OwnerLook() : ListItemLook{};
    canvas.FillRect(m_rcPaint, AdjustColor(look.Background(m_bSelected, m_bHot && IsEnabled(), m_dwBackColor)));
}

ARGB CListLabelElementUI::GetItemTextColor(bool enabled, bool selected) const {
    const ListItemLook look = OwnerLook() ? *OwnerLook() : ListItemLook{};
    // For a selected row the combo's selected colour wins even over the item's own; 0 means unset
    // at each step.
    const ARGB colour = selected && look.selectedText ? look.selectedText : m_dwTextColor ? m_dwTextColor : look.text;
    return colour && enabled ? colour : GetPaintTextColor(enabled);
}

void CListLabelElementUI::PaintText(Canvas& canvas) {
    Rect rect = GetTextRect();
    // Only a padding of zero on all four sides gets the inset.
    if (m_rcTextPadding == Rect{}) rect.left += Scale(6);
    DrawLabelText(canvas, rect, GetItemTextColor(IsEnabled(), m_bSelected));
}

}  // namespace toolkit
