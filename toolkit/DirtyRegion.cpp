/*
 * Collects repaint rectangles that never overlap: Add absorbs the stored ones its growing box
 * meets, and Take hands over the result and empties the region.
 */
#include "toolkit/DirtyRegion.h"

#include <algorithm>

namespace toolkit {
namespace {

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void DirtyRegion::Add(const Rect& rect) {
    if (rect.IsEmpty()) return;
    Rect merged = rect;
    // A merge can make the box reach rectangles it did not overlap before: look again until none does.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (it->Intersect(merged).IsEmpty()) {
                ++it;
                continue;
            }
            const Rect before = merged;
            merged = Union(merged, *it);
            // An absorbed rectangle that lay inside the box leaves it unchanged and calls for no
            // further pass. Each repeat follows an erase, so the loop ends.
            grew = grew || !(merged == before);
            it = rects_.erase(it);
        }
    }
    rects_.push_back(merged);
    // Trades precision for a bounded list: the 17th rectangle collapses them all into one box.
    if (rects_.size() > kMaxRects) rects_ = {Bounds()};
}

Rect DirtyRegion::Bounds() const {
    if (rects_.empty()) return {};
    Rect bounds = rects_.front();
    for (const Rect& r : rects_) bounds = Union(bounds, r);
    return bounds;
}

std::vector<Rect> DirtyRegion::Take(const Rect& within) {
    std::vector<Rect> cut;
    for (const Rect& r : rects_)
        if (const Rect c = r.Intersect(within); !c.IsEmpty()) cut.push_back(c);
    rects_.clear();
    return cut;
}

}  // namespace toolkit
