#include "engine/SectionLevels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/PeakingBand.h"
#include "engine/ResponseCurves.h"
#include "tests/engine/CurvePoints.h"
#include "tests/engine/SectionPaths.h"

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

class AddSectionLevels : public curve_test::OnSectionPath<> {};

TEST_P(AddSectionLevels, AgreesWithSectionBySectionSums) {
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

TEST_P(AddSectionLevels, AnyPointCountAndNoSections) {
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

// Sections whose power at a point is infinite (a zero of the denominator), undefined (0 / 0) or
// subnormal: each counts as CascadeResponse counts it, +inf dB, and -400 dB for the other two.
TEST_P(AddSectionLevels, UnboundedAndUndefinedPowersAsOneSectionCascades) {
    const double tiny = DBL_MIN / 4;  // its square is far below the smallest double: the power is 0
    const struct {
        const char* what;
        curves::Biquad section;
    } cases[] = {
        {"infinite at 0 Hz", {{1.0, 0.0, 0.0}, {1.0, -2.0, 1.0}}},
        {"0 / 0 at 0 Hz", {{1.0, -2.0, 1.0}, {1.0, -2.0, 1.0}}},
        {"subnormal power", {{1e-160, 0.0, 0.0}, {1.0, 0.0, 0.0}}},
        {"zero power", {{tiny, 0.0, 0.0}, {1.0, 0.0, 0.0}}},
        {"huge but finite", {{1e150, 0.0, 0.0}, {1.0, 0.0, 0.0}}},
    };
    // 0 Hz is z = 1 exactly, where 1 - 2z + z^2 vanishes.
    const std::vector<double> points = curve_test::PointsAt({0, 30, 1000});
    const curves::Biquad ordinary = curves::PeakingBiquad(48000.0, 1000, 6, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> expected(points.size(), 0.0), level(points.size()), phase(points.size());
        for (const curves::Biquad& s : {ordinary, c.section, ordinary}) {
            phase = points;
            CascadeResponse(s.num.data(), s.den.data(), 2, 1, level.data(), phase.data(),
                            static_cast<int>(points.size()), CURVE_DECIBEL);
            for (std::size_t i = 0; i < points.size(); ++i) expected[i] += level[i];
        }
        std::vector<double> out(points.size(), 0.0);
        curves::AddSectionLevels(std::vector{ordinary, c.section, ordinary}, curves::UnitCirclePoints(points), out);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (std::isinf(expected[i])) {
                EXPECT_EQ(out[i], expected[i]) << "point " << i;
            } else {
                EXPECT_NEAR(out[i], expected[i], 1e-9) << "point " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPath, AddSectionLevels, curve_test::kEachSectionPath, curve_test::SectionPathName);

}  // namespace
