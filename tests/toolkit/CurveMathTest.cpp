// The geometry behind the cardinal spline and the pie.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/CurveMath.h"

using namespace toolkit;

namespace {

void ExpectPoints(const std::vector<PointF>& actual, const std::vector<PointF>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST(CardinalSpline, ControlPointsFollowTheNeighbours) {
    // From P1 to P2 the controls are P1 + (P2 - P0) t/3 and P2 - (P3 - P1) t/3, ends repeated.
    const Point points[] = {{0, 0}, {30, 30}, {60, 0}};
    ExpectPoints(CardinalSplineToBeziers(points, 0.5f),
                 {{0, 0}, {5, 5}, {20, 30}, {30, 30}, {40, 30}, {55, 5}, {60, 0}});
    // Tension 0 is a polyline: the controls sit on the points.
    ExpectPoints(CardinalSplineToBeziers(points, 0.0f),
                 {{0, 0}, {0, 0}, {30, 30}, {30, 30}, {30, 30}, {60, 0}, {60, 0}});
}

TEST(CardinalSpline, TwoPointsMakeAStraightSegmentAndFewerNothing) {
    const Point points[] = {{0, 0}, {30, 60}};
    ExpectPoints(CardinalSplineToBeziers(points, 0.5f), {{0, 0}, {5, 10}, {25, 50}, {30, 60}});
    EXPECT_TRUE(CardinalSplineToBeziers(std::span(points).first(1), 0.5f).empty());
    EXPECT_EQ(CardinalSplineToBeziers(std::vector<Point>(10), 0.5f).size(), 28u);
    EXPECT_EQ(kDefaultCurveTension, 0.5f);
}

TEST(EllipseParameter, MapsDirectionsToTheEllipsesParameter) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double degrees, rx, ry, expected;
    };
    const Case cases[] = {
        {30, 5, 5, pi / 6},          // a circle: the angle itself
        {45, 2, 1, std::atan(2.0)},  // the point in direction (1, 1) of x = 2 cos t, y = sin t
        {90, 2, 1, pi / 2},          // axes stay put
        {180, 3, 1, pi},
        {-90, 2, 1, -pi / 2},
        {360, 2, 1, 2 * pi},  // whole turns are kept
        {450, 2, 1, 2.5 * pi},
        {225, 2, 1, pi + std::atan(2.0)},  // third quadrant
    };
    for (const Case& c : cases) EXPECT_NEAR(EllipseParameter(c.degrees, c.rx, c.ry), c.expected, 1e-9) << c.degrees;
}

}  // namespace
