// The kernel on four-double blocks, for x86-64 processors with AVX2 and FMA. Only the code inside the
// target region below is built for that instruction set: the rest of the program stays baseline
// x86-64, and nothing of the region runs before Avx2FmaKernel has checked the processor.
#include "engine/SectionKernels.h"

#if defined(__x86_64__)

// Every library header the kernel uses comes before the region, so none of their inline functions is
// built for AVX2 here. Inside it are the kernel and Biquad.h's templates, on this file's blocks only.
#include <immintrin.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "engine/SectionKernel.h"

namespace curves::kernel {
namespace {

struct Avx2FmaOps {
    static constexpr std::size_t kWidth = 4;
    using Block = double __attribute__((vector_size(kWidth * sizeof(double))));
    using Bits = std::uint64_t __attribute__((vector_size(kWidth * sizeof(double))));
    [[gnu::always_inline]] static Block MulAdd(Block a, Block b, Block c) { return _mm256_fmadd_pd(a, b, c); }
};
static_assert(kPointBlock % Avx2FmaOps::kWidth == 0);

[[gnu::flatten]] void Levels(const Biquad* sections, std::size_t count, const double* re, const double* im,
                             std::size_t n, double* level, double* floored) {
    SectionLevels<Avx2FmaOps>(sections, count, re, im, n, level, floored);
}

[[gnu::flatten]] void Decibels(double* values, std::size_t n) { DecibelsOf<Avx2FmaOps>(values, n); }

}  // namespace
}  // namespace curves::kernel

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace curves::kernel {

const SectionKernel* Avx2FmaKernel() {
    static const SectionKernel kernel{Levels, Decibels};
    // The check reads the processor's feature bits and whether the system saves the AVX registers.
    static const bool runs = [] {
        __builtin_cpu_init();  // harmless when done, needed should this run before the constructors
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return runs ? &kernel : nullptr;
}

}  // namespace curves::kernel

#else

namespace curves::kernel {
const SectionKernel* Avx2FmaKernel() { return nullptr; }
}  // namespace curves::kernel

#endif
