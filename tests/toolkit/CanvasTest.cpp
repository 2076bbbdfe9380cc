// The canvas primitives, checked pixel by pixel where the rules fix the pixels.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "CanvasFixture.h"
#include "GoldenImage.h"

using testing_support::CanvasFixture;
using testing_support::InkBounds;
using testing_support::kWhite;
using toolkit::Point;
using toolkit::Rect;

namespace {

constexpr toolkit::ARGB kRed = 0xFFFF0000;
constexpr toolkit::ARGB kBlue = 0xFF0000FF;

// Rows (or columns) of the image that carry colour along the given line, read across it.
std::vector<int> InkedAcross(const toolkit::Image& image, bool horizontal, int along, toolkit::ARGB colour) {
    std::vector<int> inked;
    // For a horizontal line "along" is an x, and the scan runs down that column; for a vertical
    // one it is a y, and the scan runs along that row. Pixels count when they match the colour
    // exactly, so a half-covered edge pixel is left out.
    const int extent = horizontal ? image.Height() : image.Width();
    for (int i = 0; i < extent; ++i)
        if ((horizontal ? image.PixelAt(along, i) : image.PixelAt(i, along)) == colour) inked.push_back(i);
    return inked;
}

TEST(CanvasFill, FillsExactlyTheRectangleAndSkipsTransparentColours) {
    CanvasFixture f(40, 30);
    f.canvas().FillRect({5, 6, 15, 20}, kRed);
    EXPECT_EQ(InkBounds(f.image(), kWhite), (Rect{5, 6, 15, 20}));
    EXPECT_EQ(f.image().PixelAt(5, 6), kRed);
    // Right and bottom are exclusive, so (14, 19) is the last pixel inside a rectangle that ends
    // at 15, 20.
    EXPECT_EQ(f.image().PixelAt(14, 19), kRed);

    // Alpha 0 leaves the pixels alone, whatever the colour bits say.
    f.canvas().FillRect({0, 0, 40, 30}, 0x00000000);
    f.canvas().FillRect({0, 0, 40, 30}, 0x00123456);
    EXPECT_EQ(InkBounds(f.image(), kWhite), (Rect{5, 6, 15, 20}));

    // Half-transparent black over white gives middle grey.
    f.canvas().FillRect({20, 0, 30, 10}, 0x80000000);
    const toolkit::ARGB grey = f.image().PixelAt(25, 5);
    // Alpha 0x80 is 128 of 255, which leaves 255 - 128 = 127 of the white. The canvas itself must
    // stay opaque, as the next check demands.
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 127, 1);
    EXPECT_EQ(grey >> 24, 0xFFu);
}

TEST(CanvasOutline, LiesInsideTheRectangleWithThePenWidth) {
    struct Case {
        int pen;
        int inked;  // columns inked from each edge
    };
    // Pen 0 is expected to draw like pen 1, as a line one pixel wide.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.pen);
        CanvasFixture f(40, 40);
        f.canvas().DrawRect({10, 10, 30, 30}, c.pen, kBlue);
        // The outer bounds stay the same for every pen: a wider pen grows inwards.
        EXPECT_EQ(InkBounds(f.image(), kWhite), (Rect{10, 10, 30, 30}));
        for (int i = 0; i < c.inked; ++i) {
            EXPECT_EQ(f.image().PixelAt(10 + i, 20), kBlue);
            EXPECT_EQ(f.image().PixelAt(29 - i, 20), kBlue);
            EXPECT_EQ(f.image().PixelAt(20, 10 + i), kBlue);
            EXPECT_EQ(f.image().PixelAt(20, 29 - i), kBlue);
        }
        // The first pixel past the pen. With pen 3 the left edge covers columns 10 to 12, so
        // column 13 must still be white.
        EXPECT_EQ(f.image().PixelAt(10 + c.inked, 20), kWhite);
        EXPECT_EQ(f.image().PixelAt(29 - c.inked, 20), kWhite);
    }
}

