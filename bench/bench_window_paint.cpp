// Painting a main-window-sized layout window of 300 standard controls through the headless backend,
// at 100 and 200 per cent: the whole frame, and one invalidated control. The whole frame must fit in
// 8 ms on the development machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "toolkit/CEditUI.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/WindowImplBase.h"

using namespace toolkit;

namespace {

// 300 controls. The kind repeats every six columns, so each row has four labels, four buttons and
// three of each other kind.
constexpr int kColumns = 20;
constexpr int kRows = 15;

// Fifteen rows of twenty controls of every common kind, with texts, as the main window has them.
std::wstring MainSizedLayout() {
    std::wstring layout =
        L"<Window size=\"1230,650\"><Font id=\"0\" name=\"WenQuanYi Micro Hei\" size=\"12\" default=\"true\"/>"
        L"<Font id=\"1\" name=\"WenQuanYi Micro Hei\" size=\"14\" bold=\"true\"/>"
        L"<VerticalLayout bkcolor=\"#1E2228\" inset=\"5,5,5,5\" childpadding=\"3\">";
    for (int row = 0; row < kRows; ++row) {
        layout += L"<HorizontalLayout childpadding=\"3\">";
        for (int column = 0; column < kColumns; ++column) {
            // A running number over the whole grid keeps the button and edit names unique.
            const std::wstring n = std::to_wstring(row * kColumns + column);
            switch (column % 6) {
                case 0:
                    layout += L"<Label text=\"通道 " + n + L"\" textcolor=\"#E0E0E0\" align=\"center\"/>";
                    break;
                case 1:
                    layout += L"<Button name=\"b" + n + L"\" text=\"Band " + n +
                              L"\" bkcolor=\"#3A4150\" hotbkcolor=\"#4A5366\" textcolor=\"#FFFFFF\"/>";
                    break;
                case 2:
                    layout += L"<Edit name=\"e" + n +
                              L"\" text=\"-12.5\" bkcolor=\"#2B2F36\" textcolor=\"#FFFFFF\" "
                              L"bordersize=\"1\" bordercolor=\"#5A6270\" textpadding=\"4,0,4,0\"/>";
                    break;
                case 3:
                    // Spreads the values over the rows while keeping them below 100: row 14 gives
                    // 98 here, and 182 % 100 = 82 for the progress bars.
                    layout += L"<Slider value=\"" + std::to_wstring(row * 7 % 100) + L"\" thumbsize=\"12,12\"/>";
                    break;
                case 4:
                    // One operand has to be a std::wstring, since two literals cannot be joined
                    // with +.
                    layout += L"<CheckBox text=\"Mute\" selected=\"" + std::wstring(row % 2 ? L"true" : L"false") +
                              L"\" textcolor=\"#E0E0E0\"/>";
                    break;
                default:
                    layout += L"<Progress value=\"" + std::to_wstring(row * 13 % 100) + L"\" text=\"" + n +
                              L"\" font=\"1\" textcolor=\"#FFFFFF\" align=\"center\"/>";
            }
        }
        layout += L"</HorizontalLayout>";
    }
    return layout + L"</VerticalLayout></Window>";
}

class BenchWindow : public WindowImplBase {
protected:
    std::wstring GetNativeClassName() const override { return L"BenchWindow"; }
    // Hands over the markup itself instead of a resource name, so no skin archive has to be set up
    // first.
    std::wstring GetLayoutId() const override { return MainSizedLayout(); }
};

struct PaintedWindow {
    explicit PaintedWindow(int scale) {
        // The backend has to be in place before Create, and the DPI is set before the first render
        // so that the warm-up already runs at the measured scale. 96 DPI stands for 100 per cent,
        // so a scale of 200 gives 192.
        SetWindowBackend(&backend);
        window.Create(HWND(), L"bench", WS_POPUP, 0, 0, 0);
        window.GetPaintManager().SetDPI(scale * 96 / 100);
        window.ShowWindow();
        backend.Render(window);  // lays out and fills the text caches, as the first paint on screen does
    }
    ~PaintedWindow() {
        // The window goes while its backend is still registered.
        window.DestroyWindow();
        SetWindowBackend(nullptr);
    }

    // Declared before window, so it is destroyed after it.
    HeadlessBackend backend;
    BenchWindow window;
};

void BM_WindowFullFrame(benchmark::State& state) {
    PaintedWindow painted(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Marks the whole window for repainting in each iteration; the first render in
        // PaintedWindow has already painted it once.
        painted.window.GetPaintManager().Invalidate();
        benchmark::DoNotOptimize(painted.backend.Render(painted.window));
    }
    state.counters["controls"] = kRows * kColumns;
}

void BM_WindowOneControl(benchmark::State& state) {
    PaintedWindow painted(static_cast<int>(state.range(0)));
    // Looked up once, outside the timing. The name must belong to a button the layout creates: 147
    // is row 7, column 7, and 7 % 6 = 1 selects the button case. Its neighbour 148 is an edit,
    // named e148.
    CControlUI* button = painted.window.GetPaintManager().FindControl(L"b147");
    for (auto _ : state) {
        // Only this button is invalidated, so the difference from the full-frame figure shows what
        // a partial repaint saves.
        button->Invalidate();
        benchmark::DoNotOptimize(painted.backend.Render(painted.window));
    }
}

BENCHMARK(BM_WindowFullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
// Reported in microseconds, unlike the full frame's milliseconds, so convert before comparing the
// two.
BENCHMARK(BM_WindowOneControl)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
