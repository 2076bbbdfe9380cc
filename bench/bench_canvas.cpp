// Painting a main-window-sized canvas: a few hundred control-like groups of rectangles, texts and
// images, plus curves like the curve editor's, at scale 100 and 200; the whole frame and one control.
// A full frame of the later window paint must fit 8 ms.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/Canvas.h"

using namespace toolkit;

namespace {

constexpr int kWidth = 1230;
constexpr int kHeight = 650;
constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 controls

// The disc's alpha is 0xC0, so drawing the icon has to blend with what lies beneath. At size 16
// the opaque square spans 4 to 12.
Image Icon(int size) {
    Image icon = Image::Create(size, size);
    TextRenderer text;
    const FontList fonts;
    Canvas canvas(icon, text, fonts);
    canvas.FillEllipse({0, 0, size, size}, 0xC02080FF);
    canvas.FillRect({size / 4, size / 4, size * 3 / 4, size * 3 / 4}, 0xFFFFFFFF);
    return icon;
}

struct Scene {
    explicit Scene(int scale) : scale(scale), image(Image::Create(S(kWidth), S(kHeight))), icon(Icon(S(16))) {
        fonts.defaultFont = {L"WenQuanYi Micro Hei", S(12)};
        // PaintControl picks a font by index % 2, so both entries are needed: regular 12 for even
        // controls, bold 14 for odd ones.
        fonts.fonts = {{L"WenQuanYi Micro Hei", S(12)}, {L"WenQuanYi Micro Hei", S(14), true}};
        for (int c = 0; c < 8; ++c) {
            std::vector<Point> curve;
            // 385 points are 1 + 3 × 128, the count for 128 joined cubic Béziers. At scale 100 x
            // runs from 20 to 1172 and y stays within 60 of 300; c shifts the phase so the eight
            // curves differ.
            for (int i = 0; i < 385; ++i)
                curve.push_back({S(20 + i * 3), S(300 + static_cast<int>(60 * std::sin(i / 40.0 + c)))});
            curves.push_back(curve);
        }
    }

    int S(int v) const { return v * scale / 100; }

    Rect ControlRect(int index) const {
        // Whole-number division gives cells of 61 by 43, so the grid covers 1220 by 645 and leaves
        // a bare strip at the right and bottom. Control 123 is column 3, row 6: at scale 100 its
        // rectangle is 185, 260 to 242, 299.
        const int w = kWidth / kColumns, h = kHeight / kRows;
        const int col = index % kColumns, row = index / kColumns;
        return {S(col * w + 2), S(row * h + 2), S(col * w + w - 2), S(row * h + h - 2)};
    }

    void PaintControl(Canvas& canvas, int index) {
        const Rect r = ControlRect(index);
        Canvas::Clip clip(canvas, r);
        canvas.FillRect(r, index % 3 ? 0xFF2B2F36 : 0xFF3A4150);
        canvas.DrawRect(r, S(1), 0xFF5A6270);
        // The target is 16 units wide, the size the icon was made at, so at 100 and 200 per cent
        // the image is drawn without resizing.
        canvas.DrawImage(icon, {r.left + S(2), r.top + S(2), r.left + S(18), r.top + S(18)});
        canvas.DrawText(index % 2 ? L"通道 " + std::to_wstring(index) : L"Band " + std::to_wstring(index),
                        {r.left + S(20), r.top, r.right, r.bottom}, index % 2, 0xFFE0E0E0,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }

    void PaintFrame(Canvas& canvas) {
        // The opaque background covers the previous frame, so repeated frames start alike. The
        // curves go last, to lie over the controls.
        canvas.FillRect({0, 0, S(kWidth), S(kHeight)}, 0xFF20242A);
        for (int i = 0; i < kColumns * kRows; ++i) PaintControl(canvas, i);
        for (const auto& curve : curves) canvas.DrawBeziers(curve, S(2), 0xFF00C000);
    }

    // Must stay declared ahead of image and icon: their initialisers call S(), which reads it.
    int scale;
    Image image;
    Image icon;
    FontList fonts;
    TextRenderer text;
    std::vector<std::vector<Point>> curves;
};

void BM_FullFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Canvas canvas(scene.image, scene.text, scene.fonts);
    scene.PaintFrame(canvas);  // warm the text caches, as a window's second paint finds them
    for (auto _ : state) {
        scene.PaintFrame(canvas);
        // Makes cairo finish any pending drawing inside the timed loop.
        cairo_surface_flush(scene.image.Surface());
    }
}
BENCHMARK(BM_FullFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_OneControl(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Canvas canvas(scene.image, scene.text, scene.fonts);
    scene.PaintFrame(canvas);
    for (auto _ : state) {
        // Same rectangle as PaintControl's own clip, so the timing includes a nested clip.
        Canvas::Clip clip(canvas, scene.ControlRect(123));
        scene.PaintControl(canvas, 123);
        cairo_surface_flush(scene.image.Surface());
    }
}
BENCHMARK(BM_OneControl)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// Text the caches have not seen: what a language switch costs.
void BM_FirstTextLayout(benchmark::State& state) {
    Scene scene(100);
    Canvas canvas(scene.image, scene.text, scene.fonts);
    // Counts up through the whole run, so each iteration's text is new; building the string is
    // timed too.
    int n = 0;
    for (auto _ : state)
        canvas.DrawText(L"新的文字 " + std::to_wstring(n++), {0, 0, 200, 30}, 0, 0xFFFFFFFF,
                        DT_SINGLELINE | DT_VCENTER);
}
BENCHMARK(BM_FirstTextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
