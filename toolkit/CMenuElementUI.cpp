#include "toolkit/CMenuElementUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWnd.h"
#include "toolkit/CPaintManagerUI.h"

namespace toolkit {

std::wstring_view CMenuElementUI::GetClass() const { return L"MenuElementUI"; }

void* CMenuElementUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"MenuElement")) return this;
    return CContainerUI::GetInterface(name);
}

bool CMenuElementUI::HasSubItems() const {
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
    if (!m_pManager || !m_pManager->GetRoot()) return nullptr;
    const auto* root = static_cast<CMenuUI*>(m_pManager->GetRoot()->GetInterface(L"Menu"));
    return root ? root->GetMenuWnd() : nullptr;
}

bool CMenuElementUI::IsChecked() const {
    const CMenuWnd* menu = GetMenuWnd();
    return menu ? menu->IsItemChecked(m_sName) : CMenuWnd::GetGlobalMenuCheck(m_sName);
}

void CMenuElementUI::SetChecked(bool checked) {
    if (CMenuWnd* menu = GetMenuWnd())
        menu->SetItemChecked(m_sName, checked);
    else
        CMenuWnd::SetGlobalMenuCheck(m_sName, checked);
    Invalidate();
}

CMenuElementUI* CMenuElementUI::Clone() const {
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
    if (CMenuWnd* menu = GetMenuWnd()) menu->OnItemClicked(this);
    return true;
}

Size CMenuElementUI::EstimateSize(Size available) {
    Size size = CContainerUI::EstimateSize(available);
    if (size.cy <= 0) size.cy = Scale(kDefaultHeight);
    return size;
}

void CMenuElementUI::SetPos(const Rect& rc, bool needInvalidate) { CControlUI::SetPos(rc, needInvalidate); }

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

}  // namespace toolkit
