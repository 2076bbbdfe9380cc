// The geometry the canvas turns its curve and pie primitives into, kept apart so it can be checked.
#pragma once

#include <span>
#include <vector>

#include "toolkit/Geometry.h"

namespace toolkit {

inline constexpr float kDefaultCurveTension = 0.5f;

// Points of a cardinal spline through `points` as a poly-Bezier: the first point, then two control
// points and an end point per segment (3 (n - 1) + 1 points). Empty for fewer than two points.
std::vector<PointF> CardinalSplineToBeziers(std::span<const Point> points, float tension);

// The parameter angle (radians) of the point of an ellipse with radii rx, ry that lies in the direction
// `degrees` (clockwise from +x with y down) seen from the centre. Whole turns are kept, so a sweep of
// 360 degrees stays a whole turn.
double EllipseParameter(double degrees, double rx, double ry);

}  // namespace toolkit
