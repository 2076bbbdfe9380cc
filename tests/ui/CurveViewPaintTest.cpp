// The curve editor and the ring progress against their reference pictures, and the calibration
// view's grid and curves where its conversions put them. See tests/toolkit/GoldenImage.h to write
// the references anew.
#include <cairo.h>

#include "tests/toolkit/GoldenImage.h"
#include "tests/ui/EqualizerFixture.h"
#include "toolkit/Canvas.h"
#include "ui/controls/CCircleProgressUI.h"
#include "ui/controls/UIEqualizerAc.h"

namespace {

using toolkit::ARGB;
using toolkit::Image;
using toolkit::Rect;

// Paints one control into an image of its own size.
template <class Paint>
Image Render(const toolkit::CControlUI& control, const toolkit::FontList& fonts, Paint&& paint) {
    const Rect rc = control.GetPos();
    Image image = Image::Create(rc.Width(), rc.Height());
    toolkit::TextRenderer text;
    toolkit::Canvas canvas(image, text, fonts);
    // Controls paint in window coordinates. Shifting by the control's corner puts it at the
    // image's origin, so a control at (30, 40) starts at pixel (0, 0).
    cairo_translate(canvas.Context(), -rc.left, -rc.top);
    paint(canvas);
    return image;
}

// Pixels whose colour is within a few steps of colour on every channel.
int CountNear(const Image& image, ARGB colour, const Rect& area, int slack = 24) {
    // The right and bottom edges of the area are excluded: {1, 200, 599, 201} is one row of 598
    // pixels. A slack of 0 asks for the exact colour.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const ARGB c = image.ColourAt(x, y);
            // Faint pixels are left out by their alpha. The loop then compares the three colour
            // channels only, so the alpha of the wanted colour plays no part.
            bool near = (c >> 24) > 0xC0;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(static_cast<int>(c >> shift & 0xFF) -
                                        static_cast<int>(colour >> shift & 0xFF)) <= slack;
            count += near;
        }
    return count;
}

class EqualizerPaintTest : public ui_test::EqualizerTest {
protected:
    Image Paint() {
        return Render(eq(), window.GetPaintManager().GetFontList(),
                      [this](toolkit::Canvas& canvas) { eq().DoPaint(canvas, eq().GetPos()); });
    }
    // The suffix comes from S(100), which keeps the reference pictures of the two scales apart.
    std::string Golden(const char* scene) const { return std::string(scene) + "@" + std::to_string(S(100)); }
};

TEST_P(EqualizerPaintTest, GraphicModeWithSeveralChannels) {
    Refresh();
    EXPECT_TRUE(testing_support::MatchesGolden(Paint(), Golden("equalizer_graphic")));
}

TEST_P(EqualizerPaintTest, ParametricModeWithQHandles) {
    bands[20].Set(4.5f, 2.0f, 2000, 1);
    eq().SetParametricMode(true);
    Refresh(20, 120, 8000);
    EXPECT_TRUE(testing_support::MatchesGolden(Paint(), Golden("equalizer_parametric")));
}

TEST_P(EqualizerPaintTest, CurvesWithoutPointsInRangeDrawNothingAndCountZeroChangesNothing) {
    Refresh();
    const Image before = Paint();
    // Three points in range give less than one Bezier segment once the last is left out.
    std::array<Curve, MAX_OUTPUT_CHANNELS> sparse{};
    // The rest of each curve is filled with zeros, which lie outside the frequency range, so only
    // these three points count.
    for (Curve& c : sparse) c = {1000.0, 2000.0, 4000.0};
    // A count of 0 must leave the held curves as they are, so the picture stays the same even
    // though other data is passed.
    eq().SetCurves(sparse, gain, 0, 1, show, 0);
    EXPECT_TRUE(testing_support::SamePixels(Paint(), before));
    // With a count of 4 the sparse curves do replace the old ones. That they draw nothing shows
    // only by comparison with the picture below, in which no channel is shown.
    eq().SetCurves(sparse, gain, 4, 1, show, 0);
    const Image sparsePicture = Paint();
    // No curve at all: the current channel lies beyond those held and nothing is shown.
    eq().SetCurves(sparse, gain, 4, 9, std::array<int, 8>{}, 0);
    EXPECT_TRUE(testing_support::SamePixels(Paint(), sparsePicture));
    // Guards the comparison above: if the sparse curves had not been taken over at all, both
    // pictures would still show the old ones.
    EXPECT_FALSE(testing_support::SamePixels(sparsePicture, before));
}

