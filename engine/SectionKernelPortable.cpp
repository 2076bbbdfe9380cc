/*
 * Instantiates the shared section templates on two-double blocks and publishes the results as one
 * table of function pointers, so callers reach this kernel without including the templates.
 */
#include <cstdint>

#include "engine/SectionKernel.h"
#include "engine/SectionKernels.h"

namespace curves::kernel {
namespace {

struct PortableOps {
    static constexpr std::size_t kWidth = 2;
    using Block = double __attribute__((vector_size(kWidth * sizeof(double))));
    using Bits = std::uint64_t __attribute__((vector_size(kWidth * sizeof(double))));
    [[gnu::always_inline]] static Block MulAdd(Block a, Block b, Block c) { return a * b + c; }
};
// Points arrive in multiples of 4, and 4 % 2 == 0 leaves no partial block to handle.
static_assert(kPointBlock % PortableOps::kWidth == 0);

void Levels(const Biquad* sections, std::size_t count, const double* re, const double* im, std::size_t n, double* level,
            double* floored) {
    SectionLevels<PortableOps>(sections, count, re, im, n, level, floored);
}

void Decibels(double* values, std::size_t n) { DecibelsOf<PortableOps>(values, n); }

}  // namespace

const SectionKernel kPortableKernel{Levels, Decibels};

}  // namespace curves::kernel
