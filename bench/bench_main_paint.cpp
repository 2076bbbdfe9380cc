// A full repaint of the program's real main window "XML_MAIN" (its skin, pictures, fonts and custom
// controls, with a tuning shown: eight channels, curves, bands, speaker marks) through the headless
// backend, at 100 and 200 per cent. Goal: at most 8 and 16 ms on the development machine.
#include <benchmark/benchmark.h>

#include "embedded/skin.h"
#include "tests/ui/MainWindowState.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinResources.h"
#include "toolkit/WindowImplBase.h"
#include "ui/controls/CustomControls.h"

namespace {

class MainLayoutWindow : public toolkit::WindowImplBase {
protected:
    std::wstring GetNativeClassName() const override { return L"MainWnd"; }
    std::wstring GetLayoutId() const override { return L"XML_MAIN"; }
    toolkit::CControlUI* CreateControl(std::wstring_view tag) override { return CreateCustomControl(tag); }
};

struct PaintedMainWindow {
    explicit PaintedMainWindow(int scale) {
        toolkit::SetWindowBackend(&backend);
        toolkit::skin::SetArchive(embedded::skin::Bytes(), embedded::skin::Password());
        toolkit::skin::LoadIndex(L"xml\\res.xml");
        toolkit::language::Register(L"en", L"lan/lan_en.xml");
        toolkit::language::Select(L"en");
        window.Create(HWND(), L"Korvane DSP Audio", toolkit::WS_POPUP, 0, 0, 0);
        window.GetPaintManager().SetDPI(scale * 96 / 100);
        window.ShowWindow();
        window.GetPaintManager().UpdateLayout();
        ui_test::MainControls(window.GetPaintManager()).ShowTuning(profile, {.outputs = 8, .parametric = true});
        backend.Render(window);  // decodes the pictures and fills the text caches, as the first paint does
    }
    ~PaintedMainWindow() {
        window.DestroyWindow();
        toolkit::SetWindowBackend(nullptr);
        toolkit::skin::Reset();
        toolkit::language::Reset();
    }

    toolkit::HeadlessBackend backend;
    MainLayoutWindow window;
    Profile profile;
};

void BM_MainWindowFullRepaint(benchmark::State& state) {
    PaintedMainWindow painted(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        painted.window.GetPaintManager().Invalidate();
        benchmark::DoNotOptimize(painted.backend.Render(painted.window));
    }
}

BENCHMARK(BM_MainWindowFullRepaint)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
