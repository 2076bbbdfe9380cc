#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/CrossoverDesign.h"
#include "engine/CrossoverResponse.h"
#include "tests/engine/CurvePoints.h"

namespace {

using curve_test::PointsAt;

constexpr int kLow = 1;
constexpr int kHigh = 2;

double LevelAt(int kind, double cornerHz, int slope, int type, double hz) {
    const std::vector<double> points = PointsAt({hz});
    std::vector<double> out(points.size());
    CrossoverResponse(kind, cornerHz, slope, type, static_cast<int>(points.size()), points.data(), out.data());
    return out[0];
}

std::vector<double> Curve(int kind, double cornerHz, int slope, int type) {
    const std::vector<double> grid = curve_test::DeviceGrid();
    std::vector<double> out(grid.size());
    CrossoverResponse(kind, cornerHz, slope, type, 512, grid.data(), out.data());
    return out;
}

// A second-order section of this design reads 1/d at its own frequency and a first-order one 1/√2, so
// at the corner a Butterworth filter of any order is 10·log10(2) down, a Linkwitz-Riley one
// 20·log10(2), the Q-1 filter 0 dB and the second-order Bessel 20·log10(1/√3). The third-order Bessel
// values come from mpmath (tests/engine/curve_fixtures.py).
TEST(CrossoverResponse, LevelsAtAndNearTheCorner) {
    const double kButterworth = -3.0102999566398120;
    const double kLinkwitzRiley = -6.0205999132796240;
    const struct {
        int kind, slope, type;
        double corner, hz, level;
    } cases[] = {
        {kLow, 1, CROSSOVER_BUTTERWORTH, 1000, 1000, kButterworth},
        {kHigh, 1, CROSSOVER_BUTTERWORTH, 1000, 1000, kButterworth},
        {kLow, 2, CROSSOVER_BUTTERWORTH, 80, 80, kButterworth},
        {kHigh, 3, CROSSOVER_BUTTERWORTH, 1000, 1000, kButterworth},
        {kLow, 4, CROSSOVER_BUTTERWORTH, 5000, 5000, kButterworth},
        {kHigh, 5, CROSSOVER_BUTTERWORTH, 1000, 1000, kButterworth},
        {kLow, 6, CROSSOVER_BUTTERWORTH, 1000, 1000, kButterworth},
        {kHigh, 7, CROSSOVER_BUTTERWORTH, 300, 300, kButterworth},
        {kLow, 8, CROSSOVER_BUTTERWORTH, 12000, 12000, kButterworth},
        {kHigh, 8, CROSSOVER_BUTTERWORTH, 20, 20, kButterworth},
        {kLow, 2, CROSSOVER_LINKWITZ_RILEY, 1000, 1000, kLinkwitzRiley},
        {kHigh, 4, CROSSOVER_LINKWITZ_RILEY, 1000, 1000, kLinkwitzRiley},
        {kLow, 6, CROSSOVER_LINKWITZ_RILEY, 250, 250, kLinkwitzRiley},
        {kHigh, 8, CROSSOVER_LINKWITZ_RILEY, 3000, 3000, kLinkwitzRiley},
        {kLow, 5, CROSSOVER_Q1, 1000, 1000, 0.0},
        {kHigh, 2, CROSSOVER_Q1, 1000, 1000, 0.0},
        {kLow, 2, CROSSOVER_BESSEL, 1000, 1000, -4.7712125473526985},
        {kHigh, 2, CROSSOVER_BESSEL, 200, 200, -4.7712125473526985},
        {kLow, 3, CROSSOVER_BESSEL, 1000, 3000, -29.58372050216247},
        {kLow, 3, CROSSOVER_BESSEL, 100, 100, -6.3141445240752473},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LevelAt(c.kind, c.corner, c.slope, c.type, c.hz), c.level, 1e-8)
            << (c.kind == kLow ? "low" : "high") << "-pass slope " << c.slope << " type " << c.type << " at "
            << c.corner << " Hz, read at " << c.hz << " Hz";
}

// Every Bessel order, from mpmath with the tables transcribed there separately; the same script checks
// those tables against the analog Bessel polynomials (tests/engine/curve_fixtures.py).
TEST(CrossoverResponse, BesselOrders) {
    const struct {
        int order;
        double lowAtCorner, lowAtDouble, highAtCorner, highAtHalf;
    } cases[] = {
        {1, -3.010299956639812, -7.0196413484350847, -3.010299956639812, -6.9971524684113358},
        {2, -4.771212547039657, -13.286345837738942, -4.771212547039657, -13.23816199374396},
        {3, -6.3143823418031776, -19.569188611588856, -6.3145265356602609, -19.494328781005109},
        {4, -7.7840193634057544, -25.912323363510272, -7.7843664436169477, -25.810363243449016},
        {5, -9.2240743689810108, -32.310179684307704, -9.2246501702598088, -32.180922010451417},
        {6, -10.652281191304334, -38.752394349880845, -10.653095815309756, -38.595745422117873},
        {7, -12.076842655871545, -45.229834967867473, -12.077897871369161, -45.045751577041552},
        {8, -13.501806160170611, -51.735232606907841, -13.503099194097344, -51.523697153527104},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(LevelAt(kLow, 1000, c.order, CROSSOVER_BESSEL, 1000), c.lowAtCorner, 1e-8) << c.order;
        EXPECT_NEAR(LevelAt(kLow, 1000, c.order, CROSSOVER_BESSEL, 2000), c.lowAtDouble, 1e-8) << c.order;
        EXPECT_NEAR(LevelAt(kHigh, 1000, c.order, CROSSOVER_BESSEL, 1000), c.highAtCorner, 1e-8) << c.order;
        EXPECT_NEAR(LevelAt(kHigh, 1000, c.order, CROSSOVER_BESSEL, 500), c.highAtHalf, 1e-8) << c.order;
    }
}

TEST(CrossoverResponse, PassBandEndsAreUnity) {
    // A low-pass reads 0 dB at 0 Hz and so at 48000 Hz (Ω = 2π); a high-pass 0 dB at the Nyquist
    // frequency, where a low-pass and the high-pass's 48000 Hz point are floored per section.
    for (int slope = 1; slope <= 8; ++slope) {
        const std::vector<double> low = Curve(kLow, 1000, slope, CROSSOVER_BUTTERWORTH);
        const std::vector<double> high = Curve(kHigh, 1000, slope, CROSSOVER_BUTTERWORTH);
        const int sections = (slope + 1) / 2;
        EXPECT_NEAR(low[511], 0.0, 1e-9) << slope;
        EXPECT_EQ(low[510], -400.0 * sections) << slope;
        EXPECT_NEAR(high[510], 0.0, 1e-9) << slope;
        EXPECT_EQ(high[511], -400.0 * sections) << slope;
    }
}

// Each section at -80 dB or below reads -400 dB on its own; the others keep their true level.
// Section levels from mpmath (tests/engine/curve_fixtures.py).
TEST(CrossoverResponse, FloorAppliesPerSection) {
    // Third-order high-pass at 1 kHz read at 5 Hz: the second-order section is at -92.07 dB (floored),
    // the first-order one at -46.033122808214451 dB.
    EXPECT_NEAR(LevelAt(kHigh, 1000, 3, CROSSOVER_BUTTERWORTH, 5), -400.0 - 46.033122808214451, 1e-8);
    // Fourth-order high-pass at 1 kHz read at 50 Hz: -52.08 and -52.05 dB, together below -80 dB but
    // neither on its own.
    EXPECT_NEAR(LevelAt(kHigh, 1000, 4, CROSSOVER_BUTTERWORTH, 50), -104.13193539826455, 1e-8);
    // Eighth-order high-pass at the lowest grid point: four floored sections.
    EXPECT_EQ(Curve(kHigh, 1000, 8, CROSSOVER_BUTTERWORTH)[0], -1600.0);
}

// The family's order rules: Linkwitz-Riley rounds an odd order up, the Q-1 type is always second
// order, orders are held to 1..8, and a type outside 0..3 (files can store one) is Butterworth.
TEST(CrossoverResponse, OrderAndTypeRules) {
    const struct {
        int slope, type, sameSlope, sameType;
    } cases[] = {
        {1, CROSSOVER_LINKWITZ_RILEY, 2, CROSSOVER_LINKWITZ_RILEY},
        {3, CROSSOVER_LINKWITZ_RILEY, 4, CROSSOVER_LINKWITZ_RILEY},
        {5, CROSSOVER_LINKWITZ_RILEY, 6, CROSSOVER_LINKWITZ_RILEY},
        {7, CROSSOVER_LINKWITZ_RILEY, 8, CROSSOVER_LINKWITZ_RILEY},
        {9, CROSSOVER_LINKWITZ_RILEY, 8, CROSSOVER_LINKWITZ_RILEY},
        {7, CROSSOVER_Q1, 2, CROSSOVER_Q1},
        {0, CROSSOVER_Q1, 2, CROSSOVER_Q1},
        {12, CROSSOVER_BUTTERWORTH, 8, CROSSOVER_BUTTERWORTH},
        {0, CROSSOVER_BUTTERWORTH, 1, CROSSOVER_BUTTERWORTH},
        {-3, CROSSOVER_BESSEL, 1, CROSSOVER_BESSEL},
        {20, CROSSOVER_BESSEL, 8, CROSSOVER_BESSEL},
        {4, 4, 4, CROSSOVER_BUTTERWORTH},
        {3, -1, 3, CROSSOVER_BUTTERWORTH},
        {6, 99, 6, CROSSOVER_BUTTERWORTH},
    };
    for (const auto& c : cases)
        for (int kind : {kLow, kHigh})
            EXPECT_EQ(Curve(kind, 700, c.slope, c.type), Curve(kind, 700, c.sameSlope, c.sameType))
                << "slope " << c.slope << " type " << c.type << " kind " << kind;
}

TEST(DesignCrossover, SectionLayout) {
    const struct {
        int slope, type;
        int kind[4];
    } cases[] = {
        {1, CROSSOVER_BUTTERWORTH, {0, -1, -1, -1}}, {2, CROSSOVER_BUTTERWORTH, {1, -1, -1, -1}},
        {3, CROSSOVER_BESSEL, {1, 0, -1, -1}},       {6, CROSSOVER_LINKWITZ_RILEY, {1, 1, 1, -1}},
        {7, CROSSOVER_BESSEL, {1, 1, 1, 0}},         {8, CROSSOVER_BUTTERWORTH, {1, 1, 1, 1}},
        {8, CROSSOVER_Q1, {1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        const CrossoverSections s = DesignCrossover(1, 1000, c.slope, c.type);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s.kind[i], c.kind[i]) << "slope " << c.slope << " section " << i;
    }
}

// The corner is held to 0.0025..22000 Hz; cos(2π·0.4583333333) = -0.96592582623486135 is the cosine of
// the upper limit. A Bessel section's own factor is clamped again, the overall scale is not: the
// eighth-order high-pass at 20 kHz puts section 3 at 0.3786530822570278·fs, cosine
// -0.72314931508743414 (mpmath, tests/engine/curve_fixtures.py); the low-pass would put it at 0.4585·fs,
// above the limit. The real pole is clamped again too: the third-order high-pass at 22 kHz would put
// its first-order section at 22000/48000 / 0.4030076571 / 2.3221853546 = 0.4897·fs.
TEST(DesignCrossover, CornerClamps) {
    const double kCosAtLimit = -0.96592582623486135;
    EXPECT_NEAR(DesignCrossover(1, 30000, 2, CROSSOVER_BUTTERWORTH).c[0], kCosAtLimit, 1e-12);
    EXPECT_NEAR(DesignCrossover(0, 1e9, 1, CROSSOVER_BUTTERWORTH).c[0], kCosAtLimit, 1e-12);
    EXPECT_NEAR(DesignCrossover(1, 20000, 8, CROSSOVER_BESSEL).c[3], kCosAtLimit, 1e-12);
    EXPECT_NEAR(DesignCrossover(0, 20000, 8, CROSSOVER_BESSEL).c[3], -0.72314931508743414, 1e-12);
    EXPECT_NEAR(DesignCrossover(0, 22000, 3, CROSSOVER_BESSEL).c[1], kCosAtLimit, 1e-12);

    const auto curvesMatch = [](int kind, double a, double b, int slope, int type) {
        const std::vector<double> ca = Curve(kind, a, slope, type), cb = Curve(kind, b, slope, type);
        for (int i = 0; i < 512; ++i)
            if (std::fabs(ca[i] - cb[i]) > 1e-9) return false;
        return true;
    };
    EXPECT_TRUE(curvesMatch(kLow, 30000, 22000, 4, CROSSOVER_BUTTERWORTH));
    EXPECT_TRUE(curvesMatch(kHigh, 25000, 22000, 3, CROSSOVER_LINKWITZ_RILEY));
    EXPECT_FALSE(curvesMatch(kLow, 21000, 22000, 4, CROSSOVER_BUTTERWORTH));
    EXPECT_TRUE(curvesMatch(kHigh, 0.001, 0.0025, 2, CROSSOVER_BUTTERWORTH));
    EXPECT_TRUE(curvesMatch(kLow, -500, 0.0025, 1, CROSSOVER_BUTTERWORTH));
    EXPECT_FALSE(curvesMatch(kLow, 0.01, 0.0025, 1, CROSSOVER_BUTTERWORTH));
}

TEST(CrossoverResponse, KindOneIsTheLowPassAnyOtherTheHighPass) {
    const std::vector<double> grid = curve_test::DeviceGrid();
    std::vector<double> low(512), high(512);
    LowPassResponse(500, 4, CROSSOVER_BESSEL, 512, grid.data(), low.data());
    HighPassResponse(500, 4, CROSSOVER_BESSEL, 512, grid.data(), high.data());
    EXPECT_LT(low[500], -100.0);
    EXPECT_LT(high[100], -100.0);
    EXPECT_EQ(Curve(1, 500, 4, CROSSOVER_BESSEL), low);
    for (int kind : {2, 0, 7}) EXPECT_EQ(Curve(kind, 500, 4, CROSSOVER_BESSEL), high) << kind;
}

}  // namespace
