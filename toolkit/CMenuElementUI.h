// One row of a popup menu. A row that holds other rows opens them as a sub-menu when clicked and
// posts nothing; any other row, when clicked, posts WM_MENUCLICK to the menu's owner and closes the
// menu. Its rows are found by name in the menu but laid out only in the sub-menu.
#pragma once

#include "toolkit/CContainerUI.h"

namespace toolkit {

class CMenuWnd;

class CMenuElementUI : public CContainerUI {
public:
    // Rows without a height of their own are this high (layout units).
    static constexpr int kDefaultHeight = 30;

    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    bool HasSubItems() const;
    const std::wstring& GetIcon() const { return m_sIcon; }
    void SetIcon(std::wstring_view icon);
    Size GetIconSize() const { return {Scale(m_szIcon.cx), Scale(m_szIcon.cy)}; }
    void SetIconSize(Size size);
    // The check mark of this row's name in its menu's check table.
    bool IsChecked() const;
    void SetChecked(bool checked);
    bool IsHot() const { return m_bHot; }

    // The menu window this row is shown in, or nullptr.
    CMenuWnd* GetMenuWnd() const;
    // A copy of this row and the rows it holds, for a sub-menu.
    CMenuElementUI* Clone() const;

    // Clicks the row.
    bool Activate() override;
    Size EstimateSize(Size available) override;
    void SetPos(const Rect& rc, bool needInvalidate = true) override;
    CControlUI* FindControlAt(Point point) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // A row: highlighted while hot, its icon (or its check mark) in a column at the left, its text
    // (language keys resolved) after it, greyed while disabled, and an arrow at the right when it
    // opens a sub-menu. The rows it holds are painted by the sub-menu.
    void DoPaint(Canvas& canvas, const Rect& dirty) override;
    void PaintBkColor(Canvas& canvas) override;
    void PaintStatusImage(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;

private:
    // The icon column at the left.
    Rect IconColumn() const;
    // The window's text colour, or its disabled one.
    ARGB TextColour() const;

    std::wstring m_sIcon;
    Size m_szIcon;
    bool m_bHot = false;
};

}  // namespace toolkit
