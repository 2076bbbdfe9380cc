#include "toolkit/CListLabelElementUI.h"

#include "toolkit/AttributeParse.h"

namespace toolkit {

std::wstring_view CListLabelElementUI::GetClass() const { return L"ListLabelElementUI"; }

void* CListLabelElementUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"ListLabelElement")) return this;
    return CLabelUI::GetInterface(name);
}

void CListLabelElementUI::SetSelectedState(bool selected) {
    m_bSelected = selected;
    Invalidate();
}

void CListLabelElementUI::SetHotState(bool hot) {
    m_bHot = hot;
    Invalidate();
}

}  // namespace toolkit
