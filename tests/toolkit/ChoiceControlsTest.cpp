// Option groups, combos and lists: what they send and when.
#include <gtest/gtest.h>

#include <functional>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CListContainerElementUI.h"
#include "toolkit/CListHeaderUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/ComboDropWnd.h"

namespace {

using toolkit::COptionUI;
using toolkit::HeadlessBackend;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// Fixture for tests that build a small window from a layout string, drive it with clicks or direct
// calls, and compare the notifications it logged with an expected list. Open brings the window up
// with an empty log, and Events hands back what has been logged since, so a test can call Events
// after each action and see that action alone. Order matters in the comparisons: each expected
// list also fixes which notification comes first.
class ChoiceTest : public toolkit_test::ToolkitTest {
protected:
    // The window sits at (100, 100) and is 400 by 400, which the drop-down test relies on for its
    // screen rectangle. Whatever creating and showing the window logs is dropped. A failed
    // ASSERT_TRUE here leaves only Open, not the calling test.
    void Open(TestWindow& window) {
        ASSERT_TRUE(window.Create(HWND(), L"choices", toolkit::WS_POPUP, 0, 100, 100, 400, 400));
        window.ShowWindow();
        window.TakeLog();
    }

    // The log without focus notifications.
    static std::vector<std::wstring> Events(TestWindow& window) {
        // A click also moves the focus, and those lines would mix with the ones under test.
        // TakeLog empties the log, so a second call returns only newer lines.
        std::vector<std::wstring> events;
        for (const std::wstring& line : window.TakeLog())
            if (!line.starts_with(L"setfocus") && !line.starts_with(L"killfocus")) events.push_back(line);
        return events;
    }
};

// a, b and c share group g, and b starts selected. The last option has no group, so it toggles by
// itself like a check box.
const std::wstring kOptions = Layout(
    L"<Option name=\"a\" group=\"g\" height=\"30\"/><Option name=\"b\" group=\"g\" selected=\"true\" "
    L"height=\"30\"/><Option name=\"c\" group=\"g\" height=\"30\"/><Option name=\"check\" height=\"30\"/>");

// A click on a deselects b as a side effect. Handlers hear of b first, then of a, so the last
// selectchanged names the option that is now selected.
TEST_F(ChoiceTest, SelectingAGroupMemberReportsTheDeselectedOneFirst) {
    TestWindow window(kOptions);
    Open(window);
    HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"a"));
    EXPECT_EQ(Events(window), (std::vector<std::wstring>{L"click a", L"selectchanged b", L"selectchanged a"}));
    EXPECT_TRUE(window.Find<COptionUI>(L"a")->IsSelected());
    EXPECT_FALSE(window.Find<COptionUI>(L"b")->IsSelected());
    // The selection is also held as a bit of the button state, and both must agree.
    EXPECT_TRUE(window.Find<COptionUI>(L"a")->GetButtonState() & toolkit::UISTATE_SELECTED);
}

// A group can't be left without a selection by clicking. Not even the plain click notification is
// sent here.
TEST_F(ChoiceTest, ClickingTheSelectedGroupMemberSendsNothing) {
    TestWindow window(kOptions);
    Open(window);
    HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"b"));
    EXPECT_TRUE(Events(window).empty());
    EXPECT_TRUE(window.Find<COptionUI>(L"b")->IsSelected());
}

// The option without a group flips on each click: off to on in the first round, on to off in the
// second, with the same two notifications both times.
TEST_F(ChoiceTest, CheckBoxTogglesWithClickThenSelectChanged) {
    TestWindow window(kOptions);
    Open(window);
    auto* check = window.Find<COptionUI>(L"check");
    for (const bool expected : {true, false}) {
        HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"check"));
        EXPECT_EQ(Events(window), (std::vector<std::wstring>{L"click check", L"selectchanged check"}));
        EXPECT_EQ(check->IsSelected(), expected);
    }
}

