// The main window, headless: from the skin's set-up to its first painted frame (goal: at most 300 ms),
// and UpdateEqualizer for one channel and for a linked pair, each with 31 active bands and both
// crossover sides on. Runs against the program's own skin; while that has no "XML_MAIN" yet, against
// the layout of every bound control that the tests use.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "embedded/skin.h"
#include "platform/TextCodec.h"
#include "tests/ui/BindingTestLayout.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinArchive.h"
#include "toolkit/SkinPacker.h"
#include "toolkit/SkinResources.h"
#include "ui/MainWnd.h"
#include "ui/mirsel.h"

namespace {

constexpr const char* kPassword = "bench-main-window1";

// The archive the start-up would hand over: the program's with the test layout as "XML_MAIN".
std::string SubstituteArchive() {
    return toolkit::PackArchive(main_wnd_test::ProgramSkinWithMainLayout(main_wnd_test::BindingTestLayout()), kPassword)
        .value_or("");
}

void SetUpSkin(const std::string& substitute) {
    if (substitute.empty()) {
        SetupSkinResources();
        return;
    }
    toolkit::skin::SetArchive({reinterpret_cast<const std::uint8_t*>(substitute.data()), substitute.size()}, kPassword);
    toolkit::skin::LoadIndex(L"xml\\res.xml");
}

struct Headless {
    Headless() {
        setenv("XDG_RUNTIME_DIR", lockFolder.c_str(), 1);
        toolkit::SetWindowBackend(&backend);
    }
    ~Headless() {
        toolkit::SetWindowBackend(nullptr);
        toolkit::skin::Reset();
        toolkit::language::Reset();
    }
    std::string lockFolder = [] {
        char pattern[] = "/tmp/korvane-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    toolkit::HeadlessBackend backend;
};

void BM_StartUpToFirstFrame(benchmark::State& state) {
    Headless headless;
    const std::string substitute = main_wnd_test::ProgramSkinHasMainLayout() ? std::string() : SubstituteArchive();
    for (auto _ : state) {
        SetUpSkin(substitute);
        auto window = std::make_unique<CMainWnd>();
        window->Create(HWND(), L"Korvane DSP Audio", toolkit::WS_VISIBLE | toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 1230,
                       650);
        window->CenterWindow();
        const toolkit::Image* frame = headless.backend.Render(window->GetHWND());
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        window->DestroyWindow();
        window.reset();
        toolkit::skin::Reset();
        toolkit::language::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_UpdateEqualizer(benchmark::State& state) {
    const bool linked = state.range(0) != 0;
    Headless headless;
    const std::string substitute = main_wnd_test::ProgramSkinHasMainLayout() ? std::string() : SubstituteArchive();
    SetUpSkin(substitute);
    auto window = std::make_unique<CMainWnd>();
    window->Create(HWND(), L"Korvane DSP Audio", toolkit::WS_VISIBLE | toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 1230,
                   650);
    EqualizerManager& m = window->Manager();
    Profile& live = m.Live();
    for (const int ch : {0, 1}) {
        ChannelConfig& c = live.channels[static_cast<std::size_t>(ch)];
        c.bypass = 0;
        for (int b = 0; b < 31; ++b) c.bands[b].Set(static_cast<float>(b % 7) - 3.0f, 2.0f, ISO_BAND_FREQS[b], 1);
        c.crossover.SetHpFs(60);
        c.crossover.SetHpSlope(4);
        c.crossover.SetLpFs(8000);
        c.crossover.SetLpSlope(4);
    }
    live.currChannel = 0;
    live.linkMode = linked ? 1 : 0;
    live.linkOutputs[0] = linked ? 1 : -1;
    live.linkOutputs[1] = linked ? 0 : -1;
    for (auto _ : state) m.UpdateEqualizer(5);
    window->DestroyWindow();
}
BENCHMARK(BM_UpdateEqualizer)->Arg(0)->Arg(1)->ArgName("linked")->Unit(benchmark::kMicrosecond);

}  // namespace
