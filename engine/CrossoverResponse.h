// Level curves of the crossover's filters. Pure functions.
#pragma once

#include "engine/Biquad.h"
#include "engine/CrossoverDesign.h"

// out[i] = level in dB of the whole filter at grid[i] (grid[n-2] is the Nyquist frequency): the sum of
// its sections' levels, each with the -80 dB floor of CascadeResponse.
void HighPassResponse(double freqHz, int slope, int type, int n, const double* grid, double* out);
void LowPassResponse(double freqHz, int slope, int type, int n, const double* grid, double* out);

// kind 1: the low-pass; any other kind (the tuning engine passes 2): the high-pass.
void CrossoverResponse(int kind, double freqHz, int slope, int type, int n, const double* grid, double* out);

namespace curves {
// Section i of a designed filter as a biquad with unit gain in its pass band; call only for a section
// whose kind is not SECTION_NONE.
Biquad CrossoverBiquad(const CrossoverSections& sections, int i, bool lowPass);
}  // namespace curves
