// One filter section's transfer function and its evaluation at a point of the unit circle. Every
// response routine evaluates sections through these few inline functions, so a fast path that shares
// the points between sections produces the very same bits as the one-section-at-a-time routines.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace curves {

// Numerator b0..b2 and denominator 1, a1, a2; den[0] is never read (it is 1 by construction).
struct Biquad {
    std::array<double, 3> num{1.0, 0.0, 0.0};
    std::array<double, 3> den{1.0, 0.0, 0.0};
};

struct Complex {
    double re;
    double im;
};

// A level at or below -80 dB (power 1e-8) is reported as power 1e-40, that is -400 dB.
constexpr double kFloorPower = 1e-8;
constexpr double kFlooredPower = 1e-40;
constexpr double kFlooredDb = -400.0;

// z = e^(-jΩ) with Ω = π·f / nyquist: the Nyquist frequency maps to Ω = π.
inline Complex UnitCirclePoint(double f, double nyquist) {
    const double omega = std::numbers::pi * f / nyquist;
    return {std::cos(omega), -std::sin(omega)};
}

inline Complex Multiply(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// c0 + c[1]·z + ... + c[order]·z^order by Horner's rule from the highest coefficient down; c0 stands in
// for c[0] so that a denominator's leading 1 needs no storage.
inline Complex Horner(const double* c, int order, double c0, Complex z) {
    if (order <= 0) return {c0, 0.0};
    Complex v{c[order], 0.0};
    for (int k = order - 1; k >= 1; --k) {
        v = Multiply(v, z);
        v.re += c[k];
    }
    v = Multiply(v, z);
    v.re += c0;
    return v;
}

// b / a as one reciprocal of |a|^2 and two products.
inline Complex Divide(Complex b, Complex a) {
    const double inv = 1.0 / (a.re * a.re + a.im * a.im);
    return {(b.re * a.re + b.im * a.im) * inv, (b.im * a.re - b.re * a.im) * inv};
}

// H(z) of one section of order N: num and den hold N + 1 coefficients each.
inline Complex SectionAt(const double* num, const double* den, int order, Complex z) {
    return Divide(Horner(num, order, num[0], z), Horner(den, order, 1.0, z));
}

// |H(z)|^2 of a biquad; the same bits as a one-section cascade of order 2.
inline double PowerAt(const Biquad& s, Complex z) {
    const Complex h = SectionAt(s.num.data(), s.den.data(), 2, z);
    return h.re * h.re + h.im * h.im;
}

}  // namespace curves
