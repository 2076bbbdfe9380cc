/*
 * Feeds invented monitor layouts to the screen code and checks the order, index, widest screen,
 * window placement and DPI that come out. UseMonitors stores a layout in the headless backend and
 * installs that backend, so it has to run before a CScreenInfo is built or ApplyDpiRule is called.
 * The ChooseDpi cases are plain numbers and need no backend.
 */
#include <gtest/gtest.h>

#include "devicelink/Log.h"
#include "platform/TextCodec.h"
#include "tests/support/TempDir.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/HeadlessBackend.h"
#include "ui/DpiChoice.h"
#include "ui/ScreenInfo.h"

namespace {

using toolkit::DisplayInfo;
using toolkit::Rect;

// Takes a position and a size but returns edges: Monitor(1366, 0, 2560, 1440) has its right edge
// at 3926. The second rectangle ends 40 pixels higher, so a mix-up of the two would show in the
// expected heights.
DisplayInfo Monitor(int left, int top, int width, int height) {
    return {{left, top, left + width, top + height}, {left, top, left + width, top + height - 40}};
}

class ScreenInfoTest : public ::testing::Test {
protected:
    void UseMonitors(std::vector<DisplayInfo> monitors) {
        backend.SetMonitors(std::move(monitors));
        toolkit::SetWindowBackend(&backend);
    }
    // The backend is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { toolkit::SetWindowBackend(nullptr); }

    toolkit::HeadlessBackend backend;
};

TEST_F(ScreenInfoTest, PrimaryIsKeptApartAndTheOthersSortedByLeftThenTop) {
    UseMonitors({Monitor(1920, 0, 1280, 1024), Monitor(-1600, 200, 1600, 900), Monitor(0, 0, 1920, 1080),
                 Monitor(1920, -1024, 1280, 1024)});
    const CScreenInfo screens;
    EXPECT_EQ(screens.GetMonitorCount(), 4);
    EXPECT_EQ(screens.GetMainScreen(), (Rect{0, 0, 1920, 1080}));
    // The union of all four: left from the monitor at -1600, top from the one at -1024, right 1920
    // + 1280, bottom 200 + 900.
    EXPECT_EQ(screens.GetVirtualScreen(), (Rect{-1600, -1024, 3200, 1100}));
    EXPECT_EQ(screens.GetMonitors(),
              (std::vector<Rect>{{-1600, 200, 0, 1100}, {1920, -1024, 3200, 0}, {1920, 0, 3200, 1024}}));
}

TEST_F(ScreenInfoTest, GetScreenAtTheEdgesOfItsIndex) {
    UseMonitors({Monitor(0, 0, 1366, 768), Monitor(1366, 0, 2560, 1440)});
    const CScreenInfo screens;
    struct Case {
        int index;
        Rect screen;
    };
    const Rect none{-1, -1, -1, -1};
    // Index 0 is the primary and 1 the first of the others, so with two monitors 2 is already
    // outside. The last case is the smallest int, spelled as a subtraction because 2147483648 does
    // not fit an int.
    const Case cases[] = {
        {-1, none}, {0, {0, 0, 1366, 768}}, {1, {1366, 0, 3926, 1440}}, {2, none}, {-2147483647 - 1, none},
    };
    for (const Case& c : cases) EXPECT_EQ(screens.GetScreen(c.index), c.screen) << c.index;
}

TEST_F(ScreenInfoTest, LastIndexIsTheLastMonitorBesidesThePrimary) {
    UseMonitors({Monitor(0, 0, 1920, 1080), Monitor(3840, 0, 1920, 1080), Monitor(1920, 0, 1920, 1080)});
    const CScreenInfo screens;
    EXPECT_EQ(screens.GetScreen(1), (Rect{1920, 0, 3840, 1080}));
    EXPECT_EQ(screens.GetScreen(2), (Rect{3840, 0, 5760, 1080}));
    EXPECT_EQ(screens.GetScreen(3), (Rect{-1, -1, -1, -1}));
}

TEST_F(ScreenInfoTest, WidestScreenPrefersThePrimaryThenTheLeftmostOnTies) {
    struct Case {
        const char* name;
        std::vector<DisplayInfo> monitors;
        Rect widest;
    };
    // In the third case the primary wins the tie at 1920 although it is listed second; in the
    // fourth the screen at -2560 wins although it is listed last.
    const Case cases[] = {
        {"one monitor", {Monitor(0, 0, 1920, 1080)}, {0, 0, 1920, 1080}},
        {"a wider second monitor", {Monitor(0, 0, 1366, 768), Monitor(1366, 0, 2560, 1440)}, {1366, 0, 3926, 1440}},
        {"same width as the primary", {Monitor(1920, 0, 1920, 1200), Monitor(0, 0, 1920, 1080)}, {0, 0, 1920, 1080}},
        {"two equal ones wider than the primary",
         {Monitor(0, 0, 1280, 1024), Monitor(1280, 0, 2560, 1440), Monitor(-2560, 0, 2560, 1440)},
         {-2560, 0, 0, 1440}},
    };
    for (const Case& c : cases) {
        UseMonitors(c.monitors);
        EXPECT_EQ(CScreenInfo().GetWidestScreen(), c.widest) << c.name;
    }
}

TEST_F(ScreenInfoTest, MoveWindowToPlacesAndShowsTheWindowOnTheScreen) {
    UseMonitors({Monitor(0, 0, 1366, 768), Monitor(1366, 0, 2560, 1440)});
    struct Window : toolkit::CWindowWnd {
        std::wstring GetNativeClassName() const override { return L"Plain"; }
    } window;
    ASSERT_TRUE(window.Create(HWND(), L"plain", toolkit::WS_POPUP, 0, 0, 0, 300, 200));
    CScreenInfo().MoveWindowTo(window, 1, 10, 20);
    // The offset counts from the corner of screen 1, so left is 1366 + 10; the size of 300 by 200
    // is kept.
    EXPECT_EQ(window.GetWindowRect(), (Rect{1376, 20, 1676, 220}));
    EXPECT_TRUE(window.IsWindowVisible());
}

TEST_F(ScreenInfoTest, DpiFollowsTheWidestScreensWidth) {
    struct Case {
        int width;
        int height;
        int dpi;
        int karaokeDpi;
    };
    // The pairs straddle each limit: 1900, 2460 and 3690 are the first widths of their steps, and
    // 0 means no change. Height matters to the karaoke rule alone, which gives 77 below 1280 wide
    // or below 720 high.
    const Case cases[] = {
        {1024, 768, 0, 77},     {1280, 720, 0, 0},      {1280, 719, 0, 77},     {1279, 1024, 0, 77},
        {1899, 1080, 0, 0},     {1900, 1080, 144, 144}, {2459, 1440, 144, 144}, {2460, 1440, 192, 192},
        {3689, 2160, 192, 192}, {3690, 2160, 288, 288}, {7680, 4320, 288, 288},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseDpi(c.width, c.height), c.dpi) << c.width << " x " << c.height;
        EXPECT_EQ(ChooseDpi(c.width, c.height, DpiRule::Karaoke), c.karaokeDpi) << c.width << " x " << c.height;
    }
}

