/*
 * Stores its own rectangle through the base control, then has the container's shared line layout
 * place the children, with false choosing the left-to-right direction.
 */
#include "toolkit/CHorizontalLayoutUI.h"

#include "toolkit/AttributeParse.h"

namespace toolkit {

std::wstring_view CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

void* CHorizontalLayoutUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"HorizontalLayout")) return this;
    return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::SetPos(const Rect& rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    LayOutLine(false);
}

}  // namespace toolkit
