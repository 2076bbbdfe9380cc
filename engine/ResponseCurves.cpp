#include "engine/ResponseCurves.h"

#include <cmath>

#include "engine/Biquad.h"

using curves::Complex;

void LogFrequencyGrid(double fs, int n, double* out) {
    if (n <= 0) return;
    out[n - 1] = fs;
    if (n == 1) return;
    const double step = std::log10(fs / 2.0) / (n - 1);
    for (int i = 1; i <= n - 1; ++i) out[i - 1] = std::pow(10.0, i * step);
}

namespace {

// One point's response: |H|^2 as the product of the sections' power ratios, and H itself for the
// phase.
struct PointResponse {
    double power = 1.0;
    Complex h{1.0, 0.0};

    void Add(Complex b, Complex a, bool first) {
        const double p = curves::PowerRatio(b, a);
        const Complex q = curves::Divide(b, a);
        // The first section is taken as it stands, so one section gives exactly its own power ratio.
        power = first ? p : power * p;
        h = first ? q : curves::Multiply(h, q);
    }

    // Writes the level and the phase; floored: a level of -80 dB or below reads -400 dB, phase 0.
    void Store(int mode, bool floored, double& level, double& phase) const {
        if (mode != CURVE_DECIBEL) {
            level = std::sqrt(power);
            phase = level == 0.0 ? 0.0 : std::atan2(h.im, h.re);
        } else if (!floored || power > curves::kFloorPower) {
            level = 10.0 * std::log10(power);
            phase = std::atan2(h.im, h.re);
        } else {
            level = 10.0 * std::log10(curves::kFlooredPower);
            phase = 0.0;
        }
    }
};

}  // namespace

int CascadeResponse(const double* num, const double* den, int order, int sections, double* level, double* gridPhase,
                    int n, int mode) {
    if (n < 2) return 0;
    const double nyquist = gridPhase[n - 2];
    const int stride = order + 1;
    for (int i = 0; i < n; ++i) {
        const Complex z = curves::UnitCirclePoint(gridPhase[i], nyquist);
        PointResponse r;
        for (int s = 0; s < sections; ++s) {
            const double* b = num + s * stride;
            const double* a = den + s * stride;
            r.Add(curves::Horner(b, order, b[0], z), curves::Horner(a, order, 1.0, z), s == 0);
        }
        r.Store(mode, true, level[i], gridPhase[i]);
    }
    return n;
}

int SectionResponse(const double* num, int numOrder, const double* den, int denOrder, double* level, double* gridPhase,
                    int n, int mode) {
    if (n < 2) return 0;
    const double nyquist = gridPhase[n - 2];
    for (int i = 0; i < n; ++i) {
        const Complex z = curves::UnitCirclePoint(gridPhase[i], nyquist);
        PointResponse r;
        r.Add(curves::Horner(num, numOrder, num[0], z), curves::Horner(den, denOrder, 1.0, z), true);
        r.Store(mode, false, level[i], gridPhase[i]);
    }
    return n;
}
