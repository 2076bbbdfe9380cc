/*
 * Copies colour attributes into the fields and works out a row's background from them at the time
 * of the call, so a colour set later counts from the next call on.
 */
#include "toolkit/ListItemLook.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/FlatLook.h"

namespace toolkit {

bool ListItemLook::SetAttribute(std::wstring_view name, std::wstring_view value) {
    ARGB* target = EqualsNoCase(name, L"itembkcolor")             ? &bk
                   : EqualsNoCase(name, L"itemhotbkcolor")        ? &hotBk
                   : EqualsNoCase(name, L"itemselectedbkcolor")   ? &selectedBk
                   : EqualsNoCase(name, L"itemtextcolor")         ? &text
                   : EqualsNoCase(name, L"itemselectedtextcolor") ? &selectedText
                                                                  : nullptr;
    if (target) *target = ParseColor(value);
    return target != nullptr;
}

ARGB ListItemLook::Background(bool selected, bool hot, ARGB ownBk) const {
    // Selected wins over hot, and both ignore ownBk: a row that is selected and hot, with just
    // hotBk set, gets flat::kItemSelected.
    if (selected) return selectedBk ? selectedBk : flat::kItemSelected;
    if (hot) return hotBk ? hotBk : flat::kItemHot;
    return ownBk ? ownBk : bk;
}

}  // namespace toolkit
