// A drop-down list. Its items (usually ListLabelElement) are its children but are not laid out in
// the window: a click opens them in a popup under the combo, and a click on an item selects it.
// SelectItem sends "itemselect" synchronously, and only when the selection changes.
#pragma once

#include "toolkit/CContainerUI.h"
#include "toolkit/FlatLook.h"
#include "toolkit/ListItemLook.h"

namespace toolkit {

class CComboDropWnd;

class CComboUI : public CContainerUI {
public:
    ~CComboUI() override;

    std::wstring_view GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    UINT GetControlFlags() const override;

    int GetCurSel() const { return m_iCurSel; }
    // -1 clears the selection; false when the index is out of range or already selected.
    bool SelectItem(int index, bool takeFocus = false);
    // The selected item's text, or empty.
    std::wstring GetText() const override;

    // The drop-down's size in layout units; a width of 0 takes the combo's.
    Size GetDropBoxSize() const { return m_szDropBox; }
    void SetDropBoxSize(Size size) { m_szDropBox = size; }
    Rect GetTextPadding() const { return ScaleRect(m_rcTextPadding); }

    // Opens the drop-down (no "click"); false when the combo is hidden or disabled.
    bool Activate() override;
    bool IsDropped() const { return m_pDropWnd != nullptr; }
    CComboDropWnd* GetDropWindow() const { return m_pDropWnd; }
    void CloseDropDown();

    // The selection stays on the same item: an item inserted at or before it moves it down one, and
    // removing an item before it moves it up one; removing the selected item clears the selection.
    // Either closes an open drop-down.
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    void RemoveAll() override;
    void SetPos(const Rect& rc, bool needInvalidate = true) override;
    CControlUI* FindControlAt(Point point) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(std::wstring_view name, std::wstring_view value) override;

    // The selected item's text in the combo (its own colours and font), over the face by state:
    // the disabled, pushed, hot or normal image, or a flat white field with a drop-down arrow when
    // the layout gives no images. A combo with a background colour of its own takes "hotbkcolor"
    // while hovered or dropped. The items themselves are painted by the drop-down.
    void DoPaint(Canvas& canvas, const Rect& dirty) override;
    void PaintBkColor(Canvas& canvas) override;
    void PaintStatusImage(Canvas& canvas) override;
    void PaintText(Canvas& canvas) override;
    void PaintBorder(Canvas& canvas) override;
    const ListItemLook& GetItemLook() const { return m_itemLook; }

    const std::wstring& GetNormalImage() const { return m_sNormalImage; }
    const std::wstring& GetHotImage() const { return m_sHotImage; }
    const std::wstring& GetPushedImage() const { return m_sPushedImage; }
    const std::wstring& GetDisabledImage() const { return m_sDisabledImage; }
    UINT GetButtonState() const { return m_uButtonState; }

private:
    friend class CComboDropWnd;
    void OnDropClosed(CComboDropWnd* window);
    void MarkSelected();
    bool HasImages() const;
    flat::FieldState FieldState() const;

    int m_iCurSel = -1;
    Size m_szDropBox{0, 150};
    Rect m_rcTextPadding;
    UINT m_uButtonState = 0;
    ARGB m_dwHotBkColor = 0;
    CComboDropWnd* m_pDropWnd = nullptr;
    ListItemLook m_itemLook;
    std::wstring m_sNormalImage;
    std::wstring m_sHotImage;
    std::wstring m_sPushedImage;
    std::wstring m_sDisabledImage;
};

}  // namespace toolkit
