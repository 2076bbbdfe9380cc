// Reading attribute values as layouts write them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/Geometry.h"

namespace toolkit {

// Compares ignoring the case of ASCII letters (tag, attribute and control names).
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWith(std::wstring_view text, std::wstring_view prefix);

// "true" in any case is true, anything else false.
bool ParseBool(std::wstring_view value);
// A leading decimal number with an optional sign; fallback when there is none.
int ParseInt(std::wstring_view value, int fallback = 0);
// Hexadecimal 0xAARRGGBB with an optional leading "#" or "0x"; six digits (RRGGBB) are opaque.
ARGB ParseColor(std::wstring_view value);
// "left,top,right,bottom"; missing numbers are 0.
Rect ParseRect(std::wstring_view value);
// "cx,cy".
Size ParseSize(std::wstring_view value);
// name="value" pairs separated by blanks; values in double or single quotes.
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view list);

}  // namespace toolkit
