#include "engine/SectionLevels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace curves {

namespace {

// Two points at a time (one SSE2 register); plain IEEE lane operations, so every lane has the bits of the scalar path.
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

void AddSectionLevels(std::span<const Biquad> sections, const UnitCirclePoints& points, std::span<double> out) {
    if (sections.empty()) return;
    const std::size_t padded = points.re.size();
    // The sum of logarithms is the logarithm of the product; floored sections are counted apart.
    std::vector<double> product(padded);
    std::vector<double> floored(padded);
    const Block one = Block{} + 1.0;
    const Block zero{};
    for (std::size_t i = 0; i < padded; i += kBlock) {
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
        // Every factor exceeds 1e-8, so the product cannot underflow; only huge gains overflow it,
        // and then that point is summed section by section.
        if (std::isinf(product[i])) {
            for (const Biquad& s : sections) out[i] += SectionDb(s, Complex{points.re[i], points.im[i]});
            continue;
        }
        out[i] += 10.0 * std::log10(product[i]) + floored[i] * kFlooredDb;
    }
}

}  // namespace curves
