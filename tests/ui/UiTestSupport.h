// What the tests of the program's windows and controls share: the headless backend, the program's
// own skin with both language tables, an owner window that runs test steps inside whatever loop is
// running, and clicks on the controls of a window found by its title.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "embedded/skin.h"
#include "platform/TextCodec.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinResources.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/WindowList.h"

namespace ui_test {

inline constexpr UINT WM_STEP = WM_USER + 200;

// A window of the program found by its creation title, or nullptr.
inline toolkit::WindowImplBase* WindowTitled(std::wstring_view title) {
    return dynamic_cast<toolkit::WindowImplBase*>(toolkit::CWindowWnd::FromHandle(toolkit::FindWindowByTitle(title)));
}

inline toolkit::CControlUI* ControlOf(toolkit::WindowImplBase& window, std::wstring_view name) {
    window.GetPaintManager().UpdateLayout();
    return window.GetPaintManager().FindControl(name);
}

// A click in the middle of the named control, as the user gives it.
inline void ClickControl(toolkit::WindowImplBase& window, std::wstring_view name) {
    toolkit::CControlUI* control = ControlOf(window, name);
    ASSERT_TRUE(control) << "no control " << platform::WideToUtf8(name);
    const toolkit::Rect rc = control->GetPos();
    toolkit::HeadlessBackend::Click(window.GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

class UiTest : public ::testing::Test {
public:
    // Runs step inside the loop that dispatches the owner's messages next (a prompt's modal run).
    void PostStep(std::function<void()> step) {
        steps.push_back(std::move(step));
        owner.PostMessage(WM_STEP);
    }
    // A step that clicks a control of the open window with that title.
    void PostClick(std::wstring_view title, std::wstring_view control) {
        PostStep([title, control] {
            toolkit::WindowImplBase* window = WindowTitled(title);
            ASSERT_TRUE(window) << "no window titled " << platform::WideToUtf8(title);
            ClickControl(*window, control);
        });
    }

protected:
    void SetUp() override {
        toolkit::SetWindowBackend(&backend);
        ASSERT_TRUE(toolkit::skin::SetArchive(embedded::skin::Bytes(), embedded::skin::Password()));
        ASSERT_TRUE(toolkit::skin::LoadIndex(L"xml\\res.xml"));
        ASSERT_TRUE(toolkit::language::Register(L"cn_zh", L"lan/lan_cn.xml"));
        ASSERT_TRUE(toolkit::language::Register(L"en", L"lan/lan_en.xml"));
        toolkit::language::Select(L"en");
        owner.messageHandlers[WM_STEP] = [this](WPARAM, LPARAM) {
            if (steps.empty()) return;
            const std::function<void()> step = std::move(steps.front());
            steps.pop_front();
            step();
        };
        ASSERT_TRUE(owner.Create(HWND(), L"Korvane DSP Audio", toolkit::WS_OVERLAPPEDWINDOW, 0, 100, 100, 1230, 650));
        owner.ShowWindow();
    }
    void TearDown() override {
        owner.DestroyWindow();
        toolkit::SetWindowBackend(nullptr);
        toolkit::skin::Reset();
        toolkit::language::Reset();
    }

    toolkit::HeadlessBackend backend;
    toolkit_test::TestWindow owner{toolkit_test::Layout(L"<Edit name=\"field\" height=\"30\"/>")};
    std::deque<std::function<void()>> steps;
};

}  // namespace ui_test
