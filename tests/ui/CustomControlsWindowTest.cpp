// A window holding each of the program's own controls, laid out and painted by the toolkit as a
// window of the program is, at 100 and 150 per cent, against its reference picture. See
// tests/toolkit/GoldenImage.h to write the reference anew.
#include <filesystem>

#include "tests/toolkit/GoldenImage.h"
#include "tests/ui/EqualizerFixture.h"
#include "ui/controls/CCircleProgressUI.h"
#include "ui/controls/CSButtonUI.h"
#include "ui/controls/UIEqualizerAc.h"

namespace {

using toolkit::Image;

// The parameter is the scale in per cent. SetUp fills each control with fixed data, because the
// picture can only match its reference if nothing in it varies from run to run.
class CustomControlsWindow : public toolkit_test::ToolkitTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The markup at the end of the class names SButton, CircleProgress, Curve and CurveAc, so
        // the factory is in place before the window is created.
        window.factory = CreateCustomControl;
        ASSERT_TRUE(window.Create(HWND(), L"custom controls", toolkit::WS_POPUP, 0, 0, 0));
        // Multiply before dividing: 150 * 96 / 100 is 144, while 150 / 100 in whole numbers would
        // be 1 and give 96 again.
        window.GetPaintManager().SetDPI(GetParam() * 96 / 100);
        window.ShowWindow();
        window.GetPaintManager().UpdateLayout();

        std::array<Curve, MAX_OUTPUT_CHANNELS> freq{};
        std::array<Curve, MAX_OUTPUT_CHANNELS> gain{};
        ui_test::FillCurves(freq, gain);
        std::array<EqBand, 31> bands{};
        // The index becomes an int before the subtraction, since an unsigned 0 - 2 would wrap to a
        // huge number. The values run -2, -1, 0, 1, 2 and repeat, so band 12, the selected one
        // below, gets 0.
        for (std::size_t i = 0; i < bands.size(); ++i)
            bands[i].Set(static_cast<float>(static_cast<int>(i % 5) - 2), DEFAULT_EQ_Q, ISO_BAND_FREQS[i], 1);
        auto* eq = window.Find<UIEqualizer>(L"equalizer");
        eq->SetEqBands(bands, static_cast<int>(bands.size()), 12);
        eq->setCurEqHpLp(60, 8000);
        eq->SetCurves(freq, gain, 3, 0, std::array<int, 8>{1, 1, 1}, 0);

        auto* ac = window.Find<UIEqualizerAc>(L"curve_ac");
        ac->SetEqCurves(freq, gain, 2, 0, std::array<std::uint8_t, 8>{1, 1});
        std::array<SpectrumCurve, MAX_OUTPUT_CHANNELS> spectrumFreq{};
        std::array<SpectrumCurve, MAX_OUTPUT_CHANNELS> spectrumLevel{};
        for (std::size_t i = 0; i < SPECTRUM_POINTS; ++i) {
            // Equal steps on a logarithmic scale from 20 to 20000: halfway gives 20 * 1000^0.5,
            // about 632. Dividing by SPECTRUM_POINTS - 1 makes the last point land on 20000
            // itself.
            spectrumFreq[0][i] = 20.0 * std::pow(1000.0, static_cast<double>(i) / (SPECTRUM_POINTS - 1));
            spectrumLevel[0][i] = 8.0 * std::sin(static_cast<double>(i) / 12.0);
        }
        ac->SetSpectrumCurves(spectrumFreq, spectrumLevel, 1, 0, std::array<std::uint8_t, 8>{1});

        // The other button, mode_parametric, stays unselected, so the picture covers both states.
        window.Find<CSButtonUI>(L"mode_graphic")->SetSelected(true);
        window.Find<CCircleProgressUI>(L"progress")->SetValue(40);
    }

    // The rendered frame is saved before the comparison, so it is there to look at when the match
    // fails. The scale is part of the name, which gives each scale its own reference.
    testing::AssertionResult Matches(const Image& frame) const {
        const std::string name = "custom_controls@" + std::to_string(GetParam());
        const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        frame.SavePng((folder / (name + ".png")).string());
        return testing_support::MatchesGolden(frame, name, {.channel = 8, .differing = 0.002});
    }

    // SetUp finds the controls by these name attributes and uses the pointers at once, so a name
    // changed here has to be changed there too.
    toolkit_test::TestWindow window{
        L"<Window size=\"560,330\"><Font id=\"0\" name=\"DejaVu Sans\" size=\"10\" default=\"true\"/>"
        L"<Font id=\"1\" name=\"DejaVu Sans\" size=\"10\" bold=\"true\"/>"
        L"<VerticalLayout bkcolor=\"#FF2B2F33\" inset=\"10,10,10,10\">"
        L"<HorizontalLayout height=\"30\">"
        L"<SButton name=\"mode_graphic\" text=\"GEQ\" width=\"80\" bkcolor=\"#FF50555A\" textcolor=\"#FFD0D0D0\" "
        L"selectedbkcolor=\"#FF2E7D32\" selectedtextcolor=\"#FFFFFFFF\" selectedfont=\"1\"/>"
        L"<SButton name=\"mode_parametric\" text=\"PEQ\" width=\"80\" bkcolor=\"#FF50555A\" "
        L"textcolor=\"#FFD0D0D0\" selectedbkcolor=\"#FF2E7D32\" selectedtextcolor=\"#FFFFFFFF\"/>"
        L"<Control/>"
        L"<CircleProgress name=\"progress\" width=\"30\" bkcolor=\"#FF707070\" forecolor=\"#FF3A7BD5\" "
        L"min=\"0\" max=\"100\"/></HorizontalLayout>"
        L"<HorizontalLayout inset=\"0,10,0,0\">"
        L"<Curve name=\"equalizer\" bkcolor=\"#FF202428\" "
        L"curvecolor=\"#FFE04040 #FF40A0E0 #FFE0C040\"/>"
        L"<Control width=\"10\"/>"
        L"<CurveAc name=\"curve_ac\" width=\"180\" bkcolor=\"#FF202428\"/>"
        L"</HorizontalLayout></VerticalLayout></Window>"};
};

TEST_P(CustomControlsWindow, WindowMatchesItsReference) {
    const Image* frame = backend.Render(window);
    ASSERT_TRUE(frame);
    // At 150 per cent this is 560 * 150 / 100 = 840 pixels.
    EXPECT_EQ(frame->Width(), 560 * GetParam() / 100);
    EXPECT_TRUE(Matches(*frame));
}

INSTANTIATE_TEST_SUITE_P(Scales, CustomControlsWindow, ::testing::Values(100, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

}  // namespace
