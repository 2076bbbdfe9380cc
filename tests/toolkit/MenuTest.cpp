/*
 * Popup menus are built from a layout, shown beside an owner window and driven with synthetic
 * mouse input. Init creates the items, Show sizes and places the window by its visible rows, and a
 * click posts a record to the owner, which arrives when pending messages are dispatched. Closing
 * follows from a choice, from losing the focus to a window outside the menu, or from deleting the
 * object. The second fixture renders menus and checks single pixels to see that rows and submenus
 * take the colours of the menu that opened them.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CMenuWnd.h"

namespace {

using toolkit::CMenuWnd;
using toolkit::HeadlessBackend;
using toolkit::MenuCmd;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

// A height of 0 in the window size leaves the height to the rows. The nested elements are the rows
// of the submenu that "group" opens.
const char* kMenuLayout = R"(<Window size="160,0">
  <Menu>
    <MenuElement name="item_load" text="${load}" userdata="7" height="30" icon="load.png" iconsize="16,16"/>
    <MenuElement name="item_off" text="off" height="30"/>
    <MenuElement name="item_hidden" text="hidden" height="30"/>
    <MenuElement name="group" text="more" height="30">
      <MenuElement name="sub_first" text="first" height="25"/>
      <MenuElement name="sub_second" text="second" height="25"/>
    </MenuElement>
  </Menu>
</Window>)";

class MenuTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        UseSkin({{"xml/test_menu.xml", kMenuLayout}});
        // The message carries a pointer to the record in wParam. The fields are copied out during
        // the call, so the tests do not depend on how long the record lives.
        owner.messageHandlers[toolkit::WM_MENUCLICK] = [this](WPARAM wParam, LPARAM) {
            const auto* record = reinterpret_cast<const MenuCmd*>(wParam);
            clicks.push_back(record->szName);
            userData.push_back(record->szUserData);
            checked.push_back(record->bChecked);
        };
        ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 800, 600));
        owner.ShowWindow();
        // The menu is held by pointer so that a test can delete it early, while it is open or
        // after it has closed.
        menu = std::make_unique<CMenuWnd>();
        ASSERT_TRUE(menu->Init(L"xml\\TEST_menu.xml", {100, 200}, &owner.GetPaintManager()));
        // Items can be changed between Init and Show. Hiding one has to happen here, as Show takes
        // the window's height from the rows that are visible.
        menu->FindMenuItem(L"item_off")->SetEnabled(false);
        menu->FindMenuItem(L"item_hidden")->SetVisible(false);
        menu->Show();
    }
    void TearDown() override {
        // The checks are set through a static call and belong to no single menu, so they would
        // carry over into the next test.
        CMenuWnd::ClearGlobalMenuChecks();
        ToolkitTest::TearDown();
    }

    // The centre of a row of a menu window, in its pixels.
    static toolkit::Point Row(CMenuWnd& window, std::wstring_view name) {
        const toolkit::Rect rc = window.FindMenuItem(name)->GetPos();
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    TestWindow owner{Layout(L"<Button name=\"btn_scene\" height=\"30\"/>")};
    std::unique_ptr<CMenuWnd> menu;
    std::vector<std::wstring> clicks;
    std::vector<std::wstring> userData;
    std::vector<bool> checked;
};

// Three of the four rows are visible, at 30 each: the window runs from 200 to 290. The rows of the
// unopened submenu can be found through the menu as well.
TEST_F(MenuTest, ShowsAtItsPointSizedToItsVisibleRows) {
    EXPECT_EQ(menu->GetWindowRect(), (toolkit::Rect{100, 200, 260, 290}));
    EXPECT_TRUE(menu->IsWindowVisible());
    EXPECT_EQ(toolkit::GetActiveWindow(), menu->GetHWND());
    EXPECT_EQ(backend.Find(menu->GetHWND())->spec.kind, toolkit::NativeWindowKind::PopupTool);
    EXPECT_EQ(backend.Find(menu->GetHWND())->spec.owner, owner.GetHWND());
    EXPECT_EQ(menu->FindMenuItem(L"item_load")->GetIcon(), L"load.png");
    EXPECT_EQ(menu->FindMenuItem(L"item_load")->GetIconSize(), (toolkit::Size{16, 16}));
    EXPECT_NE(menu->FindMenuItem(L"sub_second"), nullptr);
}

TEST_F(MenuTest, ClickOnAnItemPostsItsRecordAndClosesTheMenu) {
    // The check is set by item name and comes back in the record's bChecked field.
    CMenuWnd::SetGlobalMenuCheck(L"item_load", true);
    // The handle is kept because the window is gone by the time it is checked.
    const HWND hwnd = menu->GetHWND();
    HeadlessBackend::Click(hwnd, Row(*menu, L"item_load"));
    EXPECT_TRUE(clicks.empty());  // posted, not sent
    platform::DispatchPendingMessages();
    EXPECT_EQ(clicks, std::vector<std::wstring>{L"item_load"});
    EXPECT_EQ(userData, std::vector<std::wstring>{L"7"});
    EXPECT_EQ(checked, std::vector<bool>{true});
    EXPECT_FALSE(platform::IsWindow(hwnd));
    menu.reset();  // the owner's reference is still safe to delete
}

TEST_F(MenuTest, DisabledItemPostsNothingAndTheMenuStays) {
    // The click lands on the row itself, so it is the disabled state that stops it, not a missed
    // target.
    HeadlessBackend::Click(menu->GetHWND(), Row(*menu, L"item_off"));
    platform::DispatchPendingMessages();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(platform::IsWindow(menu->GetHWND()));
}

TEST_F(MenuTest, GroupRowOpensItsSubMenuAndPostsNothing) {
    HeadlessBackend::Click(menu->GetHWND(), Row(*menu, L"group"));
    platform::DispatchPendingMessages();
    EXPECT_TRUE(clicks.empty());
    CMenuWnd* sub = menu->GetSubMenu();
    ASSERT_TRUE(sub && sub->IsWindowVisible());
    EXPECT_TRUE(platform::IsWindow(menu->GetHWND()));
    // The submenu starts at the menu's right edge, 260, level with the row that opened it: 200 + 2
    // x 30 = 260. Its two rows of 25 give the bottom edge, 310.
    EXPECT_EQ(sub->GetWindowRect(), (toolkit::Rect{260, 260, 420, 310}));

    const HWND top = menu->GetHWND();
    HeadlessBackend::Click(sub->GetHWND(), Row(*sub, L"sub_second"));
    platform::DispatchPendingMessages();
    EXPECT_EQ(clicks, std::vector<std::wstring>{L"sub_second"});
    // A choice in the submenu closes the whole chain, including the menu that opened it.
    EXPECT_FALSE(platform::IsWindow(top));
}

// Opening the submenu moves the focus away from the menu, which has to survive that. Activating
// the owner afterwards is a real loss of focus and closes it, without posting a record.
TEST_F(MenuTest, LosingTheFocusClosesTheMenuButNotToItsOwnSubMenu) {
    HeadlessBackend::Click(menu->GetHWND(), Row(*menu, L"group"));
    platform::DispatchPendingMessages();
    ASSERT_TRUE(platform::IsWindow(menu->GetHWND()));
    toolkit::SetActiveWindow(owner.GetHWND());
    platform::DispatchPendingMessages();
    EXPECT_FALSE(platform::IsWindow(menu->GetHWND()));
    EXPECT_TRUE(clicks.empty());
}

// Deleting the object takes the native window with it, and the backend forgets the handle.
TEST_F(MenuTest, DeletingAnOpenMenuClosesIt) {
    const HWND hwnd = menu->GetHWND();
    menu.reset();
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_EQ(backend.Find(hwnd), nullptr);
}

TEST_F(MenuTest, MenuIsKeptOnItsOwnersMonitor) {
    CMenuWnd edge;
    // This menu is built anew from the file, so all four rows count and it is 120 high. At the
    // point asked for it would reach past 1920 and 1040, so it is moved back to 1920 - 160 = 1760
    // and 1040 - 120 = 920.
    ASSERT_TRUE(edge.Init(L"xml/test_menu.xml", {1900, 1030}, &owner.GetPaintManager()));
    edge.Show();
    EXPECT_EQ(edge.GetWindowRect(), (toolkit::Rect{1760, 920, 1920, 1040}));
}

TEST_F(MenuTest, MenuTakesItsOwnersScale) {
    // The owner's scale has to be set before Init. At 150 percent the width is 160 x 1.5 = 240 and
    // the four rows take 4 x 45 = 180.
    owner.GetPaintManager().SetDPI(144);
    CMenuWnd scaled;
    ASSERT_TRUE(scaled.Init(L"xml/test_menu.xml", {0, 0}, &owner.GetPaintManager()));
    scaled.Show();
    EXPECT_EQ(scaled.GetWindowRect(), (toolkit::Rect{0, 0, 240, 180}));
}

class MenuLook : public toolkit_test::ToolkitTest {};

const char* kDarkMenu = R"(<Window size="160,0">
  <Menu bkcolor="#FF1D2127" bordercolor="#FF343A43" bordersize="1" inset="1,4,1,4" itemhotbkcolor="#FF2A3140">
    <MenuElement name="first" text="first" height="26"/>
    <MenuElement name="group" text="more" height="26">
      <MenuElement name="inner" text="inner" height="26"/>
    </MenuElement>
  </Menu>
</Window>)";

TEST_F(MenuLook, RowsAndSubMenusTakeTheMenusColours) {
    UseSkin({{"xml/dark_menu.xml", kDarkMenu}});
    TestWindow owner{Layout(L"<Control/>")};
    ASSERT_TRUE(owner.Create(HWND(), L"owner", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 800, 600));
    owner.ShowWindow();
    toolkit::CMenuWnd menu;
    ASSERT_TRUE(menu.Init(L"xml/dark_menu.xml", {100, 100}, &owner.GetPaintManager()));
    menu.Show();

    // Despite its name, this gives a point 4 pixels in from the row's left edge, at half its
    // height.
    const auto rowCentre = [](toolkit::CMenuWnd& window, std::wstring_view name) {
        const toolkit::Rect rc = window.FindMenuItem(name)->GetPos();
        return toolkit::Point{rc.left + 4, (rc.top + rc.bottom) / 2};
    };
    const toolkit::Point first = rowCentre(menu, L"first");
    // The row takes its hot colour from the pointer resting on it, so the move has to come before
    // the frame is rendered.
    HeadlessBackend::MouseMove(menu.GetHWND(), first);
    const toolkit::Image* frame = backend.Render(menu.GetHWND());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->PixelAt(first.x, first.y), 0xFF2A3140u);
    // Row 2 lies below the 1-pixel border and above the first item, which the inset starts at 4,
    // so the panel's own colour shows.
    EXPECT_EQ(frame->PixelAt(frame->Width() / 2, 2), 0xFF1D2127u);  // the inset shows the panel

    HeadlessBackend::Click(menu.GetHWND(), rowCentre(menu, L"group"));
    toolkit::CMenuWnd* sub = menu.GetSubMenu();
    ASSERT_TRUE(sub);
    const toolkit::Point inner = rowCentre(*sub, L"inner");
    // The layout gives the group no look of its own; the submenu has taken the inset from the menu
    // above it.
    EXPECT_EQ(sub->FindMenuItem(L"inner")->GetPos().top, 4);  // the opener's inset
    HeadlessBackend::MouseMove(sub->GetHWND(), inner);
    frame = backend.Render(sub->GetHWND());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->PixelAt(inner.x, inner.y), 0xFF2A3140u);
    EXPECT_EQ(frame->PixelAt(frame->Width() / 2, 2), 0xFF1D2127u);
    // Column 0 is the 1-pixel border, taken over as well.
    EXPECT_EQ(frame->PixelAt(0, frame->Height() / 2), 0xFF343A43u);
}

}  // namespace
