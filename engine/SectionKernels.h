// The section-level kernels built for each instruction set, behind one table each. SectionLevels picks
// one at run time; the tests call each one they can run.
#pragma once

#include <cstddef>

namespace curves {
struct Biquad;
}  // namespace curves

namespace curves::kernel {

// Points are counted in whole blocks of the widest kernel (UnitCirclePoints pads to them).
constexpr std::size_t kPointBlock = 4;

struct SectionKernel {
    // level[i] for i < n: the summed level in dB at the point re[i] + j·im[i] of at most 38 sections,
    // a floored section counting -400 dB; NaN where the product of the others' powers is not a normal
    // number. floored is scratch of n elements.
    void (*levels)(const Biquad* sections, std::size_t count, const double* re, const double* im, std::size_t n,
                   double* level, double* floored);
    // values[i] = 10·log10(values[i]) for each normal positive finite value, NaN for any other.
    void (*decibels)(double* values, std::size_t n);
};

// Plain IEEE operations on two-double blocks: SSE2 on x86-64, the compiler's own lowering elsewhere.
extern const SectionKernel kPortableKernel;

// Four-double blocks with AVX2 and FMA; nullptr where this build has no such kernel or the processor
// cannot run it.
const SectionKernel* Avx2FmaKernel();

}  // namespace curves::kernel
