// A control's "tooltip": it comes up once the pointer has rested on the control, in the window's
// "ToolTip" look, just below the pointer and inside the window, also over a disabled control; it goes
// with the next move, a press or a key; a control without one shows none.
#include <chrono>
#include <thread>
#include <vector>

#include "platform/MessageQueue.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CButtonUI.h"

namespace {

using namespace std::chrono_literals;
using toolkit::ARGB;
using toolkit::HeadlessBackend;
using toolkit::Point;

constexpr ARGB kTipBack = 0xFF262B33;
constexpr ARGB kTipBorder = 0xFF3D8BFD;

const std::wstring kLayout =
    L"<Window size=\"400,300\">"
    L"<Default name=\"ToolTip\" value=\"bkcolor=&quot;#FF262B33&quot; bordercolor=&quot;#FF3D8BFD&quot; "
    L"textcolor=&quot;#FFE4E8ED&quot;\"/>"
    L"<VerticalLayout bkcolor=\"#FF111418\">"
    L"<Button name=\"tipped\" tooltip=\"Measured one channel at a time\" width=\"120\" height=\"40\" "
    L"bkcolor=\"#FF805020\"/>"
    L"<Button name=\"keyed\" tooltip=\"${why}\" enabled=\"false\" width=\"120\" height=\"40\" bkcolor=\"#FF805020\"/>"
    L"<Button name=\"plain\" width=\"120\" height=\"40\" bkcolor=\"#FF805020\"/>"
    L"<Control/>"
    L"<HorizontalLayout height=\"40\"><Control/><Button name=\"corner\" tooltip=\"Near the corner of the window\" "
    L"width=\"40\" height=\"40\"/></HorizontalLayout>"
    L"</VerticalLayout></Window>";

class ToolTipTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        UseSkin({{"lan/lan_en.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?><Language><Text key=\"why\">Not calibrated</Text>"
                  "</Language>"}});
        ASSERT_TRUE(toolkit::language::Register(L"en", L"lan/lan_en.xml"));
        toolkit::language::Select(L"en");
        ASSERT_TRUE(window.Create(HWND(), L"tips", toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 400, 300));
        window.ShowWindow();
        ASSERT_TRUE(backend.Render(window));
    }
    void TearDown() override {
        window.DestroyWindow();
        ToolkitTest::TearDown();
    }

    const toolkit::ToolTip& Tip() { return window.GetPaintManager().GetToolTip(); }
    // Dispatches the window's messages (timers included) until the tip shows, within a generous limit.
    bool WaitForTip() {
        for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            platform::DispatchPendingMessages();
            if (Tip().Current()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // Dispatches for longer than the rest time.
    void RestLongerThanTheWait() {
        for (const auto end =
                 std::chrono::steady_clock::now() + 3 * std::chrono::milliseconds(toolkit::ToolTip::kRestMs);
             std::chrono::steady_clock::now() < end;) {
            platform::DispatchPendingMessages();
            std::this_thread::sleep_for(2ms);
        }
    }
    const toolkit::Image& Frame() { return *backend.Render(window); }

    toolkit_test::TestWindow window{kLayout};
};

TEST_F(ToolTipTest, RestingOnAControlShowsItsTipInTheWindowsLookBelowThePointerAndTheNextMoveTakesItAway) {
    const Point at = window.CentreOf(L"tipped");
    HeadlessBackend::MouseMove(window, at);
    EXPECT_FALSE(Tip().Current()) << "the tip waits for the pointer to rest";
    std::vector<ARGB> under;  // the window's pixels where the tip will be, before it comes
    {
        const toolkit::Image& before = Frame();
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) under.push_back(before.ColourAt(x, y));
    }
    ASSERT_TRUE(WaitForTip());
    EXPECT_EQ(Tip().Current()->text, L"Measured one channel at a time");
    const toolkit::Rect rc = Tip().Current()->rect;
    EXPECT_GT(rc.top, at.y);
    EXPECT_EQ(rc.left, at.x);
    EXPECT_GT(rc.Width(), 100);

    const toolkit::Image& shown = Frame();
    EXPECT_EQ(shown.ColourAt(rc.left, rc.top), kTipBorder);
    EXPECT_EQ(shown.ColourAt(rc.right - 2, rc.top + 2), kTipBack);
    // The text is drawn in the tip's text colour, over the button and the panel below it.
    int textPixels = 0;
    for (int x = rc.left + 4; x < rc.right - 4; ++x)
        for (int y = rc.top + 2; y < rc.bottom - 2; ++y) textPixels += shown.ColourAt(x, y) != kTipBack;
    EXPECT_GT(textPixels, 40);

    HeadlessBackend::MouseMove(window, {at.x + 1, at.y});
    EXPECT_FALSE(Tip().Current());
    const toolkit::Image& gone = Frame();
    int changed = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) changed += gone.ColourAt(x, y) != under[y * 400 + x];
    EXPECT_EQ(changed, 0) << "what the tip covered is drawn again";

    // Resting again brings it back; a press or a key takes it away.
    ASSERT_TRUE(WaitForTip());
    HeadlessBackend::KeyDown(window, toolkit::VK_TAB);
    EXPECT_FALSE(Tip().Current());
    HeadlessBackend::MouseMove(window, at);
    ASSERT_TRUE(WaitForTip());
    HeadlessBackend::MouseDown(window, at);
    EXPECT_FALSE(Tip().Current());
    HeadlessBackend::MouseUp(window, at);
}

TEST_F(ToolTipTest, ADisabledControlShowsItsTipWithItsKeyLookedUp) {
    HeadlessBackend::MouseMove(window, window.CentreOf(L"keyed"));
    ASSERT_TRUE(WaitForTip());
    EXPECT_EQ(Tip().Current()->text, L"Not calibrated");
}

TEST_F(ToolTipTest, AControlWithoutATipShowsNone) {
    HeadlessBackend::MouseMove(window, window.CentreOf(L"plain"));
    RestLongerThanTheWait();
    EXPECT_FALSE(Tip().Current());
    // Moving from a tipped control to a plain one before the wait is over: none either.
    HeadlessBackend::MouseMove(window, window.CentreOf(L"tipped"));
    HeadlessBackend::MouseMove(window, window.CentreOf(L"plain"));
    RestLongerThanTheWait();
    EXPECT_FALSE(Tip().Current());
}

TEST_F(ToolTipTest, ATipNearTheCornerStaysInsideTheWindow) {
    const Point at = window.CentreOf(L"corner");
    HeadlessBackend::MouseMove(window, at);
    ASSERT_TRUE(WaitForTip());
    const toolkit::Rect rc = Tip().Current()->rect;
    EXPECT_LE(rc.right, 400);
    EXPECT_LT(rc.bottom, at.y) << "no room below the pointer: the tip goes above it";
    EXPECT_GE(rc.left, 0);
}

TEST_F(ToolTipTest, AControlThatGoesTakesItsTipWithIt) {
    HeadlessBackend::MouseMove(window, window.CentreOf(L"tipped"));
    ASSERT_TRUE(WaitForTip());
    window.Find(L"tipped")->SetVisible(false);
    EXPECT_FALSE(Tip().Current());
    HeadlessBackend::MouseMove(window, window.CentreOf(L"keyed"));
    window.GetPaintManager().ReapObjects(window.Find(L"keyed"));
    RestLongerThanTheWait();
    EXPECT_FALSE(Tip().Current());
}

}  // namespace
