// The curve editor's conversions and hit rectangles on a plot of known size.
#include <gtest/gtest.h>

#include "ui/controls/EqualizerPlot.h"

namespace {

using toolkit::Point;
using toolkit::Rect;

// 600 x 300 pixels with its top-left corner at the origin, at 100 per cent.
const EqualizerPlot kPlot({0, 0, 600, 300}, 100);

// The plot spans three decades over 600 pixels, 200 per decade, and 30 dB over 300 pixels, 10 per
// decibel, with +12 at the top. So 0 dB lies at 120, and 1000 Hz at 339.8, cut to 339.
TEST(EqualizerPlot, ConversionsOnAKnownPlot) {
    EXPECT_EQ(kPlot.ZeroLine(), 120.0f);
    EXPECT_EQ(kPlot.FreqToX(1000), 339);
    EXPECT_EQ(kPlot.FreqToX(20), 0);
    EXPECT_EQ(kPlot.FreqToX(20000), 600);

    struct Back {
        int x;
        int freq;
    };
    // Frequencies are rounded to whole hertz, and the round trip is not exact: 1000 Hz goes to
    // pixel 339, which reads back as 991.
    for (const Back b : {Back{339, 991}, Back{340, 1002}, Back{0, 20}, Back{600, 20000}, Back{300, 632}})
        EXPECT_EQ(kPlot.XToFreq(b.x), b.freq) << b.x;

    struct Level {
        float gain;
        int y;
    };
    for (const Level l : {Level{6, 60}, Level{-9, 210}, Level{12, 0}, Level{-18, 300}, Level{0, 120}}) {
        EXPECT_EQ(kPlot.GainToY(l.gain), l.y) << l.gain;
        EXPECT_EQ(kPlot.YToGain(l.y), l.gain) << l.y;
    }
    // The mathematics' floor stays a finite pixel far below the plot.
    EXPECT_GT(kPlot.GainToY(-400), 3000);
}

TEST(EqualizerPlot, ConversionsOfAnOffsetPlotAt150PerCent) {
    const EqualizerPlot plot({30, 40, 930, 490}, 150);
    // 450 pixels for 30 dB make 15 per decibel, so the zero line is 12 * 15 = 180 below the top.
    EXPECT_EQ(plot.ZeroLine(), 40.0f + 180.0f);
    EXPECT_EQ(plot.XToFreq(30 + 450), 632);
    EXPECT_EQ(plot.XToFreq(30), 20);
    EXPECT_EQ(plot.YToGain(40), 12.0f);
    EXPECT_EQ(plot.YToGain(490), -18.0f);
    EXPECT_EQ(plot.Clamp({-5, 1000}), (Point{30, 490}));
}

TEST(EqualizerPlot, DragLengthGivesQWithinItsLimits) {
    struct Case {
        int scale;
        int length;
        float q;
    };
    // Q is 81 pixels at the scale divided by the drag length, kept within 0.5 to 9. At 150 per
    // cent 81 becomes 121, so a drag of 121 either way gives 1; a length of 0 gives 9.
    const Case cases[] = {
        {100, 0, 9.0f},  {100, 9, 9.0f},   {100, 81, 1.0f},  {100, 162, 0.5f},  {100, 400, 0.5f},
        {150, 13, 9.0f}, {150, 121, 1.0f}, {150, 243, 0.5f}, {150, -121, 1.0f}, {200, 81, 2.0f},
    };
    for (const Case& c : cases) {
        const EqualizerPlot plot({0, 0, 900, 450}, c.scale);
        EXPECT_FLOAT_EQ(plot.DragLengthToQ(450 + c.length, 450), c.q) << c.scale << " " << c.length;
    }
}

TEST(EqualizerPlot, HandlesAndLabelsStayInsideThePlotNearItsEdges) {
    struct Case {
        const char* where;
        Point point;
        Rect handle;
        Rect graphicLabel;
    };
    // A handle is moved inside first, and the label follows its new centre: point {2, 3} gives
    // centre {8, 8} and a label 14 pixels below, at 22. Where there is no room below, the label
    // goes above.
    const Case cases[] = {
        {"middle", {300, 150}, {292, 142, 308, 158}, {275, 164, 325, 179}},
        {"top left corner", {2, 3}, {0, 0, 16, 16}, {0, 22, 50, 37}},
        {"near the bottom right", {595, 280}, {584, 272, 600, 288}, {550, 251, 600, 266}},
        {"at the bottom", {300, 295}, {292, 284, 308, 300}, {275, 263, 325, 278}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kPlot.BandHandle(c.point), c.handle) << c.where;
        EXPECT_EQ(kPlot.ValueLabel(c.point, false), c.graphicLabel) << c.where;
    }
    EXPECT_EQ(kPlot.ValueLabel({300, 150}, true), (Rect{225, 164, 375, 179}));
}

TEST(EqualizerPlot, QHandlesSpreadByTheQ) {
    struct Case {
        float q;
        int spread;
    };
    // The reverse of the drag: 81 / 5.8 is 13.97, rounded to 14. A Q of 20 is limited to 9 and
    // gives 9 pixels.
    for (const Case c : {Case{1.0f, 81}, Case{9.0f, 9}, Case{0.5f, 162}, Case{20.0f, 9}, Case{5.8f, 14}}) {
        const auto handles = kPlot.QHandles({300, 150}, c.q);
        EXPECT_EQ(handles[0], (Rect{300 - c.spread - 4, 154, 300 - c.spread + 4, 162})) << c.q;
        EXPECT_EQ(handles[1], (Rect{300 + c.spread - 4, 154, 300 + c.spread + 4, 162})) << c.q;
    }
}

TEST(EqualizerPlot, MarkersSitAtTheirLevelsAndInsideThePlot) {
    // A marker is 14 by 10 pixels and centred on its frequency: 339 - 7 = 332. At the edges it is
    // pushed inside.
    EXPECT_EQ(kPlot.Marker(1000, true), (Rect{332, kPlot.GainToY(-8), 346, kPlot.GainToY(-8) + 10}));
    EXPECT_EQ(kPlot.Marker(1000, false).top, kPlot.GainToY(-11));
    EXPECT_EQ(kPlot.Marker(20, true), (Rect{0, 200, 14, 210}));
    EXPECT_EQ(kPlot.Marker(20000, false).left, 586);
    EXPECT_EQ(kPlot.Marker(20000, false).right, 600);
}

}  // namespace
