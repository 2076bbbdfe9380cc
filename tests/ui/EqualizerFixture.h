// A headless window holding the curve editor as the main window does ("equalizer"), at a chosen
// DPI, with 31 bands, crossover markers and curves as the tuning engine hands them over; the
// mouse is driven through the window like the user's.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ResponseCurves.h"
#include "engine/SettingsConstants.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "ui/controls/CustomControls.h"
#include "ui/controls/UIEqualizer.h"

namespace ui_test {

// Curves on the engine's grid: a few smooth bumps per channel, different for each.
inline void FillCurves(std::array<Curve, MAX_OUTPUT_CHANNELS>& freq, std::array<Curve, MAX_OUTPUT_CHANNELS>& gain) {
    for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) {
        LogFrequencyGrid(CURVE_SAMPLE_RATE, CURVE_POINTS, freq[static_cast<std::size_t>(c)].data());
        for (int i = 0; i < CURVE_POINTS; ++i) {
            const double lf = std::log10(freq[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]);
            const double bump = std::exp(-std::pow(lf - (2.0 + 0.3 * c), 2) / 0.08);
            const double shelf = -9.0 / (1.0 + std::exp(-6.0 * (lf - 4.0)));
            gain[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = (6.0 - 2.0 * c) * bump + shelf + c;
        }
    }
}

class EqualizerTest : public toolkit_test::ToolkitTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kSelected = 17;  // 1000 Hz

    void SetUp() override {
        ToolkitTest::SetUp();
        window.factory = CreateCustomControl;
        window.On(UIEqualizer::kNotifyEq, [this](toolkit::TNotifyUI& msg) {
            reports.push_back(L"eq " + msg.pSender->GetUserData());
            if (onBand) onBand();
        });
        window.On(UIEqualizer::kNotifyHp,
                  [this](toolkit::TNotifyUI&) { reports.push_back(L"hp " + std::to_wstring(eq().HpFreq())); });
        window.On(UIEqualizer::kNotifyLp,
                  [this](toolkit::TNotifyUI&) { reports.push_back(L"lp " + std::to_wstring(eq().LpFreq())); });
        ASSERT_TRUE(window.Create(HWND(), L"equalizer test", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0,
                                  toolkit::CW_USEDEFAULT, toolkit::CW_USEDEFAULT));
        window.GetPaintManager().SetDPI(GetParam());
        window.ShowWindow();
        window.GetPaintManager().UpdateLayout();
        for (std::size_t i = 0; i < bands.size(); ++i)
            bands[i].Set(static_cast<float>(static_cast<int>(i % 7) - 3), DEFAULT_EQ_Q, ISO_BAND_FREQS[i], 1);
        FillCurves(freq, gain);
    }

    UIEqualizer& eq() { return *window.Find<UIEqualizer>(L"equalizer"); }
    int S(int k) const { return GetParam() * 100 / 96 * k / 100; }
    // As the engine refreshes the editor: bands, markers, curves.
    void Refresh(int selected = kSelected, int hp = 80, int lp = 5000) {
        eq().SetEqBands(bands, static_cast<int>(bands.size()), selected);
        eq().setCurEqHpLp(hp, lp);
        eq().SetCurves(freq, gain, 4, 1, show, 0);
    }
    toolkit::Point Centre(const toolkit::Rect& rc) const {
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    HWND hwnd() { return window.GetHWND(); }
    std::vector<std::wstring> TakeReports() { return std::exchange(reports, {}); }

    toolkit_test::TestWindow window{
        L"<Window size=\"640,360\"><Font id=\"0\" name=\"DejaVu Sans\" size=\"10\" "
        L"default=\"true\"/><VerticalLayout inset=\"20,20,20,10\">"
        L"<Curve name=\"equalizer\" bkcolor=\"#FF202428\" "
        L"curvecolor=\"#FFE04040 #FF40A0E0 #FFE0C040 #FF60C060\"/>"
        L"<Edit name=\"eq_gain_0\" height=\"30\"/></VerticalLayout></Window>"};
    std::array<EqBand, 31> bands{};
    std::array<Curve, MAX_OUTPUT_CHANNELS> freq{};
    std::array<Curve, MAX_OUTPUT_CHANNELS> gain{};
    std::array<int, MAX_OUTPUT_CHANNELS> show{1, 1, 0, 1, 0, 0, 0, 0};
    std::vector<std::wstring> reports;
    std::function<void()> onBand;  // runs inside every "equalizer_eq", as the engine's handler does
};

}  // namespace ui_test
