/*
 * Drives an edit control through simulated keys, wheel turns, typing and composition, and checks
 * which events it uses up and which travel on. The fixture puts the edit "gain" inside a
 * wheel-counting container and starts each test with the text "1.5", the focus on the edit and an
 * empty log. Notifications are read with TakeLog, which also clears them, so a test that causes
 * unrelated ones must take them before the step it checks. Unused keys show up in
 * keysReachingWindow and unused wheel turns in the counter.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CEditUI.h"

namespace {

using toolkit::CEditUI;
using toolkit::HeadlessBackend;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// Counts the wheel events that reach it, to see whether a child used them up.
class WheelCounter : public toolkit::CContainerUI {
public:
    void DoEvent(toolkit::TEventUI& event) override {
        if (event.Type == toolkit::UIEVENT_SCROLLWHEEL) ++wheels;
        CContainerUI::DoEvent(event);
    }
    int wheels = 0;
};

class EditTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Must be set before Create so that the layout's WheelCounter tag can be turned into an
        // object. Returning null for other tags leaves them to the toolkit, and the pointer is
        // kept for reading the count later.
        window.factory = [this](std::wstring_view tag) -> toolkit::CControlUI* {
            if (tag != L"WheelCounter") return nullptr;
            counter = new WheelCounter();
            return counter;
        };
        ASSERT_TRUE(window.Create(HWND(), L"edits", toolkit::WS_POPUP, 0));
        window.ShowWindow();
        edit = window.Find<CEditUI>(L"gain");
        ASSERT_TRUE(edit && counter);
        edit->SetText(L"1.5");
        edit->SetFocus();
        // The caret goes between "1" and ".", so a Left or Right that moved it would show as 0 or
        // 2.
        edit->SetSel(1, 1);
        // Drops whatever the setup itself logged, such as the focus change.
        window.TakeLog();
    }

    TestWindow window{
        Layout(L"<WheelCounter height=\"40\"><Edit name=\"gain\"/></WheelCounter>"
               L"<Edit name=\"next\" height=\"30\"/><Label name=\"label\" height=\"30\"/>")};
    CEditUI* edit = nullptr;
    WheelCounter* counter = nullptr;
};

TEST_F(EditTest, ArrowsAndReturnNotifyAndAreUsedUpWithoutMovingTheCaret) {
    struct Case {
        WPARAM key;
        const wchar_t* notification;
    };
    const Case cases[] = {
        {toolkit::VK_UP, L"valuechangedup"},     {toolkit::VK_DOWN, L"valuechangeddown"},
        {toolkit::VK_LEFT, L"valuechangedleft"}, {toolkit::VK_RIGHT, L"valuechangedright"},
        {toolkit::VK_RETURN, L"return"},
    };
    for (const Case& c : cases) {
        // The focus has to survive each key, because the next pass sends its key to the same edit
        // without focusing it again.
        HeadlessBackend::KeyDown(window.GetHWND(), c.key);
        EXPECT_EQ(window.TakeLog(), std::vector<std::wstring>{std::wstring(c.notification) + L" gain"});
        EXPECT_EQ(edit->GetCaret(), 1) << c.notification;
        EXPECT_TRUE(edit->IsFocused());
    }
    EXPECT_TRUE(window.keysReachingWindow.empty());
    EXPECT_EQ(edit->GetText(), L"1.5");
}

TEST_F(EditTest, WheelOverAnEnabledEditNotifiesAndIsUsedUp) {
    const toolkit::Point over = window.CentreOf(L"gain");
    HeadlessBackend::Wheel(window.GetHWND(), over, 1);
    HeadlessBackend::Wheel(window.GetHWND(), over, -1);
    EXPECT_EQ(window.TakeLog(), (std::vector<std::wstring>{L"valuechangedup gain", L"valuechangeddown gain"}));
    EXPECT_EQ(counter->wheels, 0);
}

TEST_F(EditTest, WheelOverADisabledEditGoesToItsContainer) {
    edit->SetEnabled(false);
    // Disabling the focused edit takes its focus away and logs a killfocus, which would otherwise
    // make the empty-log check below fail.
    window.TakeLog();
    HeadlessBackend::Wheel(window.GetHWND(), window.CentreOf(L"gain"), 1);
    EXPECT_TRUE(window.TakeLog().empty());
    EXPECT_EQ(counter->wheels, 1);
}

TEST_F(EditTest, TypingEditsTheTextInPlace) {
    edit->SetSelAll();
    HeadlessBackend::TypeText(window.GetHWND(), L"-3.25");
    EXPECT_EQ(edit->GetText(), L"-3.25");
    // Backspace turns "-3.25" into "-3.2"; Home then puts the caret in front of the minus sign,
    // and Delete removes it, leaving "3.2".
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_BACK);
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_HOME);
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_DELETE);
    EXPECT_EQ(edit->GetText(), L"3.2");
    EXPECT_TRUE(window.keysReachingWindow.empty());
}

TEST_F(EditTest, MaximumLengthCutsTypedAndSetText) {
    // The present text has three characters and fits, so it stays. The six set next are cut to the
    // first four, and the typed "9" finds no room.
    edit->SetMaxChar(4);
    EXPECT_EQ(edit->GetText(), L"1.5");
    edit->SetText(L"123456");
    EXPECT_EQ(edit->GetText(), L"1234");
    HeadlessBackend::TypeText(window.GetHWND(), L"9");
    EXPECT_EQ(edit->GetText(), L"1234");
}

TEST_F(EditTest, TabMovesToTheNextTabStopAndOtherKeysReachTheWindow) {
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_TAB);
    EXPECT_EQ(window.GetPaintManager().GetFocus(), window.Find(L"next"));
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_TAB, toolkit::MK_SHIFT);
    EXPECT_EQ(window.GetPaintManager().GetFocus(), edit);
    // Function key codes are consecutive, so this is F5. It is the sole entry expected below,
    // which also shows that neither Tab reached the window.
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_F1 + 4);
    EXPECT_EQ(window.keysReachingWindow, std::vector<WPARAM>{toolkit::VK_F1 + 4});
}

TEST_F(EditTest, EscapeIsSwallowedBeforeTheEditSeesIt) {
    HeadlessBackend::KeyDown(window.GetHWND(), toolkit::VK_ESCAPE);
    EXPECT_TRUE(window.TakeLog().empty());
    EXPECT_TRUE(window.keysReachingWindow.empty());
    EXPECT_TRUE(edit->IsFocused());
}

TEST_F(EditTest, TypedTextIsInTheControlWhenItsKillFocusRuns) {
    std::wstring seen;
    // Reads the text from inside the handler: a check after the click could not tell whether the
    // text was already there when the notification ran.
    window.On(toolkit::notify::kKillFocus, [&](toolkit::TNotifyUI& msg) { seen = msg.pSender->GetText(); });
    edit->SetSelAll();
    HeadlessBackend::TypeText(window.GetHWND(), L"7");
    HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"next"));
    EXPECT_EQ(seen, L"7");
}

TEST_F(EditTest, CompositionIsShownUntilCommitted) {
    HeadlessBackend::Compose(window.GetHWND(), L"ni");
    EXPECT_EQ(edit->GetComposition(), L"ni");
    EXPECT_EQ(edit->GetText(), L"1.5");
    // An empty composition ends the pending one. The committed character then arrives as typed
    // text and replaces the selected "1.5".
    HeadlessBackend::Compose(window.GetHWND(), L"");
    edit->SetSelAll();
    HeadlessBackend::TypeText(window.GetHWND(), L"你");
    EXPECT_EQ(edit->GetComposition(), L"");
    EXPECT_EQ(edit->GetText(), L"你");
    EXPECT_TRUE(backend.Find(window.GetHWND())->textInput);
}

TEST_F(EditTest, PasswordModeShowsOnlyMaskCharacters) {
    edit->SetPasswordMode(true);
    // One mask character stands for each of the three in "1.5", while GetText still returns the
    // real text.
    EXPECT_EQ(edit->GetShownText(), L"***");
    EXPECT_EQ(edit->GetText(), L"1.5");
}

}  // namespace
