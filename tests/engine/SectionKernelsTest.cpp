#include "engine/SectionKernels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "tests/engine/SectionPaths.h"

namespace {

const curves::kernel::SectionKernel* KernelOf(curves::SectionPath path) {
    return path == curves::SectionPath::Portable ? &curves::kernel::kPortableKernel : curves::kernel::Avx2FmaKernel();
}

// Each kernel's logarithm on the given values, padded to whole blocks.
std::vector<double> DecibelsOf(const curves::kernel::SectionKernel& kernel, std::vector<double> values) {
    const std::size_t n = values.size();
    values.resize((n + curves::kernel::kPointBlock - 1) / curves::kernel::kPointBlock * curves::kernel::kPointBlock,
                  1.0);
    kernel.decibels(values.data(), values.size());
    values.resize(n);
    return values;
}

double FromBits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class SectionKernelDecibels : public testing::TestWithParam<curves::SectionPath> {
protected:
    void SetUp() override {
        kernel_ = KernelOf(GetParam());
        if (!kernel_) GTEST_SKIP() << "this processor cannot run the path";
    }
    const curves::kernel::SectionKernel* kernel_ = nullptr;
};

// Every normal number, at the edges of its binade and of the split at √2 included, to within a few
// units in the last place of 10·log10: a level of 3000 dB is right to 1e-12 dB, far inside 1e-9.
TEST_P(SectionKernelDecibels, AgreeWithTheLibraryLogarithm) {
    std::vector<double> values = {1.0, 10.0, 1e-8, 1e-40, DBL_MIN, DBL_MAX, std::sqrt(2.0), std::sqrt(0.5)};
    for (int e = -1022; e <= 1023; e += 7) {
        const double p = std::ldexp(1.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), p * std::sqrt(2.0)})
            for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v)})
                if (std::isnormal(w)) values.push_back(w);
    }
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 200000; ++i) {
        const double v = FromBits(rng() >> 1);  // any positive bit pattern
        if (std::isnormal(v)) values.push_back(v);
        values.push_back(1.0 + std::ldexp(static_cast<double>(rng() >> 11), -53) - 0.5);  // near 1
    }
    const std::vector<double> got = DecibelsOf(*kernel_, values);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double want = 10.0 * std::log10(values[i]);
        ASSERT_NEAR(got[i], want, 2e-15 * std::fabs(want)) << "10·log10(" << values[i] << ")";
    }
}

// The kernel's levels mark such products for the section-by-section sum instead of reading them.
TEST_P(SectionKernelDecibels, AnythingButANormalNumberGivesNaN) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        DBL_TRUE_MIN,
                                        DBL_MIN / 2,
                                        std::nextafter(DBL_MIN, 0.0),
                                        inf,
                                        -inf,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        -1.0,
                                        -DBL_MAX};
    const std::vector<double> got = DecibelsOf(*kernel_, values);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(std::isnan(got[i])) << values[i] << " gave " << got[i];
}

INSTANTIATE_TEST_SUITE_P(EachPath, SectionKernelDecibels, curve_test::kEachSectionPath, curve_test::SectionPathName);

// The dispatched path is the processor check's: a test that forced a path hands the choice back, and
// a path this processor lacks cannot be forced.
TEST(SectionPaths, PortableAlwaysRunsAndAChoiceCanBeHandedBack) {
    EXPECT_TRUE(curves::SectionPathRuns(curves::SectionPath::Portable));
    EXPECT_EQ(curves::SectionPathRuns(curves::SectionPath::Avx2Fma), curves::kernel::Avx2FmaKernel() != nullptr);
    EXPECT_TRUE(curves::UseSectionPath(curves::SectionPath::Portable));
    EXPECT_EQ(curves::UseSectionPath(curves::SectionPath::Avx2Fma),
              curves::SectionPathRuns(curves::SectionPath::Avx2Fma));
    EXPECT_TRUE(curves::UseSectionPath(std::nullopt));
}

}  // namespace
