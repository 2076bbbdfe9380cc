/*
 * Converts splines and ellipse angles into the Bezier points and arc parameters that cairo's path
 * calls take. Both functions are pure calculations without shared state.
 */
#include "toolkit/CurveMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace toolkit {

std::vector<PointF> CardinalSplineToBeziers(std::span<const Point> points, float tension) {
    std::vector<PointF> out;
    const std::size_t n = points.size();
    if (n < 2) return out;
    out.reserve(3 * (n - 1) + 1);
    const auto at = [&](std::ptrdiff_t i) {
        // Past either end the end point stands in for the missing neighbour.
        const Point p = points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
        return PointF{static_cast<double>(p.x), static_cast<double>(p.y)};
    };
    // For x = 0, 30, 60 and tension 0.5, k is 1/6 and the first segment's control points lie at 5
    // and 20.
    const double k = tension / 3.0;
    out.push_back(at(0));
    for (std::ptrdiff_t i = 0; i + 1 < static_cast<std::ptrdiff_t>(n); ++i) {
        const PointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        out.push_back({p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k});
        out.push_back({p2.x - (p3.x - p1.x) * k, p2.y - (p3.y - p1.y) * k});
        out.push_back(p2);
    }
    return out;
}

double EllipseParameter(double degrees, double rx, double ry) {
    const double theta = degrees * std::numbers::pi / 180.0;
    if (rx <= 0 || ry <= 0) return theta;
    const double t = std::atan2(rx * std::sin(theta), ry * std::cos(theta));
    // atan2 gives the angle within one turn; it lies in theta's quadrant, so the nearest turn is theta's.
    const double turn = 2 * std::numbers::pi;
    // On a circle, 450 degrees gives t = 90; one turn is added back.
    return t + turn * std::round((theta - t) / turn);
}

}  // namespace toolkit
