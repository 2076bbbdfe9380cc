// What the toolkit's tests share: a headless backend for the test's windows, skin archives built in
// the test, and a window with a layout given inline that records its notifications.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/SkinPacker.h"
#include "toolkit/SkinResources.h"
#include "toolkit/WindowImplBase.h"

namespace toolkit_test {

inline constexpr const char* kPassword = "test-skin-pass-018";

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { toolkit::SetWindowBackend(&backend); }
    void TearDown() override {
        toolkit::SetWindowBackend(nullptr);
        toolkit::skin::Reset();
        toolkit::language::Reset();
    }

    // Packs the entries with the test password and hands the archive to the toolkit.
    static void UseSkin(const std::vector<toolkit::PackEntry>& entries) {
        const std::optional<std::string> archive = toolkit::PackArchive(entries, kPassword);
        ASSERT_TRUE(archive);
        ASSERT_TRUE(toolkit::skin::SetArchive({reinterpret_cast<const std::uint8_t*>(archive->data()), archive->size()},
                                              kPassword));
    }

    toolkit::HeadlessBackend backend;
};

// A window whose layout is given inline; it records every notification as "type name" and can run
// a handler per notification type first.
class TestWindow : public toolkit::WindowImplBase {
public:
    explicit TestWindow(std::wstring layout, bool deleteOnDestroy = false)
        : m_layout(std::move(layout)), m_deleteOnDestroy(deleteOnDestroy) {}

    void Notify(toolkit::TNotifyUI& msg) override {
        log.push_back(msg.sType + L" " + (msg.pSender ? msg.pSender->GetName() : std::wstring()));
        const auto handler = handlers.find(msg.sType);
        if (handler != handlers.end()) handler->second(msg);
        if (passToBase) WindowImplBase::Notify(msg);
    }

    toolkit::CControlUI* Find(std::wstring_view name) { return m_pm.FindControl(name); }
    template <class T>
    T* Find(std::wstring_view name) {
        return dynamic_cast<T*>(m_pm.FindControl(name));
    }
    // The centre of a control, in window pixels, after the layout is done.
    toolkit::Point CentreOf(std::wstring_view name) {
        m_pm.UpdateLayout();
        const toolkit::Rect rc = Find(name)->GetPos();
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    std::vector<std::wstring> TakeLog() { return std::exchange(log, {}); }
    // Runs handler for every notification of the type (replacing an earlier one), before the maps.
    void On(std::wstring_view type, std::function<void(toolkit::TNotifyUI&)> handler) {
        handlers.insert_or_assign(std::wstring(type), std::move(handler));
    }

    std::vector<std::wstring> log;
    std::map<std::wstring, std::function<void(toolkit::TNotifyUI&)>> handlers;
    bool passToBase = true;
    std::function<void(HWND)> onDestroyed;
    // Window messages the window handles itself (HandleOtherMessage), and the keys that reach it.
    std::map<UINT, std::function<void(WPARAM, LPARAM)>> messageHandlers;
    std::vector<WPARAM> keysReachingWindow;
    // Makes controls for tags the toolkit does not know.
    std::function<toolkit::CControlUI*(std::wstring_view)> factory;

protected:
    std::wstring GetNativeClassName() const override { return L"TestWindow"; }
    std::wstring GetLayoutId() const override { return m_layout; }
    toolkit::CControlUI* CreateControl(std::wstring_view tag) override { return factory ? factory(tag) : nullptr; }
    LRESULT HandleKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled) override {
        keysReachingWindow.push_back(wParam);
        handled = false;
        return 0;
    }
    LRESULT HandleOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override {
        const auto it = messageHandlers.find(uMsg);
        handled = it != messageHandlers.end();
        if (handled) {
            // A copy: the handler may destroy this window.
            const auto handler = it->second;
            handler(wParam, lParam);
        }
        return 0;
    }
    void OnWindowDestroyed(HWND hwnd) override {
        WindowImplBase::OnWindowDestroyed(hwnd);
        if (onDestroyed) onDestroyed(hwnd);
        if (m_deleteOnDestroy) delete this;
    }

private:
    std::wstring m_layout;
    bool m_deleteOnDestroy;
};

// A window layout of the given size holding the controls (XML).
inline std::wstring Layout(const std::wstring& controls, int cx = 400, int cy = 300) {
    return L"<Window size=\"" + std::to_wstring(cx) + L"," + std::to_wstring(cy) + L"\"><VerticalLayout>" + controls +
           L"</VerticalLayout></Window>";
}

}  // namespace toolkit_test
