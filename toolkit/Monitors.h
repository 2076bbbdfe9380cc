// The monitors of the window backend and where a rectangle belongs among them.
#pragma once

#include <vector>

#include "toolkit/WindowBackend.h"

namespace toolkit {

std::vector<MonitorInfo> GetMonitors();
// The monitor whose top-left corner is 0,0 (the first one when none is).
MonitorInfo PrimaryMonitor();
// The monitor the rectangle overlaps most; when it overlaps none, the nearest one.
MonitorInfo MonitorFromRect(const Rect& rect);
// Moves rect (keeping its size) so that it lies inside area; a rect larger than area keeps its
// top-left corner at area's.
Rect KeepInside(const Rect& rect, const Rect& area);

}  // namespace toolkit
