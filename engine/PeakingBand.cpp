#include "engine/PeakingBand.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ResponseCurves.h"

namespace {

// The pole parameter r of a band at w0 whose lower band edge follows from q; a cut scales it by its
// linear gain so that the cut is the exact inverse of the boost of the same size.
double EdgeParameter(double w0, double q, double linearGain) {
    const double wl = (std::sqrt(4.0 * q * q + 1.0) - 1.0) * w0 / (2.0 * q);
    double r = std::sin(wl) * std::sin(w0) / (2.0 * (std::cos(wl) - std::cos(w0)));
    if (linearGain < 1.0) r *= linearGain;
    return r;
}

bool AllFinite(const curves::Biquad& s) {
    for (double v : s.num)
        if (!std::isfinite(v)) return false;
    for (double v : s.den)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

namespace curves {

Biquad PeakingBiquad(double fs, double f0, double gainDb, double q) {
    // Q reads 0.00 in some device replies and files may hold anything: such a band stays flat.
    if (!(std::isfinite(fs) && std::isfinite(f0) && std::isfinite(gainDb) && std::isfinite(q)) || fs <= 0.0 ||
        f0 <= 0.0 || q <= 0.0)
        return Biquad{};
    const double a = std::pow(10.0, gainDb / 20.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    const double r = EdgeParameter(w0, q, a);
    const double u = 2.0 * r + s;
    Biquad band;
    band.den = {1.0, -4.0 * r * c / u, (2.0 * r - s) / u};
    band.num = {(2.0 * r + a * s) / u, band.den[1], (2.0 * r - a * s) / u};
    return AllFinite(band) ? band : Biquad{};
}

}  // namespace curves

void CalcPeakingBiquad(double fs, double f0, double gainDb, double q, double* den, double* num) {
    const curves::Biquad band = curves::PeakingBiquad(fs, f0, gainDb, q);
    for (int k = 0; k < 3; ++k) {
        den[k] = band.den[k];
        num[k] = band.num[k];
    }
}

void PeakingResponse(double fs, double f0, double gainDb, double q, const double* grid, double* out, int n) {
    if (n < 2) return;
    const curves::Biquad band = curves::PeakingBiquad(fs, f0, gainDb, q);
    std::vector<double> phase(grid, grid + n);
    CascadeResponse(band.num.data(), band.den.data(), 2, 1, out, phase.data(), n, CURVE_DECIBEL);
}

void CalcPeakingLattice(double gainDb, double f0, double x, double* out) {
    const double a = std::pow(10.0, gainDb / 20.0);
    const double w0 = 2.0 * std::numbers::pi * f0 / CURVE_SAMPLE_RATE;
    const double octaves = 1.0 / x;
    const double q = std::pow(2.0, octaves / 2.0) / (std::pow(2.0, octaves) - 1.0);
    const double r = EdgeParameter(w0, q, a);
    const double s = std::sin(w0);
    out[0] = (2.0 * r - s) / (2.0 * r + s);
    out[1] = std::cos(w0);
    out[2] = a;
}
