// The message box and the two-choice prompt, driven by clicks inside their real modal runs.
#include <gtest/gtest.h>

#include <thread>

#include "engine/MessageBoxSeam.h"
#include "tests/ui/UiTestSupport.h"
#include "toolkit/COptionUI.h"
#include "ui/dialogs/CMsgCheckBoxWnd.h"
#include "ui/dialogs/CMsgWnd.h"
#include "ui/dialogs/PromptScript.h"

namespace {

using ui_test::ControlOf;
using ui_test::WindowTitled;

// Exercises the modal message box and the two-choice prompt from inside their own runs. The call
// that shows a box returns only once the box closes, so each test first queues its steps with
// PostStep or PostClick and then makes the call; the queued steps run in the order they were
// posted. PostLook copies what the box shows into a Shown while the controls still exist, and a
// later step has to close the box or the call would not come back. The script and the engine's
// message box function are shared by the whole program, so they are cleared after each test.
class MessageBoxTest : public ui_test::UiTest {
protected:
    // Both hooks would outlive the test. A script may hold references to a test's local variables,
    // which are gone by now, so it is dropped before the base class tears down.
    void TearDown() override {
        SetPromptScript({});
        engine::SetMessageBoxFunction({});
        UiTest::TearDown();
    }

    // What the open box shows, read inside its run.
    struct Shown {
        std::wstring title;
        std::wstring text;
        std::vector<std::wstring> visibleButtons;  // captions of the visible buttons, in layout order
        // Starts as true, so a look that never ran fails the check that the owner was disabled.
        bool ownerEnabled = true;
    };
    // Keeps a reference to shown, which must therefore live until the box has closed. Post it
    // before the closing click, as the controls it reads belong to the open window.
    void PostLook(Shown& shown) {
        PostStep([this, &shown] {
            toolkit::WindowImplBase* box = WindowTitled(L"msgwnd");
            ASSERT_TRUE(box);
            shown.title = ControlOf(*box, L"MessageTitle")->GetDisplayText();
            shown.text = ControlOf(*box, L"MessageText")->GetDisplayText();
            // Hidden buttons are skipped, so comparing the list checks how many are shown as well
            // as their captions.
            for (const wchar_t* name : {L"confirm_btn", L"cancel_btn", L"third_btn"})
                if (toolkit::CControlUI* button = ControlOf(*box, name); button->IsVisible())
                    shown.visibleButtons.push_back(button->GetDisplayText());
            shown.ownerEnabled = owner.IsWindowEnabled();
        });
    }
};

// The close button counts as cancel: both give 0, while confirm gives 1 and the third button 2.
TEST_F(MessageBoxTest, EachButtonClosesWithItsCode) {
    struct Case {
        const wchar_t* button;
        int code;
    };
    for (const Case c :
         {Case{L"confirm_btn", 1}, Case{L"cancel_btn", 0}, Case{L"closebtn", 0}, Case{L"third_btn", 2}}) {
        // Queued before the call, because nothing after the call runs until the box is closed.
        PostClick(L"msgwnd", c.button);
        EXPECT_EQ(ShowMsgWndWithButtons(owner, L"${tips}", L"question", L"${default}", L"${cancel}", L"${emptied}", 3),
                  c.code)
            << platform::WideToUtf8(c.button);
        // The box must be gone and the owner usable again before the next round, which looks for a
        // window of the same title.
        EXPECT_FALSE(WindowTitled(L"msgwnd"));
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
}

TEST_F(MessageBoxTest, ButtonCountChoosesTheButtonsShown) {
    struct Case {
        int count;
        std::vector<std::wstring> buttons;
    };
    // The expected captions come from the same language table that the "${...}" keys refer to, so
    // the test holds in whichever language is selected.
    const std::wstring first = toolkit::language::Text(L"default"), second = toolkit::language::Text(L"cancel"),
                       third = toolkit::language::Text(L"emptied");
    const Case cases[] = {
        {1, {first}},
        {2, {first, second}},
        {3, {first, second, third}},
    };
    for (const Case& c : cases) {
        Shown shown;
        PostLook(shown);
        // The close button is used since the count does not govern it; with a count of 1 the
        // cancel button would be hidden.
        PostClick(L"msgwnd", L"closebtn");
        EXPECT_EQ(
            ShowMsgWndWithButtons(owner, L"${tips}", L"text", L"${default}", L"${cancel}", L"${emptied}", c.count), 0);
        EXPECT_EQ(shown.visibleButtons, c.buttons) << c.count;
        EXPECT_FALSE(shown.ownerEnabled);
    }
}

// The plain call passes neither captions nor a count, so confirm and cancel appear with the
// layout's own captions and the third button stays hidden.
TEST_F(MessageBoxTest, PlainBoxKeepsTheLayoutsButtonsAndEmptyTextsKeepTheLayoutsTexts) {
    Shown shown;
    PostLook(shown);
    PostClick(L"msgwnd", L"confirm_btn");
    EXPECT_EQ(ShowMsgWnd(owner, L"${tips}", L"${device_plugout}"), 1);
    EXPECT_EQ(shown.title, toolkit::language::Text(L"tips"));
    EXPECT_EQ(shown.text, toolkit::language::Text(L"device_plugout"));
    EXPECT_EQ(shown.visibleButtons, (std::vector<std::wstring>{L"OK", L"Cancel"}));

    Shown empty;
    PostLook(empty);
    PostClick(L"msgwnd", L"cancel_btn");
    // An empty title and a null text are both accepted: the title stays the layout's "tips" text
    // and the message stays empty.
    EXPECT_EQ(ShowMsgWnd(owner, L"", nullptr), 0);
    EXPECT_EQ(empty.title, toolkit::language::Text(L"tips"));
    EXPECT_EQ(empty.text, L"");
}

TEST_F(MessageBoxTest, BoxClosedFromOutsideGivesZero) {
    // Runs inside the box's loop and ends it without a button, so the result is the 0 given here,
    // the same as for cancel.
    PostStep([] {
        // As the main window does on a device arriving or leaving.
        ASSERT_TRUE(toolkit::EndDialog(toolkit::FindWindowByTitle(L"MSGWND"), 0));
    });
    EXPECT_EQ(ShowMsgWndWithButtons(owner, L"${tips}", L"text", L"${confirm}", nullptr, nullptr, 1), 0);
}

TEST_F(MessageBoxTest, BoxOpenedFromAWorkerRunsOnTheOwnersThreadWhileTheWorkerWaits) {
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id boxThread;
    bool ownerDisabled = false;
    // Looks for the box until the worker's call has opened it.
    std::function<void()> answer = [&] {
        toolkit::WindowImplBase* box = WindowTitled(L"msgwnd");
        if (!box) return PostStep(answer);
        boxThread = std::this_thread::get_id();
        ownerDisabled = !owner.IsWindowEnabled();
        ui_test::ClickControl(*box, L"third_btn");
    };
    PostStep(answer);
    // No button gives -1, so the value means that the worker has no answer yet. It is atomic
    // because the worker writes it while this thread reads it.
    std::atomic<int> result = -1;
    // The handle is taken on this thread, so the worker gets a plain copy and does not touch the
    // owner object.
    const HWND parent = owner;
    std::thread worker([&result, parent] {
        result = ShowMsgWndWithButtons(parent, L"${tips}", L"${empty_output_tips}", L"${default}", L"${cancel}",
                                       L"${emptied}", 3);
        platform::PostMessage(parent, WM_NULL);  // wakes the loop that waits for the answer
    });
    // This thread has to handle messages before it joins: the box runs here, so joining first
    // would leave both threads waiting for each other.
    platform::RunMessageLoop([&] { return result == -1; });
    worker.join();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(boxThread, uiThread);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(MessageBoxTest, EngineSeamShowsTheRealBox) {
    // From here the engine's call of the same name reaches the real box through the installed
    // function.
    engine::SetMessageBoxFunction(ShowMsgWndRequest);
    Shown shown;
    PostLook(shown);
    PostClick(L"msgwnd", L"confirm_btn");
    EXPECT_EQ(
        engine::ShowMsgWndWithButtons(owner, L"${tips}", L"${not_linkable_tips}", L"${confirm}", nullptr, nullptr, 1),
        1);
    EXPECT_EQ(shown.visibleButtons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(shown.text, toolkit::language::Text(L"not_linkable_tips"));
}

// No click is queued, so a prompt that opened a window in spite of the script would never return.
TEST_F(MessageBoxTest, ScriptAnswersEveryPromptWithoutAWindow) {
    std::vector<PromptCall> calls;
    SetPromptScript([&](const PromptCall& call) {
        calls.push_back(call);
        EXPECT_FALSE(WindowTitled(L"msgwnd"));
        // A different answer for each kind shows that the script's code is passed through
        // unchanged: 2 for the message box, 1 for the two-choice prompt.
        return PromptAnswer{call.kind == WindowKind::Msg ? 2 : 1, {}};
    });
    EXPECT_EQ(ShowMsgWndWithButtons(owner, L"${tips}", L"question", L"a", L"b", L"c", 3), 2);
    EXPECT_EQ(ShowMsgCheckBoxWnd(owner, L"${tips}", L"which way", L"left", L"right"), 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, L"question");
    EXPECT_EQ(calls[0].captions[2], L"c");
    EXPECT_EQ(calls[0].buttonCount, 3);
    EXPECT_EQ(calls[1].kind, WindowKind::MsgCheckBox);
    EXPECT_EQ(calls[1].captions[1], L"right");
}

// The result is the chosen option counted from one, which leaves 0 for cancel.
TEST_F(MessageBoxTest, TwoChoicePromptReadsTheChoiceOnlyOnConfirm) {
    struct Case {
        const char* name;
        const wchar_t* choose;  // the option clicked first, or none
        int code;
    };
    for (const Case c : {Case{"first", L"check_box_0", 1}, Case{"second", L"check_box_1", 2}}) {
        PostClick(L"msgcbwnd", c.choose);
        PostClick(L"msgcbwnd", L"confirm_btn");
        EXPECT_EQ(ShowMsgCheckBoxWnd(owner, L"${tips}", L"${link_copy_tips}", L"L to R", L"R to L"), c.code) << c.name;
    }

    // Neither chosen: confirm does nothing and the prompt stays until cancelled.
    bool stillOpen = false;
    std::wstring firstChoice;
    // The order matters: confirm is clicked with nothing chosen, the next step looks whether the
    // prompt survived, and only then does cancel end the run with 0.
    PostClick(L"msgcbwnd", L"confirm_btn");
    PostStep([&] {
        toolkit::WindowImplBase* prompt = WindowTitled(L"msgcbwnd");
        stillOpen = prompt != nullptr;
        if (prompt) firstChoice = ControlOf(*prompt, L"check_box_0")->GetDisplayText();
    });
    PostClick(L"msgcbwnd", L"cancel_btn");
    EXPECT_EQ(ShowMsgCheckBoxWnd(owner, L"${tips}", L"text", L"only one", nullptr), 0);
    EXPECT_TRUE(stillOpen);
    // One choice text alone is not taken: both keep the layout's.
    EXPECT_EQ(firstChoice, L"Left");
}

}  // namespace
