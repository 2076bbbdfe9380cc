/*
 * Drives toolkit windows against a headless backend and compares what the toolkit reports with
 * what the backend recorded, so no display is needed. The fixture supplies two monitors; the tests
 * build windows from inline layouts and then act on them through calls, window messages or
 * injected mouse input. Code that must run while a message box blocks its caller is stored in the
 * owner's messageHandlers and its message is posted before the blocking call, so that the loop
 * running inside the call serves it. Control positions are read only after UpdateLayout, directly
 * or through CentreOf.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/MessageBox.h"

namespace {

using toolkit::DisplayInfo;
using toolkit::HeadlessBackend;
using toolkit::Rect;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// Base of the tests' own messages, in the range from WM_USER that is free for private use. The
// worker test also takes WM_RUN + 1 and WM_RUN + 2, so a new message must not reuse those offsets
// there.
constexpr UINT WM_RUN = WM_USER + 100;

// Two monitors: a 1366 x 768 primary and a 2560 x 1440 one to its right, each with a 40-pixel panel.
const std::vector<DisplayInfo> kMonitors = {
    {{0, 0, 1366, 768}, {0, 0, 1366, 728}},
    {{1366, 0, 3926, 1440}, {1366, 0, 3926, 1400}},
};

// The expected rectangles in the centring tests are computed from kMonitors; changing a monitor or
// its panel means recomputing them.
class WindowTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        backend.SetMonitors(kMonitors);
    }
};

TEST_F(WindowTest, MainWindowIsOverlappedAndDialogsArePopupsOwnedByTheirParent) {
    TestWindow main(Layout(L""));
    // Created with WS_VISIBLE, hence the Normal state expected below; the dialog further down
    // lacks the flag and stays Hidden.
    ASSERT_TRUE(main.Create(HWND(), L"Korvane DSP Audio", toolkit::WS_VISIBLE | toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0,
                            1230, 650));
    const auto* native = backend.Find(main.GetHWND());
    ASSERT_TRUE(native);
    EXPECT_EQ(native->spec.kind, toolkit::NativeWindowKind::Overlapped);
    EXPECT_EQ(native->spec.title, L"Korvane DSP Audio");
    EXPECT_EQ(native->spec.className, L"TestWindow");
    EXPECT_TRUE(native->spec.doubleClicks);
    EXPECT_EQ(native->state, toolkit::NativeShowState::Normal);
    EXPECT_TRUE(native->resizable && native->maximisable);
    // The style change must reach the native window that already exists: the same native pointer
    // is read again, without a new lookup.
    main.SetStyle(main.GetStyle() & ~toolkit::WS_MAXIMIZEBOX & ~toolkit::WS_THICKFRAME);
    EXPECT_FALSE(native->resizable || native->maximisable);

    TestWindow dialog(Layout(L"", 300, 200));
    // No position or size is passed, so the 300 x 200 checked at the end can only come from the
    // layout.
    ASSERT_TRUE(
        dialog.Create(main, L"msgwnd", toolkit::WS_POPUP | toolkit::WS_CLIPCHILDREN, toolkit::WS_EX_TOOLWINDOW));
    const auto* popup = backend.Find(dialog.GetHWND());
    EXPECT_EQ(popup->spec.kind, toolkit::NativeWindowKind::PopupTool);
    EXPECT_EQ(popup->spec.owner, main.GetHWND());
    EXPECT_EQ(popup->state, toolkit::NativeShowState::Hidden);
    EXPECT_EQ(dialog.GetWindowRect().Width(), 300);
    EXPECT_EQ(dialog.GetWindowRect().Height(), 200);
}

TEST_F(WindowTest, DialogsAreCentredOverTheOwnerAndKeptInsideTheWorkArea) {
    struct Case {
        const char* name;
        Rect owner;
        Rect expected;
    };
    // The dialog's centre is put on the owner's, then the result is pushed back into the work
    // area. Third case: the owner's centre is (500, 750), which gives 350,650 to 650,850; the work
    // area ends at 728, so the dialog moves up by 122 to 528. Fourth case: the centre (-200, 200)
    // gives a left edge of -350, which is raised to 0, while the vertical position stays.
    const Case cases[] = {
        {"over the owner", {100, 100, 700, 500}, {250, 200, 550, 400}},
        {"owner on the second monitor", {2000, 400, 3000, 1200}, {2350, 700, 2650, 900}},
        {"owner off the bottom edge", {200, 600, 800, 900}, {350, 528, 650, 728}},
        {"owner across the left edge", {-500, 100, 100, 300}, {0, 100, 300, 300}},
    };
    for (const Case& c : cases) {
        TestWindow owner(Layout(L""));
        ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, c.owner.left, c.owner.top,
                                 c.owner.Width(), c.owner.Height()));
        owner.ShowWindow();
        TestWindow dialog(Layout(L"", 300, 200));
        ASSERT_TRUE(dialog.Create(owner, L"dialog", toolkit::WS_POPUP, toolkit::WS_EX_TOOLWINDOW));
        dialog.CenterWindow();
        // The toolkit's own rectangle and the one held by the backend are checked separately,
        // because a move has to update both.
        EXPECT_EQ(dialog.GetWindowRect(), c.expected) << c.name;
        EXPECT_EQ(backend.Find(dialog.GetHWND())->spec.rect, c.expected) << c.name;
    }
}

TEST_F(WindowTest, WindowWithoutOwnerCentresInTheWorkAreaOfItsMonitor) {
    TestWindow window(Layout(L"", 400, 200));
    // The starting position selects the monitor: x = 1500 lies on the second one. Its work area
    // runs from 1366 to 3926 and from 0 to 1400, so its centre is (2646, 700), and half of 400 x
    // 200 is taken off to get 2446,600.
    ASSERT_TRUE(window.Create(HWND(), L"alone", toolkit::WS_POPUP, 0, 1500, 100, 400, 200));
    window.CenterWindow();
    EXPECT_EQ(window.GetWindowRect(), (Rect{2446, 600, 2846, 800}));
}

TEST_F(WindowTest, TitleSearchIgnoresCaseFindsTheFirstAndForgetsDestroyedWindows) {
    TestWindow first(Layout(L""));
    TestWindow second(Layout(L""));
    ASSERT_TRUE(first.Create(HWND(), L"msgwnd", toolkit::WS_POPUP, 0));
    ASSERT_TRUE(second.Create(HWND(), L"MsgWnd", toolkit::WS_POPUP, 0));
    EXPECT_EQ(toolkit::FindWindowByTitle(L"MSGWND"), first.GetHWND());
    EXPECT_EQ(toolkit::FindWindowByTitle(L"scenewnd"), HWND());
    // Copied before the window goes, so that the old handle can still be tested afterwards.
    const HWND gone = first.GetHWND();
    first.DestroyWindow();
    EXPECT_FALSE(platform::IsWindow(gone));
    // The second title differs from the search text only in case, and it is found now that the
    // earlier match is gone.
    EXPECT_EQ(toolkit::FindWindowByTitle(L"msgwnd"), second.GetHWND());
    // Handles are never used again.
    TestWindow third(Layout(L""));
    ASSERT_TRUE(third.Create(HWND(), L"third", toolkit::WS_POPUP, 0));
    EXPECT_NE(third.GetHWND(), gone);
    EXPECT_FALSE(platform::IsWindow(gone));
}

TEST_F(WindowTest, MessageBoxIsFoundByItsCaptionAndEndedAsADialog) {
    TestWindow owner(Layout(L""));
    ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 800, 600));
    owner.ShowWindow();
    HWND box;
    // Runs while MessageBox is still blocking below, which is the only time the box exists and the
    // owner is disabled.
    owner.messageHandlers[WM_RUN] = [&](WPARAM, LPARAM) {
        box = toolkit::FindWindowByTitle(L"Tips");
        EXPECT_FALSE(owner.IsWindowEnabled());
        toolkit::EndDialog(box, 0);
    };
    // Posted, not sent: a sent message would run the handler at once, before there is a box to
    // find. The queued one waits until the box's own loop picks it up.
    owner.PostMessage(WM_RUN);
    // The 0 is the value handed to EndDialog, passed through as the result.
    EXPECT_EQ(toolkit::MessageBox(owner, L"Device not connected.", L"Tips"), 0);
    ASSERT_TRUE(box);
    EXPECT_FALSE(platform::IsWindow(box));
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(WindowTest, MessageBoxReturnsOkForItsButtonAndShowsItsTextAsGiven) {
    TestWindow owner(Layout(L""));
    ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 800, 600));
    std::wstring shown;
    owner.messageHandlers[WM_RUN] = [&](WPARAM, LPARAM) {
        // The cast relies on the message box being a WindowImplBase, which gives access to its
        // paint manager and controls.
        auto* box = static_cast<toolkit::WindowImplBase*>(
            toolkit::CWindowWnd::FromHandle(toolkit::FindWindowByTitle(L"caption")));
        toolkit::CPaintManagerUI& pm = box->GetPaintManager();
        // Read before the click, since the click ends the box and its controls with it.
        shown = pm.FindControl(L"text")->GetDisplayText();
        pm.UpdateLayout();
        const Rect ok = pm.FindControl(L"ok")->GetPos();
        HeadlessBackend::Click(box->GetHWND(), {(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    };
    owner.PostMessage(WM_RUN);
    // The text has the form of a language placeholder; it must appear literally and not be looked
    // up or replaced.
    EXPECT_EQ(toolkit::MessageBox(owner, L"${not_a_key}", L"caption"), toolkit::IDOK);
    EXPECT_EQ(shown, L"${not_a_key}");
}

// WM_RUN starts the worker, whose MessageBox call blocks it. WM_RUN + 1 keeps looking for the box
// on the owner's thread and ends it. The worker then gets its result and posts WM_RUN + 2, which
// quits the loop.
TEST_F(WindowTest, MessageBoxOpenedOnAWorkerRunsOnTheWindowsThread) {
    TestWindow owner(Layout(L""));
    ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 800, 600));
    int result = -1;
    std::thread worker;
    owner.messageHandlers[WM_RUN] = [&](WPARAM, LPARAM) {
        worker = std::thread([&] {
            result = toolkit::MessageBox(owner.GetHWND(), L"from a worker", L"worker box");
            owner.PostMessage(WM_RUN + 2);
        });
    };
    // The quit is posted from a handler, so it lands on the thread that runs the loop and not on
    // the worker.
    owner.messageHandlers[WM_RUN + 2] = [](WPARAM, LPARAM) { platform::PostQuitMessage(0); };
    // The worker may not have opened its box yet, so the handler posts its own message again until
    // the title is found. Going back through the queue lets other messages be served between
    // attempts.
    owner.messageHandlers[WM_RUN + 1] = [&](WPARAM, LPARAM) {
        if (const HWND box = toolkit::FindWindowByTitle(L"worker box"))
            toolkit::EndDialog(box, toolkit::IDOK);
        else
            owner.PostMessage(WM_RUN + 1);
    };
    owner.PostMessage(WM_RUN);
    owner.PostMessage(WM_RUN + 1);
    platform::RunMessageLoop();
    // Joining first makes the worker's write to result visible here; reading it earlier would be a
    // data race.
    worker.join();
    EXPECT_EQ(result, toolkit::IDOK);
}

TEST_F(WindowTest, CaptionDragsTheWindowExceptWhereAControlTakesClicks) {
    // The caption's third number is an inset from the right edge: in a window 400 wide it ends at
    // x = 370. The button covers 360 to 400, so 355 is plain caption, while 365 is inside the
    // caption but belongs to the button.
    TestWindow window(
        L"<Window size=\"400,300\" caption=\"0,0,30,40\"><VerticalLayout>"
        L"<HorizontalLayout height=\"40\"><Label name=\"title\"/>"
        L"<Button name=\"closebtn\" width=\"40\"/></HorizontalLayout><Control/>"
        L"</VerticalLayout></Window>");
    ASSERT_TRUE(window.Create(HWND(), L"caption", toolkit::WS_POPUP, 0));
    window.GetPaintManager().UpdateLayout();
    const HWND hwnd = window.GetHWND();
    EXPECT_TRUE(toolkit::IsCaptionDragPoint(hwnd, {10, 10}));
    EXPECT_TRUE(toolkit::IsCaptionDragPoint(hwnd, {355, 10}));
    EXPECT_FALSE(toolkit::IsCaptionDragPoint(hwnd, {365, 10}));  // the close button
    EXPECT_FALSE(toolkit::IsCaptionDragPoint(hwnd, {385, 10}));  // right of the caption
    EXPECT_FALSE(toolkit::IsCaptionDragPoint(hwnd, {10, 50}));   // below it
    EXPECT_FALSE(toolkit::IsCaptionDragPoint(HWND(), {10, 10}));
}

TEST_F(WindowTest, MovesAndSizesTheUserMakesAreTakenOver) {
    TestWindow window(Layout(L"<Control name=\"fill\"/>"));
    ASSERT_TRUE(window.Create(HWND(), L"moved", toolkit::WS_OVERLAPPEDWINDOW, 0, 10, 10, 400, 300));
    // A move keeps the 400 x 300 size, so the right edge becomes 1900 and the bottom 280. The
    // negative y checks that the sign survives being packed into the LPARAM.
    platform::SendMessage(window.GetHWND(), WM_MOVE, 0, toolkit::MakePointLParam(1500, -20));
    EXPECT_EQ(window.GetWindowRect(), (Rect{1500, -20, 1900, 280}));
    // A resize keeps the top left corner: -20 + 480 gives the bottom of 460.
    platform::SendMessage(window.GetHWND(), WM_SIZE, 0, toolkit::MakePointLParam(640, 480));
    EXPECT_EQ(window.GetWindowRect(), (Rect{1500, -20, 2140, 460}));
    window.GetPaintManager().UpdateLayout();
    EXPECT_EQ(window.Find(L"fill")->GetPos(), (Rect{0, 0, 640, 480}));
}

TEST_F(WindowTest, ShowStatesAndTheShowMessage) {
    TestWindow window(Layout(L""));
    std::vector<WPARAM> shows;
    // Set before Create so that no show message is missed.
    window.messageHandlers[WM_SHOWWINDOW] = [&](WPARAM shown, LPARAM) { shows.push_back(shown); };
    ASSERT_TRUE(window.Create(HWND(), L"states", toolkit::WS_OVERLAPPEDWINDOW, 0, 10, 10, 400, 300));
    window.ShowWindow(toolkit::SW_SHOWNORMAL);
    window.ShowWindow(toolkit::SW_SHOWMINIMIZED);
    EXPECT_TRUE(window.IsIconic());
    EXPECT_NE(toolkit::GetActiveWindow(), window.GetHWND());
    window.ShowWindow(toolkit::SW_SHOWNORMAL);
    EXPECT_FALSE(window.IsIconic());
    EXPECT_EQ(toolkit::GetActiveWindow(), window.GetHWND());
    window.ShowWindow(false);
    EXPECT_EQ(backend.Find(window.GetHWND())->state, toolkit::NativeShowState::Hidden);
    // Only the first show and the final hide send WM_SHOWWINDOW; minimising and restoring add no
    // entry.
    EXPECT_EQ(shows, (std::vector<WPARAM>{1, 0}));
    EXPECT_EQ(window.GetWindowRect(), (Rect{10, 10, 410, 310}));
}

TEST_F(WindowTest, WindowThatEndsItselfOnLosingTheFocusCanBeMinimisedOrDisabled) {
    // Like a popup that closes when it loses the focus: the state change ends the window midway.
    for (const bool minimise : {true, false}) {
        bool destroyed = false;
        // On the heap because the window deletes itself once destroyed. The flag lives outside it,
        // and the pointer must not be used after the minimise or disable call.
        auto* window = new TestWindow(Layout(L""), true);
        window->onDestroyed = [&](HWND) { destroyed = true; };
        window->messageHandlers[WM_KILLFOCUS] = [window](WPARAM, LPARAM) { window->DestroyWindow(); };
        ASSERT_TRUE(window->Create(HWND(), L"popup", toolkit::WS_POPUP, 0));
        window->ShowWindow();
        if (minimise)
            window->ShowWindow(toolkit::SW_SHOWMINIMIZED);
        else
            window->EnableWindow(false);
        EXPECT_TRUE(destroyed);
    }
}

TEST_F(WindowTest, ControlThatDoesNotTakeTheMousePassesItToItsContainer) {
    TestWindow window(
        Layout(L"<HorizontalLayout name=\"box\" height=\"40\"><Label name=\"inner\" mouse=\"false\"/>"
               L"</HorizontalLayout><Label name=\"plain\" height=\"40\"/>"));
    ASSERT_TRUE(window.Create(HWND(), L"mouse", toolkit::WS_POPUP, 0));
    window.ShowWindow();
    toolkit::CPaintManagerUI& pm = window.GetPaintManager();
    pm.UpdateLayout();
    EXPECT_EQ(pm.FindControl(toolkit::Point{20, 20}), window.Find(L"box"));
    EXPECT_EQ(pm.FindControl(toolkit::Point{20, 60}), window.Find(L"plain"));
    window.Find(L"plain")->SetMouseEnabled(false);
    // With the label out of the way, the hit falls to the root, the layout that directly holds it.
    EXPECT_EQ(pm.FindControl(toolkit::Point{20, 60}), pm.GetRoot());
    window.Find(L"plain")->SetVisible(false);
    pm.UpdateLayout();
    EXPECT_EQ(pm.FindControl(toolkit::Point{20, 60}), pm.GetRoot());
}

TEST_F(WindowTest, HoverFollowsThePointerAndLeavingTheWindowClearsIt) {
    TestWindow window(Layout(L"<Button name=\"one\" height=\"40\"/><Button name=\"two\" height=\"40\"/>"));
    ASSERT_TRUE(window.Create(HWND(), L"hover", toolkit::WS_POPUP, 0));
    window.ShowWindow();
    const HWND hwnd = window.GetHWND();
    auto* one = window.Find<toolkit::CButtonUI>(L"one");
    auto* two = window.Find<toolkit::CButtonUI>(L"two");
    HeadlessBackend::MouseMove(hwnd, window.CentreOf(L"one"));
    EXPECT_TRUE(one->GetButtonState() & toolkit::UISTATE_HOT);
    // No leave event is sent for the first button; moving onto the second must clear its hot
    // state.
    HeadlessBackend::MouseMove(hwnd, window.CentreOf(L"two"));
    EXPECT_FALSE(one->GetButtonState() & toolkit::UISTATE_HOT);
    EXPECT_TRUE(two->GetButtonState() & toolkit::UISTATE_HOT);
    HeadlessBackend::MouseLeave(hwnd);
    EXPECT_FALSE(two->GetButtonState() & toolkit::UISTATE_HOT);
    EXPECT_EQ(window.GetPaintManager().GetHot(), nullptr);
}

// A press that does not end on its button clicks nothing: released over another one, or cut short
// because the window lost the focus (the release then goes elsewhere). No button stays pressed.
TEST_F(WindowTest, PressThatDoesNotEndOnItsButtonIsNoClick) {
    TestWindow window(Layout(L"<Button name=\"one\" height=\"40\"/><Button name=\"two\" height=\"40\"/>"));
    ASSERT_TRUE(window.Create(HWND(), L"press", toolkit::WS_POPUP, 0));
    window.ShowWindow();
    const HWND hwnd = window.GetHWND();
    auto* one = window.Find<toolkit::CButtonUI>(L"one");
    HeadlessBackend::MouseDown(hwnd, window.CentreOf(L"one"));
    HeadlessBackend::MouseMove(hwnd, window.CentreOf(L"two"));
    EXPECT_FALSE(one->GetButtonState() & toolkit::UISTATE_PUSHED);
    HeadlessBackend::MouseUp(hwnd, window.CentreOf(L"two"));

    HeadlessBackend::MouseDown(hwnd, window.CentreOf(L"one"));
    // An assertion, since the focus loss below would prove nothing if the button were not pressed
    // at this point.
    ASSERT_TRUE(one->GetButtonState() & toolkit::UISTATE_PUSHED);
    window.SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(one->GetButtonState() & (toolkit::UISTATE_PUSHED | toolkit::UISTATE_CAPTURED));
    EXPECT_EQ(backend.CaptureWindow(), HWND());
    // Released right over the button that was pressed, yet it must not count, because the focus
    // loss already ended the press.
    HeadlessBackend::MouseUp(hwnd, window.CentreOf(L"one"));

    for (const std::wstring& line : window.log) EXPECT_FALSE(line.starts_with(L"click")) << line;
    // Shows that a click does get logged under this name, so the loop above did not pass merely
    // because nothing is recorded.
    window.Find(L"two")->Activate();
    EXPECT_EQ(window.log.back(), L"click two");
}

}  // namespace
