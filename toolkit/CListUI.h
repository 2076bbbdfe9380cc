// A list: an optional header at the top, then rows (ListContainerElement, usually named
// "listitem..."). The current selection is -1 when none; selecting another row sends "itemselect"
// with the new index in wParam and the old one in lParam.
#pragma once

#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/ListItemLook.h"

namespace toolkit {

class CListContainerElementUI;
class CListHeaderUI;

class CListUI : public CVerticalLayoutUI {
public:
    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    UINT GetControlFlags() const override;

    CListHeaderUI* GetHeader() const { return m_pHeader; }
    // Rows, without the header.
    int GetCount() const;
    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(const CControlUI* control) const;

    int GetCurSel() const { return m_iCurSel; }
    // -1 clears the selection; false when the index is out of range or already selected.
    bool SelectItem(int index, bool takeFocus = false);

    // A header goes first; a row (index among the rows) is given this list as its owner.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    void RemoveAll() override;

    void SetAttribute(std::wstring_view name, std::wstring_view value) override;
    // Row colours by state ("itembkcolor" ... see ListItemLook).
    const ListItemLook& GetItemLook() const { return m_itemLook; }

private:
    int FirstRow() const { return m_pHeader ? 1 : 0; }

    CListHeaderUI* m_pHeader = nullptr;
    int m_iCurSel = -1;
    ListItemLook m_itemLook;
};

}  // namespace toolkit
