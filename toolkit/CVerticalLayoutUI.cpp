/*
 * Passes a new rectangle to CControlUI before LayOutLine arranges the children vertically, and
 * answers interface lookups by name, asking the container for other names.
 */
#include "toolkit/CVerticalLayoutUI.h"

#include "toolkit/AttributeParse.h"

namespace toolkit {

std::wstring_view CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

void* CVerticalLayoutUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"VerticalLayout")) return this;
    return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(const Rect& rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    LayOutLine(true);
}

}  // namespace toolkit
