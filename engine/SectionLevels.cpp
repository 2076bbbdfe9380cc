#include "engine/SectionLevels.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/SectionKernels.h"

namespace curves {

namespace {

std::size_t Padded(std::size_t n) { return (n + kernel::kPointBlock - 1) / kernel::kPointBlock * kernel::kPointBlock; }

double SectionDb(const Biquad& s, Complex z) {
    const double power = PowerAt(s, z);
    return power > kFloorPower ? 10.0 * std::log10(power) : kFlooredDb;
}

const kernel::SectionKernel* KernelFor(SectionPath path) {
    switch (path) {
        case SectionPath::Portable:
            return &kernel::kPortableKernel;
        case SectionPath::Avx2Fma:
            return kernel::Avx2FmaKernel();
    }
    return nullptr;
}

// The kernel a test or benchmark chose; nullptr: the one the processor check picks.
std::atomic<const kernel::SectionKernel*> chosenKernel{nullptr};

const kernel::SectionKernel& ActiveKernel() {
    if (const kernel::SectionKernel* chosen = chosenKernel.load(std::memory_order_acquire)) return *chosen;
    static const kernel::SectionKernel& fastest =
        kernel::Avx2FmaKernel() ? *kernel::Avx2FmaKernel() : kernel::kPortableKernel;
    return fastest;
}

// At most this many sections share one product: each factor that is not floored exceeds 1e-8, so the
// product of 38 of them stays a normal number, and an overflow, once reached, stays infinite.
constexpr std::size_t kMaxShared = 38;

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
    const kernel::SectionKernel& kernel = ActiveKernel();
    const std::size_t n = points.re.size();
    std::vector<double> level(n);
    std::vector<double> floored(n);
    for (std::size_t first = 0; first < sections.size(); first += kMaxShared) {
        const std::span<const Biquad> shared = sections.subspan(first, std::min(kMaxShared, sections.size() - first));
        kernel.levels(shared.data(), shared.size(), points.re.data(), points.im.data(), n, level.data(),
                      floored.data());
        for (std::size_t i = 0; i < points.count; ++i) {
            if (!std::isnan(level[i])) {
                out[i] += level[i];
                continue;
            }
            // Only huge gains overflow the product; such a point is summed section by section.
            for (const Biquad& s : shared) out[i] += SectionDb(s, Complex{points.re[i], points.im[i]});
        }
    }
}

bool SectionPathRuns(SectionPath path) { return KernelFor(path) != nullptr; }

bool UseSectionPath(std::optional<SectionPath> path) {
    if (!path) {
        chosenKernel.store(nullptr, std::memory_order_release);
        return true;
    }
    const kernel::SectionKernel* kernel = KernelFor(*path);
    if (kernel) chosenKernel.store(kernel, std::memory_order_release);
    return kernel != nullptr;
}

}  // namespace curves
