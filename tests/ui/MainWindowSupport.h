// The program's main layout "XML_MAIN" in a headless window, with its custom controls, at a chosen
// scale and language, for the tests that look at the window; MainWindowState.h puts a tuning on it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/ui/MainWindowState.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CustomControls.h"

namespace ui_test {

class MainWindowTest : public UiTest {
protected:
    void TearDown() override {
        window.reset();
        UiTest::TearDown();
    }

    // Opens "XML_MAIN" at the scale (per cent) in the language ("en" or "cn_zh").
    toolkit_test::TestWindow& OpenMain(int scale = 100, const wchar_t* language = L"en") {
        toolkit::language::Select(language);
        window = std::make_unique<toolkit_test::TestWindow>(L"XML_MAIN");
        window->factory = CreateCustomControl;
        EXPECT_TRUE(window->Create(HWND(), L"Korvane DSP Audio", toolkit::WS_POPUP, 0, 0, 0));
        window->GetPaintManager().SetDPI(scale * 96 / 100);
        window->ShowWindow();
        window->GetPaintManager().UpdateLayout();
        return *window;
    }

    toolkit::CControlUI* Control(std::wstring_view name) const { return window->Find(name); }
    template <class T>
    T* Control(std::wstring_view name) const {
        return dynamic_cast<T*>(window->Find(name));
    }

    // See MainControls::ShowTuning.
    void ShowTuning(const TuningState& state) {
        profile = std::make_unique<Profile>();
        MainControls(window->GetPaintManager()).ShowTuning(*profile, state);
    }

    // Writes the window as a PNG into <build>/screenshots/ and returns its path.
    std::filesystem::path SavePicture(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const toolkit::Image* frame = backend.Render(*window);
        EXPECT_TRUE(frame);
        const std::filesystem::path file = folder / (name + ".png");
        if (frame) frame->SavePng(file.string());
        return file;
    }

    std::unique_ptr<toolkit_test::TestWindow> window;
    std::unique_ptr<Profile> profile;
};

}  // namespace ui_test
