// One monitor of the window backend's display list.
#pragma once

#include "toolkit/Geometry.h"

namespace toolkit {

struct DisplayInfo {
    Rect bounds;           // in the desktop's coordinates
    Rect workArea;         // bounds less task bars and docks
    bool primary = false;  // the monitor at 0,0
};

}  // namespace toolkit
