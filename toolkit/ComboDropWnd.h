// The popup in which a combo shows its items: under the combo (above it when the monitor has no room
// below), as high as the items up to the combo's drop-down height, scrolled by the wheel. A click on
// an item selects it and closes the popup; Escape or the loss of the focus closes it too. The window
// deletes its own object when it is gone.
#pragma once

#include "toolkit/CWindowWnd.h"

namespace toolkit {

class CComboUI;

class CComboDropWnd : public CWindowWnd {
public:
    // Creates and shows the popup; false when it could not (the object is gone then).
    bool Open(CComboUI* combo);
    // The combo goes away or closes the popup: the window is destroyed at once.
    void DetachFromCombo();

    CComboUI* GetCombo() const { return m_pCombo; }
    int GetHotIndex() const { return m_iHot; }
    // The index of the visible item under a point (window pixels), or -1.
    int ItemAt(Point point) const;

    // The items as the combo's window draws them, on a white panel with a thin frame.
    void Paint(Image& target, std::span<const Rect> dirty) override;

protected:
    std::wstring GetNativeClassName() const override { return L"ComboDropWnd"; }
    LRESULT HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnWindowDestroyed(HWND hwnd) override;

private:
    int ItemHeight(int index) const;
    int ContentHeight() const;
    void LayOutItems();
    void SetHot(int index);

    CComboUI* m_pCombo = nullptr;
    int m_iHot = -1;
    int m_iScroll = 0;  // pixels scrolled down
};

}  // namespace toolkit
