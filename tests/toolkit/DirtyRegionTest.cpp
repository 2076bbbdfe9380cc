/*
 * Checks how DirtyRegion keeps the rectangles added to it: overlapping ones become one box, and
 * too many collapse into a single box around them all. Take hands back the parts inside a given
 * rectangle and leaves the region empty. Results that may hold several rectangles are sorted
 * before they are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/DirtyRegion.h"

namespace {

using toolkit::DirtyRegion;
using toolkit::Rect;

TEST(DirtyRegion, OverlapsMergeAndSeparateRectanglesStaySeparate) {
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> kept;
    };
    const Case cases[] = {
        {"empty ones are ignored", {{5, 5, 5, 10}, {0, 0, 0, 0}}, {}},
        {"the same control twice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {"inside another", {{0, 0, 20, 20}, {5, 5, 10, 10}}, {{0, 0, 20, 20}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, {{0, 0, 10, 10}, {50, 50, 60, 60}}},
        {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        // The first merge makes a box that reaches the third rectangle.
        {"a merge that grows into another", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 5, 35, 8}}, {{0, 0, 40, 10}}},
    };
    for (const Case& c : cases) {
        DirtyRegion region;
        for (const Rect& r : c.added) region.Add(r);
        std::vector<Rect> kept = region.Rects();
        // The expected lists are written by ascending left edge, so the check does not depend on
        // the order in which the region stores its rectangles.
        const auto order = [](const Rect& a, const Rect& b) { return a.left < b.left; };
        std::sort(kept.begin(), kept.end(), order);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST(DirtyRegion, TooManyRectanglesBecomeTheirBoundingBox) {
    DirtyRegion region;
    // Runs one past the limit: 17 rectangles, the last at i = 16 spanning 160 to 165, which sets
    // the right edge of the box.
    for (int i = 0; i <= static_cast<int>(DirtyRegion::kMaxRects); ++i) region.Add({i * 10, 0, i * 10 + 5, 5});
    EXPECT_EQ(region.Rects(), (std::vector<Rect>{{0, 0, 165, 5}}));
}

TEST(DirtyRegion, TakeCutsToTheWindowAndEmptiesTheRegion) {
    DirtyRegion region;
    region.Add({-10, -10, 20, 20});
    region.Add({90, 90, 120, 120});
    region.Add({200, 200, 210, 210});
    // The first is cut at its top left, the second at its bottom right, and the third lies wholly
    // outside and yields no entry.
    std::vector<Rect> taken = region.Take({0, 0, 100, 100});
    std::sort(taken.begin(), taken.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
    EXPECT_EQ(taken, (std::vector<Rect>{{0, 0, 20, 20}, {90, 90, 100, 100}}));
    EXPECT_TRUE(region.IsEmpty());
}

}  // namespace
