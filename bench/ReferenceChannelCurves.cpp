/*
 * Recomputes one channel's curves in the live profile, calling a response routine for every band
 * and for each crossover side that is on, over one shared logarithmic frequency grid. The
 * crossover sides come first because the first band's pass starts the channel's total from their
 * sum, and each band then adds its own levels.
 */
#include "bench/ReferenceChannelCurves.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/ChannelCurves.h"
#include "engine/CrossoverResponse.h"
#include "engine/PeakingBand.h"
#include "engine/ResponseCurves.h"

namespace {

void SideCurve(int kind, const Filter& side, const std::vector<double>& grid, Curve& stored) {
    if (curves::FilterIsOff(side)) {
        stored.fill(0.0);
        return;
    }
    std::vector<double> level(grid.size());
    CrossoverResponse(kind, side.fs, side.slope, side.type, static_cast<int>(grid.size()), grid.data(), level.data());
    std::copy_n(level.begin(), std::min<std::size_t>(level.size(), CURVE_POINTS), stored.begin());
}

}  // namespace

void ReferenceChannelCurves(Profile& live, int ch, bool eqBypassed, unsigned n) {
    if (ch < 0 || ch >= MAX_OUTPUT_CHANNELS || n < 2 || n > INT_MAX) return;
    const int points = static_cast<int>(n);
    // All n points are computed, but at most CURVE_POINTS are stored; with a smaller n the curves'
    // tails keep their old values.
    const std::size_t stored = std::min<std::size_t>(n, CURVE_POINTS);
    std::vector<double> grid(n), work(n);
    LogFrequencyGrid(CURVE_SAMPLE_RATE, points, grid.data());
    const Crossover crossover = live.channels[ch].crossover;
    SideCurve(2, crossover.hp, grid, live.hpCurve);
    SideCurve(1, crossover.lp, grid, live.lpCurve);

    const EqBand* bands = live.channels[ch].bands;
    for (int b = 0; b < curves::ChannelBandCount(live, ch); ++b) {
        // A disabled or bypassed band still goes through the routine, with a gain of 0, rather
        // than being skipped.
        const double gain = eqBypassed || bands[b].enable != 1 ? 0.0 : bands[b].eqGain;
        PeakingResponse(CURVE_SAMPLE_RATE, bands[b].freq, gain, bands[b].eqFactor, grid.data(), work.data(), points);
        if (b == 0) {
            std::copy_n(grid.begin(), stored, live.freqGrid[ch].begin());
            for (std::size_t i = 0; i < stored; ++i) live.gainCurve[ch][i] = live.hpCurve[i] + live.lpCurve[i];
        }
        for (std::size_t i = 0; i < stored; ++i) live.gainCurve[ch][i] += work[i];
    }
}