// The second argument false silences the whole change, including the deselection of b that
// selecting c brings about.
TEST_F(ChoiceTest, SelectingWithoutNotifySendsNothingForAnyMember) {
    TestWindow window(kOptions);
    Open(window);
    window.Find<COptionUI>(L"c")->Selected(true, false);
    EXPECT_TRUE(Events(window).empty());
    EXPECT_FALSE(window.Find<COptionUI>(L"b")->IsSelected());
    EXPECT_TRUE(window.Find<COptionUI>(L"c")->IsSelected());
}

// Selected(true) on a first deselects b and notifies, and the handler then removes a while that
// call is still running on it. The call must therefore cope with its own option leaving the tree
// and the group half-way through.
TEST_F(ChoiceTest, HandlerMayRemoveTheNewlySelectedOptionWhileOthersAreDeselected) {
    TestWindow window(kOptions);
    Open(window);
    window.On(toolkit::notify::kSelectChanged, [&](toolkit::TNotifyUI& msg) {
        // Only the notification from b triggers the removal, since it arrives before a has been
        // reported.
        if (msg.pSender->GetName() != L"b") return;
        auto* root = static_cast<toolkit::CContainerUI*>(window.GetPaintManager().GetRoot());
        root->Remove(window.Find(L"a"));
    });
    window.Find<COptionUI>(L"a")->Selected(true);
    EXPECT_EQ(window.Find(L"a"), nullptr);
    // The group held a, b and c. Removing a from its parent also takes it out of the group,
    // leaving 2.
    EXPECT_EQ(window.GetPaintManager().GetOptionGroup(L"g").size(), 2u);
}

// Five items with indexes 0 to 4, of which index 2 is hidden. A hidden item keeps its index and is
// counted, but takes no room in the drop-down, so indexes and visible rows differ from there on.
const std::wstring kCombo = Layout(
    L"<Combo name=\"unit\" height=\"24\" dropboxsize=\"0,60\">"
    L"<ListLabelElement name=\"ms\" text=\"ms\" height=\"20\"/><ListLabelElement name=\"cm\" text=\"cm\" "
    L"height=\"20\"/><ListLabelElement name=\"gone\" text=\"-\" height=\"20\" visible=\"false\"/>"
    L"<ListLabelElement name=\"inch\" text=\"inch\" height=\"20\"/><ListLabelElement name=\"feet\" text=\"ft\" "
    L"height=\"20\"/></Combo><Control/>");

// SelectItem returns true only when the selection changes. Choosing 1 again and choosing 9, beyond
// the last index 4, both return false and send nothing, so three calls log one itemselect.
TEST_F(ChoiceTest, ComboSendsItemSelectOnlyWhenTheSelectionChanges) {
    TestWindow window(kCombo);
    Open(window);
    auto* combo = window.Find<toolkit::CComboUI>(L"unit");
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetCount(), 5);
    // Starts at -2 because -1 already means no selection. The final 1 proves both that the handler
    // ran and that the new index was in place before it was called.
    int selectedDuringNotify = -2;
    window.On(toolkit::notify::kItemSelect, [&](toolkit::TNotifyUI&) { selectedDuringNotify = combo->GetCurSel(); });
    EXPECT_TRUE(combo->SelectItem(1));
    EXPECT_FALSE(combo->SelectItem(1));
    EXPECT_FALSE(combo->SelectItem(9));
    EXPECT_EQ(Events(window), std::vector<std::wstring>{L"itemselect unit"});
    EXPECT_EQ(selectedDuringNotify, 1);
    EXPECT_EQ(combo->GetText(), L"cm");
    // Items can be found by name below the combo even though its drop-down has not been opened.
    EXPECT_EQ(window.GetPaintManager().FindSubControlByName(combo, L"inch"), combo->GetItemAt(3));
}