TEST_F(ScreenInfoTest, RuleSetsTheDpiOnThePaintManagerAndLogsTheScreenSize) {
    testing_support::TempDir dir;
    InitConsoleWindow(platform::Utf8ToWide(dir.file("save.log")).c_str());
    UseMonitors({Monitor(0, 0, 1366, 768), Monitor(1366, 0, 2560, 1440)});
    toolkit::CPaintManagerUI pm;
    // The second monitor is the widest, and 2560 lies between 2460 and 3689, hence 192, which is
    // 200 per cent of 96.
    EXPECT_EQ(ApplyDpiRule(pm), 192);
    EXPECT_EQ(pm.GetScale(), 200);
    CloseLogFile();
    std::string expected;
    platform::AppendUtf16Le(L"m_MainScreen (0,0,1366,768)\nm_VirtualScreen (0,0,3926,1440)\nscreen size 2560 x 1440\n",
                            expected);
    EXPECT_EQ(testing_support::ReadBytes(dir.file("save.log")), expected);
}

TEST_F(ScreenInfoTest, NarrowScreensLeaveTheDpiAlone) {
    UseMonitors({Monitor(0, 0, 1024, 600)});
    toolkit::CPaintManagerUI pm;
    EXPECT_EQ(ApplyDpiRule(pm), 0);
    EXPECT_EQ(pm.GetDPI(), 96);
    EXPECT_EQ(ApplyDpiRule(pm, DpiRule::Karaoke), 77);
    // 77 of 96 is 80.2 per cent, kept as 80.
    EXPECT_EQ(pm.GetScale(), 80);
}

}  // namespace
