// An image as layouts and controls describe it: a plain file name, or attributes
// "file='a.png' res='a.png' restype='PNG' dest='l,t,r,b' source='l,t,r,b'". Dest is relative to the
// control (layout units), source is in the image's pixels; empty rectangles mean the whole control
// or the whole image.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/Geometry.h"

namespace toolkit {

struct ImageDescription {
    std::wstring file;
    std::wstring resType;
    Rect dest;
    Rect source;
    friend bool operator==(const ImageDescription&, const ImageDescription&) = default;
};

ImageDescription ParseImageDescription(std::wstring_view description);

}  // namespace toolkit
