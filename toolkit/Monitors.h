// The monitors of the window backend and where a rectangle belongs among them.
#pragma once

#include <vector>

#include "toolkit/WindowBackend.h"

namespace toolkit {

std::vector<DisplayInfo> GetMonitors();
// The primary monitor (else the one at 0,0, else the first).
DisplayInfo PrimaryMonitor();
// The monitor the rectangle overlaps most; when it overlaps none, the nearest one.
DisplayInfo MonitorFromRect(const Rect& rect);
// Moves rect (keeping its size) so that it lies inside area; a rect larger than area keeps its
// top-left corner at area's.
Rect KeepInside(const Rect& rect, const Rect& area);

}  // namespace toolkit
