#include "engine/ChannelCurves.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "engine/CrossoverResponse.h"
#include "engine/PeakingBand.h"
#include "engine/ResponseCurves.h"
#include "engine/SectionLevels.h"

namespace curves {

int ChannelBandCount(const Profile& live, int ch) {
    return std::clamp(live.GetEqSize(ch), 0, live.GetBandCapacity(ch));
}

}  // namespace curves

namespace {

std::vector<curves::Biquad> FilterSections(const Filter& side, bool lowPass) {
    std::vector<curves::Biquad> sections;
    const CrossoverSections design = DesignCrossover(lowPass ? 1 : 0, side.fs, side.slope, side.type);
    for (int i = 0; i < static_cast<int>(design.kind.size()); ++i)
        if (design.kind[i] != SECTION_NONE) sections.push_back(curves::CrossoverBiquad(design, i, lowPass));
    return sections;
}

// A bypassed equaliser, a disabled band and a gain of 0 dB all leave the curve exactly as it is.
std::vector<curves::Biquad> BandSections(const Profile& live, int ch, bool eqBypassed) {
    std::vector<curves::Biquad> sections;
    if (eqBypassed) return sections;
    const int count = curves::ChannelBandCount(live, ch);
    const EqBand* bands = live.channels[ch].bands;
    for (int b = 0; b < count; ++b) {
        const EqBand& band = bands[b];
        if (band.enable != 1 || band.eqGain == 0.0f) continue;
        sections.push_back(curves::PeakingBiquad(CURVE_SAMPLE_RATE, band.freq, band.eqGain, band.eqFactor));
    }
    return sections;
}

// The side's level into its shared buffer: zeros when the side is off.
void StoreFilterCurve(const Filter& side, bool lowPass, const curves::UnitCirclePoints& points,
                      std::vector<double>& level, Curve& stored) {
    std::fill(level.begin(), level.end(), 0.0);
    if (curves::FilterIsOff(side)) {
        stored.fill(0.0);
        return;
    }
    curves::AddSectionLevels(FilterSections(side, lowPass), points, level);
    std::copy_n(level.begin(), std::min<std::size_t>(level.size(), CURVE_POINTS), stored.begin());
}

std::vector<double> Grid(unsigned n) {
    std::vector<double> grid(n);
    LogFrequencyGrid(CURVE_SAMPLE_RATE, static_cast<int>(n), grid.data());
    return grid;
}

// A curve's grid and its points on the unit circle.
struct GridPoints {
    explicit GridPoints(unsigned n) : grid(Grid(n)), points(grid) {}
    std::vector<double> grid;
    curves::UnitCirclePoints points;
};

// The grid of CURVE_POINTS, which every caller asks for, is worked out once and only read afterwards,
// so any thread may share it; another count gets a grid of its own in `own`.
const GridPoints& GridFor(unsigned n, std::optional<GridPoints>& own) {
    static const GridPoints usual(CURVE_POINTS);
    if (n == CURVE_POINTS) return usual;
    return own.emplace(n);
}

}  // namespace

void CalcChannelCurves(Profile& live, int ch, bool eqBypassed, unsigned n) {
    if (ch < 0 || ch >= MAX_OUTPUT_CHANNELS || n < 2 || n > INT_MAX) return;
    std::optional<GridPoints> own;
    const GridPoints& shared = GridFor(n, own);
    const std::vector<double>& grid = shared.grid;
    const curves::UnitCirclePoints& points = shared.points;

    const Crossover crossover = live.channels[ch].crossover;
    std::vector<double> hp(n), lp(n);
    StoreFilterCurve(crossover.hp, false, points, hp, live.hpCurve);
    StoreFilterCurve(crossover.lp, true, points, lp, live.lpCurve);

    if (curves::ChannelBandCount(live, ch) == 0) return;
    std::vector<double> total(n);
    for (unsigned i = 0; i < n; ++i) total[i] = hp[i] + lp[i];
    curves::AddSectionLevels(BandSections(live, ch, eqBypassed), points, total);
    const std::size_t stored = std::min<std::size_t>(n, CURVE_POINTS);
    std::copy_n(grid.begin(), stored, live.freqGrid[ch].begin());
    std::copy_n(total.begin(), stored, live.gainCurve[ch].begin());
}
