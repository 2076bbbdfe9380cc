/*
 * Draws the stock arrows, check marks and field frames through Canvas primitives, keeping no state
 * of its own.
 */
#include "toolkit/FlatLook.h"

#include <algorithm>

#include "toolkit/Canvas.h"

namespace toolkit::flat {

void DrawArrow(Canvas& canvas, const Rect& bounds, Arrow direction, int size, ARGB colour) {
    size = std::max(size, 2);
    const int cx = (bounds.left + bounds.right) / 2;
    const int cy = (bounds.top + bounds.bottom) / 2;
    // One row (or column) per pixel, each two pixels shorter than the one before.
    for (int i = 0; i < size; ++i) {
        // Size 4 gives half widths 3, 2, 1, 0, so rows of 7, 5, 3 and 1 pixels around the centre
        // one.
        const int half = size - 1 - i;
        if (direction == Arrow::Down) {
            const int y = cy - size / 2 + i;
            canvas.FillRect({cx - half, y, cx + half + 1, y + 1}, colour);
        } else {
            const int x = cx - size / 2 + i;
            canvas.FillRect({x, cy - half, x + 1, cy + half + 1}, colour);
        }
    }
}

void DrawCheckMark(Canvas& canvas, const Rect& bounds, double penWidth, ARGB colour) {
    const int w = bounds.Width(), h = bounds.Height();
    // Multiplying before dividing keeps the integer fraction: for w = 16, 16 * 2 / 10 is 3.
    const Point a{bounds.left + w * 2 / 10, bounds.top + h * 5 / 10};
    const Point b{bounds.left + w * 4 / 10, bounds.top + h * 7 / 10};
    const Point c{bounds.left + w * 8 / 10, bounds.top + h * 3 / 10};
    // Two straight Bezier segments: the canvas joins them round.
    const Point path[] = {a, a, b, b, b, c, c};
    canvas.DrawBeziers(path, penWidth, colour);
}

void DrawFieldFace(Canvas& canvas, const Rect& rect, FieldState state) {
    canvas.FillRect(rect, state == FieldState::Disabled ? kFieldDisabled : kField);
}

void DrawFieldBorder(Canvas& canvas, const Rect& rect, int penWidth, FieldState state) {
    // Indexed by FieldState, so the order must match the enum and a new state needs an entry here.
    static constexpr ARGB kBorders[] = {kBorder, kBorderHot, kAccent, kBorderDisabled};
    canvas.DrawRect(rect, penWidth, kBorders[static_cast<int>(state)]);
}

}  // namespace toolkit::flat
