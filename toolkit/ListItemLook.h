// How the rows of a list or the items of a combo look, given on the list or the combo:
// "itembkcolor", "itemhotbkcolor", "itemselectedbkcolor", "itemtextcolor", "itemselectedtextcolor".
// A colour left at 0 takes the row's own, or the flat look's for hot and selected rows.
#pragma once

#include <string_view>

#include "toolkit/Geometry.h"

namespace toolkit {

struct ListItemLook {
    ARGB bk = 0;
    ARGB hotBk = 0;
    ARGB selectedBk = 0;
    ARGB text = 0;
    ARGB selectedText = 0;

    // Takes the attribute when it is one of the above; false otherwise.
    bool SetAttribute(std::wstring_view name, std::wstring_view value);
    // The background of a row whose own background colour is ownBk.
    ARGB Background(bool selected, bool hot, ARGB ownBk) const;
};

}  // namespace toolkit
