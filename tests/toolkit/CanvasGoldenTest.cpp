// Every canvas primitive against its reference picture, at scale 100 and 200. The scenes scale their
// own coordinates, as the controls do: the canvas adds none. See GoldenImage.h to write references anew.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "GoldenImage.h"

using namespace toolkit;

namespace {

// The size at scale 100; at scale 200 the canvas becomes 320 x 200.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

// Coordinates of a scene at scale 100, scaled as the controls scale theirs.
struct Scaler {
    int scale;
    // Multiplies before dividing, so scales that are not whole multiples of 100 keep their
    // fraction until the end: 155 at 200 gives 31000 / 100 = 310.
    int operator()(int v) const { return v * scale / 100; }
    Point operator()(Point p) const { return {(*this)(p.x), (*this)(p.y)}; }
    Rect operator()(Rect r) const { return {(*this)(r.left), (*this)(r.top), (*this)(r.right), (*this)(r.bottom)}; }
    // Takes the points by value, so the scaling changes the copy and not the caller's list.
    std::vector<Point> operator()(std::vector<Point> points) const {
        for (Point& p : points) p = (*this)(p);
        return points;
    }
};

// A 16 x 8 picture of four coloured blocks and a transparent hole, as a PNG would bring it.
Image Picture() {
    Image image = Image::Create(16, 8);
    cairo_t* cr = cairo_create(image.Surface());
    const ARGB colours[] = {0xFFE04040, 0xFF40A040, 0x804040E0, 0xFFF0C000};
    for (int i = 0; i < 4; ++i) {
        // Cairo wants separate channels from 0 to 1 with the colour not multiplied by alpha. The
        // third block's alpha 0x80 becomes 128 / 255, about 0.5.
        cairo_set_source_rgba(cr, (colours[i] >> 16 & 0xFF) / 255.0, (colours[i] >> 8 & 0xFF) / 255.0,
                              (colours[i] & 0xFF) / 255.0, (colours[i] >> 24) / 255.0);
        // Block i covers x from 4i up to 4i + 4, so four blocks fill the 16 columns exactly.
        cairo_rectangle(cr, i * 4, 0, 4, 8);
        cairo_fill(cr);
    }
    // CLEAR wipes colour and alpha together; a transparent source under the default operator would
    // change nothing. The hole spans x 6 to 10 and so cuts into the second and third blocks.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 6, 3, 4, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    return image;
}

// The name serves twice, in the reference's key and in the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct Scene {
    const char* name;
    std::function<void(Canvas&, Scaler)> draw;
    testing_support::GoldenTolerance tolerance{};
};

