// The calibration's curves: each channel's equaliser response from the bands the device computed,
// its measured spectrum, and what the view is given of them.
#include <algorithm>
#include <vector>

#include "engine/PeakingBand.h"
#include "engine/ResponseCurves.h"
#include "ui/dialogs/CAutoCalWnd.h"

void CAutoCalWnd::CalcEqResponse(int channel, int points) {
    if (channel < 0 || channel >= MAX_OUTPUT_CHANNELS || points < 2) return;
    const auto ch = static_cast<std::size_t>(channel);
    const int n = std::min(points, CURVE_POINTS);
    std::vector<double> grid(static_cast<std::size_t>(points));
    std::vector<double> level(static_cast<std::size_t>(points));
    LogFrequencyGrid(CURVE_SAMPLE_RATE, points, grid.data());
    // Every band counts, whatever its enable byte says.
    for (int j = 0; j < bandCount[ch]; ++j) {
        const EqBand& band = bands[ch][static_cast<std::size_t>(j)];
        PeakingResponse(CURVE_SAMPLE_RATE, band.freq, band.eqGain, band.eqFactor, grid.data(), level.data(), points);
        if (j == 0) {
            std::copy_n(grid.begin(), n, eqFreq[ch].begin());
            eqGain[ch].fill(0.0);
        }
        for (int i = 0; i < n; ++i) eqGain[ch][static_cast<std::size_t>(i)] += level[static_cast<std::size_t>(i)];
    }
}

void CAutoCalWnd::CalcSpectrumCurve(int channel, int) {
    if (channel < 0 || channel >= MAX_OUTPUT_CHANNELS) return;
    const auto ch = static_cast<std::size_t>(channel);
    for (std::size_t k = 0; k < SPECTRUM_POINTS; ++k) {
        spectrumFreq[ch][k] = spectrum[ch][k].frequency;
        spectrumLevel[ch][k] = spectrum[ch][k].level;
    }
}

namespace {

// The channels' show flags when the curves of their kind are shown at all, else none.
std::array<std::uint8_t, MAX_OUTPUT_CHANNELS> ShownChannels(std::uint8_t showAll,
                                                            const std::array<std::uint8_t, MAX_OUTPUT_CHANNELS>& each) {
    return showAll ? each : std::array<std::uint8_t, MAX_OUTPUT_CHANNELS>{};
}

}  // namespace

void CAutoCalWnd::ShowEqCurves() {
    const auto shown = ShownChannels(showEqCurves, showChannel);
    view.Use([&](UIEqualizerAc& v) { v.SetEqCurves(eqFreq, eqGain, OutputCount(), 0, shown); });
}

void CAutoCalWnd::ShowSpectrumCurves() {
    const auto shown = ShownChannels(showSpectrum, showChannel);
    view.Use([&](UIEqualizerAc& v) { v.SetSpectrumCurves(spectrumFreq, spectrumLevel, OutputCount(), 0, shown); });
}
