/*
 * Turns computed coordinates into bounded whole pixels and strokes a point list as one
 * poly-Bezier.
 */
#include "ui/controls/CurvePoints.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr double kFarOutside = 1.0e6;

}  // namespace

int TruncateToPixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kFarOutside, kFarOutside));
}

int RoundToPixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -kFarOutside, kFarOutside)));
}

void DrawCurveBeziers(toolkit::Canvas& canvas, const std::vector<toolkit::Point>& points, double penWidth,
                      toolkit::ARGB colour) {
    if (points.size() < 5) return;
    const std::size_t drawn = points.size() - 1;
    // Eight points leave seven once the last is dropped and give two segments; seven leave six, of
    // which four are drawn.
    const std::size_t whole = (drawn - 1) / 3 * 3 + 1;
    canvas.DrawBeziers(std::span(points).first(whole), penWidth, colour);
}
