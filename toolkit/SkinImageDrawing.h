// Drawing an image the way a control's image attributes describe it: a file of the skin archive
// (its "name@S.ext" variant at the window's scale when the archive has one), dest relative to the
// control in layout units (empty: the whole control), source in the chosen file's pixels (empty: the
// whole image). UI thread only.
#pragma once

#include <string_view>

#include "toolkit/Geometry.h"

namespace toolkit {

class Canvas;
class CPaintManagerUI;

// item is the control's rectangle in window pixels; manager gives the scale (none: 100). False when
// the description names no image the archive holds and can decode.
bool DrawSkinImage(Canvas& canvas, const CPaintManagerUI* manager, const Rect& item, std::wstring_view description);

}  // namespace toolkit
