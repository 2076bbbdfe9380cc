// One 31-band channel with both crossover sides (eighth order, 512 points), as every band drag in the
// curve editor recomputes it: the fast path on the kernel this processor takes and on the portable one,
// next to the straightforward per-band form.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/ReferenceChannelCurves.h"
#include "engine/ChannelCurves.h"
#include "engine/SectionLevels.h"

namespace {

// Every band active with its own gain and Q, so no band is skipped.
std::unique_ptr<Profile> BusyChannel() {
    auto live = std::make_unique<Profile>();
    ChannelConfig& channel = live->channels[0];
    for (int b = 0; b < channel.eqSize; ++b)
        channel.bands[b].Set(static_cast<float>((b % 9) * 1.5 - 6.25), 0.5f + 0.27f * b, ISO_BAND_FREQS[b], 1);
    channel.bypass = 0;
    channel.crossover = Crossover(80, 2, 8, 8000, 3, 8);
    return live;
}

template <void (*Calc)(Profile&, int, bool, unsigned)>
void BM_ChannelCurves(benchmark::State& state) {
    const std::unique_ptr<Profile> live = BusyChannel();
    for (auto _ : state) {
        Calc(*live, 0, false, CURVE_POINTS);
        benchmark::DoNotOptimize(live->gainCurve[0].data());
        benchmark::ClobberMemory();
    }
}

// The kernel processors without AVX2 and FMA take.
void BM_PortableChannelCurves(benchmark::State& state) {
    if (!curves::UseSectionPath(curves::SectionPath::Portable)) state.SkipWithError("no portable path");
    BM_ChannelCurves<CalcChannelCurves>(state);
    curves::UseSectionPath(std::nullopt);
}

BENCHMARK_TEMPLATE(BM_ChannelCurves, CalcChannelCurves)
    ->Name("CalcChannelCurves/31bands")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortableChannelCurves)->Name("CalcChannelCurves/31bands/portable")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChannelCurves, ReferenceChannelCurves)
    ->Name("ReferenceChannelCurves/31bands")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
