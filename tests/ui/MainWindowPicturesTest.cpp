// Pictures of the main window and its menus, written into <build>/screenshots/ to be looked at: both
// models, both equaliser modes, both languages, 100 and 200 per cent. They are not compared with
// reference pictures; MainLayoutTest checks what can be checked without eyes.
#include <gtest/gtest.h>

#include "tests/ui/MainWindowSupport.h"
#include "toolkit/CMenuWnd.h"
#include "ui/dialogs/CLoadingWnd.h"
#include "ui/dialogs/CMsgCheckBoxWnd.h"
#include "ui/dialogs/CMsgWnd.h"
#include "ui/dialogs/CNameMsgWnd.h"

namespace {

// One combination of model, equaliser mode, language and scale; all four also go into the file
// name, so no picture overwrites another.
struct Picture {
    int outputs;
    bool parametric;
    const wchar_t* language;
    int scale;
};

class MainWindowPictures : public ui_test::MainWindowTest, public ::testing::WithParamInterface<Picture> {};
// A suite of its own, because this test takes no parameter and loops over the scales itself.
class MainWindowStates : public ui_test::MainWindowTest {};

TEST_P(MainWindowPictures, WrittenForTheEye) {
    const Picture& p = GetParam();
    // The window must be open before ShowTuning, which writes to its controls.
    OpenMain(p.scale, p.language);
    ShowTuning({.outputs = p.outputs, .parametric = p.parametric, .current = 2});
    // Eight outputs, parametric, English at 200 per cent gives "main_8out_peq_en@200".
    const std::string name = "main_" + std::to_string(p.outputs) + "out_" + (p.parametric ? "peq_" : "geq_") +
                             (std::wstring(p.language) == L"en" ? "en" : "cn") + "@" + std::to_string(p.scale);
    EXPECT_TRUE(std::filesystem::exists(SavePicture(name)));
}

// A channel with eleven bands (the others disabled), a focused field, a hovered button and a hovered
// speaker mark, unlocked outputs, disconnected.
TEST_F(MainWindowStates, WrittenForTheEye) {
    for (const int scale : {100, 200}) {
        // Opens the window anew for each scale, so focus and hover from the first picture do not
        // reach the second.
        OpenMain(scale);
        ShowTuning({.outputs = 8, .parametric = true, .current = 6, .connected = false});
        // ShowTuning locks the outputs and thereby disables these buttons, so the unlocked look
        // has to be put on after it. Only the controls change; the profile keeps its lock.
        for (int c = 0; c < 8; ++c) Control(L"ch_output_btn_" + std::to_wstring(c))->SetEnabled(true);
        Control<CSButtonUI>(L"btn_lock_output")->SetSelected(false);
        Control<CSButtonUI>(L"btn_link_output")->SetSelected(false);
        Control(L"eq_gain_3")->SetFocus();
        // Brings positions up to date before GetPos is read, as the mouse is placed by coordinates
        // and would otherwise miss the button.
        window->GetPaintManager().UpdateLayout();
        const toolkit::Rect reset = Control(L"btn_reset_eq")->GetPos();
        // Five pixels in from the corner lies within the button at both scales.
        toolkit::HeadlessBackend::MouseMove(window->GetHWND(), {reset.left + 5, reset.top + 5});
        EXPECT_TRUE(std::filesystem::exists(SavePicture("main_states@" + std::to_string(scale))));
    }
}

// Two models, two modes, two languages and two scales make 16 pictures.
std::vector<Picture> AllPictures() {
    std::vector<Picture> all;
    for (const int outputs : {8, 6})
        for (const bool parametric : {false, true})
            for (const wchar_t* language : {L"en", L"cn_zh"})
                for (const int scale : {100, 200}) all.push_back({outputs, parametric, language, scale});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Looks, MainWindowPictures, ::testing::ValuesIn(AllPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                             const Picture& p = info.param;
                             // GoogleTest wants parameter names of letters, digits and underscores
                             // and wants them unique, so the "@" of the file names cannot be used:
                             // "8OutputsParametricEnglishAt200".
                             return std::to_string(p.outputs) + "Outputs" + (p.parametric ? "Parametric" : "Graphic") +
                                    (std::wstring(p.language) == L"en" ? "English" : "Chinese") + "At" +
                                    std::to_string(p.scale);
                         });

// The parameter of the menu and prompt pictures, which vary only in language and scale.
struct Look {
    const wchar_t* language;
    int scale;
};

// The end of a file name, such as "cn@200"; LookName makes the form that a test name may have.
std::string Suffix(const Look& look) {
    return std::string(std::wstring(look.language) == L"en" ? "en" : "cn") + "@" + std::to_string(look.scale);
}

std::string LookName(const ::testing::TestParamInfo<Look>& info) {
    return std::string(std::wstring(info.param.language) == L"en" ? "English" : "Chinese") + "At" +
           std::to_string(info.param.scale);
}

// Shared by the menu and prompt suites, so both are drawn in the same four looks.
const auto kLooks = ::testing::Values(Look{L"en", 100}, Look{L"en", 200}, Look{L"cn_zh", 100}, Look{L"cn_zh", 200});

class MenuPictures : public ui_test::MainWindowTest, public ::testing::WithParamInterface<Look> {
protected:
    // Draws the menu's own native window, not the main one. The assertion leaves only this
    // function, so after a failed drawing the test goes on to the next menu.
    void Save(toolkit::CMenuWnd& menu, const std::string& name) {
        const toolkit::Image* frame = backend.Render(menu.GetHWND());
        ASSERT_TRUE(frame);
        const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(frame->SavePng((folder / (name + "_" + Suffix(GetParam()) + ".png")).string()));
    }
    // Opens the group's sub-menu of the menu.
    static toolkit::CMenuWnd& Open(toolkit::CMenuWnd& menu, const wchar_t* group) {
        // Opens the group as a user's click would and takes the sub-menu that is then current. The
        // item must exist and have a sub-menu, as neither pointer is tested.
        menu.OnItemClicked(menu.FindMenuItem(group));
        return *menu.GetSubMenu();
    }
};

// As the menus come up with no device open: the scene menu's device items and the factory reset
// disabled, the advanced items the models lack hidden.
TEST_P(MenuPictures, WrittenForTheEye) {
    // Scale and language are fixed first, since the menus are built on this window's paint
    // manager.
    OpenMain(GetParam().scale, GetParam().language);
    ShowTuning({.outputs = 8, .parametric = false, .current = 2});
    const auto open = [this](toolkit::CMenuWnd& menu, const wchar_t* layout) {
        // A failure here leaves the lambda, not the test.
        ASSERT_TRUE(menu.Init(layout, {0, 0}, &window->GetPaintManager()));
    };
    {
        // Each menu lives in its own block, so it is destroyed before the next one is opened.
        toolkit::CMenuWnd menu;
        open(menu, L"xml/scene_menu.xml");
        for (const wchar_t* name : {L"scene_item_load_scene", L"scene_item_saveas_scene", L"scene_item_delete_scene",
                                    L"scene_item_load_whole", L"scene_item_save_whole"})
            menu.FindMenuItem(name)->SetEnabled(false);
        // Shown only after the items have their state, so that the picture includes it.
        menu.Show();
        Save(menu, "menu_scene");
    }
    {
        toolkit::CMenuWnd menu;
        open(menu, L"xml/option_menu.xml");
        menu.FindMenuItem(L"option_item_reset_default")->SetEnabled(false);
        menu.Show();
        Save(menu, "menu_option");
    }
    {
        toolkit::CMenuWnd menu;
        open(menu, L"xml/advance_menu.xml");
        menu.FindMenuItem(L"advance_item_poweroff_delay")->SetVisible(false);
        menu.FindMenuItem(L"advance_item_ktv")->SetVisible(false);
        menu.Show();
        Save(menu, "menu_advance");
    }
    {
        // The output menu of channel 2 (rear left full range): types in use marked, overlapping ones off.
        toolkit::CMenuWnd menu;
        open(menu, L"xml/output_menu.xml");
        // Takes in code 0 along with the speaker codes 1 to 24, the same 25 items that the layout
        // test counts.
        for (int code = 0; code <= 24; ++code) {
            toolkit::CMenuElementUI* item = menu.FindMenuItem(GetOutputMenuName(code));
            ASSERT_TRUE(item);
            item->SetIcon(profile->HasOutputType(code) ? L"right.png" : L"");
            // The 2 must match the current channel given to ShowTuning above, as the answer
            // depends on which channel is asking.
            item->SetEnabled(profile->IsOutputTypeFree(code, 2));
        }
        menu.Show();
        Save(menu, "menu_output");
        // The reference is used only until the rear group is opened, after which the menu's
        // current sub-menu is another one.
        toolkit::CMenuWnd& front = Open(menu, L"output_menu_front");
        Save(front, "menu_output_front");
        Save(Open(front, L"output_menu_front_left"), "menu_output_front_left");
        Save(Open(menu, L"output_menu_rear"), "menu_output_rear");
        // Reads the sub-menu again, which is now the rear one that the line above opened.
        Save(Open(*menu.GetSubMenu(), L"output_menu_rear_left"), "menu_output_rear_left");
        Save(Open(menu, L"output_menu_subwoof"), "menu_output_subwoof");
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, MenuPictures, kLooks, LookName);

class PromptPictures : public ui_test::UiTest, public ::testing::WithParamInterface<Look> {
protected:
    // The base comes first, as it prepares the owner window that gets its scale here. A scale of
    // 100 per cent is 96 DPI, so 200 becomes 192.
    void SetUp() override {
        UiTest::SetUp();
        toolkit::language::Select(GetParam().language);
        owner.GetPaintManager().SetDPI(GetParam().scale * 96 / 100);
    }
    // A step that saves the open window with that title and then closes it with its close button.
    void PostPicture(std::wstring_view title, const std::string& name) {
        // Copies the title as a view, not as text, so the characters must outlive the step; the
        // callers pass literals.
        PostStep([this, title, name] {
            toolkit::WindowImplBase* prompt = ui_test::WindowTitled(title);
            ASSERT_TRUE(prompt) << name;
            // The prompt is a window with a paint manager of its own, so it is given the scale
            // before it is drawn.
            prompt->GetPaintManager().SetDPI(GetParam().scale * 96 / 100);
            const toolkit::Image* frame = backend.Render(*prompt);
            ASSERT_TRUE(frame);
            const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(frame->SavePng((folder / (name + "_" + Suffix(GetParam()) + ".png")).string()));
            // Comes after the saving, as the click ends the prompt and lets the test continue.
            ui_test::ClickControl(*prompt, L"closebtn");
        });
    }
};

// Goes through four prompts in turn, each time posting the step first and then showing the window
// that it waits for. The titles must match the windows', or the step finds nothing.
TEST_P(PromptPictures, WrittenForTheEye) {
    PostPicture(L"msgwnd", "prompt_msg");
    ShowMsgWndWithButtons(owner, L"${tips}", L"${empty_output_tips}", L"${default}", L"${cancel}", L"${emptied}", 3);
    PostPicture(L"msgcbwnd", "prompt_checkbox");
    ShowMsgCheckBoxWnd(owner, L"${tips}", L"${link_copy_tips}", L"${left}", L"${right}");
    // The elements not listed are zero, which ends the text after "Bass+".
    std::array<wchar_t, kNameBufferSize> name{L'B', L'a', L's', L's', L'+'};
    PostPicture(L"namemsgwnd", "prompt_name");
    ShowNameMsgWnd(owner, name);
    LoadingWndRef busy;
    PostPicture(L"loadingwnd", "prompt_loading");
    busy.Show(owner);
}

INSTANTIATE_TEST_SUITE_P(Looks, PromptPictures, kLooks, LookName);

}  // namespace
