// One filter section's transfer function and its evaluation on the unit circle. Every response routine
// evaluates sections through these few inline templates: on one point at a time (double) or on a
// block of points (a vector of doubles) with the very same operations in the same order, so the fast
// path's levels carry the same bits as the one-section-at-a-time routines. (The AVX2 kernel includes
// this inside a target region: see SectionKernel.h before adding a library header.)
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

template <class T>
struct ComplexOf {
    T re;
    T im;
};
using Complex = ComplexOf<double>;

// A level at or below -80 dB (power 1e-8) is reported as power 1e-40, that is -400 dB.
constexpr double kFloorPower = 1e-8;
constexpr double kFlooredPower = 1e-40;
constexpr double kFlooredDb = -400.0;

// z = e^(-jΩ) with Ω = π·f / nyquist: the Nyquist frequency maps to Ω = π.
inline Complex UnitCirclePoint(double f, double nyquist) {
    const double omega = std::numbers::pi * f / nyquist;
    return {std::cos(omega), -std::sin(omega)};
}

template <class T>
inline ComplexOf<T> Multiply(ComplexOf<T> a, ComplexOf<T> b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// c0 + c[1]·z + ... + c[order]·z^order by Horner's rule from the highest coefficient down; c0 stands in
// for c[0] so that a denominator's leading 1 needs no storage. The first step multiplies a real number
// by z and is written out as such.
template <class T>
inline ComplexOf<T> Horner(const double* c, int order, double c0, ComplexOf<T> z) {
    const T zero{};
    if (order <= 0) return {zero + c0, zero};
    ComplexOf<T> v{c[order] * z.re, c[order] * z.im};
    for (int k = order - 1; k >= 1; --k) {
        v.re += c[k];
        v = Multiply(v, z);
    }
    v.re += c0;
    return v;
}

template <class T>
inline T Norm(ComplexOf<T> a) {
    return a.re * a.re + a.im * a.im;
}

// b / a as one reciprocal of |a|^2 and two products.
template <class T>
inline ComplexOf<T> Divide(ComplexOf<T> b, ComplexOf<T> a) {
    const T inv = 1.0 / Norm(a);
    return {(b.re * a.re + b.im * a.im) * inv, (b.im * a.re - b.re * a.im) * inv};
}

// |b / a|^2, formed from the two norms.
template <class T>
inline T PowerRatio(ComplexOf<T> b, ComplexOf<T> a) {
    return Norm(b) / Norm(a);
}

// |H(z)|^2 of a biquad, with the bits CascadeResponse gives a one-section cascade of order 2.
template <class T>
inline T PowerAt(const Biquad& s, ComplexOf<T> z) {
    return PowerRatio(Horner(s.num.data(), 2, s.num[0], z), Horner(s.den.data(), 2, 1.0, z));
}

}  // namespace curves
