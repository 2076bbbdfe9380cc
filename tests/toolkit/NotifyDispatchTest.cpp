/*
 * Drives real clicks and hand-sent notifications through a toolkit window on the headless backend
 * and checks which handler gets them. A click on a named control becomes a notification; it goes
 * to the window's own map, or to the map of a virtual window if the control lies inside one, and
 * the handlers log the sender's name. The tests compare whole logs, so an extra, missing or
 * misplaced call fails as well. Further tests delete the sender or its window in the middle of a
 * dispatch, and use a window without a map of its own to reach the base map's handling of the
 * frame buttons.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CNotifyPump.h"

namespace {

using toolkit::HeadlessBackend;
using toolkit::NotifyMap;
using toolkit::NotifyMapEntry;
using toolkit::NotifyThunk;
using toolkit::TNotifyUI;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// The "inner" button lies in a layout marked virtualwnd="page", so its notifications belong to the
// page and not to the window. The last four buttons carry the names that the base map acts on.
const std::wstring kLayout = Layout(
    L"<Button name=\"special\" height=\"30\"/><Button name=\"other\" height=\"30\"/>"
    L"<Option name=\"choice\" height=\"30\"/>"
    L"<HorizontalLayout virtualwnd=\"page\" height=\"30\"><Button name=\"inner\"/></HorizontalLayout>"
    L"<Button name=\"closebtn\" height=\"30\"/><Button name=\"minbtn\" height=\"30\"/>"
    L"<Button name=\"maxbtn\" height=\"30\"/><Button name=\"restorebtn\" height=\"30\"/>");

// A window with a map of its own: the first matching entry runs, and only it.
class MappedWindow : public TestWindow {
public:
    MappedWindow() : TestWindow(kLayout) {}

    const NotifyMap* GetNotifyMap() const override {
        // An empty control name matches any sender, so order decides: a click on "special" stops
        // at the first entry, and a click on "other" falls through to the second. The arrays are
        // static because the returned pointer is used after this function has ended.
        static constexpr NotifyMapEntry entries[] = {
            {toolkit::notify::kClick, L"special", &NotifyThunk<MappedWindow, &MappedWindow::OnSpecial>},
            {toolkit::notify::kClick, L"", &NotifyThunk<MappedWindow, &MappedWindow::OnAnyClick>},
            {toolkit::notify::kClick, L"special", &NotifyThunk<MappedWindow, &MappedWindow::OnNeverReached>},
            {toolkit::notify::kSelectChanged, L"", &NotifyThunk<MappedWindow, &MappedWindow::OnSelect>},
        };
        // The first field links to the map of the base class, the second holds this window's own
        // entries.
        static constexpr NotifyMap map{&toolkit::WindowImplBase::kBaseNotifyMap, entries};
        return &map;
    }

    void OnSpecial(TNotifyUI& msg) { handled.push_back(L"special " + msg.pSender->GetName()); }
    void OnAnyClick(TNotifyUI& msg) { handled.push_back(L"any " + msg.pSender->GetName()); }
    // Would log "never special" if an entry after the first match ran too, and so break the
    // comparison in the first test.
    void OnNeverReached(TNotifyUI& msg) { handled.push_back(L"never " + msg.pSender->GetName()); }
    void OnSelect(TNotifyUI& msg) { handled.push_back(L"select " + msg.pSender->GetName()); }

    // Handler prefix and sender name in order of arrival.
    std::vector<std::wstring> handled;
};

// A virtual window: the notifications of controls inside "page" come here.
class Page : public toolkit::CNotifyPump {
public:
    const NotifyMap* GetNotifyMap() const override {
        static constexpr NotifyMapEntry entries[] = {
            {toolkit::notify::kClick, L"", &NotifyThunk<Page, &Page::OnClick>}};
        // No base map to go on to: a notification that is not a click finds no entry here.
        static constexpr NotifyMap map{nullptr, entries};
        return &map;
    }
    void OnClick(TNotifyUI& msg) { clicks.push_back(msg.pSender->GetName()); }
    std::vector<std::wstring> clicks;
};

class NotifyDispatchTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The window gets the address of the page, and has it before the first click can arrive.
        window.AddVirtualWnd(L"page", &page);
        ASSERT_TRUE(window.Create(HWND(), L"dispatch", toolkit::WS_POPUP | toolkit::WS_MAXIMIZEBOX, 0));
        window.ShowWindow();
    }

    void Click(std::wstring_view name) { HeadlessBackend::Click(window.GetHWND(), window.CentreOf(name)); }

    // Declared before the window, so it is destroyed after it: the window holds a pointer to the
    // page.
    Page page;
    MappedWindow window;
};

TEST_F(NotifyDispatchTest, FirstMatchingEntryRunsAndDispatchStops) {
    Click(L"special");
    Click(L"other");
    Click(L"choice");
    // A click on the option yields two notifications, first the click and then the change of
    // selection, and each is matched against the map on its own. Hence three clicks leave four
    // entries.
    EXPECT_EQ(window.handled,
              (std::vector<std::wstring>{L"special special", L"any other", L"any choice", L"select choice"}));
}

TEST_F(NotifyDispatchTest, ControlsInsideAVirtualWindowGoToItsMap) {
    Click(L"inner");
    Click(L"other");
    EXPECT_EQ(page.clicks, std::vector<std::wstring>{L"inner"});
    // The window's catch-all click entry would have logged "any inner" if the page's notification
    // had also come to the window's map.
    EXPECT_EQ(window.handled, std::vector<std::wstring>{L"any other"});
}

TEST_F(NotifyDispatchTest, NotificationMatchingNothingHasNoEffect) {
    window.GetPaintManager().SendNotify(window.Find(L"other"), L"nosuchtype");
    // The window's map has an entry for this type that matches any sender, but "inner" belongs to
    // the page, whose map knows clicks alone. Both logs staying empty shows that the window's map
    // is not used as a fallback.
    window.GetPaintManager().SendNotify(window.Find(L"inner"), toolkit::notify::kSelectChanged);
    EXPECT_TRUE(window.handled.empty());
    EXPECT_TRUE(page.clicks.empty());
    EXPECT_TRUE(platform::IsWindow(window.GetHWND()));
}

TEST_F(NotifyDispatchTest, NotificationCarriesItsSenderPointVirtualWindowAndParameters) {
    // Holds copies, since the handlers get a reference to a message that belongs to the dispatch.
    // The copied sender pointers stay good here because no control is removed.
    std::vector<TNotifyUI> seen;
    window.On(toolkit::notify::kClick, [&](TNotifyUI& msg) { seen.push_back(msg); });
    window.handlers[L"custom"] = [&](TNotifyUI& msg) { seen.push_back(msg); };
    const toolkit::Point inner = window.CentreOf(L"inner");
    HeadlessBackend::Click(window.GetHWND(), inner);
    // The negative number checks that lParam keeps its sign on the way.
    window.GetPaintManager().SendNotify(window.Find(L"other"), L"custom", 5, -7);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].pSender, window.Find(L"inner"));
    EXPECT_EQ(seen[0].sVirtualWnd, L"page");
    EXPECT_EQ(seen[0].ptMouse, inner);
    EXPECT_EQ(seen[1].sType, L"custom");
    EXPECT_EQ(seen[1].sVirtualWnd, L"");
    EXPECT_EQ(seen[1].wParam, 5u);
    EXPECT_EQ(seen[1].lParam, -7);
    // Not strictly greater: both notifications may fall into the same tick of the clock.
    EXPECT_GE(seen[1].dwTimestamp, seen[0].dwTimestamp);
}

// Another notifier on the same window: it sees the clicks that the window has not stopped.
struct Recorder : toolkit::INotifyUI {
    // Reads the name through the sender, so a call after the sender's deletion would touch freed
    // memory. Other types, such as focus changes, are left out of the log.
    void Notify(TNotifyUI& msg) override {
        if (msg.sType == toolkit::notify::kClick) seen.push_back(msg.sType + L" " + msg.pSender->GetName());
    }
    std::vector<std::wstring> seen;
};

TEST_F(NotifyDispatchTest, HandlerThatDeletesTheSenderEndsTheDispatch) {
    Recorder later;
    window.GetPaintManager().AddNotifier(&later);
    window.On(toolkit::notify::kClick, [](TNotifyUI& msg) {
        toolkit::CControlUI* sender = msg.pSender;
        // Other senders pass untouched, which lets the later click on "special" run the normal
        // course.
        if (sender->GetName() != L"other") return;
        static_cast<toolkit::CContainerUI*>(sender->GetParent()->GetInterface(L"Container"))->Remove(sender);
    });
    Click(L"other");
    EXPECT_EQ(window.Find(L"other"), nullptr);
    // Neither the window's maps nor the next notifier get a sender that is gone.
    EXPECT_TRUE(window.handled.empty());
    EXPECT_TRUE(later.seen.empty());
    // The earlier removal ended one dispatch and nothing more: for a control that is still there,
    // the map and the second notifier both run again.
    Click(L"special");
    EXPECT_EQ(window.handled, std::vector<std::wstring>{L"special special"});
    EXPECT_EQ(later.seen, std::vector<std::wstring>{L"click special"});
}

// A dialog that ends itself from its map: it is deleted inside the dispatch, with its controls.
class SelfEndingWindow : public TestWindow {
public:
    SelfEndingWindow() : TestWindow(kLayout, true) {}
    const NotifyMap* GetNotifyMap() const override {
        static constexpr NotifyMapEntry entries[] = {
            {toolkit::notify::kClick, L"other", &NotifyThunk<SelfEndingWindow, &SelfEndingWindow::OnOther>}};
        static constexpr NotifyMap map{&toolkit::WindowImplBase::kBaseNotifyMap, entries};
        return &map;
    }
    // The object is gone when this call comes back, so nothing that uses a member may follow it.
    void OnOther(TNotifyUI&) { DestroyWindow(); }
};

TEST_F(NotifyDispatchTest, HandlerThatDestroysTheSendersWindowEndsTheDispatch) {
    // Allocated with new and not deleted by the test, because ending the dialog deletes it.
    auto* dialog = new SelfEndingWindow();
    ASSERT_TRUE(dialog->Create(HWND(), L"ending", toolkit::WS_POPUP, 0));
    dialog->ShowWindow();
    Recorder later;
    dialog->GetPaintManager().AddNotifier(&later);
    // Kept in a local, since the dialog pointer must not be used after the click.
    const HWND hwnd = dialog->GetHWND();
    HeadlessBackend::Click(hwnd, dialog->CentreOf(L"other"));
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_TRUE(later.seen.empty());
}

// Has no window of its own; its tests build a plain TestWindow, with no entries that would catch
// the clicks before the base map.
class DefaultClickTest : public toolkit_test::ToolkitTest {};

TEST_F(DefaultClickTest, BaseMapHandlesTheFrameButtons) {
    TestWindow window(kLayout);
    ASSERT_TRUE(window.Create(HWND(), L"frame", toolkit::WS_POPUP, 0, 100, 100, 400, 300));
    window.ShowWindow();
    const HWND hwnd = window.GetHWND();

    HeadlessBackend::Click(hwnd, window.CentreOf(L"maxbtn"));
    EXPECT_TRUE(window.IsZoomed());
    EXPECT_EQ(window.GetWindowRect(), (toolkit::Rect{0, 0, 1920, 1040}));
    HeadlessBackend::Click(hwnd, window.CentreOf(L"restorebtn"));
    EXPECT_FALSE(window.IsZoomed());
    // Back to the rectangle given at creation: left and top 100, then 100 + 400 = 500 and 100 +
    // 300 = 400.
    EXPECT_EQ(window.GetWindowRect(), (toolkit::Rect{100, 100, 500, 400}));
    HeadlessBackend::Click(hwnd, window.CentreOf(L"minbtn"));
    EXPECT_TRUE(window.IsIconic());
    EXPECT_EQ(backend.Find(hwnd)->state, toolkit::NativeShowState::Minimised);

    // The window is still minimised from the step before and has to be shown again before its
    // close button can be clicked.
    window.ShowWindow(toolkit::SW_SHOWNORMAL);
    HeadlessBackend::Click(hwnd, window.CentreOf(L"closebtn"));
    EXPECT_TRUE(platform::IsWindow(hwnd));  // the close is posted; a modal run sees its code
    EXPECT_EQ(window.ShowModal(), 1u);
    EXPECT_FALSE(platform::IsWindow(hwnd));
}

// The frame buttons' names are compared without case, as the prompts compare theirs.
TEST_F(DefaultClickTest, FrameButtonNamesIgnoreCase) {
    TestWindow window(
        Layout(L"<Button name=\"MaxBtn\" height=\"30\"/><Button name=\"RESTOREBTN\" height=\"30\"/>"
               L"<Button name=\"MinBtn\" height=\"30\"/><Button name=\"CloseBtn\" height=\"30\"/>"));
    ASSERT_TRUE(window.Create(HWND(), L"frame", toolkit::WS_POPUP, 0, 100, 100, 400, 300));
    window.ShowWindow();
    const HWND hwnd = window.GetHWND();

    HeadlessBackend::Click(hwnd, window.CentreOf(L"MaxBtn"));
    EXPECT_TRUE(window.IsZoomed());
    HeadlessBackend::Click(hwnd, window.CentreOf(L"RESTOREBTN"));
    EXPECT_FALSE(window.IsZoomed());
    HeadlessBackend::Click(hwnd, window.CentreOf(L"MinBtn"));
    EXPECT_TRUE(window.IsIconic());
    window.ShowWindow(toolkit::SW_SHOWNORMAL);
    HeadlessBackend::Click(hwnd, window.CentreOf(L"CloseBtn"));
    // The result 1 is the code posted by the click on "CloseBtn", so it also proves that this name
    // was recognised.
    EXPECT_EQ(window.ShowModal(), 1u);
}

}  // namespace
