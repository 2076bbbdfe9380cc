// One text item of a combo's list.
#pragma once

#include "toolkit/CLabelUI.h"
#include "toolkit/ListItemLook.h"

namespace toolkit {

class CListLabelElementUI : public CLabelUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    bool IsSelected() const { return m_bSelected; }
    void SetSelectedState(bool selected);
    bool IsHot() const { return m_bHot; }
    void SetHotState(bool hot);

    // The row by state, with its combo's item colours: selected, hot or its own background, and the
    // text (kept off the left edge when the layout gives no text padding).
    void PaintBkColor(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;
    // Its own text colour, else its combo's item colour (the selected one for a selected row), else
    // the window's default; the disabled colour while disabled.
    ARGB GetItemTextColor(bool enabled, bool selected) const;

private:
    const ListItemLook* OwnerLook() const;

    bool m_bSelected = false;
    bool m_bHot = false;
};

}  // namespace toolkit
