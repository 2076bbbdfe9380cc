/*
 * Turns designed sections into transfer functions and sums their levels into one curve.
 * FilterResponse designs the filter, has CascadeResponse evaluate each section in use as a biquad,
 * and adds the results. Decibels add where gains multiply, so a fourth-order Linkwitz-Riley filter
 * reads -3.01 - 3.01 = -6.02 dB at its corner.
 */
#include "engine/CrossoverResponse.h"

#include <algorithm>
#include <vector>

#include "engine/ResponseCurves.h"

namespace curves {

Biquad CrossoverBiquad(const CrossoverSections& sections, int i, bool lowPass) {
    const double p = sections.p[i];
    const double c = sections.c[i];
    Biquad s;
    if (sections.kind[i] == SECTION_FIRST_ORDER) {
        const double e = lowPass ? (1.0 + p) / 2.0 : (1.0 - p) / 2.0;
        s.den = {1.0, p, 0.0};
        s.num = {e, lowPass ? e : -e, 0.0};
    } else {
        // e sets the gain to 1 at 0 Hz (z = 1) for a low-pass and at Nyquist (z = -1) for a
        // high-pass: at z = 1 the low-pass numerator and denominator both equal (1 + p)(1 - c).
        const double e = lowPass ? (1.0 + p) * (1.0 - c) / 4.0 : (1.0 + p) * (1.0 + c) / 4.0;
        s.den = {1.0, -(1.0 + p) * c, p};
        s.num = {e, lowPass ? 2.0 * e : -2.0 * e, e};
    }
    return s;
}

}  // namespace curves

namespace {

void FilterResponse(bool lowPass, double freqHz, int slope, int type, int n, const double* grid, double* out) {
    if (n < 2) return;
    const CrossoverSections sections = DesignCrossover(lowPass ? 1 : 0, freqHz, slope, type);
    // Cleared before grid is read, so out and grid must not overlap.
    std::fill(out, out + n, 0.0);
    std::vector<double> phase(n);
    std::vector<double> level(n);
    for (int i = 0; i < static_cast<int>(sections.kind.size()); ++i) {
        if (sections.kind[i] == SECTION_NONE) continue;
        const curves::Biquad s = curves::CrossoverBiquad(sections, i, lowPass);
        // Frequencies go in through the phase buffer, refilled for each section, so the caller's
        // grid is never handed over itself.
        std::copy(grid, grid + n, phase.begin());
        CascadeResponse(s.num.data(), s.den.data(), 2, 1, level.data(), phase.data(), n, CURVE_DECIBEL);
        for (int k = 0; k < n; ++k) out[k] += level[k];
    }
}

}  // namespace

void HighPassResponse(double freqHz, int slope, int type, int n, const double* grid, double* out) {
    FilterResponse(false, freqHz, slope, type, n, grid, out);
}

void LowPassResponse(double freqHz, int slope, int type, int n, const double* grid, double* out) {
    FilterResponse(true, freqHz, slope, type, n, grid, out);
}

void CrossoverResponse(int kind, double freqHz, int slope, int type, int n, const double* grid, double* out) {
    if (kind == 1)
        LowPassResponse(freqHz, slope, type, n, grid, out);
    else
        HighPassResponse(freqHz, slope, type, n, grid, out);
}
