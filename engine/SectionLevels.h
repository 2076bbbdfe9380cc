// The summed level of many sections at points shared between them: the fast path behind a channel's
// curves. It evaluates every section exactly as CascadeResponse does, but on blocks of points at once,
// computes each point of the unit circle once and takes one logarithm per point instead of one per
// section.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/Biquad.h"

namespace curves {

// The points z = e^(-jΩ) of a grid, Ω = π·grid[i] / grid[n-2], as CascadeResponse forms them; stored
// as separate real and imaginary parts, padded with z = 1 to whole blocks.
struct UnitCirclePoints {
    explicit UnitCirclePoints(std::span<const double> grid);
    std::size_t count = 0;
    std::vector<double> re;
    std::vector<double> im;
};

// out[i] += the sum over the sections of each one's level in dB at point i, each section at -80 dB or
// below counting -400 dB there: the same as adding one-section CascadeResponse levels, to within the
// rounding of the sum. out has points.count elements.
void AddSectionLevels(std::span<const Biquad> sections, const UnitCirclePoints& points, std::span<double> out);

}  // namespace curves
