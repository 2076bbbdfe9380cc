/*
 * Opens and closes the real main window on a headless backend and checks what start-up and
 * shutdown leave behind: language, scale and place, native window traits, the single-instance
 * guard, the device and the custom controls. The tests share the fixture's folder, backend, device
 * and recorded prompts, and they set these up before OpenMainWindow, since the window takes them
 * in while it opens. Tests that run several cases close the window after each, so that the next
 * one starts afresh.
 */
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "tests/ui/MainWndFixture.h"
#include "toolkit/CWindowWnd.h"

namespace {

using main_wnd_test::MainWndTest;

TEST_F(MainWndTest, LanguageComesFromConfigIni) {
    struct Case {
        const char* config;  // contents of config.ini, or null for no file
        const wchar_t* language;
    };
    // Values 1, 2 and 3 all select "cn_zh", while 0, a missing key and a missing file give "en".
    // The last row shows that section and key are matched without regard to case.
    const Case cases[] = {
        {nullptr, L"en"},
        {"[config]\r\nlan=2\r\n", L"cn_zh"},
        {"[config]\r\nlan=1\r\n", L"cn_zh"},
        {"[config]\r\nlan=0\r\n", L"en"},
        {"[config]\r\nother=1\r\n", L"en"},
        {"[CONFIG]\r\nLAN=3\r\n", L"cn_zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "no file");
        // Clears the file of the case before, as the row with null needs a folder with no
        // config.ini at all.
        std::filesystem::remove(folder.file("config.ini"));
        if (c.config) testing_support::WriteBytes(folder.file("config.ini"), c.config);
        OpenMainWindow();
        EXPECT_EQ(toolkit::language::CurrentName(), c.language);
        CloseMainWindow();
    }
}

TEST_F(MainWndTest, SizeFollowsTheWidestMonitorsScaleAndTheWindowIsCentredOnIt) {
    struct Case {
        std::vector<toolkit::DisplayInfo> monitors;
        int scale;
        toolkit::Rect window;
    };
    const toolkit::DisplayInfo small{{0, 0, 1366, 768}, {0, 0, 1366, 728}, true};
    const toolkit::DisplayInfo wide{{1366, 0, 3926, 1440}, {1366, 0, 3926, 1400}, false};
    // The window is 1230 x 650 times the scale, centred in the work area with halves cut off. At
    // 150 per cent it is 1845 x 975, so on 1920 the left edge is (1920 - 1845) / 2 = 37. The top
    // edges fit a work area 40 shorter than the screen: (1040 - 975) / 2 = 32.
    const Case cases[] = {
        {main_wnd_test::OneMonitor(1366, 768), 100, {68, 39, 68 + 1230, 39 + 650}},
        {main_wnd_test::OneMonitor(1920, 1080), 150, {37, 32, 37 + 1845, 32 + 975}},
        {main_wnd_test::OneMonitor(2560, 1440), 200, {50, 50, 50 + 2460, 50 + 1300}},
        // The widest monitor holds the window, wherever it is.
        {{small, wide}, 200, {1366 + 50, 50, 1366 + 50 + 2460, 50 + 1300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Has to come before the opening, which picks the monitor, the scale and the position.
        backend.SetMonitors(c.monitors);
        CMainWnd& wnd = OpenMainWindow();
        EXPECT_EQ(wnd.GetPaintManager().GetScale(), c.scale);
        EXPECT_EQ(wnd.GetWindowRect(), c.window);
        CloseMainWindow();
    }
}

TEST_F(MainWndTest, CannotBeMaximisedOrResizedAndShowsItself) {
    CMainWnd& wnd = OpenMainWindow();
    const toolkit::HeadlessBackend::Window* native = backend.Find(wnd.GetHWND());
    ASSERT_TRUE(native);
    EXPECT_FALSE(native->resizable);
    EXPECT_FALSE(native->maximisable);
    EXPECT_EQ(native->state, toolkit::NativeShowState::Normal);
    EXPECT_EQ(native->spec.title, L"Korvane DSP Audio");
    EXPECT_EQ(native->spec.className, L"MainWnd");
    EXPECT_TRUE(native->spec.doubleClicks);
}

// Follows the guard through one window's life: held while it is open, and free again once the
// native window is gone, although the C++ object still exists.
TEST_F(MainWndTest, FirstInstanceHoldsTheGuardUntilItsWindowIsDestroyed) {
    CMainWnd& wnd = OpenMainWindow();
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(wnd.HasDeviceNotification());
    ASSERT_TRUE(wnd.InstanceLock());
    EXPECT_TRUE(wnd.InstanceLock()->held());
    // Probes with a second lock of the same name. It is a temporary that ends with the statement,
    // so it cannot hold the name when the window lets go.
    EXPECT_TRUE(platform::SingleInstanceLock("RAZEDUVEVE_DSP6.420").alreadyRunning());
    wnd.DestroyWindow();
    EXPECT_FALSE(wnd.InstanceLock());
    EXPECT_FALSE(platform::SingleInstanceLock("RAZEDUVEVE_DSP6.420").alreadyRunning());
}

// The test itself plays the first instance by holding the lock, and then opens the window as the
// second one.
TEST_F(MainWndTest, SecondInstanceShowsTheGuardMessageAndClosesWithoutTouchingTheDevice) {
    const platform::SingleInstanceLock first("RAZEDUVEVE_DSP6.420");
    ASSERT_TRUE(first.held());
    CMainWnd& wnd = OpenMainWindow();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, L"${tips}");
    EXPECT_EQ(prompts[0].text, L"${mutex_tips}");
    EXPECT_EQ(prompts[0].captions[0], L"${confirm}");
    EXPECT_EQ(prompts[0].buttonCount, 1);
    EXPECT_EQ(prompts[0].parent, wnd.GetHWND());
    EXPECT_FALSE(wnd.InstanceLock());
    EXPECT_FALSE(wnd.HasDeviceNotification());

    // The posted close ends the window and the start-up's loop.
    const HWND hwnd = wnd.GetHWND();
    const platform::LoopResult loop = platform::RunMessageLoop();
    EXPECT_TRUE(loop.quit);
    EXPECT_EQ(loop.exitCode, 0);
    EXPECT_FALSE(platform::IsWindow(hwnd));
    // From here on wnd refers to a deleted object and must not be used.
    window.reset();

    EXPECT_EQ(device.SuccessfulOpens(), 0);
    EXPECT_TRUE(device.WrittenReports().empty());
    // The second instance's coming and going must not release the lock of the first.
    EXPECT_TRUE(first.held());
}

// Counts opens and reports after both the native window and its object are gone, so anything sent
// during either step would show.
TEST_F(MainWndTest, DestroyingItWithNoDeviceOpenSendsNothing) {
    OpenMainWindow();
    window->DestroyWindow();
    window.reset();
    EXPECT_EQ(device.SuccessfulOpens(), 0);
    EXPECT_TRUE(device.WrittenReports().empty());
}

TEST_F(MainWndTest, MakesTheCustomControlsOfItsLayout) {
    CMainWnd& wnd = OpenMainWindow();
    struct Case {
        const wchar_t* tag;
        const wchar_t* made;  // the class of the control made, or null for none
    };
    // Tags match whole and without regard to case: "curve" works, while "CurveA" and "CurveAcX",
    // close to "CurveAc", make nothing. A tag that is not one of the window's own, such as
    // "Button", also gives null.
    const Case cases[] = {
        {L"Curve", L"UIEqualizer"},
        {L"curve", L"UIEqualizer"},
        {L"CURVEAC", L"UIEqualizerAc"},
        {L"SButton", L"SButtonUI"},
        {L"circleprogress", L"CircleProgress"},
        {L"CurveAcX", nullptr},
        {L"CurveA", nullptr},
        {L"Button", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.tag));
        // CreateControl hands over a control that nothing else owns here, so the pointer deletes
        // it at the end of each case.
        std::unique_ptr<toolkit::CControlUI> made(wnd.CreateControl(c.tag));
        if (!c.made) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetClass(), c.made);
    }
}

TEST_F(MainWndTest, AKeyTheLanguageLacksIsShownAsWritten) {
    CMainWnd& wnd = OpenMainWindow();
    EXPECT_FALSE(wnd.LookUpControlText(L"no_such_key"));
    // The fallback is the whole text with its "${" and "}", so a missing translation is visible on
    // screen.
    EXPECT_EQ(toolkit::language::Text(L"${no_such_key}"), L"${no_such_key}");
}

TEST_F(MainWndTest, RegistersItsMainPageAsTheVirtualWindowMainpage) {
    CMainWnd& wnd = OpenMainWindow();
    // A second registration under the name fails: the main page holds it.
    toolkit::CNotifyPump other;
    EXPECT_FALSE(wnd.AddVirtualWnd(L"mainpage", &other));
}

}  // namespace
