// The summed level of many sections at points shared between them: the fast path behind a channel's
// curves. It evaluates every section exactly as CascadeResponse does, but sweeps each section across
// blocks of points, computes each point of the unit circle once and takes one logarithm per point
// instead of one per section. The kernel is chosen at run time for the processor.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/Biquad.h"

namespace curves {

// The points z = e^(-jΩ) of a grid, Ω = π·grid[i] / grid[n-2], as CascadeResponse forms them; stored
// as separate real and imaginary parts, padded with z = 1 to whole blocks of the widest kernel.
struct UnitCirclePoints {
    explicit UnitCirclePoints(std::span<const double> grid);
    std::size_t count = 0;
    std::vector<double> re;
    std::vector<double> im;
};

// out[i] += the sum over the sections of each one's level in dB at point i, each section at -80 dB or
// below counting -400 dB there: the same as adding one-section CascadeResponse levels, to within the
// rounding of the sum and of the logarithm. out has points.count elements.
void AddSectionLevels(std::span<const Biquad> sections, const UnitCirclePoints& points, std::span<double> out);

// The kernels AddSectionLevels can take: plain two-double blocks anywhere, four-double blocks with
// AVX2 and FMA on x86-64 processors that have both (the one taken there).
enum class SectionPath { Portable, Avx2Fma };

// Whether this build and processor run the path.
bool SectionPathRuns(SectionPath path);

// Tests and benchmarks only: AddSectionLevels takes `path` from now on; std::nullopt hands the choice
// back to the processor check. False, and nothing changes, for a path that does not run here.
bool UseSectionPath(std::optional<SectionPath> path);

}  // namespace curves
