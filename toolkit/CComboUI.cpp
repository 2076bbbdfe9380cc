/*
 * Treats the container's children as the items of a drop-down and keeps the selection as an index,
 * m_iCurSel, with -1 for none. AddAt, Remove and RemoveAll adjust that index and close the popup,
 * so neither refers to an item that has moved or died. The popup is a separate window known
 * through m_pDropWnd, which is null whenever it is closed; both sides can end the link. Layout,
 * hit testing and painting skip the container's versions and use the plain control's, because the
 * items live in the popup. The face, arrow, text and border follow from the button bits,
 * m_pDropWnd and whether images are set.
 */
#include "toolkit/CComboUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/ComboDropWnd.h"
#include "toolkit/NotifyTypes.h"

namespace toolkit {

// The popup has to let go of the combo before the members and items are destroyed.
CComboUI::~CComboUI() { CloseDropDown(); }

std::wstring_view CComboUI::GetClass() const { return L"ComboUI"; }

void* CComboUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Combo")) return this;
    return CContainerUI::GetInterface(name);
}

UINT CComboUI::GetControlFlags() const { return IsEnabled() && IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0; }

// Rewrites the flag on every item, so a selection of -1 clears them all. Children that don't
// answer to "ListLabelElement" are passed over.
void CComboUI::MarkSelected() {
    for (int i = 0; i < GetCount(); ++i)
        if (auto* item = static_cast<CListLabelElementUI*>(GetItemAt(i)->GetInterface(L"ListLabelElement")))
            item->SetSelectedState(i == m_iCurSel);
}

bool CComboUI::SelectItem(int index, bool takeFocus) {
    if (index < -1 || index >= GetCount() || index == m_iCurSel) return false;
    const int old = m_iCurSel;
    // The index and the item flags change before focus moves or the notification goes out, so
    // handlers already see the new selection.
    m_iCurSel = index;
    MarkSelected();
    Invalidate();
    // Moving the focus can run handlers that destroy this combo, so its members are read again
    // only if the observer says it is alive.
    const auto self = Observe();
    if (takeFocus) SetFocus();
    if (self.Alive() && m_pManager)
        m_pManager->SendNotify(this, notify::kItemSelect, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    return true;
}

// With no selection GetItemAt(-1) gives nullptr, hence the empty text.
std::wstring CComboUI::GetText() const {
    const CControlUI* item = GetItemAt(m_iCurSel);
    return item ? item->GetText() : std::wstring();
}

bool CComboUI::Activate() {
    if (!IsVisible() || !IsEnabled()) return false;
    if (m_pDropWnd) return true;
    auto* window = new CComboDropWnd();
    // Set before Open, so the combo already counts as dropped while the window is being opened.
    m_pDropWnd = window;
    if (!window->Open(this)) m_pDropWnd = nullptr;  // it has deleted itself
    return true;
}

void CComboUI::CloseDropDown() {
    if (CComboDropWnd* window = m_pDropWnd) {
        // Cleared before detaching, so if the window calls OnDropClosed meanwhile, the pointers
        // differ and the call does nothing.
        m_pDropWnd = nullptr;
        window->DetachFromCombo();
        Invalidate();
    }
}

// The combo looks pressed while its drop-down is open.
void CComboUI::OnDropClosed(CComboDropWnd* window) {
    // A window that is no longer the current one must not clear the pointer to its successor.
    if (m_pDropWnd != window) return;
    m_pDropWnd = nullptr;
    Invalidate();
}

bool CComboUI::AddAt(CControlUI* control, int index) {
    // Worked out before the insertion but applied only if it succeeds. With item 2 selected,
    // inserting at 2 makes the selection 3, while inserting at 3 leaves it at 2. With no selection
    // it is false for every valid index.
    const bool before = control && index >= 0 && index <= m_iCurSel;
    if (!CContainerUI::AddAt(control, index)) return false;
    // The drop-down was sized and laid out for the items it had.
    CloseDropDown();
    if (before) ++m_iCurSel;
    return true;
}

bool CComboUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    if (index < 0) return false;
    // The popup closes and the index is corrected while the item still exists; the base call
    // deletes it. With item 3 selected, removing item 1 leaves 2. No "itemselect" is sent.
    CloseDropDown();
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    return CContainerUI::Remove(control);
}

void CComboUI::RemoveAll() {
    CloseDropDown();
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

// The items belong to the drop-down, not to the window's layout.
void CComboUI::SetPos(const Rect& rc, bool needInvalidate) { CControlUI::SetPos(rc, needInvalidate); }

// The items' rectangles belong to the popup, so the hit test must not descend into them.
CControlUI* CComboUI::FindControlAt(Point point) { return CControlUI::FindControlAt(point); }

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled() && m_rcItem.Contains(event.ptMouse)) {
                // The list opens on the press, not on the release. The pushed bit goes when the
                // button comes up, but FieldState keeps the pressed look while m_pDropWnd is set.
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Invalidate();
                Activate();
            }
            return;
        case UIEVENT_BUTTONUP:
        case UIEVENT_CAPTURELOST:
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            return;
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) m_uButtonState |= UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
        case UIEVENT_DBLCLICK:
            return;
        default:
            CContainerUI::DoEvent(event);
    }
}

void CComboUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"dropboxsize"))
        SetDropBoxSize(ParseSize(value));
    else if (EqualsNoCase(name, L"textpadding"))
        m_rcTextPadding = ParseRect(value);
    else if (EqualsNoCase(name, L"normalimage"))
        m_sNormalImage = value;
    else if (EqualsNoCase(name, L"hotimage"))
        m_sHotImage = value;
    else if (EqualsNoCase(name, L"pushedimage"))
        m_sPushedImage = value;
    else if (EqualsNoCase(name, L"disabledimage"))
        m_sDisabledImage = value;
    else if (EqualsNoCase(name, L"hotbkcolor"))
        m_dwHotBkColor = ParseColor(value);
    else if (m_itemLook.SetAttribute(name, value))
        Invalidate();
    else
        CContainerUI::SetAttribute(name, value);
}

// Bypasses the container's painting, which would draw the items in the window as well.
void CComboUI::DoPaint(Canvas& canvas, const Rect& dirty) { CControlUI::DoPaint(canvas, dirty); }

// One image is enough to turn off the flat face, arrow and border, even in states that have no
// image.
bool CComboUI::HasImages() const {
    return !m_sNormalImage.empty() || !m_sHotImage.empty() || !m_sPushedImage.empty() || !m_sDisabledImage.empty();
}

flat::FieldState CComboUI::FieldState() const {
    if (!IsEnabled()) return flat::FieldState::Disabled;
    if (m_pDropWnd || (m_uButtonState & UISTATE_PUSHED)) return flat::FieldState::Focused;
    return m_uButtonState & UISTATE_HOT ? flat::FieldState::Hot : flat::FieldState::Normal;
}

void CComboUI::PaintBkColor(Canvas& canvas) {
    const flat::FieldState state = FieldState();
    // The hover colour needs HasOwnFrame; without it the colour is ignored. PaintBorder makes the
    // same choice between flat and own drawing, so the two conditions must stay in step.
    if (m_dwHotBkColor && HasOwnFrame() && (state == flat::FieldState::Hot || state == flat::FieldState::Focused))
        canvas.FillRect(m_rcPaint, AdjustColor(m_dwHotBkColor));
    else if (HasOwnFrame() || HasImages())
        CContainerUI::PaintBkColor(canvas);
    else
        flat::DrawFieldFace(canvas, m_rcItem, state);
}

void CComboUI::PaintStatusImage(Canvas& canvas) {
    if (!HasImages()) {
        // PaintText keeps the same 20 units free at the right, so a change here has to be made
        // there too.
        const int arrow = Scale(20);
        const ARGB colour = IsEnabled() ? flat::kBorderHot : flat::kBorderDisabled;
        flat::DrawArrow(canvas, {m_rcItem.right - arrow, m_rcItem.top, m_rcItem.right, m_rcItem.bottom},
                        flat::Arrow::Down, std::max(3, Scale(4)), colour);
        return;
    }
    if (!IsEnabled()) {
        if (!DrawImage(canvas, m_sDisabledImage)) DrawImage(canvas, m_sNormalImage, flat::kDisabledImageAlpha);
        return;
    }
    if ((m_uButtonState & UISTATE_PUSHED) && DrawImage(canvas, m_sPushedImage)) return;
    if ((m_uButtonState & (UISTATE_HOT | UISTATE_PUSHED)) && DrawImage(canvas, m_sHotImage)) return;
    DrawImage(canvas, m_sNormalImage);
}

void CComboUI::PaintText(Canvas& canvas) {
    CControlUI* selected = GetItemAt(m_iCurSel);
    const auto* item = selected ? static_cast<CLabelUI*>(selected->GetInterface(L"Label")) : nullptr;
    if (!item) return;
    const auto* element = static_cast<CListLabelElementUI*>(selected->GetInterface(L"ListLabelElement"));
    const Rect pad = GetTextPadding();
    Rect rect{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right,
              m_rcItem.bottom - pad.bottom};
    // The 6-unit indent applies only when no padding is set at all. The right edge stops short of
    // the arrow: unscaled, in a combo 150 wide, a right padding of 4 gives 146, cut to 130, while
    // a padding of 30 gives 120 and stays.
    if (!HasImages()) {
        if (m_rcTextPadding == Rect{}) rect.left += Scale(6);
        rect.right = std::min(rect.right, m_rcItem.right - Scale(20));
    }
    item->DrawLabelText(canvas, rect,
                        element ? element->GetItemTextColor(IsEnabled(), false) : item->GetPaintTextColor(IsEnabled()));
}

void CComboUI::PaintBorder(Canvas& canvas) {
    // The flat line is at least one pixel thick, so a small scale can't make it vanish.
    if (HasOwnFrame() || HasImages())
        CContainerUI::PaintBorder(canvas);
    else
        flat::DrawFieldBorder(canvas, m_rcItem, std::max(1, Scale(1)), FieldState());
}

}  // namespace toolkit
