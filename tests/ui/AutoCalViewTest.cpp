// What the calibration window shows: the channel boxes by output type (empty and subwoofer channels
// unticked and disabled, the subwoofer's with its tip), the selections of channels and curves, the
// records of the device stored and drawn as the table says, and the measured spectrum and computed
// equaliser drawn in the view where its conversions put them.
#include <filesystem>

#include "devicelink/ReplyTable.h"
#include "engine/PeakingBand.h"
#include "engine/ResponseCurves.h"
#include "tests/ui/AutoCalFixture.h"
#include "toolkit/COptionUI.h"

namespace {

using namespace autocal_test;
using toolkit::ARGB;

toolkit::COptionUI* Box(CAutoCalWnd& window, int channel) {
    return ControlOf<toolkit::COptionUI>(window, L"ch_checkbox_" + std::to_wstring(channel));
}
UIEqualizerAc& View(CAutoCalWnd& window) { return *ControlOf<UIEqualizerAc>(window, L"equalizer_ac"); }

class AutoCalViewTest : public AutoCalTest {};

TEST_F(AutoCalViewTest, EmptyAndSubwooferChannelsOpenUntickedAndDisabledAndTheSubwoofersShowWhy) {
    // Set before Run so that the window opens with these types. Channels 0, 2 and 4 have speakers
    // to measure, 1 and 7 are empty, and 3, 5 and 6 are subwoofers.
    manager->Live().outputs = {6, 0, 15, 22, 19, 24, 23, 0};
    Script({{0, 0, 0, 0}, {10, 0, 100, 0}});
    Run([&](CAutoCalWnd& window) {
        for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) {
            SCOPED_TRACE(c);
            const int type = manager->Live().outputs[static_cast<std::size_t>(c)];
            // Type 0 is an empty output and types from 22 up are subwoofers, so only 1 to 21 are
            // measured.
            const bool measured = type != 0 && type < 22;
            EXPECT_EQ(Box(window, c)->IsSelected(), measured);
            EXPECT_EQ(Box(window, c)->IsEnabled(), measured);
            // An empty channel is disabled as well but has no tip. The property holds the text
            // key, while the tip that pops up further down holds the translated sentence.
            EXPECT_EQ(Box(window, c)->GetToolTip(), type >= 22 ? L"${irc_subwoof_not_test}" : L"");
            EXPECT_EQ(View(window).IsEqShown(c), measured);
            EXPECT_EQ(View(window).IsSpectrumShown(c), measured);
        }
        // The pointer resting on a subwoofer's box brings its tip up, in the window's language.
        const toolkit::Rect rc = Box(window, 5)->GetPos();
        // The middle of the box is the point furthest from its edges. The tip need not be there
        // when the move returns, so the next line waits for it.
        toolkit::HeadlessBackend::MouseMove(window, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        ASSERT_TRUE(PumpUntil([&] { return window.GetPaintManager().GetToolTip().Current().has_value(); }));
        EXPECT_EQ(window.GetPaintManager().GetToolTip().Current()->text, L"Subwoofers are not calibrated.");
        EXPECT_TRUE(backend.Render(window));

        // A click on a disabled box changes nothing.
        Click(window, L"ch_checkbox_3");
        EXPECT_FALSE(Box(window, 3)->IsSelected());
        // The selection can be read on the device's side only from the start frame, so a short
        // calibration is run to produce one.
        Click(window, L"start_auto_cal");
        ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
        Click(window, L"irc_cancel_data");
        Click(window, L"closebtn");
    });
    // Command 0 is the module select and command 1 the start. Channels 0, 2 and 4 give 1 + 4 + 16
    // = 0x15, and the last 0 means that no preset was chosen.
    EXPECT_EQ(Commands()[1].payload, ControlPayload(IRC_START, 0x15, 0));
}

TEST_F(AutoCalViewTest, TheSelectionsShowAndHideChannelsAndCurvesAndChooseWhatIsCalibrated) {
    Run([&](CAutoCalWnd& window) {
        UIEqualizerAc& view = View(window);
        // The view holds a curve of each kind for all eight channels, including the two subwoofers
        // that are not ticked. Ticking changes only what is shown.
        EXPECT_EQ(view.EqCount(), 8);
        EXPECT_EQ(view.SpectrumCount(), 8);

        // A channel's box governs both of its curves and leaves its neighbours alone.
        Click(window, L"ch_checkbox_2");
        EXPECT_FALSE(view.IsEqShown(2));
        EXPECT_FALSE(view.IsSpectrumShown(2));
        EXPECT_TRUE(view.IsEqShown(1));
        // The two display options act across all channels, on top of the boxes: a curve shows only
        // if its kind is on and its channel is ticked.
        Click(window, L"display_eq");
        for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) EXPECT_FALSE(view.IsEqShown(c)) << c;
        EXPECT_TRUE(view.IsSpectrumShown(0));
        Click(window, L"display_spk");
        EXPECT_FALSE(view.IsSpectrumShown(0));
        Click(window, L"display_eq");
        Click(window, L"display_spk");
        Click(window, L"ch_checkbox_2");
        // Stops at 6 because the default outputs end in two subwoofers, whose boxes stay unticked.
        for (int c = 0; c < 6; ++c) {
            EXPECT_TRUE(view.IsEqShown(c)) << c;
            EXPECT_TRUE(view.IsSpectrumShown(c)) << c;
        }

        // Each click flips one bit: 7 loses 1 and becomes 6, loses 4 and becomes 2, then regains 1
        // and becomes 3. The delay's bit 2 stays set throughout.
        Click(window, L"irc_eq");
        EXPECT_EQ(window.CalibrationModel(), 6);
        Click(window, L"irc_phase");
        EXPECT_EQ(window.CalibrationModel(), 2);
        Click(window, L"irc_eq");
        EXPECT_EQ(window.CalibrationModel(), 3);
        Click(window, L"closebtn");
    });
}