// Items come and go around the selected one ("inch", index 3): the selection stays on that item,
// silently, and is cleared only when that item itself goes.
TEST_F(ChoiceTest, ComboSelectionStaysOnItsItemWhenItemsAreInsertedOrRemoved) {
    // Each case applies one change to a combo whose index 3 is selected, and gives the index and
    // text expected afterwards.
    struct Case {
        const char* name;
        std::function<void(toolkit::CComboUI&)> change;
        int selected;
        std::wstring text;
    };
    // Inserting at or before index 3 pushes "inch" to 4, while inserting at 4 lands behind it and
    // leaves it at 3.
    const auto insertAt = [](int index) {
        return [index](toolkit::CComboUI& combo) {
            auto* item = new toolkit::CListLabelElementUI();
            item->SetText(L"new");
            ASSERT_TRUE(combo.AddAt(item, index));
        };
    };
    // Removing index 0 moves "inch" from 3 to 2. The item is looked up when the change runs, as
    // each case has its own combo.
    const auto remove = [](int index) {
        return [index](toolkit::CComboUI& combo) { ASSERT_TRUE(combo.Remove(combo.GetItemAt(index))); };
    };
    const Case cases[] = {
        {"insert first", insertAt(0), 4, L"inch"},
        {"insert at the selected index", insertAt(3), 4, L"inch"},
        {"insert right after it", insertAt(4), 3, L"inch"},
        {"append", [](toolkit::CComboUI& combo) { ASSERT_TRUE(combo.Add(new toolkit::CListLabelElementUI())); }, 3,
         L"inch"},
        {"insert at a bad index",
         [](toolkit::CComboUI& combo) { EXPECT_FALSE(combo.AddAt(new toolkit::CListLabelElementUI(), 9)); }, 3,
         L"inch"},
        {"remove one before it", remove(0), 2, L"inch"},
        {"remove one after it", remove(4), 3, L"inch"},
        {"remove the selected item", remove(3), -1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps one change from shifting the indexes of the next.
        TestWindow window(kCombo);
        Open(window);
        auto* combo = window.Find<toolkit::CComboUI>(L"unit");
        ASSERT_TRUE(combo->SelectItem(3));
        // Drops the itemselect of the preparation, so that the check at the end sees only what the
        // change itself sent.
        window.TakeLog();
        c.change(*combo);
        EXPECT_EQ(combo->GetCurSel(), c.selected);
        EXPECT_EQ(combo->GetText(), c.text);
        // The drop-down marks the same row that the combo shows.
        for (int i = 0; i < combo->GetCount(); ++i) {
            auto* item =
                static_cast<toolkit::CListLabelElementUI*>(combo->GetItemAt(i)->GetInterface(L"ListLabelElement"));
            ASSERT_TRUE(item);
            EXPECT_EQ(item->IsSelected(), i == c.selected) << i;
        }
        // Losing the selected item clears the selection to -1 without a notification as well.
        EXPECT_TRUE(Events(window).empty());
    }
}

TEST_F(ChoiceTest, ComboDropDownOpensUnderItAndAClickOnAnItemSelectsIt) {
    TestWindow window(kCombo);
    Open(window);
    auto* combo = window.Find<toolkit::CComboUI>(L"unit");
    // The first click opens the drop-down, which is a window of its own with its own handle and
    // coordinates.
    HeadlessBackend::Click(window.GetHWND(), window.CentreOf(L"unit"));
    ASSERT_TRUE(combo->IsDropped());
    const HWND drop = combo->GetDropWindow()->GetHWND();
    // Under the combo, as wide as it, 60 pixels high (the hidden item takes no room).
    EXPECT_EQ(toolkit::GetWindowRect(drop), (toolkit::Rect{100, 124, 500, 184}));
    // The visible rows are 20 pixels high: ms from 0, cm from 20 and inch from 40. So y = 45 is
    // the third visible row but item 3, because the hidden item 2 is skipped.
    EXPECT_EQ(combo->GetDropWindow()->ItemAt({10, 45}), 3);
    window.TakeLog();
    HeadlessBackend::Click(drop, {10, 45});
    EXPECT_EQ(Events(window), std::vector<std::wstring>{L"itemselect unit"});
    EXPECT_EQ(combo->GetText(), L"inch");
    // The closing is checked only after the waiting messages have been handled.
    platform::DispatchPendingMessages();
    EXPECT_FALSE(platform::IsWindow(drop));
    EXPECT_FALSE(combo->IsDropped());
}

// Giving the owner window the activation closes the list without choosing anything, so no
// itemselect is sent.
TEST_F(ChoiceTest, ComboDropDownClosesWhenItLosesTheFocus) {
    TestWindow window(kCombo);
    Open(window);
    auto* combo = window.Find<toolkit::CComboUI>(L"unit");
    combo->Activate();
    ASSERT_TRUE(combo->IsDropped());
    toolkit::SetActiveWindow(window.GetHWND());
    platform::DispatchPendingMessages();
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_TRUE(Events(window).empty());
}

TEST_F(ChoiceTest, ComboRemovedWhileDroppedTakesItsDropDownAlong) {
    TestWindow window(kCombo);
    Open(window);
    auto* combo = window.Find<toolkit::CComboUI>(L"unit");
    combo->Activate();
    // The handle is fetched before the removal, because the combo is not used after it.
    const HWND drop = combo->GetDropWindow()->GetHWND();
    static_cast<toolkit::CContainerUI*>(window.GetPaintManager().GetRoot())->Remove(combo);
    // The drop-down must be gone before messages are dispatched. The dispatch afterwards shows
    // that those still waiting do no harm once the combo has left the window.
    EXPECT_FALSE(platform::IsWindow(drop));
    platform::DispatchPendingMessages();
}

// A header of 25 and three rows of 30. Every row has a label called "value", so a lookup must be
// limited to one row to find the right one.
const std::wstring kList = Layout(
    L"<List name=\"listview\"><ListHeader name=\"list_header\" height=\"25\"/>"
    L"<ListContainerElement name=\"listitem0\" height=\"30\"><Label name=\"value\" text=\"one\"/>"
    L"</ListContainerElement><ListContainerElement name=\"listitem1\" height=\"30\"><Label name=\"value\" "
    L"text=\"two\"/></ListContainerElement><ListContainerElement name=\"listitem2\" height=\"30\">"
    L"<Label name=\"value\" text=\"three\"/></ListContainerElement></List>");

// The header is not counted as an item. The first click sends itemselect from the list and then
// itemclick from the row; the double click on the row already selected sends itemclick and
// itemactivate, but no second itemselect.
TEST_F(ChoiceTest, ListClickSelectsAndDoubleClickActivates) {
    TestWindow window(kList);
    Open(window);
    auto* list = window.Find<toolkit::CListUI>(L"listview");
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetCount(), 3);
    const toolkit::Point second = window.CentreOf(L"listitem1");
    HeadlessBackend::Click(window.GetHWND(), second);
    EXPECT_EQ(Events(window), (std::vector<std::wstring>{L"itemselect listview", L"itemclick listitem1"}));
    EXPECT_EQ(list->GetCurSel(), 1);
    HeadlessBackend::DoubleClick(window.GetHWND(), second);
    EXPECT_EQ(Events(window), (std::vector<std::wstring>{L"itemclick listitem1", L"itemactivate listitem1"}));
}

TEST_F(ChoiceTest, ListHeaderTakesItsHeightAndRowsFollowIt) {
    TestWindow window(kList);
    Open(window);
    auto* list = window.Find<toolkit::CListUI>(L"listview");
    // Positions are read next, so the layout is brought up to date first.
    window.GetPaintManager().UpdateLayout();
    EXPECT_EQ(list->GetHeader()->GetPos().Height(), 25);
    EXPECT_EQ(list->GetItemAt(0)->GetPos().top, 25);
    // The header's 25 plus two rows of 30 above it give 85.
    EXPECT_EQ(list->GetItemAt(2)->GetPos().top, 85);
    toolkit::CControlUI* value = window.GetPaintManager().FindSubControlByName(list->GetItemAt(2), L"value");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->GetText(), L"three");
    EXPECT_EQ(list->GetItemIndex(list->GetItemAt(2)), 2);
    EXPECT_EQ(static_cast<toolkit::CListContainerElementUI*>(list->GetItemAt(1))->GetIndex(), 1);
}

}  // namespace
