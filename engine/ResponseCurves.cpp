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

// Writes one point's level and phase from its complex response.
void StorePoint(Complex h, int mode, bool floored, double& level, double& phase) {
    if (mode != CURVE_DECIBEL) {
        level = std::hypot(h.re, h.im);
        phase = level == 0.0 ? 0.0 : std::atan2(h.im, h.re);
        return;
    }
    double power = h.re * h.re + h.im * h.im;
    if (!floored || power > curves::kFloorPower) {
        phase = std::atan2(h.im, h.re);
    } else {
        power = curves::kFlooredPower;
        phase = 0.0;
    }
    level = 10.0 * std::log10(power);
}

}  // namespace

int CascadeResponse(const double* num, const double* den, int order, int sections, double* level, double* gridPhase,
                    int n, int mode) {
    if (n < 2) return 0;
    const double nyquist = gridPhase[n - 2];
    const int stride = order + 1;
    for (int i = 0; i < n; ++i) {
        const Complex z = curves::UnitCirclePoint(gridPhase[i], nyquist);
        Complex h{1.0, 0.0};
        for (int s = 0; s < sections; ++s) {
            const Complex q = curves::SectionAt(num + s * stride, den + s * stride, order, z);
            // The first quotient is taken as it stands, so a single section gives exactly |q|^2.
            h = s == 0 ? q : curves::Multiply(h, q);
        }
        StorePoint(h, mode, true, level[i], gridPhase[i]);
    }
    return n;
}

int SectionResponse(const double* num, int numOrder, const double* den, int denOrder, double* level, double* gridPhase,
                    int n, int mode) {
    if (n < 2) return 0;
    const double nyquist = gridPhase[n - 2];
    for (int i = 0; i < n; ++i) {
        const Complex z = curves::UnitCirclePoint(gridPhase[i], nyquist);
        const Complex h =
            curves::Divide(curves::Horner(num, numOrder, num[0], z), curves::Horner(den, denOrder, 1.0, z));
        StorePoint(h, mode, false, level[i], gridPhase[i]);
    }
    return n;
}
