// A row of a list that holds other controls (a "value" label, say). A press selects it ("itemselect"
// from the list when the selection changes) and then sends "itemclick"; a double click sends
// "itemactivate", as Activate does.
#pragma once

#include "toolkit/CHorizontalLayoutUI.h"

namespace toolkit {

class CListUI;

class CListContainerElementUI : public CHorizontalLayoutUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    CListUI* GetOwner() const { return m_pOwner; }
    void SetOwner(CListUI* owner) { m_pOwner = owner; }
    int GetIndex() const;
    bool IsSelected() const { return m_bSelected; }
    void SetSelectedState(bool selected);
    bool IsHot() const { return m_bHot; }

    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    // Selected, hot or its own background, with its list's row colours.
    void PaintBkColor(Canvas& canvas) override;

private:
    CListUI* m_pOwner = nullptr;
    bool m_bSelected = false;
    bool m_bHot = false;
};

}  // namespace toolkit
