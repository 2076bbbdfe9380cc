/*
 * One row of a menu: it paints an icon or check mark, a text and a submenu arrow, and passes
 * clicks to the menu window found through the manager's root. Nested menu elements only describe a
 * submenu, so layout, hit testing and painting bypass the container and use CControlUI directly.
 * The check state is not kept in the row but looked up by its name.
 */
#include "toolkit/CMenuElementUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWnd.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"
#include "toolkit/TextFlags.h"

namespace toolkit {

std::wstring_view CMenuElementUI::GetClass() const { return L"MenuElementUI"; }

void* CMenuElementUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"MenuElement")) return this;
    return CContainerUI::GetInterface(name);
}

bool CMenuElementUI::HasSubItems() const {
    // Only children that are menu elements make a submenu; other children do not count.
    for (const auto& item : m_items)
        if (item->GetInterface(L"MenuElement")) return true;
    return false;
}

void CMenuElementUI::SetIcon(std::wstring_view icon) {
    m_sIcon = icon;
    Invalidate();
}

void CMenuElementUI::SetIconSize(Size size) {
    m_szIcon = size;
    Invalidate();
}

CMenuWnd* CMenuElementUI::GetMenuWnd() const {
    // Null when the row has no manager, the window has no root, or the root is not a menu. Callers
    // must handle each of these cases.
    if (!m_pManager || !m_pManager->GetRoot()) return nullptr;
    const auto* root = static_cast<CMenuUI*>(m_pManager->GetRoot()->GetInterface(L"Menu"));
    return root ? root->GetMenuWnd() : nullptr;
}

bool CMenuElementUI::IsChecked() const {
    const CMenuWnd* menu = GetMenuWnd();
    return menu ? menu->IsItemChecked(m_sName) : CMenuWnd::GetGlobalMenuCheck(m_sName);
}

void CMenuElementUI::SetChecked(bool checked) {
    // Must choose the store the same way as IsChecked, or a mark set here would not be read back.
    if (CMenuWnd* menu = GetMenuWnd())
        menu->SetItemChecked(m_sName, checked);
    else
        CMenuWnd::SetGlobalMenuCheck(m_sName, checked);
    Invalidate();
}

CMenuElementUI* CMenuElementUI::Clone() const {
    // The caller gets a new element that is not attached to a manager. Members not copied here
    // keep their defaults, such as the hot flag, so a new property must be added to this list to
    // reach the copy. The check state follows through the copied name.
    auto* copy = new CMenuElementUI();
    copy->m_sName = m_sName;
    copy->m_sText = m_sText;
    copy->m_sUserData = m_sUserData;
    copy->m_sToolTip = m_sToolTip;
    copy->m_bVisible = m_bVisible;
    copy->m_bEnabled = m_bEnabled;
    copy->m_cxyFixed = m_cxyFixed;
    copy->m_rcPadding = m_rcPadding;
    copy->m_dwBackColor = m_dwBackColor;
    copy->m_sBkImage = m_sBkImage;
    copy->m_sIcon = m_sIcon;
    copy->m_szIcon = m_szIcon;
    for (const auto& item : m_items)
        if (const auto* row = static_cast<const CMenuElementUI*>(item->GetInterface(L"MenuElement")))
            copy->Add(row->Clone());
    return copy;
}

bool CMenuElementUI::Activate() {
    if (!IsVisible() || !IsEnabled()) return false;
    // Keep this call last, with no member used after it, since a click may close the menu and
    // destroy the row.
    if (CMenuWnd* menu = GetMenuWnd()) menu->OnItemClicked(this);
    return true;
}

Size CMenuElementUI::EstimateSize(Size available) {
    Size size = CContainerUI::EstimateSize(available);
    if (size.cy <= 0) size.cy = Scale(kDefaultHeight);
    return size;
}

// Skips the container's layout, so submenu elements get no place inside this row.
void CMenuElementUI::SetPos(const Rect& rc, bool needInvalidate) { CControlUI::SetPos(rc, needInvalidate); }

// Returns the row itself or nothing, so the mouse does not reach a nested element.
CControlUI* CMenuElementUI::FindControlAt(Point point) { return CControlUI::FindControlAt(point); }

void CMenuElementUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_MOUSEENTER:
            m_bHot = IsEnabled();
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_bHot = false;
            Invalidate();
            return;
        case UIEVENT_BUTTONUP:
            // The click counts on release, and only inside the row, so dragging off before letting
            // go cancels it.
            if (IsEnabled() && m_rcItem.Contains(event.ptMouse)) Activate();
            return;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
        case UIEVENT_MOUSEMOVE:
            return;
        default:
            CContainerUI::DoEvent(event);
    }
}

void CMenuElementUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"icon"))
        SetIcon(value);
    else if (EqualsNoCase(name, L"iconsize"))
        SetIconSize(ParseSize(value));
    else
        CContainerUI::SetAttribute(name, value);
}

// The container's version is bypassed so that the submenu's elements are not drawn over this row.
void CMenuElementUI::DoPaint(Canvas& canvas, const Rect& dirty) { CControlUI::DoPaint(canvas, dirty); }

Rect CMenuElementUI::IconColumn() const {
    // Leaves room around wide icons but keeps a minimum, so rows with small icons align. At scale
    // one, a 16 wide icon gives 30 and a 24 wide one gives 38.
    const int width = std::max(Scale(30), GetIconSize().cx + Scale(14));
    return {m_rcItem.left, m_rcItem.top, m_rcItem.left + width, m_rcItem.bottom};
}

void CMenuElementUI::PaintBkColor(Canvas& canvas) {
    // Enabled is tested again because a row can be disabled while the mouse is over it. A menu
    // colour of 0 means unset and gives the flat one.
    if (m_bHot && IsEnabled()) {
        CControlUI* root = m_pManager ? m_pManager->GetRoot() : nullptr;
        const auto* menu = root ? static_cast<CMenuUI*>(root->GetInterface(L"Menu")) : nullptr;
        const ARGB hot = menu && menu->GetItemHotBkColor() ? menu->GetItemHotBkColor() : flat::kItemHot;
        canvas.FillRect(m_rcPaint, AdjustColor(hot));
    } else
        CContainerUI::PaintBkColor(canvas);
}

void CMenuElementUI::PaintStatusImage(Canvas& canvas) {
    const Rect column = IconColumn();
    Size size = GetIconSize();
    // The check mark needs a box even when no icon size is set.
    if (size.cx <= 0 || size.cy <= 0) size = {Scale(16), Scale(16)};
    const int left = column.left + (column.Width() - size.cx) / 2;
    const int top = column.top + (column.Height() - size.cy) / 2;
    const Rect icon{left, top, left + size.cx, top + size.cy};
    const std::uint8_t alpha = IsEnabled() ? 255 : flat::kDisabledImageAlpha;
    // An icon that was drawn takes the place of the check mark, so a checked row with an icon
    // shows only the icon.
    if (DrawImageIn(canvas, m_sIcon, icon, alpha) || !IsChecked()) return;
    // The stroke grows with the scale: 1.8 at scale one, 2.7 at one and a half, and not below 1.5.
    flat::DrawCheckMark(canvas, icon, std::max(1.5, Scale(18) / 10.0), TextColour());
}

ARGB CMenuElementUI::TextColour() const {
    if (!m_pManager) return 0xFF000000;
    // Already adjusted here, so the paint methods hand it to the canvas as it is.
    return AdjustColor(IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor());
}

void CMenuElementUI::PaintText(Canvas& canvas) {
    const int arrow = Scale(20);
    // The arrow's strip is kept free even without a submenu, so texts end at the same place in
    // each row. At scale one, a row from 0 to 200 with a 30 wide icon column has its text from 30
    // to 180.
    const Rect rect{IconColumn().right, m_rcItem.top, m_rcItem.right - arrow, m_rcItem.bottom};
    const ARGB colour = TextColour();
    const std::wstring text = GetDisplayText();
    if (!text.empty()) canvas.DrawText(text, rect, -1, colour, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (HasSubItems())
        flat::DrawArrow(canvas, {m_rcItem.right - arrow, m_rcItem.top, m_rcItem.right, m_rcItem.bottom},
                        flat::Arrow::Right, std::max(3, Scale(4)), colour);
}

}  // namespace toolkit
