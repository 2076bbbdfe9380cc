// What the main window's tests share: a layout that holds every control the tuning controller binds
// (made here, so that a test can leave names out), the program's skin with that layout as "XML_MAIN",
// and a fixture that brings the main window up as the start-up does: headless, in a folder of its own
// (for "config.ini"), with a lock folder of its own and the simulated device, unplugged, as the HID
// backend.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "embedded/skin.h"
#include "engine/ModelCapabilities.h"
#include "platform/DeviceNotifications.h"
#include "platform/Hid.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "simulator/SimulatedDevice.h"
#include "tests/support/TempDir.h"
#include "tests/ui/BindingTestLayout.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinArchive.h"
#include "toolkit/SkinPacker.h"
#include "toolkit/SkinResources.h"
#include "ui/MainWnd.h"
#include "ui/dialogs/PromptScript.h"
#include "ui/mirsel.h"

namespace main_wnd_test {

inline constexpr const char* kTestPassword = "main-window-test18";

inline void UseSkin(const std::vector<toolkit::PackEntry>& entries) {
    const std::optional<std::string> archive = toolkit::PackArchive(entries, kTestPassword);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(toolkit::skin::SetArchive({reinterpret_cast<const std::uint8_t*>(archive->data()), archive->size()},
                                          kTestPassword));
    ASSERT_TRUE(toolkit::skin::LoadIndex(L"xml\\res.xml"));
}

// One 1920 x 1080 monitor, as the headless backend has by default.
inline std::vector<toolkit::DisplayInfo> OneMonitor(int width = 1920, int height = 1080, int left = 0) {
    return {{{left, 0, left + width, height}, {left, 0, left + width, height - 40}, left == 0}};
}

class MainWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::SetWindowBackend(&backend);
        platform::SetHidBackend(&device);
        platform::WatchSystemDevices(false);
        // No device at start: the window connects quietly at start, and the connection's tests plug
        // the device in themselves.
        device.Unplug();
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
        setenv("XDG_RUNTIME_DIR", lockFolder.path().c_str(), 1);
        SetPromptScript([this](const PromptCall& call) {
            prompts.push_back(call);
            return PromptAnswer{1, {}};
        });
    }
    void TearDown() override {
        CloseMainWindow();
        SetPromptScript({});
        platform::SetHidBackend(nullptr);
        toolkit::SetWindowBackend(nullptr);
        toolkit::skin::Reset();
        toolkit::language::Reset();
        SetModelCapabilities(0x24);
    }

    // Creates the main window as the start-up does, with the given layout as "XML_MAIN", or with the
    // program's own skin as it is for none.
    CMainWnd& OpenMainWindow(const std::optional<std::wstring>& layout = BindingTestLayout()) {
        if (layout)
            UseSkin(ProgramSkinWithMainLayout(*layout));
        else
            SetupSkinResources();
        window = std::make_unique<CMainWnd>(linkTimings, connectionWaits);
        created = window->Create(HWND(), L"Korvane DSP Audio", toolkit::WS_VISIBLE | toolkit::WS_OVERLAPPEDWINDOW, 0, 0,
                                 0, 1230, 650);
        if (created) window->CenterWindow();
        return *window;
    }
    void CloseMainWindow() {
        if (window && platform::IsWindow(created)) window->DestroyWindow();
        window.reset();
    }
    toolkit::CControlUI* Control(std::wstring_view name) {
        window->GetPaintManager().UpdateLayout();
        return window->GetPaintManager().FindControl(name);
    }
    template <class T>
    T* Control(std::wstring_view name) {
        return dynamic_cast<T*>(Control(name));
    }

    LinkTimings linkTimings;  // the controller's, as the program has them unless a test shortens them
    ConnectionWaits connectionWaits;
    testing_support::TempDir folder;
    testing_support::TempDir lockFolder;
    toolkit::HeadlessBackend backend;
    simulator::SimulatedDevice device;
    std::vector<PromptCall> prompts;
    std::unique_ptr<CMainWnd> window;
    HWND created;
};

}  // namespace main_wnd_test