// Runs each test at 96 and at 144 DPI, that is at 100% and 150%, under names such as Dpi144.
INSTANTIATE_TEST_SUITE_P(Scales, EqualizerPaintTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) { return "Dpi" + std::to_string(info.param); });

// Rings of 60 pixels: 0, 25, 60 and 100 of 0 ... 100, half of -50 ... 50, and an empty range.
TEST(CircleProgressPaint, RingsAgainstTheirReference) {
    struct Ring {
        int min;
        int max;
        int value;
    };
    const Ring rings[] = {{0, 100, 0}, {0, 100, 25}, {0, 100, 60}, {0, 100, 100}, {-50, 50, 0}, {10, 10, 10}};
    // Six cells of 64 pixels, each with a ring of 60 and a margin of 2 on either side.
    Image image = Image::Create(6 * 64, 64);
    toolkit::TextRenderer text;
    const toolkit::FontList fonts;
    toolkit::Canvas canvas(image, text, fonts);
    canvas.FillRect(image.Bounds(), 0xFFFFFFFF);
    int left = 2;
    for (const Ring& r : rings) {
        CCircleProgressUI ring;
        // The colours are set as attribute text here, while the next test uses the setters.
        ring.SetAttribute(L"bkcolor", L"#FFD0D0D0");
        ring.SetAttribute(L"forecolor", L"#FF3A7BD5");
        ring.SetMinValue(r.min);
        ring.SetMaxValue(r.max);
        ring.SetValue(r.value);
        ring.SetPos({left, 2, left + 60, 62});
        // The order matters: the fore colour's arc goes over the full ring of the background
        // colour.
        ring.PaintBkColor(canvas);
        ring.PaintForeColor(canvas);
        ring.PaintForeImage(canvas);
        left += 64;
    }
    EXPECT_TRUE(testing_support::MatchesGolden(image, "circle_progress"));
}

TEST(CircleProgressPaint, ArcStartsAtTheBottomAndTheCentreIsTenPixelsIn) {
    constexpr ARGB kBack = 0xFFD0D0D0;
    constexpr ARGB kFore = 0xFF3A7BD5;
    struct Case {
        int value;
        double sweep;
        bool lowerLeft;  // the ring between the bottom and the left is in the fore colour
        bool lowerRight;
        bool top;
    };
    // The arc runs clockwise from the bottom through left, top and right, at 3.6 degrees for each
    // step of 0 ... 100. A value of 75 gives 270 degrees, which covers the lower left and the top
    // but stops at the right, before the lower right.
    const Case cases[] = {{0, 0, false, false, false},
                          {25, 90, true, false, false},
                          {75, 270, true, false, true},
                          {100, 360, true, true, true}};
    for (const Case& c : cases) {
        CCircleProgressUI ring;
        ring.SetBkColor(kBack);
        ring.SetForeColor(kFore);
        // No range is set, so the expected sweeps also check that the default is 0 ... 100.
        ring.SetValue(c.value);
        ring.SetPos({0, 0, 40, 40});
        EXPECT_DOUBLE_EQ(ring.SweepDegrees(), c.sweep) << c.value;
        const Image image = Render(ring, toolkit::FontList{}, [&](toolkit::Canvas& canvas) {
            ring.PaintBkColor(canvas);
            ring.PaintForeColor(canvas);
        });
        // Points in the middle of the ring, 15 pixels from the centre.
        EXPECT_EQ(image.ColourAt(9, 30), c.lowerLeft ? kFore : kBack) << c.value;
        EXPECT_EQ(image.ColourAt(30, 30), c.lowerRight ? kFore : kBack) << c.value;
        EXPECT_EQ(image.ColourAt(20, 5), c.top ? kFore : kBack) << c.value;
        // A white centre 20 pixels wide.
        EXPECT_EQ(image.ColourAt(20, 20), 0xFFFFFFFFu);
        // The ring is 40 wide with its centre at 20, so the white part has a radius of 10. Pixel
        // 11 lies 9 from the centre and is inside it, pixel 8 lies 12 away and is on the ring.
        EXPECT_EQ(image.ColourAt(11, 20), 0xFFFFFFFFu);
        EXPECT_NE(image.ColourAt(8, 20), 0xFFFFFFFFu);
    }

    // With minimum and maximum equal there is no span to divide by, and the sweep must be 0.
    CCircleProgressUI empty;
    empty.SetMinValue(5);
    empty.SetMaxValue(5);
    EXPECT_EQ(empty.SweepDegrees(), 0.0);
    CCircleProgressUI below;
    below.SetMinValue(-50);
    below.SetMaxValue(50);
    below.SetValue(-20);
    // -20 lies 30 above the minimum in a span of 100, and 0.3 * 360 is 108 degrees.
    EXPECT_DOUBLE_EQ(below.SweepDegrees(), 108.0);
    EXPECT_EQ(below.GetClass(), L"CircleProgress");
}

