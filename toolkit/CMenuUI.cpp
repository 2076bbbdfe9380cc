/*
 * Measures a popup menu's stacked rows and paints the panel behind them. CMenuWnd sizes its window
 * from the content height, and a sub-menu takes over its opener's look before it gets its rows.
 */
#include "toolkit/CMenuUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"

namespace toolkit {

std::wstring_view CMenuUI::GetClass() const { return L"MenuUI"; }

void* CMenuUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Menu")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

// Hidden and floating rows take no room. With an inset of 4 above and below, three rows of 30
// without padding and a child padding of 2, the result is 8 + 90 + 2 * 2 = 102.
int CMenuUI::ContentHeight() const {
    const Rect inset = GetInset();
    int height = inset.top + inset.bottom;
    int rows = 0;
    for (const auto& item : m_items) {
        if (!item->IsOwnVisible() || item->IsFloat()) continue;
        const Rect pad = item->GetPadding();
        height += item->EstimateSize({}).cy + pad.top + pad.bottom;
        ++rows;
    }
    // Spacing lies between rows, so one row or none adds nothing.
    if (rows > 1) height += GetChildPadding() * (rows - 1);
    return height;
}

void CMenuUI::TakeLookFrom(const CMenuUI& menu) {
    m_dwBackColor = menu.m_dwBackColor;
    m_dwBorderColor = menu.m_dwBorderColor;
    m_nBorderSize = menu.m_nBorderSize;
    m_sBkImage = menu.m_sBkImage;
    m_dwItemHotBkColor = menu.m_dwItemHotBkColor;
    SetInset(menu.m_rcInset);
    SetChildPadding(menu.m_iChildPadding);
}

void CMenuUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"itemhotbkcolor")) {
        m_dwItemHotBkColor = ParseColor(value);
        Invalidate();
    } else {
        CVerticalLayoutUI::SetAttribute(name, value);
    }
}

void CMenuUI::PaintBkColor(Canvas& canvas) {
    // The same test decides the border, so the flat panel and its thin frame go together.
    if (HasOwnFrame())
        CVerticalLayoutUI::PaintBkColor(canvas);
    else
        canvas.FillRect(m_rcPaint, flat::kField);
}

void CMenuUI::PaintBorder(Canvas& canvas) {
    if (HasOwnFrame())
        CVerticalLayoutUI::PaintBorder(canvas);
    else
        canvas.DrawRect(m_rcItem, std::max(1, Scale(1)), flat::kBorder);
}

}  // namespace toolkit
