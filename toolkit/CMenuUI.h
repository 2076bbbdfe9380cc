// The root of a popup menu's layout: its rows stacked top to bottom.
#pragma once

#include "toolkit/CVerticalLayoutUI.h"

namespace toolkit {

class CMenuWnd;

class CMenuUI : public CVerticalLayoutUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    CMenuWnd* GetMenuWnd() const { return m_pMenuWnd; }
    void SetMenuWnd(CMenuWnd* window) { m_pMenuWnd = window; }
    // Rows and their height (device pixels) with the inset: what the menu window needs.
    int ContentHeight() const;
    // The background of a hovered row ("itemhotbkcolor"; 0: the flat look's).
    ARGB GetItemHotBkColor() const { return m_dwItemHotBkColor; }
    // A sub-menu looks like the menu that opens it: panel colour, border, inset, row spacing, hovered rows.
    void TakeLookFrom(const CMenuUI& menu);

    void SetAttribute(std::wstring_view name, std::wstring_view value) override;
    // Without a background or border of its own, a white panel with a thin frame.
    void PaintBkColor(Canvas& canvas) override;
    void PaintBorder(Canvas& canvas) override;

private:
    CMenuWnd* m_pMenuWnd = nullptr;
    ARGB m_dwItemHotBkColor = 0;
};

}  // namespace toolkit
