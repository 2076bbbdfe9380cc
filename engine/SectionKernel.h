// The body of every section-level kernel, written once over a block of points: each section's
// coefficients are taken into registers once and swept across all points, and each point's product of
// powers then goes through a logarithm on whole blocks. Only the files that build one kernel each
// include this (SectionKernelPortable.cpp, SectionKernelAvx2.cpp); everything here is inlined into
// their entry points, so each instruction set gets its own code from the one source.
//
// An Ops type supplies kWidth, Block (kWidth doubles), Bits (kWidth unsigned 64-bit integers) and
// MulAdd(a, b, c) = a·b + c, fused where the instruction set has it. MulAdd is used only in the
// logarithm: the powers must keep the bits of the one-point path (engine/ is built without
// floating-point contraction), because a section's level at the low end of a filter comes from a
// difference of nearly equal terms, where one rounding more or less moves the level by far more than
// the curves may differ.
//
// SectionKernelAvx2.cpp includes this header and Biquad.h inside a target region: a library header
// added to either must be added there too, ahead of the region.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/Biquad.h"

namespace curves::kernel {

template <class Block>
[[gnu::always_inline]] inline Block Load(const double* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

template <class Block>
[[gnu::always_inline]] inline void Store(double* p, Block b) {
    std::memcpy(p, &b, sizeof b);
}

template <class Block>
[[gnu::always_inline]] inline Block Splat(double v) {
    return Block{} + v;
}

// 10·log10(x) for normal positive finite x, to within a few units in the last place. x = m·2^e with
// m in [√½, √2), and ln m = 2·atanh(s) with s = (m - 1)/(m + 1), |s| < 0.172: ten terms of the series
// leave an error below 3e-17 relative. Other inputs give meaningless values; callers mask them.
template <class Ops>
[[gnu::always_inline]] inline typename Ops::Block Decibels(typename Ops::Block x) {
    using Block = typename Ops::Block;
    using Bits = typename Ops::Bits;
    constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t kOneBits = std::uint64_t{0x3ff} << 52;      // 1.0
    constexpr std::uint64_t kTwoTo52Bits = std::uint64_t{0x433} << 52;  // 2^52
    constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;
    // ln 2 = kLn2Hi + kLn2Lo, kLn2Hi with 32 significant bits, so e·kLn2Hi is exact for any exponent.
    constexpr double kLn2Hi = 0x1.62e42fee00000p-1;
    constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
    constexpr double kDbPerNeper = 0x1.15f2ced384f29p+2;  // 10 / ln 10

    const Bits bits = reinterpret_cast<Bits>(x);
    Block m = reinterpret_cast<Block>((bits & kMantissa) | kOneBits);  // in [1, 2)
    // The biased exponent as a double: its bits below those of 2^52, less 2^52 and the bias.
    Block e = reinterpret_cast<Block>((bits >> 52) | kTwoTo52Bits) - Splat<Block>(0x1p52 + 1023.0);
    const auto high = m > kSqrt2;
    m = high ? m * 0.5 : m;
    e = high ? e + 1.0 : e;

    const Block f = m - 1.0;  // exact: m is within a factor 2 of 1
    const Block s = f / (f + 2.0);
    const Block s2 = s * s;
    // 1/3 + s²/5 + s⁴/7 + ... + s^16/19
    Block p = Splat<Block>(1.0 / 19);
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 17));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 15));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 13));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 11));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 9));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 7));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 5));
    p = Ops::MulAdd(p, s2, Splat<Block>(1.0 / 3));
    const Block twoS = s + s;
    const Block lnM = Ops::MulAdd(twoS * s2, p, twoS);
    const Block ln = Ops::MulAdd(e, Splat<Block>(kLn2Hi), Ops::MulAdd(e, Splat<Block>(kLn2Lo), lnM));
    return ln * kDbPerNeper;
}

// The level in dB of a product of powers, NaN where the product is not a normal number.
template <class Ops>
[[gnu::always_inline]] inline typename Ops::Block CheckedDecibels(typename Ops::Block x) {
    using Block = typename Ops::Block;
    const auto normal = (x >= DBL_MIN) & (x <= DBL_MAX);
    return normal ? Decibels<Ops>(x) : Splat<Block>(std::numeric_limits<double>::quiet_NaN());
}

template <class Ops>
[[gnu::always_inline]] inline void DecibelsOf(double* values, std::size_t n) {
    using Block = typename Ops::Block;
    for (std::size_t i = 0; i < n; i += Ops::kWidth) Store(values + i, CheckedDecibels<Ops>(Load<Block>(values + i)));
}

// level[i] = the sum of the sections' levels in dB at point i, each floored section counting
// kFlooredDb, or NaN where the product of the other sections' powers is not a normal number. With at
// most 38 sections it cannot underflow (each factor exceeds kFloorPower), so NaN means the product
// overflowed or a power was infinite. floored is scratch; n is a whole number of blocks.
template <class Ops>
[[gnu::always_inline]] inline void SectionLevels(const Biquad* sections, std::size_t count, const double* re,
                                                 const double* im, std::size_t n, double* level, double* floored) {
    using Block = typename Ops::Block;
    const Block one = Splat<Block>(1.0);
    const Block zero{};
    for (std::size_t i = 0; i < n; i += Ops::kWidth) {
        Store(level + i, one);
        Store(floored + i, zero);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const Biquad section = sections[k];  // a copy: nothing stored below can change its coefficients
        for (std::size_t i = 0; i < n; i += Ops::kWidth) {
            const ComplexOf<Block> z{Load<Block>(re + i), Load<Block>(im + i)};
            const Block power = PowerAt(section, z);
            const auto above = power > kFloorPower;
            Store(level + i, Load<Block>(level + i) * (above ? power : one));
            Store(floored + i, Load<Block>(floored + i) + (above ? zero : one));
        }
    }
    for (std::size_t i = 0; i < n; i += Ops::kWidth) {
        const Block product = Load<Block>(level + i);
        Store(level + i, CheckedDecibels<Ops>(product) + Load<Block>(floored + i) * kFlooredDb);
    }
}

}  // namespace curves::kernel
