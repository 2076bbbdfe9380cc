#include "toolkit/COptionUI.h"

#include <algorithm>

#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"

namespace toolkit {

COptionUI::~COptionUI() {
    if (m_pManager && !m_sGroupName.empty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

std::wstring_view COptionUI::GetClass() const { return L"OptionUI"; }

void* COptionUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Option")) return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    if (m_pManager && m_pManager != manager && !m_sGroupName.empty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    CButtonUI::SetManager(manager, parent);
    if (m_pManager && !m_sGroupName.empty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(std::wstring_view group) {
    if (m_sGroupName == group) return;
    if (m_pManager && !m_sGroupName.empty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = group;
    if (m_pManager && !m_sGroupName.empty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::Selected(bool selected, bool notify) {
    if (m_bSelected == selected) return;
    m_bSelected = selected;
    SetButtonState(selected ? m_uButtonState | UISTATE_SELECTED : m_uButtonState & ~UISTATE_SELECTED);
    if (!m_pManager) return;
    const auto self = Observe();
    if (selected && !m_sGroupName.empty()) {
        const std::wstring group = m_sGroupName;
        for (CControlUI* member : m_pManager->GetOptionGroup(group)) {
            // A handler of an earlier member may have removed this one; the group list is current.
            const std::vector<CControlUI*> current = m_pManager->GetOptionGroup(group);
            if (member == this || std::find(current.begin(), current.end(), member) == current.end()) continue;
            auto* option = static_cast<COptionUI*>(member->GetInterface(L"Option"));
            if (!option || !option->IsSelected()) continue;
            option->Selected(false, notify);
            if (!self.Alive()) return;
        }
    }
    if (notify) m_pManager->SendNotify(this, L"selectchanged");
}

bool COptionUI::Activate() {
    if (!IsVisible() || !IsEnabled()) return false;
    if (!m_sGroupName.empty() && m_bSelected) return true;
    const auto self = Observe();
    if (m_pManager) m_pManager->SendNotify(this, L"click");
    if (!self.Alive()) return true;
    Selected(m_sGroupName.empty() ? !m_bSelected : true);
    return true;
}

void COptionUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"group")) {
        SetGroup(value);
    } else if (EqualsNoCase(name, L"selected")) {
        Selected(ParseBool(value), false);
    } else if (EqualsNoCase(name, L"selectedimage")) {
        m_sSelectedImage = value;
    } else if (EqualsNoCase(name, L"selectedhotimage")) {
        m_sSelectedHotImage = value;
    } else if (EqualsNoCase(name, L"selectedtextcolor")) {
        m_dwSelectedTextColor = ParseColor(value);
    } else if (EqualsNoCase(name, L"selectedbkcolor")) {
        m_dwSelectedBkColor = ParseColor(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
    Invalidate();
}

}  // namespace toolkit
