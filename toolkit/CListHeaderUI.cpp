#include "toolkit/CListHeaderUI.h"

#include "toolkit/AttributeParse.h"

namespace toolkit {

std::wstring_view CListHeaderUI::GetClass() const { return L"ListHeaderUI"; }

void* CListHeaderUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"ListHeader")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

}  // namespace toolkit
