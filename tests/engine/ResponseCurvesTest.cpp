#include "engine/ResponseCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "tests/engine/CurvePoints.h"

namespace {

using curve_test::PointsAt;
constexpr double kPi = std::numbers::pi;

// Expected grid points are 24000^(i/511) Hz, worked out with mpmath at 40 digits
// (tests/engine/curve_fixtures.py).
TEST(LogFrequencyGrid, DeviceGridPoints) {
    const std::vector<double> grid = curve_test::DeviceGrid();
    const struct {
        int index;
        double hz;
    } cases[] = {
        {0, 1.0199334657556195},    // the step factor itself
        {151, 20.087226562031436},  // first point at or above 20 Hz
        {349, 1000.3332075671776},
        {500, 19701.206453735587},  // last point at or below 20000 Hz
        {510, 24000.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(grid[c.index], c.hz, c.hz * 1e-13) << "point " << c.index;
    EXPECT_EQ(grid[511], 48000.0);
    for (int i = 1; i < curve_test::kDevicePoints; ++i) ASSERT_LT(grid[i - 1], grid[i]) << "point " << i;
}

TEST(LogFrequencyGrid, DegenerateCountsWriteOnlyWhatExists) {
    double out[2] = {-1.0, -1.0};
    LogFrequencyGrid(48000.0, 0, out);
    EXPECT_EQ(out[0], -1.0);
    LogFrequencyGrid(48000.0, 1, out);
    EXPECT_EQ(out[0], 48000.0);
    EXPECT_EQ(out[1], -1.0);
    LogFrequencyGrid(48000.0, 2, out);
    EXPECT_NEAR(out[0], 24000.0, 1e-9);
    EXPECT_EQ(out[1], 48000.0);
}

// Sections whose responses are known in closed form, with Ω = π·f/24000 and z = e^(-jΩ):
// (1 + z)/2 = e^(-jΩ/2)·cos(Ω/2); its square e^(-jΩ)·cos²(Ω/2); z² a pure delay of phase -2Ω.
struct CascadeCase {
    const char* name;
    std::vector<double> num;
    std::vector<double> den;
    int order;
    int sections;
    int mode;
    double hz;
    double level;
    double phase;
};

class CascadeResponseCases : public testing::TestWithParam<CascadeCase> {};

TEST_P(CascadeResponseCases, MatchesClosedForm) {
    const CascadeCase& c = GetParam();
    std::vector<double> gridPhase = PointsAt({c.hz});
    std::vector<double> level(gridPhase.size(), -1.0);
    const int n = static_cast<int>(gridPhase.size());
    EXPECT_EQ(
        CascadeResponse(c.num.data(), c.den.data(), c.order, c.sections, level.data(), gridPhase.data(), n, c.mode), n);
    EXPECT_NEAR(level[0], c.level, 1e-12);
    EXPECT_NEAR(gridPhase[0], c.phase, 1e-12) << "the phase is written over the grid";
}

const double kCos = std::cos(kPi / 8);  // cos(Ω/2) at 6000 Hz
const double kMinus50Db = std::pow(10.0, -2.5);

INSTANTIATE_TEST_SUITE_P(
    ClosedForms, CascadeResponseCases,
    testing::Values(
        CascadeCase{"HalfSumMagnitude", {0.5, 0.5}, {1.0, 0.0}, 1, 1, CURVE_MAGNITUDE, 6000.0, kCos, -kPi / 8},
        CascadeCase{
            "HalfSumDecibel", {0.5, 0.5}, {1.0, 0.0}, 1, 1, CURVE_DECIBEL, 6000.0, 20 * std::log10(kCos), -kPi / 8},
        CascadeCase{"HalfSumSquared",
                    {0.5, 0.5, 0.5, 0.5},
                    {1.0, 0.0, 1.0, 0.0},
                    1,
                    2,
                    CURVE_MAGNITUDE,
                    18000.0,
                    std::pow(std::cos(3 * kPi / 8), 2),
                    -3 * kPi / 4},
        CascadeCase{
            "HalfSumZeroAtNyquistMagnitude", {0.5, 0.5}, {1.0, 0.0}, 1, 1, CURVE_MAGNITUDE, 24000.0, 0.0, -kPi / 2},
        CascadeCase{"HalfSumZeroAtNyquistFloored", {0.5, 0.5}, {1.0, 0.0}, 1, 1, CURVE_DECIBEL, 24000.0, -400.0, 0.0},
        CascadeCase{"DelayWrapsPhase", {0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}, 2, 1, CURVE_DECIBEL, 18000.0, 0.0, kPi / 2},
        // The leading denominator coefficient is 1 whatever is stored there.
        CascadeCase{
            "LeadingDenominatorNotRead", {2.0, 0.0, 0.0}, {7.0, 0.0, 0.0}, 2, 1, CURVE_MAGNITUDE, 1000.0, 2.0, 0.0},
        CascadeCase{"JustAboveFloor", {std::pow(10.0, -79.9 / 20)}, {1.0}, 0, 1, CURVE_DECIBEL, 1000.0, -79.9, 0.0},
        CascadeCase{"JustBelowFloor", {std::pow(10.0, -80.1 / 20)}, {1.0}, 0, 1, CURVE_DECIBEL, 1000.0, -400.0, 0.0},
        // The floor applies to the cascade's product: two sections of -50 dB read -400 dB, not -100 dB.
        CascadeCase{"FloorOnProduct", {kMinus50Db, kMinus50Db}, {1.0, 1.0}, 0, 2, CURVE_DECIBEL, 1000.0, -400.0, 0.0}),
    [](const testing::TestParamInfo<CascadeCase>& info) { return info.param.name; });

TEST(CascadeResponse, EveryPointOfTheGridAndTheFullCircle) {
    // (1 + z)/2 over the device grid: level 20·log10 cos(Ω/2) wherever that is above -80 dB; at 48000 Hz,
    // Ω = 2π and the section repeats its 0 Hz value.
    std::vector<double> gridPhase = curve_test::DeviceGrid();
    const std::vector<double> grid = gridPhase;
    std::vector<double> level(grid.size());
    const double num[] = {0.5, 0.5}, den[] = {1.0, 0.0};
    ASSERT_EQ(CascadeResponse(num, den, 1, 1, level.data(), gridPhase.data(), 512, CURVE_DECIBEL), 512);
    for (int i = 0; i < 510; ++i) {
        const double omega = kPi * grid[i] / grid[510];
        EXPECT_NEAR(level[i], 20 * std::log10(std::cos(omega / 2)), 1e-9) << "point " << i;
        EXPECT_NEAR(gridPhase[i], -omega / 2, 1e-12) << "point " << i;
    }
    EXPECT_EQ(level[510], -400.0);
    EXPECT_NEAR(level[511], 0.0, 1e-12);
}

TEST(CascadeResponse, TooFewPointsWritesNothing) {
    double gridPhase[1] = {1000.0}, level[1] = {-1.0};
    const double num[] = {1.0}, den[] = {1.0};
    EXPECT_EQ(CascadeResponse(num, den, 0, 1, level, gridPhase, 1, CURVE_DECIBEL), 0);
    EXPECT_EQ(level[0], -1.0);
    EXPECT_EQ(gridPhase[0], 1000.0);
}

// z² / (1 - 0.5·z) at Ω = π/2 (12000 Hz): |H| = 1/sqrt(1.25), phase = -π - atan2(0.5, 1) + 2π.
TEST(SectionResponse, OrdersDifferAndNoFloor) {
    const double num[] = {0.0, 0.0, 1.0}, den[] = {1.0, -0.5};
    std::vector<double> gridPhase = PointsAt({12000.0});
    std::vector<double> level(gridPhase.size());
    ASSERT_EQ(SectionResponse(num, 2, den, 1, level.data(), gridPhase.data(), 3, CURVE_MAGNITUDE), 3);
    EXPECT_NEAR(level[0], 1.0 / std::sqrt(1.25), 1e-12);
    EXPECT_NEAR(gridPhase[0], kPi - std::atan2(0.5, 1.0), 1e-12);

    const double tiny[] = {1e-5}, silent[] = {0.0}, one[] = {1.0};
    gridPhase = PointsAt({1000.0});
    SectionResponse(tiny, 0, one, 0, level.data(), gridPhase.data(), 3, CURVE_DECIBEL);
    EXPECT_NEAR(level[0], -100.0, 1e-9);
    gridPhase = PointsAt({1000.0});
    SectionResponse(silent, 0, one, 0, level.data(), gridPhase.data(), 3, CURVE_DECIBEL);
    EXPECT_EQ(level[0], -std::numeric_limits<double>::infinity());
}

}  // namespace
