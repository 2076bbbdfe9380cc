#include "engine/SectionLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace curves {

namespace {

// Two points at a time (one SSE2 register), in plain IEEE lane operations: every lane has the bits of
// the one-point path.
constexpr std::size_t kBlock = 2;
using Block = double __attribute__((vector_size(kBlock * sizeof(double))));
using Mask = std::int64_t __attribute__((vector_size(kBlock * sizeof(double))));

Block Load(const double* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

void Store(double* p, Block b) { std::memcpy(p, &b, sizeof b); }

Block Select(Mask m, Block yes, Block no) {
    return reinterpret_cast<Block>((reinterpret_cast<Mask>(yes) & m) | (reinterpret_cast<Mask>(no) & ~m));
}

std::size_t Padded(std::size_t n) { return (n + kBlock - 1) / kBlock * kBlock; }

double SectionDb(const Biquad& s, Complex z) {
    const double power = PowerAt(s, z);
    return power > kFloorPower ? 10.0 * std::log10(power) : kFlooredDb;
}

}  // namespace

UnitCirclePoints::UnitCirclePoints(std::span<const double> grid)
    : count(grid.size()), re(Padded(grid.size()), 1.0), im(Padded(grid.size()), 0.0) {
    if (count < 2) return;
    const double nyquist = grid[count - 2];
    for (std::size_t i = 0; i < count; ++i) {
        const Complex z = UnitCirclePoint(grid[i], nyquist);
        re[i] = z.re;
        im[i] = z.im;
    }
}

namespace {

// At most this many sections share one product: each factor that is not floored exceeds 1e-8, so the
// product of 38 of them stays a normal number, and an overflow, once reached, stays infinite.
constexpr std::size_t kMaxShared = 38;

void AddSharedLevels(std::span<const Biquad> sections, const UnitCirclePoints& points, std::span<double> out,
                     std::vector<double>& product, std::vector<double>& floored) {
    const Block one = Block{} + 1.0;
    const Block zero{};
    for (std::size_t i = 0; i < product.size(); i += kBlock) {
        const ComplexOf<Block> z{Load(&points.re[i]), Load(&points.im[i])};
        Block prod = one;
        Block count = zero;
        for (const Biquad& s : sections) {
            const Block power = PowerAt(s, z);
            const Mask above = power > kFloorPower;
            prod *= Select(above, power, one);
            count += Select(above, zero, one);
        }
        Store(&product[i], prod);
        Store(&floored[i], count);
    }
    for (std::size_t i = 0; i < points.count; ++i) {
        // Only huge gains overflow the product; such a point is summed section by section.
        if (std::isinf(product[i])) {
            for (const Biquad& s : sections) out[i] += SectionDb(s, Complex{points.re[i], points.im[i]});
            continue;
        }
        out[i] += 10.0 * std::log10(product[i]) + floored[i] * kFlooredDb;
    }
}

}  // namespace

void AddSectionLevels(std::span<const Biquad> sections, const UnitCirclePoints& points, std::span<double> out) {
    // The sum of logarithms is the logarithm of the product; floored sections are counted apart.
    std::vector<double> product(points.re.size());
    std::vector<double> floored(points.re.size());
    for (std::size_t first = 0; first < sections.size(); first += kMaxShared) {
        const std::size_t count = std::min(kMaxShared, sections.size() - first);
        AddSharedLevels(sections.subspan(first, count), points, out, product, floored);
    }
}

}  // namespace curves
