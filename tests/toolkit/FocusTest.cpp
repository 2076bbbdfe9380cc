/*
 * Checks the order and content of focus notifications when the focus moves by call, by click, or
 * because its holder is hidden or disabled. Handlers attached with On act or look around while a
 * change is still under way, which is where the order matters. Tests first give the focus to a
 * known control and clear the log, so that only the step under test is compared. The last test
 * shows that focus and mouse capture are independent.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CEditUI.h"

namespace {

using toolkit::HeadlessBackend;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

class FocusTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ASSERT_TRUE(window.Create(HWND(), L"focus", toolkit::WS_POPUP, 0));
        window.ShowWindow();
        pm = &window.GetPaintManager();
    }

    // Only the focus notifications, in order.
    std::vector<std::wstring> FocusLog() {
        // TakeLog empties the whole log, so lines of other kinds are lost here; a test that needs
        // the clicks as well reads TakeLog directly.
        std::vector<std::wstring> focus;
        for (const std::wstring& line : window.TakeLog())
            if (line.starts_with(L"killfocus") || line.starts_with(L"setfocus")) focus.push_back(line);
        return focus;
    }

    // The last two edits cannot take the focus, one being disabled and the other invisible.
    TestWindow window{
        Layout(L"<Edit name=\"a\" height=\"30\"/><Edit name=\"b\" height=\"30\"/>"
               L"<Edit name=\"c\" height=\"30\"/><Button name=\"apply\" height=\"30\"/>"
               L"<Edit name=\"off\" height=\"30\" enabled=\"false\"/>"
               L"<Edit name=\"hidden\" height=\"30\" visible=\"false\"/>")};
    toolkit::CPaintManagerUI* pm = nullptr;
};

TEST_F(FocusTest, OldHolderGetsKillFocusWhileStillHoldingItThenTheNewOneSetFocus) {
    pm->SetFocus(window.Find(L"a"));
    window.TakeLog();
    toolkit::CControlUI* holderDuringKill = nullptr;
    // Records the holder from inside the handler, since after SetFocus returns only the final
    // holder can be seen.
    window.On(toolkit::notify::kKillFocus, [&](toolkit::TNotifyUI&) { holderDuringKill = pm->GetFocus(); });
    pm->SetFocus(window.Find(L"b"));
    EXPECT_EQ(FocusLog(), (std::vector<std::wstring>{L"killfocus a", L"setfocus b"}));
    EXPECT_EQ(holderDuringKill, window.Find(L"a"));
    EXPECT_EQ(pm->GetFocus(), window.Find(L"b"));
}

TEST_F(FocusTest, SettingTheHolderAgainAndUnfocusableControlsSendNothing) {
    pm->SetFocus(window.Find(L"a"));
    window.TakeLog();
    // Three requests that must change nothing: the present holder, a disabled control and an
    // invisible one.
    pm->SetFocus(window.Find(L"a"));
    pm->SetFocus(window.Find(L"off"));
    pm->SetFocus(window.Find(L"hidden"));
    EXPECT_TRUE(FocusLog().empty());
    EXPECT_EQ(pm->GetFocus(), window.Find(L"a"));
}

TEST_F(FocusTest, KillFocusHandlerThatRefocusesItselfTerminates) {
    pm->SetFocus(window.Find(L"a"));
    window.TakeLog();
    int kills = 0;
    window.On(toolkit::notify::kKillFocus, [&](toolkit::TNotifyUI& msg) {
        ++kills;
        // The sender still holds the focus while this runs, so the call asks for what is already
        // so. It must neither send a second killfocus, which would recurse, nor stop the move to
        // b.
        pm->SetFocus(msg.pSender);
    });
    pm->SetFocus(window.Find(L"b"));
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(FocusLog(), (std::vector<std::wstring>{L"killfocus a", L"setfocus b"}));
}

TEST_F(FocusTest, KillFocusHandlerThatMovesTheFocusElsewhereWins) {
    pm->SetFocus(window.Find(L"a"));
    window.TakeLog();
    window.On(toolkit::notify::kKillFocus, [&](toolkit::TNotifyUI& msg) {
        // The name check limits the redirection to the move away from a. The outer request for b
        // is then dropped: b gets no setfocus, and a gets no second killfocus.
        if (msg.pSender->GetName() == L"a") pm->SetFocus(window.Find(L"c"));
    });
    pm->SetFocus(window.Find(L"b"));
    EXPECT_EQ(FocusLog(), (std::vector<std::wstring>{L"killfocus a", L"setfocus c"}));
    EXPECT_EQ(pm->GetFocus(), window.Find(L"c"));
}

TEST_F(FocusTest, PressOnAButtonCommitsTheEditBeforeTheClick) {
    auto* edit = window.Find<toolkit::CEditUI>(L"a");
    edit->SetFocus();
    HeadlessBackend::TypeText(window.GetHWND(), L"42");
    window.TakeLog();
    std::wstring committed;
    window.On(toolkit::notify::kKillFocus, [&](toolkit::TNotifyUI& msg) { committed = msg.pSender->GetText(); });
    HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"apply"));
    // The press moves the focus and the release makes the click, so a click handler can rely on
    // the edit's killfocus having run already.
    EXPECT_EQ(window.TakeLog(), (std::vector<std::wstring>{L"killfocus a", L"setfocus apply", L"click apply"}));
    EXPECT_EQ(committed, L"42");
}

TEST_F(FocusTest, HidingOrDisablingTheHolderTakesItsFocusAway) {
    for (const bool hide : {true, false}) {
        toolkit::CControlUI* b = window.Find(L"b");
        // The first pass leaves b hidden, and a hidden control refuses the focus, so both states
        // are restored before b is focused again.
        b->SetVisible(true);
        b->SetEnabled(true);
        pm->SetFocus(b);
        window.TakeLog();
        if (hide)
            b->SetVisible(false);
        else
            b->SetEnabled(false);
        EXPECT_EQ(pm->GetFocus(), nullptr);
        // No setfocus follows, because the focus passes to nobody.
        EXPECT_EQ(FocusLog(), std::vector<std::wstring>{L"killfocus b"});
    }
}

TEST_F(FocusTest, MovingTheFocusDoesNotEndAMouseCapture) {
    const toolkit::Point button = window.CentreOf(L"apply");
    HeadlessBackend::MouseDown(window.GetHWND(), button);
    // Without a capture at this point the later checks would prove nothing, so the test stops here
    // if the press did not take one.
    ASSERT_EQ(pm->GetCaptured(), window.Find(L"apply"));
    pm->SetFocus(window.Find(L"a"));
    EXPECT_EQ(pm->GetCaptured(), window.Find(L"apply"));
    EXPECT_EQ(backend.CaptureWindow(), window.GetHWND());
    // Released far outside the window: the captured button still gets the release, and no click.
    window.TakeLog();
    HeadlessBackend::MouseUp(window.GetHWND(), {-500, -500});
    EXPECT_EQ(pm->GetCaptured(), nullptr);
    // Both levels must let go: the paint manager's captured control and the backend's window
    // capture, where a null handle means none.
    EXPECT_EQ(backend.CaptureWindow(), HWND());
    EXPECT_TRUE(window.TakeLog().empty());
}

}  // namespace
