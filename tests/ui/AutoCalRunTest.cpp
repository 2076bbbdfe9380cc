// A calibration against the simulated device's script, as the device sees it: the start frames for
// both models, one status read per step, the spectrum read in fourteen ranges on status 7 and the
// equaliser in two on status 8, the texts of the steps and of every failure, and the completion.
#include "tests/engine/EngineTestSupport.h"
#include "tests/ui/AutoCalFixture.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CProgressUI.h"

namespace {

using namespace autocal_test;

class AutoCalRunTest : public AutoCalTest {};

TEST_F(AutoCalRunTest, TheLayoutBindsEveryControlAndTheWindowIsRecordedAndItsParentMinimisedWhileItRuns) {
    // The checks inside the callback see the state while the window is open, and the ones after
    // Run see it undone. Closing with closebtn and no result makes Run return 0.
    EXPECT_EQ(Run([&](CAutoCalWnd& window) {
                  EXPECT_THAT(window.GetPaintManager().BindingProblems(), ::testing::IsEmpty());
                  EXPECT_EQ(TheOpenWindows().autoCal, &window);
                  EXPECT_TRUE(owner.IsIconic());
                  EXPECT_EQ(manager->link.ircWnd.load(), window.GetHWND());
                  // The model is a set of bits: 1 for irc_eq, 2 for irc_delay and 4 for irc_phase.
                  // All three options start ticked, hence 1 + 2 + 4 = 7.
                  EXPECT_EQ(window.CalibrationModel(), 7);
                  Click(window, L"closebtn");
              }),
              0);
    EXPECT_EQ(TheOpenWindows().autoCal, nullptr);
    EXPECT_FALSE(owner.IsIconic());
    EXPECT_TRUE(owner.IsWindowVisible());
    EXPECT_EQ(manager->link.ircWnd.load(), HWND());
    // Closed without a result: the device is told to discard.
    EXPECT_TRUE(ReceivedControl(IRC_DISCARD));
}

struct ModelCase {
    const char* name;
    bool sixOutputs;
    // Bit c stands for channel c counted from 0, so 0x3F means channels 0 to 5 and 0x0F means
    // channels 0 to 3.
    int mask;  // the channels with speakers that are not subwoofers
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class AutoCalStartTest : public AutoCalTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(AutoCalStartTest, StartSelectsTheModuleAndStartsWithTheChannelMaskAndThePreset) {
    // The model has to be set before Run, because the number of visible channel boxes is checked
    // as soon as the window is open.
    if (GetParam().sixOutputs) UseSixOutputModel();
    // Declared outside Run so that it covers the whole life of the worker: both its begin line and
    // its end line are looked for afterwards.
    engine_test::LogCapture log;
    // No row has status 10 or 11, the two that end a run in the other tests, so here it is the
    // second click on the button that ends it.
    Script({{0, 0, 0, 0}, {1, 0, 10, 0}, {2, 0, 20, 0}});
    Run([&](CAutoCalWnd& window) {
        for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c)
            EXPECT_EQ(ControlOf(window, L"ch_checkbox_" + std::to_wstring(c))->IsVisible(),
                      c < (GetParam().sixOutputs ? 6 : 8))
                << c;
        // Presets 2 and 5 chosen: the first counts. No delay calibrated.
        Click(window, L"audio_effect_2");
        Click(window, L"audio_effect_5");
        // Unticking the delay takes bit 2 out of the default model 7 and leaves 5, which is the
        // payload 0x05 expected of the module select below.
        Click(window, L"irc_delay");
        Click(window, L"start_auto_cal");
        EXPECT_TRUE(window.IsRunning());
        EXPECT_EQ(ControlOf(window, L"start_auto_cal")->GetText(), L"${stop}");
        EXPECT_EQ(Tips(window), L"${start_irc_tips}");
        EXPECT_FALSE(ControlOf(window, L"closebtn")->IsEnabled());
        // Two status reads show that the worker is polling before it is stopped. With the module
        // select and the start frame they also make up the four commands required below.
        ASSERT_TRUE(PumpUntil([&] { return CountCommands(IsStatusRead) >= 2; }));
        // The same button stops a running calibration. The worker must be gone by the time Click
        // returns, since WorkerExists is asked without any wait in between.
        Click(window, L"start_auto_cal");
        EXPECT_FALSE(window.IsRunning());
        EXPECT_FALSE(window.WorkerExists());
        EXPECT_EQ(Tips(window), L"${irc_stoped}");
        EXPECT_EQ(ControlOf(window, L"start_auto_cal")->GetText(), L"${start_irc}");
        EXPECT_TRUE(ControlOf(window, L"closebtn")->IsEnabled());
    });

