#include "engine/PeakingBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/CurvePoints.h"

namespace {

using curve_test::PointsAt;

double LevelAt(double f0, double gainDb, double q, double hz) {
    const std::vector<double> points = PointsAt({hz});
    std::vector<double> out(points.size());
    PeakingResponse(48000.0, f0, gainDb, q, points.data(), out.data(), static_cast<int>(points.size()));
    return out[0];
}

// Levels worked out with mpmath at 40 digits by evaluating each band's transfer function directly
// (tests/engine/curve_fixtures.py); at the centre the band reads its gain by construction.
TEST(PeakingResponse, LevelsAtChosenFrequencies) {
    const struct {
        double f0, gainDb, q, hz, level;
    } cases[] = {
        {1000, 6, 2, 1000, 6.0},
        {1000, 6, 2, 707, 2.9957226479185836},
        {1000, 6, 2, 1414, 2.9921479471482638},
        {1000, 6, 2, 250, 0.22078115059489882},
        {1000, -6, 2, 707, -2.9957226479185836},
        {63, 12, 0.5, 20, 7.7379101239008734},
        {12500, -9.5, 9, 12000, -7.8615402352660296},
        {12500, -9.5, 9, 12500, -9.5},
        {20, 15, 9, 20, 15.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LevelAt(c.f0, c.gainDb, c.q, c.hz), c.level, 1e-9)
            << c.gainDb << " dB, Q " << c.q << " at " << c.f0 << " Hz, read at " << c.hz << " Hz";
}

// A cut is the inverse of the boost of the same size: the two curves cancel at every grid point,
// the last one (48000 Hz, the 0 Hz value again) included.
TEST(PeakingResponse, CutMirrorsBoostOverTheGrid) {
    const std::vector<double> grid = curve_test::DeviceGrid();
    const struct { double f0, gainDb, q; } bands[] = {{20, 12, 0.5}, {1000, 6, 2}, {8000, 3.5, 9}, {20000, 18, 5.8}};
    std::vector<double> boost(grid.size()), cut(grid.size());
    for (const auto& b : bands) {
        PeakingResponse(48000.0, b.f0, b.gainDb, b.q, grid.data(), boost.data(), 512);
        PeakingResponse(48000.0, b.f0, -b.gainDb, b.q, grid.data(), cut.data(), 512);
        for (int i = 0; i < 512; ++i) ASSERT_NEAR(boost[i] + cut[i], 0.0, 1e-9) << b.f0 << " Hz, point " << i;
        EXPECT_NEAR(boost[511], 0.0, 1e-9);
    }
}

TEST(PeakingResponse, ZeroGainIsFlat) {
    const std::vector<double> grid = curve_test::DeviceGrid();
    std::vector<double> out(grid.size(), 99.0);
    PeakingResponse(48000.0, 1000, 0.0, 5.8, grid.data(), out.data(), 512);
    for (int i = 0; i < 512; ++i) ASSERT_NEAR(out[i], 0.0, 1e-12) << "point " << i;
}

// Q reads 0.00 in device replies and files may hold anything: such a band is a unit section and
// reads 0 dB everywhere instead of turning the channel's curve into NaN.
TEST(PeakingBand, BandsThatCannotBeDesignedAreFlat) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double fs, f0, gainDb, q;
    } cases[] = {
        {"Q 0", 48000, 1000, 6, 0.0},
        {"negative Q", 48000, 1000, 6, -2},
        {"frequency 0", 48000, 0, 6, 2},
        {"negative frequency", 48000, -100, 6, 2},
        {"NaN gain", 48000, 1000, kNaN, 2},
        {"infinite Q", 48000, 1000, 6, kInf},
        {"NaN frequency", 48000, kNaN, 6, 2},
        {"sample rate 0", 0, 1000, 6, 2},
        {"gain too large to hold", 48000, 1000, 1e6, 2},
    };
    const std::vector<double> grid = curve_test::DeviceGrid();
    std::vector<double> out(grid.size());
    for (const auto& c : cases) {
        double den[3], num[3];
        CalcPeakingBiquad(c.fs, c.f0, c.gainDb, c.q, den, num);
        EXPECT_EQ(den[0], 1.0) << c.what;
        EXPECT_EQ(den[1], 0.0) << c.what;
        EXPECT_EQ(den[2], 0.0) << c.what;
        EXPECT_EQ(num[0], 1.0) << c.what;
        EXPECT_EQ(num[1], 0.0) << c.what;
        EXPECT_EQ(num[2], 0.0) << c.what;
        PeakingResponse(c.fs, c.f0, c.gainDb, c.q, grid.data(), out.data(), 512);
        for (int i = 0; i < 512; ++i) ASSERT_EQ(out[i], 0.0) << c.what << ", point " << i;
    }
}

// Lattice values worked out with mpmath (tests/engine/curve_fixtures.py).
TEST(CalcPeakingLattice, Values) {
    const struct {
        double gainDb, f0, x;
        double out[3];
    } cases[] = {
        {6, 1000, 1, {0.91159452678605229, 0.99144486137381041, 1.9952623149688796}},
        {-6, 1000, 1, {0.83104095964437801, 0.99144486137381041, 0.50118723362727229}},
        {3, 100, 3, {0.99697343900243466, 0.99991432757400703, 1.4125375446227543}},
    };
    for (const auto& c : cases) {
        double out[3];
        CalcPeakingLattice(c.gainDb, c.f0, c.x, out);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.out[k], 1e-12) << c.gainDb << " dB, element " << k;
    }
}

}  // namespace
