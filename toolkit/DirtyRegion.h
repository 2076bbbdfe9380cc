// The parts of a native window that need painting again: a few rectangles, each overlap merged into
// one, so that a control invalidated many times is painted once and two far-apart controls do not
// repaint everything between them.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/Geometry.h"

namespace toolkit {

class DirtyRegion {
public:
    // Past this many rectangles the region becomes their bounding box.
    static constexpr std::size_t kMaxRects = 16;

    // Empty rectangles are ignored.
    void Add(const Rect& rect);
    void Clear() { rects_.clear(); }
    bool IsEmpty() const { return rects_.empty(); }
    // No two of them overlap.
    const std::vector<Rect>& Rects() const { return rects_; }
    Rect Bounds() const;
    // The rectangles cut to `within` (empty ones dropped); the region is empty afterwards.
    std::vector<Rect> Take(const Rect& within);

private:
    std::vector<Rect> rects_;
};

}  // namespace toolkit
