// One peaking equaliser band: its coefficients and its level curve. Pure functions.
#pragma once

#include "engine/Biquad.h"

// The coefficients of a peaking band of gainDb at f0 with quality q for sample rate fs: den = {1, a1,
// a2}, num = {b0, b1, b2}. A band that cannot be designed (q or f0 not above 0, fs not above 0, any
// value not finite, or coefficients that come out not finite) is a unit section: it contributes 0 dB.
void CalcPeakingBiquad(double fs, double f0, double gainDb, double q, double* den, double* num);

// out[i] = level in dB of the band at grid[i] (grid[n-2] is the Nyquist frequency), with the -80 dB
// floor of CascadeResponse. The level at f0 is gainDb; a cut mirrors the boost of the same size.
void PeakingResponse(double fs, double f0, double gainDb, double q, const double* grid, double* out, int n);

// A lattice form of the same band at 48000 Hz, with its bandwidth given as x = 1/octaves:
// out = {(2r - sin w0) / (2r + sin w0), cos w0, 10^(gainDb/20)}. No path of the application uses it.
void CalcPeakingLattice(double gainDb, double f0, double x, double* out);

namespace curves {
// The band of CalcPeakingBiquad as one section.
Biquad PeakingBiquad(double fs, double f0, double gainDb, double q);
}  // namespace curves
