// The prompt layouts the program carries: the controls their windows look for, and a text in both
// languages for every key they show.
#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CPaintManagerUI.h"
#include "ui/WindowClasses.h"

namespace {

// Checks the prompt layouts in the program's skin against what their windows depend on, without
// opening those windows. Each row ties a window kind to the control names it needs, and the kind
// leads to the layout key through WindowClassOf. One test builds the layout and looks the names
// up; the other reads the layout's raw text and tries its language keys.
struct PromptLayout {
    WindowKind kind;
    std::vector<std::wstring> controls;
};

const PromptLayout kLayouts[] = {
    {WindowKind::Msg, {L"MessageTitle", L"MessageText", L"confirm_btn", L"cancel_btn", L"third_btn", L"closebtn"}},
    {WindowKind::MsgCheckBox,
     {L"MessageTitle", L"MessageText", L"check_box_0", L"check_box_1", L"confirm_btn", L"cancel_btn", L"closebtn"}},
    {WindowKind::NameMsg, {L"name_edt", L"confirm_btn", L"cancel_btn", L"third_btn", L"closebtn"}},
    {WindowKind::Loading, {L"MessageTitle", L"MessageText", L"closebtn"}},
};

class PromptLayoutsTest : public ui_test::UiTest {};

TEST_F(PromptLayoutsTest, EachLayoutHoldsTheControlsItsWindowUses) {
    for (const PromptLayout& layout : kLayouts) {
        const std::wstring_view key = WindowClassOf(layout.kind).layoutKey;
        // A fresh manager for each layout, so a name that is found can only come from the layout
        // being checked.
        toolkit::CPaintManagerUI manager;
        toolkit::CDialogBuilder builder;
        ASSERT_TRUE(manager.AttachDialog(builder.Create(key, nullptr, &manager))) << platform::WideToUtf8(key);
        for (const std::wstring& name : layout.controls)
            EXPECT_TRUE(manager.FindControl(name)) << platform::WideToUtf8(key) << " " << platform::WideToUtf8(name);
        EXPECT_GT(manager.GetInitSize().cx, 0);
    }
    // As the message box must come up: confirm and cancel shown, the third button hidden.
    toolkit::CPaintManagerUI manager;
    toolkit::CDialogBuilder builder;
    manager.AttachDialog(builder.Create(L"XML_MSG", nullptr, &manager));
    EXPECT_TRUE(manager.FindControl(L"confirm_btn")->IsVisible());
    EXPECT_TRUE(manager.FindControl(L"cancel_btn")->IsVisible());
    EXPECT_FALSE(manager.FindControl(L"third_btn")->IsVisible());
}

TEST_F(PromptLayoutsTest, EveryKeyTheyShowHasATextInBothLanguages) {
    for (const PromptLayout& layout : kLayouts) {
        const std::optional<std::wstring> file = toolkit::skin::LayoutFile(WindowClassOf(layout.kind).layoutKey);
        ASSERT_TRUE(file);
        const std::optional<std::string> text = toolkit::skin::ReadFile(*file);
        ASSERT_TRUE(text);
        // Counted so that a layout in which no key is found fails instead of passing with nothing
        // checked.
        int keys = 0;
        // For "${tips}" at position 10 the brace closes at 16, so the key starts at 12 and has 16
        // - 10 - 2 = 4 characters. The search goes on just behind the "${".
        for (std::size_t at = text->find("${"); at != std::string::npos; at = text->find("${", at + 2)) {
            const std::size_t end = text->find('}', at);
            ASSERT_NE(end, std::string::npos);
            const std::wstring key = platform::Utf8ToWide(text->substr(at + 2, end - at - 2));
            for (const wchar_t* language : {L"en", L"cn_zh"}) {
                toolkit::language::Select(language);
                // A key without a text comes back as itself, so any different result means that
                // the language has an entry.
                EXPECT_NE(toolkit::language::Text(key), key) << platform::WideToUtf8(key);
            }
            ++keys;
        }
        EXPECT_GT(keys, 0);
    }
}

}  // namespace