class CalibrationViewTest : public ::testing::Test {
protected:
    // The plot starts at the origin, so the view's coordinates are also those of the picture.
    static constexpr Rect kPlot{0, 0, 600, 400};
    static constexpr ARGB kBack = 0xFF101010;

    void SetUp() override {
        view.SetBkColor(kBack);
        view.SetPos(kPlot);
        ui_test::FillCurves(eqFreq, eqGain);
        for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c)
            for (int i = 0; i < SPECTRUM_POINTS; ++i) {
                // 10 Hz to 40 kHz: the ends lie outside the axis.
                const double f = 10.0 * std::pow(4000.0, i / 120.0);
                spectrumFreq[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = f;
                // The channel number shifts the phase, so that the channels' curves do not lie on
                // top of each other. Levels stay within 8 dB, well inside the plot's 20 dB either
                // way.
                spectrumLevel[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                    8.0 * std::sin(std::log10(f) * 3.0 + c);
            }
    }
    Image Paint() {
        return Render(view, toolkit::FontList{}, [this](toolkit::Canvas& canvas) { view.DoPaint(canvas, kPlot); });
    }

    UIEqualizerAc view;
    std::array<Curve, MAX_OUTPUT_CHANNELS> eqFreq{};
    std::array<Curve, MAX_OUTPUT_CHANNELS> eqGain{};
    std::array<SpectrumCurve, MAX_OUTPUT_CHANNELS> spectrumFreq{};
    std::array<SpectrumCurve, MAX_OUTPUT_CHANNELS> spectrumLevel{};
};

TEST_F(CalibrationViewTest, GridLinesLieWhereTheConversionsPutThem) {
    const Image image = Paint();
    const ARGB grid = UIEqualizerAc::gridColour;
    // 400 pixels stand for -20 ... 20 dB, so one decibel takes 10 pixels and 0 dB lies at row 200.
    // A gain that is not a number goes to the top edge instead of giving an unusable coordinate.
    EXPECT_EQ(view.GainToY(0), 200.0f);
    EXPECT_EQ(view.GainToY(20), 0.0f);
    EXPECT_EQ(view.GainToY(-20), 400.0f);
    EXPECT_EQ(view.GainToY(std::nanf("")), 0.0f);
    EXPECT_FLOAT_EQ(view.FreqToX(20000), 600.0f);

    // The 0 dB line is solid, the level lines dotted.
    EXPECT_EQ(CountNear(image, grid, {1, 200, 599, 201}, 0), 598);
    for (const int level : UIEqualizerAc::levelLines) {
        const int y = static_cast<int>(view.GainToY(static_cast<float>(level)));
        const int dots = CountNear(image, grid, {1, y, 599, y + 1}, 0);
        // A dotted line fills about half of the 598 pixels, near 299, and the limits leave room
        // for the columns that cross it. Three rows lower only those columns remain, so the count
        // must be small.
        EXPECT_GT(dots, 250) << level;
        EXPECT_LT(dots, 350) << level;
        EXPECT_LT(CountNear(image, grid, {1, y + 3, 599, y + 4}, 0), 40) << level;
    }
    // A solid column at every frequency line but 20 kHz, and background beside it.
    int lines = 0;
    // 20 kHz converts to column 600, one past the last column of the picture, so it cannot be
    // checked here.
    for (const int f : {20, 30, 90, 100, 200, 1000, 5000, 10000}) {
        const int x = static_cast<int>(view.FreqToX(static_cast<float>(f)));
        // Rows 1 to 398 make 398 pixels, again without the border.
        EXPECT_EQ(CountNear(image, grid, {x, 1, x + 1, 399}, 0), 398) << f;
        // Keeps the neighbouring pixel clear of the right border, which has the grid's colour and
        // not the background's.
        if (x + 2 < 599) {
            EXPECT_EQ(image.ColourAt(x + 2, 120), kBack) << f;
        }
        ++lines;
    }
    EXPECT_EQ(lines, 8);
    // The border.
    EXPECT_EQ(image.ColourAt(599, 100), grid);
    EXPECT_EQ(image.ColourAt(300, 399), grid);
}

TEST_F(CalibrationViewTest, ShownChannelsAreDrawnInTheirColours) {
    // The count passed below is 3, so channel 1 is among the curves handed over and only its flag
    // keeps it from being drawn.
    const std::array<std::uint8_t, 8> shown{1, 0, 1, 0, 0, 0, 0, 0};
    view.SetEqCurves(eqFreq, eqGain, 3, 0, shown);
    view.SetSpectrumCurves(spectrumFreq, spectrumLevel, 3, 0, shown);
    const Image image = Paint();
    const Rect inside{1, 1, 599, 399};
    // Close enough to tell the two colours of a channel apart.
    constexpr int kSlack = 8;
    EXPECT_GT(CountNear(image, UIEqualizerAc::eqColours[0], inside, kSlack), 100);
    EXPECT_GT(CountNear(image, UIEqualizerAc::eqColours[2], inside, kSlack), 100);
    EXPECT_GT(CountNear(image, UIEqualizerAc::spectrumColours[2], inside, kSlack), 100);
    EXPECT_EQ(CountNear(image, UIEqualizerAc::eqColours[1], inside, kSlack), 0);
    EXPECT_EQ(CountNear(image, UIEqualizerAc::spectrumColours[1], inside, kSlack), 0);

    // A spectrum whose points all lie outside 20 Hz ... 20 kHz draws nothing.
    for (SpectrumCurve& f : spectrumFreq) f.fill(0.0);
    // Channel 2 now has its first 60 points at 0 Hz and the rest at 25 kHz, off both ends of the
    // axis. A line joining the two groups would cross the whole plot, so this also checks that
    // none is drawn.
    for (std::size_t i = 60; i < SPECTRUM_POINTS; ++i) spectrumFreq[2][i] = 25000.0;
    view.SetSpectrumCurves(spectrumFreq, spectrumLevel, 3, 0, shown);
    EXPECT_EQ(CountNear(Paint(), UIEqualizerAc::spectrumColours[2], inside, kSlack), 0);
}

TEST_F(CalibrationViewTest, SettingCurvesTakesTheCountAndClearsTheRest) {
    const std::array<std::uint8_t, 8> all{1, 1, 1, 1, 1, 1, 1, 1};
    view.SetEqCurves(eqFreq, eqGain, 8, 0, all);
    // A count of 0 changes nothing: the eight curves and their flags stay, although the flags
    // passed here are all zero.
    view.SetEqCurves(eqFreq, eqGain, 0, 0, {});
    EXPECT_EQ(view.EqCount(), 8);
    EXPECT_TRUE(view.IsEqShown(7));

    // Going from 8 curves to 6 must empty slots 6 and 7, even though the arrays passed hold data
    // for them and their flags are set.
    view.SetEqCurves(eqFreq, eqGain, 6, 0, all);
    EXPECT_EQ(view.EqCount(), 6);
    EXPECT_TRUE(view.IsEqShown(5));
    EXPECT_FALSE(view.IsEqShown(6));
    EXPECT_EQ(view.EqGain(5), eqGain[5]);
    EXPECT_EQ(view.EqGain(6), Curve{});
    EXPECT_EQ(view.EqGain(7), Curve{});

    // A count above the number of channels is cut to it, so 12 becomes 8 and the last slot is
    // still filled.
    view.SetSpectrumCurves(spectrumFreq, spectrumLevel, 12, 0, all);
    EXPECT_EQ(view.SpectrumCount(), 8);
    EXPECT_EQ(view.SpectrumLevel(7), spectrumLevel[7]);

    EXPECT_EQ(view.GetClass(), L"UIEqualizerAc");
    EXPECT_EQ(view.GetInterface(L"CURVE"), &view);
    EXPECT_EQ(view.GetControlFlags(), toolkit::UIFLAG_TABSTOP);
}

}  // namespace