// The table is built on the first call and then shared, so the test bodies and the name generator
// index the same scenes.
const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = {
        {"fill",
         [](Canvas& c, Scaler s) {
             c.FillRect(s(Rect{10, 10, 70, 60}), 0xFF2060C0);
             c.FillRect(s(Rect{40, 30, 120, 90}), 0x80E04020);  // blends over the first
             c.FillRect(s(Rect{0, 0, 160, 100}), 0x00FF00FF);   // fully transparent: skipped
             c.FillRect(s(Rect{130, 10, 150, 90}), 0xFF000000);
         }},
        {"outline",
         [](Canvas& c, Scaler s) {
             c.DrawRect(s(Rect{10, 10, 70, 50}), s(1), 0xFF444444);
             c.DrawRect(s(Rect{80, 10, 150, 50}), s(3), 0xFFC02020);
             c.DrawRect(s(Rect{10, 60, 150, 90}), s(2), 0xFF2080FF);
         }},
        {"lines",
         [](Canvas& c, Scaler s) {
             c.DrawLine(s(Point{5, 10}), s(Point{155, 10}), s(1), 0xFF444444);
             c.DrawDottedLine(s(Point{5, 25}), s(Point{155, 25}), s(1), 0xFF444444);
             for (int x = 20; x <= 140; x += 30) c.DrawLine(s(Point{x, 35}), s(Point{x, 95}), s(1), 0xFF2060C0);
             c.DrawDottedLine(s(Point{5, 60}), s(Point{155, 60}), s(2), 0xFFC02020);
             c.DrawLine(s(Point{5, 95}), s(Point{155, 40}), s(1), 0xFF000000);
         }},
        {"beziers",
         [](Canvas& c, Scaler s) {
             // Seven points are 3 * 2 + 1: two curves that share the point {80, 50}.
             const std::vector<Point> points =
                 s({{5, 80}, {30, 0}, {55, 0}, {80, 50}, {105, 100}, {130, 100}, {155, 20}});
             c.DrawBeziers(points, s(2), 0xFF00C000);
             c.DrawBeziers(std::span(points).first(5), s(4), 0xFFFF0000);  // 5 points: nothing
         }},
        {"curve",
         [](Canvas& c, Scaler s) {
             // The pen is a double here, 2.0 at scale 100 and 4.0 at 200. The second curve keeps
             // its width of 1.5 at both scales.
             c.DrawCurve(s({{5, 50}, {30, 15}, {60, 80}, {90, 20}, {120, 70}, {155, 40}}), 2.0 * s.scale / 100,
                         0xFFEF7030);
             c.DrawCurve(s({{5, 90}, {80, 60}, {155, 90}}), 1.5, 0xFF0000E3, 0.0f);
         }},
        {"pie",
         [](Canvas& c, Scaler s) {
             // The ring of a progress at a quarter: disc, pie from the bottom, white centre.
             c.FillPie(s(Rect{10, 10, 90, 90}), 0, 360, 0xFFD0D0D0);
             // Angles run clockwise from the right with y pointing down, so 90 is the bottom and
             // this quarter ends at the left. The white disc drawn next is inset by 10 and leaves
             // a ring 10 wide.
             c.FillPie(s(Rect{10, 10, 90, 90}), 90, 90, 0xFF2080FF);
             c.FillEllipse(s(Rect{20, 20, 80, 80}), 0xFFFFFFFF);
             c.FillEllipse(s(Rect{100, 20, 155, 50}), 0xFFC02020);
             // A negative sweep runs anticlockwise: from -30, at the upper right, over the top to
             // -150, at the upper left.
             c.FillPie(s(Rect{100, 55, 155, 95}), -30, -120, 0xFF00A000);
         }},
        {"text",
         [](Canvas& c, Scaler s) {
             c.DrawText(L"左上 Top left", s(Rect{5, 5, 155, 30}), 0, 0xFF000000, DT_LEFT | DT_TOP | DT_SINGLELINE);
             c.DrawText(L"居中 centre", s(Rect{5, 30, 155, 60}), 1, 0xFFC02020, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
             c.DrawText(L"An ellipsis ends this long line", s(Rect{5, 60, 100, 95}), 2, 0xFF2060C0,
                        DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS);
             c.DrawText(L"换行 wraps here", s(Rect{105, 60, 155, 100}), 0, 0xFF000000, DT_WORDBREAK);
         },
         {48, 0.03}},
        {"image",
         [](Canvas& c, Scaler s) {
             const Image picture = Picture();
             // The dark strip gives the faded and half-transparent pictures something to blend
             // with that differs from the white canvas.
             c.FillRect(s(Rect{0, 50, 160, 100}), 0xFF303030);
             c.DrawImage(picture, s(Rect{5, 5, 21, 13}));                     // whole
             c.DrawImage(picture, s(Rect{30, 5, 94, 37}));                    // stretched
             // The source rectangle counts pixels of the picture, which has one size at every
             // scale, so it is not passed through the scaler.
             c.DrawImage(picture, s(Rect{100, 5, 140, 45}), {4, 0, 8, 8});    // one block of it
             c.DrawImage(picture, s(Rect{5, 55, 85, 95}), {}, 128);           // half faded
             c.DrawImage(picture, s(Rect{100, 55, 150, 95}), {8, 0, 16, 8});  // the blended half
         },
         {8, 0.002}},
        {"clip",
         [](Canvas& c, Scaler s) {
             // The clips need names: an unnamed one would end with its own statement. After the
             // inner clip, drawing is confined to x 20 to 140 and y 30 to 70.
             Canvas::Clip outer(c, s(Rect{20, 10, 140, 90}));
             c.FillRect(s(Rect{0, 0, 160, 100}), 0xFFE0E0FF);
             Canvas::Clip inner(c, s(Rect{0, 30, 160, 70}));
             c.FillEllipse(s(Rect{0, 0, 160, 100}), 0xFF2080FF);
             c.DrawLine(s(Point{0, 50}), s(Point{160, 50}), s(2), 0xFFFF0000);
         }},
    };
    return scenes;
}

// The parameter is a scene's index in the table and a scale.
class CanvasGolden : public testing::TestWithParam<std::tuple<std::size_t, int>> {};

TEST_P(CanvasGolden, MatchesReference) {
    const auto [index, scale] = GetParam();
    const Scene& scene = Scenes()[index];
    const Scaler s{scale};
    testing_support::CanvasFixture f(s(kWidth), s(kHeight));
    // The scaler reaches coordinates but not the font list, so the sizes are scaled here, before
    // the scene draws: 12 becomes 24 at scale 200. The default font keeps its size.
    for (FontSpec& font : f.fonts().fonts) font.size = s(font.size);
    scene.draw(f.canvas(), s);
    // The key joins name and scale, as in "fill@200".
    EXPECT_TRUE(testing_support::MatchesGolden(f.image(), std::string(scene.name) + "@" + std::to_string(scale),
                                               scene.tolerance));
}

// The end of the range is exclusive and must match the number of scenes. A tenth scene would not
// run until it is raised, and a larger end would index past the table. Nine scenes at two scales
// make 18 tests.
INSTANTIATE_TEST_SUITE_P(Primitives, CanvasGolden,
                         testing::Combine(testing::Range<std::size_t>(0, 9), testing::Values(100, 200)),
                         [](const auto& info) {
                             // Joined with an underscore because GoogleTest does not accept "@" in
                             // a parameter name.
                             return std::string(Scenes()[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