TEST(CanvasLine, IntegerPensCoverWholePixelRows) {
    struct Case {
        int pen;
        std::vector<int> rows;  // rows (columns) a line at 10 covers, fully in its colour
    };
    // The rows start at 10 - pen / 2 in whole numbers. Pen 3 starts at 9 and covers 9 to 11; pen 2
    // also starts at 9 and covers 9 and 10, so an even pen has its extra row above the line.
    const Case cases[] = {{1, {10}}, {2, {9, 10}}, {3, {9, 10, 11}}, {4, {8, 9, 10, 11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        CanvasFixture f(30, 30);
        f.canvas().DrawLine({2, 10}, {20, 10}, c.pen, kRed);
        // Column 12 lies well between the ends of the line, so what is read there depends on the
        // pen's width alone.
        EXPECT_EQ(InkedAcross(f.image(), true, 12, kRed), c.rows);
        // From the first point to just before the last.
        EXPECT_EQ(InkBounds(f.image(), kWhite).left, 2);
        EXPECT_EQ(InkBounds(f.image(), kWhite).right, 20);

        // Without a clean canvas the horizontal line would still show up in the bounds of the
        // vertical one.
        f.Reset();
        f.canvas().DrawLine({10, 3}, {10, 25}, c.pen, kRed);
        EXPECT_EQ(InkedAcross(f.image(), false, 12, kRed), c.rows);
        EXPECT_EQ(InkBounds(f.image(), kWhite).top, 3);
        EXPECT_EQ(InkBounds(f.image(), kWhite).bottom, 25);
    }
}

TEST(CanvasLine, DottedLineAlternatesDotsAndGapsOfThePenWidth) {
    for (const int pen : {1, 2}) {
        SCOPED_TRACE(pen);
        CanvasFixture f(40, 10);
        f.canvas().DrawDottedLine({0, 4}, {40, 4}, pen, kBlue);
        // Whole-number division groups the pixels into dots: with pen 2, x 0 and 1 are blue, 2 and
        // 3 are white, and 4 is blue again. Row 4 is covered by both pens.
        for (int x = 0; x < 40; ++x) EXPECT_EQ(f.image().PixelAt(x, 4), (x / pen) % 2 == 0 ? kBlue : kWhite) << x;
    }
}

TEST(CanvasBeziers, OnlyThreeKPlusOnePointsDraw) {
    const std::vector<Point> points = {{2, 30},  {10, 2},  {20, 2},  {28, 30}, {36, 58}, {46, 58},
                                       {54, 30}, {56, 20}, {58, 10}, {60, 5},  {62, 2}};
    // Goes through every prefix from none to all 11 points; 4, 7 and 10 are the counts that draw.
    for (std::size_t count = 0; count <= points.size(); ++count) {
        SCOPED_TRACE(count);
        CanvasFixture f(70, 60);
        f.canvas().DrawBeziers(std::span(points).first(count), 2.0, kRed);
        const bool drawn = !InkBounds(f.image(), kWhite).IsEmpty();
        // The test for at least 4 points has to come first. One point would pass the remainder
        // test, since 0 % 3 is 0, and for no points the unsigned count - 1 would wrap around.
        EXPECT_EQ(drawn, count >= 4 && (count - 1) % 3 == 0);
    }
}

TEST(CanvasBeziers, RunFromTheFirstToTheLastPoint) {
    CanvasFixture f(60, 40);
    const Point points[] = {{5, 20}, {20, 0}, {40, 40}, {55, 20}};
    f.canvas().DrawBeziers(points, 3.0, kRed);
    const Rect ink = InkBounds(f.image(), kWhite);
    // The ends are where the path starts and stops (a pen's half width either way); control points pull
    // the curve but are not reached.
    EXPECT_NEAR(ink.left, 5, 2);
    // The path ends at 55, and the exclusive right edge of that pixel is 56.
    EXPECT_NEAR(ink.right, 56, 2);
    // The control points lie at y 0 and 40, but the curve stays much nearer to 20: a quarter of
    // the way along it is at about 14.4.
    EXPECT_GT(ink.top, 0);
    EXPECT_LT(ink.bottom, 40);
    EXPECT_NE(f.image().PixelAt(5, 20), kWhite);
    EXPECT_NE(f.image().PixelAt(55, 20), kWhite);
}

TEST(CanvasCurve, PassesThroughEveryPoint) {
    CanvasFixture f(80, 50);
    const Point points[] = {{5, 40}, {25, 10}, {45, 35}, {70, 8}};
    f.canvas().DrawCurve(points, 2.0, kBlue);
    // Any ink will do here, because a smoothed curve may cover a pixel in part and leave a paler
    // blue.
    for (const Point p : points) EXPECT_NE(f.image().PixelAt(p.x, p.y), kWhite) << p.x << "," << p.y;

    f.Reset();
    // A single point has nothing to be joined to, so nothing may appear.
    f.canvas().DrawCurve(std::span(points).first(1), 2.0, kBlue);
    EXPECT_TRUE(InkBounds(f.image(), kWhite).IsEmpty());
}

TEST(CanvasPie, AnglesRunClockwiseFromPlusX) {
    // Quadrants seen on screen: 0 right-bottom, 1 left-bottom, 2 left-top, 3 right-top.
    struct Case {
        double start, sweep;
        std::array<bool, 4> inked;
    };
    // Degrees grow clockwise on screen because y points down, and a negative sweep turns back: 0
    // with -90 fills the upper right. A sweep past 360 is still one whole disc, and a sweep of 0
    // leaves no ink.
    const Case cases[] = {
        {0, 90, {true, false, false, false}},   {90, 90, {false, true, false, false}},
        {180, 90, {false, false, true, false}}, {270, 90, {false, false, false, true}},
        {0, -90, {false, false, false, true}},  {90, 180, {false, true, true, false}},
        {0, 360, {true, true, true, true}},     {0, 720, {true, true, true, true}},
        {45, 0, {false, false, false, false}},
    };
    // One probe for each quadrant in the order given above, 10 pixels from the centre (20, 20)
    // both ways. That is about 14 from the centre, inside the radius of 20.
    const Point probes[] = {{30, 30}, {10, 30}, {10, 10}, {30, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.sweep);
        CanvasFixture f(40, 40);
        f.canvas().FillPie({0, 0, 40, 40}, c.start, c.sweep, kRed);
        for (int q = 0; q < 4; ++q) EXPECT_EQ(f.image().PixelAt(probes[q].x, probes[q].y) == kRed, c.inked[q]) << q;
    }
}

TEST(CanvasPie, AngleOnAnEllipseIsTheDirectionSeenFromTheCentre) {
    // A 45 degree pie of a wide ellipse ends on the diagonal, not at the parameter's 45 degrees.
    CanvasFixture f(200, 50);
    // The centre is (100, 25). At 20 to the right the diagonal is 20 down, so 17 is inside the pie
    // and 23 is outside, though both are inside the ellipse. Taken as the ellipse's parameter, 45
    // degrees would end at about 5 down and leave the first probe white.
    f.canvas().FillPie({0, 0, 200, 50}, 0, 45, kRed);
    EXPECT_EQ(f.image().PixelAt(100 + 20, 25 + 17), kRed);    // just below the diagonal
    EXPECT_EQ(f.image().PixelAt(100 + 20, 25 + 23), kWhite);  // just beyond it
}

TEST(CanvasEllipse, FillsTheBoundingRectanglesEllipse) {
    CanvasFixture f(60, 40);
    f.canvas().FillEllipse({10, 5, 50, 35}, kBlue);
    // The ellipse has to touch all four sides of its rectangle, so its ink has the same bounds
    // even though the corners stay white.
    EXPECT_EQ(InkBounds(f.image(), kWhite), (Rect{10, 5, 50, 35}));
    EXPECT_EQ(f.image().PixelAt(30, 20), kBlue);
    EXPECT_EQ(f.image().PixelAt(11, 6), kWhite);  // the corner is outside
}

TEST(CanvasClip, NestedClipsIntersectAndEndWithTheirScope) {
    CanvasFixture f(50, 50);
    {
        toolkit::Canvas::Clip outer(f.canvas(), {10, 10, 40, 40});
        {
            toolkit::Canvas::Clip inner(f.canvas(), {0, 20, 50, 30});
            f.canvas().FillRect({0, 0, 50, 50}, kRed);
            // Text has to obey the clips as shapes do; if it ran on, the bounds below would grow.
            f.canvas().DrawText(L"clipped text that runs far", {0, 0, 50, 50}, 0, kBlue, toolkit::DT_SINGLELINE);
        }
        // The overlap of both clips: x from 10 to 40 comes from the outer one and y from 20 to 30
        // from the inner one.
        EXPECT_EQ(InkBounds(f.image(), kWhite), (Rect{10, 20, 40, 30}));
        // Row 12 lies outside the inner clip, which has ended, and inside the outer one, which
        // still cuts the line to x 10 to 40.
        f.canvas().DrawLine({0, 12}, {50, 12}, 1, kBlue);
        EXPECT_EQ(InkBounds(f.image(), kWhite), (Rect{10, 12, 40, 30}));
    }
    // The corner is outside both clips, so it takes colour once both have ended.
    f.canvas().FillRect({0, 0, 2, 2}, kBlue);
    EXPECT_EQ(f.image().PixelAt(0, 0), kBlue);
}

// A held-back backdrop must end up exactly as if it had been filled at once, whatever is drawn after it.
TEST(CanvasBackdrop, EndsAsIfFilledAtOnce) {
    using Draw = std::function<void(toolkit::Canvas&)>;
    // Each case puts a different kind of drawing after the backdrop: one that hides it, one that
    // leaves part of it in sight, one that blends with it or one under a narrower clip.
    const struct {
        const char* what;
        Draw draw;
    } cases[] = {{"nothing", [](toolkit::Canvas&) {}},
                 {"an opaque fill over all of it",
                  [](toolkit::Canvas& c) {
                      c.FillRect({0, 0, 40, 30}, kRed);
                  }},
                 {"an opaque fill over part of it",
                  [](toolkit::Canvas& c) {
                      // Starts at (6, 4) inside a clip that starts at (2, 2), so a strip of
                      // backdrop must remain at the left and at the top.
                      c.FillRect({6, 4, 40, 30}, kRed);
                  }},
                 {"a translucent fill over all of it",
                  [](toolkit::Canvas& c) {
                      // The backdrop shows through this fill, so it has to be on the canvas before
                      // the red is blended in.
                      c.FillRect({0, 0, 40, 30}, 0x80FF0000);
                  }},
                 {"an opaque fill in a narrower clip",
                  [](toolkit::Canvas& c) {
                      const toolkit::Canvas::Clip clip(c, {8, 8, 20, 20});
                      c.FillRect({0, 0, 40, 30}, kRed);
                  }},
                 {"a line before an opaque fill",
                  [](toolkit::Canvas& c) {
                      // The line needs the backdrop beneath it, and the fill that covers the line
                      // stops at row 20, so the backdrop must also show in the rows below.
                      c.DrawLine({0, 10}, {40, 10}, 2, kBlue);
                      c.FillRect({0, 0, 40, 20}, kRed);
                  }},
                 {"text in a narrower clip", [](toolkit::Canvas& c) {
                      const toolkit::Canvas::Clip clip(c, {4, 4, 30, 20});
                      c.DrawText(L"backdrop", {0, 0, 40, 30}, 0, kBlue, toolkit::DT_SINGLELINE);
                  }}};
    // Paints the same picture by either route. The single difference is whether the white is asked
    // for as a backdrop or filled directly.
    const auto paint = [](bool held, const Draw& draw) {
        toolkit::Image image = toolkit::Image::Create(40, 30);
        toolkit::TextRenderer text;
        const toolkit::FontList fonts = testing_support::TestFonts();
        {
            // Clip and canvas end with this block, before the image is handed back. A backdrop
            // that nothing was drawn over must have reached the pixels by then, which is what the
            // "nothing" case checks.
            toolkit::Canvas canvas(image, text, fonts);
            // Green lies underneath, so white that is missing or lands outside the clip can be
            // seen.
            canvas.FillRect({0, 0, 40, 30}, 0xFF00FF00);
            const toolkit::Canvas::Clip clip(canvas, {2, 2, 36, 26});
            if (held)
                canvas.FillBackdrop({0, 0, 40, 30}, kWhite);
            else
                canvas.FillRect({0, 0, 40, 30}, kWhite);
            draw(canvas);
        }
        return image;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const toolkit::Image held = paint(true, c.draw);
        EXPECT_TRUE(testing_support::SamePixels(held, paint(false, c.draw)));
        EXPECT_EQ(held.PixelAt(1, 1), 0xFF00FF00u);  // outside the clip the backdrop was asked under
    }
}

}  // namespace