// Records as the device's decoder posts them, straight to the window.
template <class T>
void Post(CAutoCalWnd& window, int kind, T record) {
    // The record is copied to the heap and ownership passes to PostReply. It only joins the
    // message queue, so the window shows no effect until DispatchPendingMessages runs. The kind
    // has to match T, as DSP_IRC_EQ goes with IrcEqReply.
    ASSERT_TRUE(PostReply(window.GetHWND(), MSG_IRC_VALUE, kind, std::make_unique<T>(record)));
}

TEST_F(AutoCalViewTest, EqRecordsStoreUntilTheLastBandAndSpectrumPointsUntilTheLastPointAndOthersAreLetGo) {
    Run([&](CAutoCalWnd& window) {
        UIEqualizerAc& view = View(window);
        // A copy and not a reference, so that it still holds the old curve when the two are
        // compared after the records arrive.
        const Curve flat = view.EqGain(1);
        // The record's order is channel, band, frequency, factor and gain, so 2.0 ends up in
        // eqFactor and 6.0 in eqGain.
        for (int band = 0; band < 10; ++band)
            Post(window, DSP_IRC_EQ, IrcEqReply{1, band, ISO_BAND_FREQS[static_cast<std::size_t>(band)], 2.0f, 6.0f});
        platform::DispatchPendingMessages();
        EXPECT_EQ(window.Bands(1)[4].eqGain, 6.0f);
        EXPECT_EQ(window.Bands(1)[4].eqFactor, 2.0f);
        EXPECT_EQ(view.EqGain(1), flat) << "bands 0 to 9 only store";
        // Band 10 is the last of the eleven that a calibration delivers, and its arrival makes the
        // window recompute the channel's curve from all the stored bands.
        Post(window, DSP_IRC_EQ, IrcEqReply{1, 10, 200, 2.0f, 6.0f});
        platform::DispatchPendingMessages();
        // The curve is the sum of the channel's bands, the enable bytes not asked.
        std::array<double, CURVE_POINTS> grid{}, level{}, sum{};
        LogFrequencyGrid(CURVE_SAMPLE_RATE, CURVE_POINTS, grid.data());
        // Runs over the channel's whole band table and not just the eleven bands posted, because
        // the window's curve is made from the whole table too.
        for (int j = 0; j < window.BandCount(1); ++j) {
            const EqBand& b = window.Bands(1)[static_cast<std::size_t>(j)];
            // Overwrites level on each pass. The sum is built separately, since the gains in dB of
            // filters in series add up.
            PeakingResponse(CURVE_SAMPLE_RATE, b.freq, b.eqGain, b.eqFactor, grid.data(), level.data(), CURVE_POINTS);
            for (std::size_t i = 0; i < CURVE_POINTS; ++i) sum[i] += level[i];
        }
        // ASSERT_DOUBLE_EQ allows only a few units in the last place, so the expected curve uses
        // the same functions and adds the bands in table order.
        for (std::size_t i = 0; i < CURVE_POINTS; ++i) ASSERT_DOUBLE_EQ(view.EqGain(1)[i], sum[i]) << i;
        // Keeps the comparison above from passing on two flat curves: with 6 dB boosts in place
        // the peak must exceed 5 dB.
        EXPECT_GT(*std::max_element(sum.begin(), sum.end()), 5.0);

        const SpectrumCurve before = view.SpectrumLevel(3);
        // Leaves out point 120, the last one, whose arrival is what updates the curve.
        for (int point = 0; point < SPECTRUM_POINTS - 1; ++point)
            Post(window, DSP_IRC_SPECTRUM, IrcSpectrumReply{3, point, 25.5f + point * 100, -4.25f});
        platform::DispatchPendingMessages();
        // Point 7 was sent as 25.5 + 7 * 100 = 725.5 Hz, and the table keeps whole hertz with the
        // fraction dropped.
        EXPECT_EQ(window.Spectrum(3)[7].frequency, 725);
        EXPECT_EQ(window.Spectrum(3)[7].level, -4.25f);
        EXPECT_EQ(view.SpectrumLevel(3), before) << "points 0 to 119 only store";
        Post(window, DSP_IRC_SPECTRUM, IrcSpectrumReply{3, 120, 19000.7f, -1.5f});
        platform::DispatchPendingMessages();
        // The last point brings in the whole curve, so the earlier point 7 appears along with it.
        // Both levels are exact in binary, so the change from float to double leaves them equal.
        EXPECT_EQ(view.SpectrumLevel(3)[7], -4.25);
        EXPECT_EQ(view.SpectrumLevel(3)[120], -1.5);

        // Outside the tables, a distance the layout has no label for, and the values not used.
        const AutoCalSpectrum spectrumBefore = window.Spectrum(0);
        // Each of these four records has one index just outside its table: channel 8 of 0-7, band
        // 31 of 0-30, point 121 of 0-120 and channel -1. They must be dropped without touching a
        // neighbouring entry.
        Post(window, DSP_IRC_EQ, IrcEqReply{8, 3, 1000, 1.0f, 3.0f});
        Post(window, DSP_IRC_EQ, IrcEqReply{0, 31, 1000, 1.0f, 3.0f});
        Post(window, DSP_IRC_SPECTRUM, IrcSpectrumReply{0, 121, 1000.0f, 3.0f});
        Post(window, DSP_IRC_SPECTRUM, IrcSpectrumReply{-1, 5, 1000.0f, 3.0f});
        Post(window, DSP_IRC_DISTANCE, IrcDistanceReply{3, 1.75f});
        // None of these kinds has a place in the window's tables, so it is enough that the
        // dispatch below gets through them.
        for (const int kind :
             {IRC_CH_TRIM, DSP_IRC_SPK_SIZE, DSP_IRC_SPK_PHASE, DSP_IRC_SPK_LEVEL, DSP_IRC_NOISE_LEVEL})
            Post(window, kind, IrcChannelValueReply{2, {}});
        platform::DispatchPendingMessages();
        // Band 3 and point 5 are the indices that the records with a wrong channel carried, so a
        // value stored under channel 0 by mistake would show here.
        EXPECT_EQ(window.Bands(0)[3].eqGain, 0.0f);
        EXPECT_EQ(window.Spectrum(0)[5].level, spectrumBefore[5].level);
        Click(window, L"closebtn");
    });
}

