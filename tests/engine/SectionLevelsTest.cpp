#include "engine/SectionLevels.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/PeakingBand.h"
#include "tests/engine/CurvePoints.h"

namespace {

struct Band {
    double f0, gainDb, q;
};

// The sum of one PeakingResponse per band: what AddSectionLevels must give.
std::vector<double> SummedBandLevels(const std::vector<Band>& bands, const std::vector<double>& grid) {
    const int n = static_cast<int>(grid.size());
    std::vector<double> sum(grid.size(), 0.0), level(grid.size());
    for (const Band& b : bands) {
        PeakingResponse(48000.0, b.f0, b.gainDb, b.q, grid.data(), level.data(), n);
        for (int i = 0; i < n; ++i) sum[i] += level[i];
    }
    return sum;
}

std::vector<double> AddedLevels(const std::vector<Band>& bands, const std::vector<double>& grid) {
    std::vector<curves::Biquad> sections;
    for (const Band& b : bands) sections.push_back(curves::PeakingBiquad(48000.0, b.f0, b.gainDb, b.q));
    std::vector<double> out(grid.size(), 0.0);
    curves::AddSectionLevels(sections, curves::UnitCirclePoints(grid), out);
    return out;
}

TEST(AddSectionLevels, AgreesWithSectionBySectionSums) {
    const struct {
        const char* what;
        std::vector<Band> bands;
    } cases[] = {
        {"ordinary bands", {{100, 6, 2}, {1000, -4.5, 5.8}, {8000, 12, 0.7}}},
        // Forty +100 dB bands at 1 kHz reach about 4000 dB there: far past what a product of powers
        // can hold, so those points are summed section by section.
        {"product overflows", std::vector<Band>(40, {1000, 100, 0.5})},
        // Sixty -70 dB cuts reach -4200 dB at 1 kHz without one of them being floored: more than a
        // product of powers can hold at the small end.
        {"product would underflow", std::vector<Band>(60, {1000, -70, 2})},
        // A -120 dB cut is floored to -400 dB near its centre while the other band keeps its level.
        {"floored sections", {{1000, -120, 9}, {2000, 6, 1}}},
    };
    const std::vector<double> grid = curve_test::DeviceGrid();
    for (const auto& c : cases) {
        const std::vector<double> expected = SummedBandLevels(c.bands, grid), added = AddedLevels(c.bands, grid);
        for (int i = 0; i < 512; ++i) ASSERT_NEAR(added[i], expected[i], 1e-9) << c.what << ", point " << i;
    }
    EXPECT_GT(AddedLevels(cases[1].bands, grid)[349], 3100.0);
    EXPECT_LT(AddedLevels(cases[2].bands, grid)[349], -4100.0);
    EXPECT_LT(AddedLevels(cases[3].bands, grid)[349], -390.0);
}

TEST(AddSectionLevels, AnyPointCountAndNoSections) {
    // Seven points: not a whole number of blocks.
    const std::vector<double> points = curve_test::PointsAt({20, 200, 1000, 5000, 15000});
    const std::vector<Band> bands = {{1000, 6, 2}, {200, -3, 4}};
    const std::vector<double> expected = SummedBandLevels(bands, points), added = AddedLevels(bands, points);
    ASSERT_EQ(added.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(added[i], expected[i], 1e-9) << "point " << i;

    std::vector<double> out(points.size(), 2.5);
    curves::AddSectionLevels({}, curves::UnitCirclePoints(points), out);
    EXPECT_EQ(out, std::vector<double>(points.size(), 2.5));
}

}  // namespace