    const std::vector<Frame> commands = Commands();
    // An ASSERT and not an EXPECT, because the fixed indices 0 to 2 below would run past the end
    // of a shorter list.
    ASSERT_GE(commands.size(), 4u);
    EXPECT_TRUE(IsModuleSelect(commands[0]));
    EXPECT_EQ(commands[0].payload, (Bytes{0x05}));  // equaliser and phase
    EXPECT_TRUE(IsControl(commands[1]));
    // The preset is sent counted from 1, with 0 for none: audio_effect_2 was clicked first and
    // goes out as 3, and the later click on audio_effect_5 does not change that.
    EXPECT_EQ(commands[1].payload, ControlPayload(IRC_START, GetParam().mask, 3));
    EXPECT_TRUE(IsStatusRead(commands[2]));
    // The stop frame is searched for and not expected at an index, because the number of status
    // reads before it depends on timing.
    EXPECT_TRUE(ReceivedControl(IRC_STOP));
    const std::wstring text = log.Text();
    EXPECT_THAT(text, ::testing::HasSubstr(L"mIrcModel 05\n"));
    // The mask is logged in lower-case hex without leading zeros, so 0x0F appears as "f". The line
    // end in the expected text keeps a longer number from matching.
    EXPECT_THAT(text,
                ::testing::HasSubstr(L"mIrcCh = 0x" + std::wstring(GetParam().sixOutputs ? L"f" : L"3f") + L"\n"));
    EXPECT_THAT(text, ::testing::HasSubstr(L"AutoCalThread begin\n"));
    // The text stops before the value, because the status reached when the stop arrives can differ
    // from run to run.
    EXPECT_THAT(text, ::testing::HasSubstr(L"AutoCalThread end, pwm->mIrcStatus="));
    EXPECT_THAT(text, ::testing::HasSubstr(L"on option audio_effect_5 DUI_MSGTYPE_SELECTCHANGED index 5\n"));
}

// The default outputs: 8 outputs end in two subwoofers (channels 7 and 8), 6 outputs too (5 and 6).
INSTANTIATE_TEST_SUITE_P(Models, AutoCalStartTest,
                         ::testing::Values(ModelCase{"EightOutputs", false, 0x3F}, ModelCase{"SixOutputs", true, 0x0F}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// Statuses 0-6 and 9 with their progress, then the data of two channels and the end.
std::vector<CalibrationStatus> WholeScript() {
    // Each row is status, channel, progress and failure code. Status 9 comes twice with different
    // progress, so a repeated status still counts as a step of its own: fourteen rows must give
    // fourteen status reads.
    return {{0, 0, 0, 0},  {1, 0, 10, 0}, {2, 0, 20, 0}, {3, 0, 30, 0}, {4, 0, 40, 0}, {5, 0, 50, 0}, {6, 0, 60, 0},
            {7, 0, 70, 0}, {8, 0, 75, 0}, {7, 2, 80, 0}, {8, 2, 85, 0}, {9, 0, 90, 0}, {9, 0, 95, 0}, {10, 0, 100, 0}};
}

TEST_F(AutoCalRunTest, AWholeCalibrationReadsEachStatusOnceAndEachReadyChannelsDataAndCompletes) {
    Script(WholeScript());
    std::vector<std::wstring> shown;  // every text "tips" took, in order
    Run([&](CAutoCalWnd& window) {
        Click(window, L"start_auto_cal");
        // The condition also does the recording: each time PumpUntil evaluates it, it looks at the
        // tip and keeps the text if it differs from the last one kept.
        ASSERT_TRUE(PumpUntil([&] {
            const std::wstring now = Tips(window);
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            // All three are awaited together, so the wait does not depend on which of the results,
            // the full progress bar and the end of the run comes first.
            return window.ResultsPending() && ControlOf<toolkit::CProgressUI>(window, L"progress")->GetValue() == 100 &&
                   !window.IsRunning();
        }));
        EXPECT_EQ(ControlOf(window, L"start_auto_cal")->GetText(), L"${start_irc}");
        EXPECT_TRUE(ControlOf(window, L"start_auto_cal")->IsEnabled());
        EXPECT_TRUE(ControlOf(window, L"closebtn")->IsEnabled());
        // The worker ends by itself after the final status.
        ASSERT_TRUE(PumpUntil([&] { return manager->link.IsReading() == 0; }));
    });

    // Every step's text, as the device went through them (a step may be shown too briefly to be seen
    // between two looks, but none comes out of order).
    const std::vector<std::wstring> steps = {L"${start_irc_tips}",     L"${detect_speaker}", L"${detect_level}",
                                             L"${detect_location}",    L"adjust_ch_volume",  L"${compensate_eq}",
                                             L"${test_freq_response}", L"${irc_completed}"};
    // The search for each text begins at the place of the previous match, so steps may be skipped
    // but not revisited. If "${detect_level}" follows the start text, next goes from 0 to 2, and a
    // later "${detect_speaker}" at place 1 would not be found.
    std::size_t next = 0;
    for (const std::wstring& text : shown) {
        const auto at = std::find(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end(), text);
        ASSERT_NE(at, steps.end()) << platform::WideToUtf8(text) << " out of order";
        next = static_cast<std::size_t>(at - steps.begin());
    }
    EXPECT_EQ(shown.back(), L"${irc_completed}");

    // One status read per step, and the ready channel's data right after its status.
    const std::vector<Frame> commands = Commands();
    EXPECT_EQ(CountCommands(IsStatusRead), WholeScript().size());
    // The payloads are kept in the order of arrival, so comparing the whole lists catches a
    // missing, repeated or misplaced range alike.
    std::vector<Bytes> spectrumRanges, eqRanges;
    for (const Frame& f : commands) {
        if (IsSpectrumRead(f)) spectrumRanges.push_back(f.payload);
        if (IsEqRead(f)) eqRanges.push_back(f.payload);
    }
    // A range is channel, first point and last point, both ends included. The 121 points split
    // into thirteen ranges of nine, 0-8 up to 108-116, and a last one of four, 117-120, which is
    // why the end is capped at 120.
    std::vector<Bytes> expectedSpectrum;
    for (const std::uint8_t channel : {0, 2})
        for (int first = 0; first <= 117; first += 9)
            expectedSpectrum.push_back(
                {channel, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(std::min(first + 8, 120))});
    EXPECT_EQ(spectrumRanges, expectedSpectrum);
    // The eleven bands are read as 0-5 and 6-10, for channel 0 and then channel 2, the two the
    // script announces.
    EXPECT_EQ(eqRanges, (std::vector<Bytes>{{0, 0, 5}, {0, 6, 10}, {2, 0, 5}, {2, 6, 10}}));
    // Each batch follows the status read that announced it.
    for (std::size_t i = 0; i + 1 < commands.size(); ++i)
        if (IsSpectrumRead(commands[i + 1]) && !IsSpectrumRead(commands[i])) {
            // Only the first read of a batch gets here, since the condition asks for a spectrum
            // read whose predecessor is not one.
            EXPECT_TRUE(IsStatusRead(commands[i])) << i;
        }
}

TEST_F(AutoCalRunTest, TheRealSleepsPollOnceAStepAndReadTheDataAtItsStatus) {
    Script({{0, 0, 0, 0}, {7, 1, 50, 0}, {8, 1, 70, 0}, {10, 0, 100, 0}});
    // The AutoCalTimings{} given as the last argument replaces the timings Run uses when none are
    // passed, so this run is paced by the defaults of that type.
    Run(
        [&](CAutoCalWnd& window) {
            Click(window, L"start_auto_cal");
            ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
            ASSERT_TRUE(
                PumpUntil([&] { return ControlOf<toolkit::CProgressUI>(window, L"progress")->GetValue() == 100; }));
        },
        AutoCalTimings{});
    // Four rows in the script, so four reads. Polling again before the next step was due would
    // raise the count.
    EXPECT_EQ(CountCommands(IsStatusRead), 4u);
    EXPECT_EQ(CountCommands(IsSpectrumRead), static_cast<std::size_t>(SPECTRUM_READS));
    EXPECT_EQ(CountCommands(IsEqRead), 2u);
}

struct FailureCase {
    // Goes out as the fourth value of the script's status 11 row.
    int code;
    const wchar_t* text;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << "failure " << c.code; }

class AutoCalFailureTest : public AutoCalTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AutoCalFailureTest, AFailureShowsItsTextAndLeavesNothingToApply) {
    Script({{0, 0, 0, 0}, {2, 0, 20, 0}, {11, 0, 20, static_cast<std::uint8_t>(GetParam().code)}});
    Run([&](CAutoCalWnd& window) {
        Click(window, L"start_auto_cal");
        // AutoCalStartTest shows that IsRunning is already true when the click on start returns,
        // so this wait cannot succeed before the run has begun.
        ASSERT_TRUE(PumpUntil([&] { return !window.IsRunning(); }));
        EXPECT_EQ(Tips(window), GetParam().text);
        EXPECT_FALSE(window.ResultsPending());
        EXPECT_EQ(ControlOf(window, L"start_auto_cal")->GetText(), L"${start_irc}");
        EXPECT_TRUE(ControlOf(window, L"closebtn")->IsEnabled());
        // With no results pending, saving only replaces the failure text with a hint to start
        // first. The check after Run confirms that no apply frame reached the device.
        Click(window, L"irc_save_data");
        EXPECT_EQ(Tips(window), L"${irc_start_tips}");
        Click(window, L"closebtn");
    });
    EXPECT_FALSE(ReceivedControl(IRC_APPLY, 0, 0));
    // One read for each row of the script, so polling ends with the failure status.
    EXPECT_EQ(CountCommands(IsStatusRead), 3u);
}

// The last argument names the cases Code0 to Code5. GoogleTest accepts only letters, digits and
// underscores there, so the "${...}" texts could not serve as names.
INSTANTIATE_TEST_SUITE_P(
    Codes, AutoCalFailureTest,
    ::testing::Values(FailureCase{0, L"${irc_failed_level}"}, FailureCase{1, L"${irc_failed_mic}"},
                      FailureCase{2, L"${irc_failed_speaker}"}, FailureCase{3, L"${irc_failed_delay}"},
                      FailureCase{4, L"${irc_failed_ch_volume}"}, FailureCase{5, L"${irc_failed_eq}"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return "Code" + std::to_string(info.param.code); });

}  // namespace
