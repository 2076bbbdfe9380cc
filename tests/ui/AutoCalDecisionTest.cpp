// What becomes of a calibration's result: applied or discarded with the buttons, or at closing after
// the question, with the close code the main window acts on; without a result the buttons only say
// so, and with nothing to calibrate nothing starts.
#include "tests/ui/AutoCalFixture.h"

namespace {

using namespace autocal_test;

class AutoCalDecisionTest : public AutoCalTest {
protected:
    void SetUp() override {
        AutoCalTest::SetUp();
        // One entry is reported per status read, so the run needs three reads to reach the last,
        // on which the result becomes pending.
        Script({{0, 0, 0, 0}, {5, 0, 50, 0}, {10, 0, 100, 0}});
    }
    // Starts with preset 4 (eqMode 4) and waits for the result.
    static void Complete(CAutoCalWnd& window) {
        Click(window, L"audio_effect_3");
        Click(window, L"start_auto_cal");
        // A failed ASSERT returns from this helper only, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
    }
};

// A deciding button with what its click must cause: the operation and options sent to the device,
// and the text left in the tips control.
struct ButtonCase {
    const char* name;
    const wchar_t* button;
    int operation;
    int options;
    const wchar_t* tips;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class AutoCalButtonTest : public AutoCalDecisionTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(AutoCalButtonTest, AfterCompletionTheFirstClickDecidesTheSecondOnlySaysSoAndTheWindowClosesWithOne) {
    const ButtonCase& c = GetParam();
    // Run returns the window's close code. Both buttons lead to 1, so here a discarded result
    // closes like an applied one.
    EXPECT_EQ(Run([&](CAutoCalWnd& window) {
                  Complete(window);
                  Click(window, c.button);
                  EXPECT_EQ(Tips(window), c.tips);
                  EXPECT_TRUE(window.Decided());
                  // The result is already decided, so this click changes the tip but must send
                  // nothing, which the count of one below confirms.
                  Click(window, c.button);
                  EXPECT_EQ(Tips(window), L"${irc_start_tips}");
                  Click(window, L"closebtn");
              }),
              1);
    EXPECT_EQ(CountCommands([&](const Frame& f) { return IsControl(f) && f.payload[0] == c.operation; }), 1u);
    // The count above compares the operation alone. This compares the whole payload, so Apply must
    // carry options 4 with a zero channel mask.
    EXPECT_TRUE(ReceivedControl(c.operation, 0, c.options));
    EXPECT_TRUE(prompts.empty()) << "a decided result is not asked about";
}

// Apply passes on the eqMode 4 chosen in Complete, while Discard sends 0 whatever the preset.
INSTANTIATE_TEST_SUITE_P(Buttons, AutoCalButtonTest,
                         ::testing::Values(ButtonCase{"Apply", L"irc_save_data", IRC_APPLY, 4, L"${irc_applyed}"},
                                           ButtonCase{"Discard", L"irc_cancel_data", IRC_DISCARD, 0,
                                                      L"${irc_canceled}"}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// An answer to the closing question, with the command and the close code that must follow from it.
struct CloseCase {
    const char* name;
    int answer;
    int operation;
    int options;
    int code;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AutoCalCloseQuestionTest : public AutoCalDecisionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AutoCalCloseQuestionTest, ClosingAnUndecidedResultAsksWhetherToApplyIt) {
    const CloseCase& c = GetParam();
    // The fixture's prompt script reads this member when the question comes up, so it must be set
    // before Run.
    promptAnswer = c.answer;
    EXPECT_EQ(Run([&](CAutoCalWnd& window) {
                  Complete(window);
                  Click(window, L"closebtn");
              }),
              c.code);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, L"${tips}");
    EXPECT_EQ(prompts[0].text, L"${irc_apply_tips}");
    EXPECT_TRUE(ReceivedControl(c.operation, 0, c.options));
    // Both operations are counted together: with the expected one found above, a total of one
    // proves the opposite command was not sent as well.
    EXPECT_EQ(CountCommands([](const Frame& f) {
                  return IsControl(f) && (f.payload[0] == IRC_APPLY || f.payload[0] == IRC_DISCARD);
              }),
              1u);
}

// Answer 1 sends Apply with options 4 and closes with 1. Answer 0 sends Discard and closes with 0,
// unlike the Discard button, after which the window closes with 1.
INSTANTIATE_TEST_SUITE_P(Answers, AutoCalCloseQuestionTest,
                         ::testing::Values(CloseCase{"Confirmed", 1, IRC_APPLY, 4, 1},
                                           CloseCase{"Declined", 0, IRC_DISCARD, 0, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(AutoCalDecisionTest, WithoutAResultApplyAndDiscardOnlySayWhatToDoFirst) {
    EXPECT_EQ(Run([&](CAutoCalWnd& window) {
                  for (const wchar_t* button : {L"irc_save_data", L"irc_cancel_data"}) {
                      Click(window, button);
                      EXPECT_EQ(Tips(window), L"${irc_start_tips}");
                  }
                  // During a run too.
                  Click(window, L"start_auto_cal");
                  Click(window, L"irc_save_data");
                  EXPECT_EQ(Tips(window), L"${irc_start_tips}");
                  // The same button stops a run in progress. That leaves no result to decide, so
                  // closing asks nothing and returns 0.
                  Click(window, L"start_auto_cal");
                  EXPECT_FALSE(window.Decided());
                  Click(window, L"closebtn");
              }),
              0);
    EXPECT_FALSE(ReceivedControl(IRC_APPLY));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(AutoCalDecisionTest, WithNothingToCalibrateStartAsksForAChoiceAndNeitherStartsNorStops) {
    Run([&](CAutoCalWnd& window) {
        // The three options start out ticked, so one click on each clears them all and the model
        // becomes 0.
        for (const wchar_t* option : {L"irc_eq", L"irc_delay", L"irc_phase"}) Click(window, option);
        EXPECT_EQ(window.CalibrationModel(), 0);
        Click(window, L"start_auto_cal");
        EXPECT_FALSE(window.IsRunning());
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].text, L"${irc_option_warning_tips}");
        EXPECT_EQ(prompts[0].captions[0], L"${confirm}");
        EXPECT_EQ(prompts[0].buttonCount, 1);
        // Commands leaves out the handshake, so empty means the refused start sent nothing at all.
        EXPECT_TRUE(Commands().empty());

        // Ticked again and started, then all unticked: the button shows the box and the run goes on.
        Click(window, L"irc_phase");
        Click(window, L"start_auto_cal");
        // Waiting for a status read makes sure the run is under way before its last option is
        // cleared.
        ASSERT_TRUE(PumpUntil([&] { return CountCommands(IsStatusRead) >= 1; }));
        Click(window, L"irc_phase");
        // With nothing ticked the warning comes before the stop, so this click, which would
        // otherwise end the run, only adds a second prompt.
        Click(window, L"start_auto_cal");
        EXPECT_EQ(prompts.size(), 2u);
        EXPECT_TRUE(window.IsRunning());
        EXPECT_FALSE(ReceivedControl(IRC_STOP));
        ASSERT_TRUE(PumpUntil([&] { return window.ResultsPending(); }));
        // Deciding the result first keeps the close from asking about it.
        Click(window, L"irc_cancel_data");
        Click(window, L"closebtn");
    });
    // The first command after the handshake belongs to the one successful start, made with only
    // irc_phase ticked, hence the single byte 0x04.
    EXPECT_EQ(Commands()[0].payload, (Bytes{0x04}));
}

}  // namespace
