// A control that holds others. The plain container gives every child its whole inner area (a child
// with a fixed width or height keeps it, anchored at the top-left); floating children sit at their
// "pos" inside it. It owns its children.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/CControlUI.h"

namespace toolkit {

class CContainerUI : public CControlUI {
public:
    ~CContainerUI() override;

    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(const CControlUI* control) const;
    // Takes ownership; false (and the control deleted) when control is nullptr.
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Deletes the control.
    virtual bool Remove(CControlUI* control);
    virtual void RemoveAll();

    Rect GetInset() const { return ScaleRect(m_rcInset); }
    void SetInset(const Rect& inset);
    int GetChildPadding() const { return Scale(m_iChildPadding); }
    void SetChildPadding(int padding);

    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetPos(const Rect& rc, bool needInvalidate = true) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;
    CControlUI* FindControl(const FindPredicate& match) override;
    CControlUI* FindControlAt(Point point) override;
    // Its own stages, then the visible children inside dirty (clipped to this container), then its
    // border over them.
    void DoPaint(Canvas& canvas, const Rect& dirty) override;

protected:
    Rect InnerRect() const;
    // Places a floating child at its "pos" inside this container.
    void PlaceFloat(CControlUI* child) const;
    // Visible children: floating ones go to their "pos", each other one to layOut.
    template <class LayOut>
    void PlaceChildren(LayOut&& layOut) {
        for (const auto& item : m_items) {
            CControlUI* child = item.get();
            if (!child->IsOwnVisible()) continue;
            if (child->IsFloat())
                PlaceFloat(child);
            else
                layOut(child);
        }
    }
    // Stacks the visible children one after another (top to bottom or left to right) inside the inner
    // area: those with a size along the line keep it, the others share what is left equally (the last
    // one takes the remainder); across the line a child keeps its fixed size or fills the area.
    void LayOutLine(bool vertical);

    std::vector<std::unique_ptr<CControlUI>> m_items;
    Rect m_rcInset;
    int m_iChildPadding = 0;
};

}  // namespace toolkit