// Pixels near colour (every channel within slack) within radius of point.
bool CurveNear(const toolkit::Image& image, toolkit::Point point, ARGB colour, int radius, int slack = 40) {
    // Searches a square of 2 * radius + 1 pixels a side, 9 pixels for radius 1 and 49 for radius
    // 3, and stops at the first match. This absorbs rounding of the position and the blended edges
    // of a drawn line.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = point.x + dx, y = point.y + dy;
            // Pixels outside the image are skipped, so a point near the border is judged by the
            // part of the square inside, and one far outside gives false.
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
            const ARGB c = image.ColourAt(x, y);
            bool near = true;
            // Shifts 0, 8 and 16 compare the three colour bytes one by one, and all must be within
            // slack. The alpha byte is left out.
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(static_cast<int>(c >> shift & 0xFF) -
                                        static_cast<int>(colour >> shift & 0xFF)) <= slack;
            if (near) return true;
        }
    return false;
}

TEST_F(AutoCalViewTest, TheMeasuredSpectrumAndTheComputedEqualiserAreDrawnWhereTheViewPutsThem) {
    // Only channel 0 gets data, a spectrum at status 7 and an equaliser at status 8, to match the
    // one box left ticked below.
    Script({{0, 0, 0, 0}, {7, 0, 40, 0}, {8, 0, 60, 0}, {10, 0, 100, 0}});
    Run([&](CAutoCalWnd& window) {
        // Only the first channel is measured and shown.
        for (int c = 1; c < 6; ++c) Click(window, L"ch_checkbox_" + std::to_wstring(c));
        Click(window, L"start_auto_cal");
        ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
        const simulator::Calibration device_ =
            device.WithProtocol([](simulator::DeviceProtocol& p) { return p.state.calibration; });
        // The device's data, as the window keeps it.
        for (int k = 0; k < SPECTRUM_POINTS; ++k) {
            // The device keeps a level as a whole part and hundredths, so the two are put together
            // before the comparison. The tolerance covers the window's float.
            const simulator::SpectrumPoint& p = device_.spectrum[0][static_cast<std::size_t>(k)];
            EXPECT_EQ(window.Spectrum(0)[static_cast<std::size_t>(k)].frequency, p.freq) << k;
            EXPECT_NEAR(window.Spectrum(0)[static_cast<std::size_t>(k)].level, p.level + p.levelHundredths / 100.0,
                        1e-4)
                << k;
        }
        for (int b = 0; b < AUTO_CAL_EQ_BANDS; ++b)
            EXPECT_EQ(window.Bands(0)[static_cast<std::size_t>(b)].freq,
                      device_.eq[0][static_cast<std::size_t>(b)].freq);
        // The device's gain byte is offset by 18 so that cuts fit an unsigned value: 18 is 0 dB,
        // 21 would be +3 dB.
        EXPECT_EQ(window.Bands(0)[2].eqGain, device_.eq[0][2].gainWhole - 18.0f);

        UIEqualizerAc& view = View(window);
        const toolkit::Image* image = backend.Render(window);
        ASSERT_TRUE(image);
        // The picture is also saved for people to look at. Creating the folder does no harm if it
        // already exists.
        const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(image->SavePng((folder / "autocal_curves_headless.png").string()));

        std::array<double, CURVE_POINTS> grid{};
        LogFrequencyGrid(CURVE_SAMPLE_RATE, CURVE_POINTS, grid.data());
        const Curve& eq = window.EqGainCurve(0);
        const auto eqAt = [&](double f) {
            // Takes the first grid frequency at or above f. For an f beyond the grid lower_bound
            // gives the end, which the next line turns into the last point.
            const auto i = static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), f) - grid.begin());
            return eq[std::min(i, grid.size() - 1)];
        };
        const SpectrumCurve& level = window.SpectrumLevelCurve(0);
        int spectrumChecked = 0;
        for (std::size_t k = 0; k < SPECTRUM_POINTS; k += 4) {
            const double f = window.Spectrum(0)[k].frequency;
            // Points outside the displayed range have no place to look at. Where the curves come
            // within 1.5 dB of each other, the equaliser drawn on top may hide the spectrum, so
            // those points prove nothing.
            if (f < MIN_FREQ || f > MAX_FREQ || std::abs(level[k] - eqAt(f)) < 1.5) continue;
            const toolkit::Point at{static_cast<int>(std::lround(view.FreqToX(static_cast<float>(f)))),
                                    static_cast<int>(std::lround(view.GainToY(static_cast<float>(level[k]))))};
            EXPECT_TRUE(CurveNear(*image, at, UIEqualizerAc::spectrumColours[0], 1)) << "spectrum point " << k;
            ++spectrumChecked;
        }
        // The loop tries 31 points, 0 to 120 in steps of 4. Requiring more than ten keeps the test
        // from passing because nearly all were skipped.
        EXPECT_GT(spectrumChecked, 10);
        int eqChecked = 0;
        // Starts at 2 because the steepness check reads eq[i - 2].
        for (std::size_t i = 2; i < CURVE_POINTS; i += 5) {
            const double f = grid[i];
            // Keeps to flat stretches, where the curve changes by at most 0.2 dB over two grid
            // steps. On a steep flank a small sideways error would move the line far up or down.
            if (f < MIN_FREQ || f > MAX_FREQ || std::abs(eq[i] - eq[i - 2]) > 0.2) continue;
            // Well away from the spectrum, which lies under it where they cross.
            const auto k = static_cast<std::size_t>(
                std::clamp<long>(std::lround(std::log(f / 20.0) / std::log(1000.0) * 120.0), 0, SPECTRUM_POINTS - 1));
            // The index k assumes 120 equal logarithmic steps from 20 Hz to 20 kHz, a factor of
            // 1000: 200 Hz is a third of the way and gives 40. The clamp keeps it inside the table
            // at both ends.
            if (std::abs(level[k] - eq[i]) < 2.0) continue;
            const toolkit::Point at{static_cast<int>(std::lround(view.FreqToX(static_cast<float>(f)))),
                                    static_cast<int>(std::lround(view.GainToY(static_cast<float>(eq[i]))))};
            EXPECT_TRUE(CurveNear(*image, at, UIEqualizerAc::eqColours[0], 3)) << "equaliser point " << i;
            ++eqChecked;
        }
        EXPECT_GT(eqChecked, 10);
        // Where no curve goes: +15 dB at 1 kHz.
        const toolkit::Point empty{static_cast<int>(view.FreqToX(1000)), static_cast<int>(view.GainToY(15))};
        // The counterpart to the checks above: if the background or the grid already matched the
        // curve colours within the slack, finding them along the curves would mean nothing.
        EXPECT_FALSE(CurveNear(*image, empty, UIEqualizerAc::eqColours[0], 3));
        EXPECT_FALSE(CurveNear(*image, empty, UIEqualizerAc::spectrumColours[0], 3));
        Click(window, L"irc_cancel_data");
        Click(window, L"closebtn");
    });
}

}  // namespace
