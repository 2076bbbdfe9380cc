/*
 * Chooses monitors for rectangles and shifts rectangles into an area. The list is fetched afresh
 * from the window backend for each lookup and results are copies, so a caller holds nothing that a
 * display change could leave dangling. Without monitors a default DisplayInfo comes back.
 */
#include "toolkit/Monitors.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace toolkit {
namespace {

long long OverlapArea(const Rect& a, const Rect& b) {
    const Rect i = a.Intersect(b);
    // Widened before the multiplication, so a large overlap does not overflow int.
    return i.IsEmpty() ? 0 : static_cast<long long>(i.Width()) * i.Height();
}

// Distance from a point to the nearest point of a rectangle, per axis summed.
long long Distance(const Rect& r, Point p) {
    // The right and bottom edges are exclusive: with right at 1920, x = 1919 gives 0 and x = 1920
    // gives 1.
    const long long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    const long long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx + dy;
}

}  // namespace

std::vector<DisplayInfo> GetMonitors() { return GetWindowBackend().GetMonitors(); }

DisplayInfo PrimaryMonitor() {
    const std::vector<DisplayInfo> monitors = GetMonitors();
    if (monitors.empty()) return {};
    for (const DisplayInfo& m : monitors)
        if (m.primary) return m;
    for (const DisplayInfo& m : monitors)
        if (m.bounds.left == 0 && m.bounds.top == 0) return m;
    return monitors.front();
}

DisplayInfo MonitorFromRect(const Rect& rect) {
    const std::vector<DisplayInfo> monitors = GetMonitors();
    if (monitors.empty()) return {};
    const DisplayInfo* best = nullptr;
    // Starting from 0 with a strict comparison leaves best null when nothing overlaps and gives a
    // tie to the monitor listed first.
    long long bestArea = 0;
    for (const DisplayInfo& m : monitors) {
        const long long area = OverlapArea(m.bounds, rect);
        if (area > bestArea) {
            best = &m;
            bestArea = area;
        }
    }
    if (best) return *best;
    const Point centre{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
    long long nearest = std::numeric_limits<long long>::max();
    for (const DisplayInfo& m : monitors) {
        const long long d = Distance(m.bounds, centre);
        if (d < nearest) {
            best = &m;
            nearest = d;
        }
    }
    return *best;
}

Rect KeepInside(const Rect& rect, const Rect& area) {
    const int width = rect.Width();
    const int height = rect.Height();
    // The far edges go first so that the near ones win. A width of 150 at left 50 in an area from
    // 0 to 100 gives -50 here, then 0 below.
    int left = std::min(rect.left, area.right - width);
    int top = std::min(rect.top, area.bottom - height);
    left = std::max(left, area.left);
    top = std::max(top, area.top);
    return {left, top, left + width, top + height};
}

}  // namespace toolkit
