// The main window's layout "XML_MAIN" and its menus hold every control the program binds, of the kind
// its operations need, with the "userdata" numbers and slider ranges they rely on.
#include <gtest/gtest.h>

#include <optional>

#include "tests/ui/MainWindowSupport.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CMenuWnd.h"

namespace {

using toolkit::CControlUI;

// What the program does with a control, and so what it must be.
enum class Kind { Button, Option, Selectable, Edit, Slider, Combo, Container, Curve };

// How the program binds a control of each kind: through the toolkit's typed lookup.
template <class T>
CControlUI* BindAs(toolkit::CPaintManagerUI& manager, std::wstring_view name) {
    // Each instantiation has the same signature whatever T is, so the lookups for different
    // control classes can sit side by side in one table of function pointers.
    return manager.FindControlAs<T>(name);
}
// Pairs the words used in failure messages with the lookup for one kind. A function pointer is
// needed because the kind is known only at run time, while FindControlAs takes its class as a
// template argument.
struct KindInfo {
    const char* name;
    CControlUI* (*bind)(toolkit::CPaintManagerUI&, std::wstring_view);
};
// The rows stand in the order of the Kind enumerators, because InfoOf uses the enumerator's value
// as the index: Kind::Slider is 4 and so reaches "slider". A new kind needs its row at the
// matching place; a swapped pair would still compile and look for the wrong class.
constexpr KindInfo kKinds[] = {
    {"button", &BindAs<toolkit::CButtonUI>},       {"option", &BindAs<toolkit::COptionUI>},
    {"selectable button", &BindAs<CSButtonUI>},    {"edit", &BindAs<toolkit::CEditUI>},
    {"slider", &BindAs<toolkit::CSliderUI>},       {"combo box", &BindAs<toolkit::CComboUI>},
    {"container", &BindAs<toolkit::CContainerUI>}, {"curve editor", &BindAs<UIEqualizer>},
};

// There is no bounds check, so the table must have a row for every enumerator.
const KindInfo& InfoOf(Kind kind) { return kKinds[static_cast<int>(kind)]; }

// A slider's limits and step in the slider's own whole numbers, which may be scaled values of what
// the user reads.
struct Range {
    int min, max, step;
};

// One name, or a numbered family "prefix%d" for first..last; userdata is the number (or `userdata`).
struct Bound {
    // The full name of a single control, or the part before the number for a family.
    const wchar_t* name;
    Kind kind;
    // A negative first marks a single name. A family has first at 0 or above and includes both
    // ends, so 0 and 9 stand for ten controls.
    int first = -1, last = -1;
    // Looked at for single names only, where nullopt leaves the userdata unchecked. A family
    // ignores this field, as its running number is the expected value.
    std::optional<int> userdata = std::nullopt;
    // Set this for Kind::Slider rows only: Check casts the control to a slider without testing it
    // when a range is present.
    std::optional<Range> range = std::nullopt;
};

// Rows are filled by position, so a single control that needs userdata or a range writes -1, -1
// first. Ranges are scaled where the window state puts scaled values on them: equaliser gain times
// 10 makes -180 to 120 mean -18.0 to 12.0 in steps of 0.5, channel volume times 10 makes -600 mean
// -60, and delay times 1000 makes 15000 mean 15.000. The main volume is unscaled.
const Bound kMainControls[] = {
    {L"root", Kind::Container},
    {L"btnConnect", Kind::Selectable},
    {L"btn_scene", Kind::Button},
    {L"btn_option", Kind::Button},
    {L"btn_advance", Kind::Button},
    {L"minbtn", Kind::Button},
    {L"closebtn", Kind::Button},
    {L"btn_profile_", Kind::Option, 0, 9},
    {L"btn_scene_save", Kind::Button},
    {L"btn_scene_reset", Kind::Button},
    {L"equalizer", Kind::Curve},
    {L"speaker_", Kind::Selectable, 1, 24},
    {L"btn_input_source_spdif", Kind::Option, -1, -1, 0},
    {L"btn_input_source_coax", Kind::Option, -1, -1, 1},
    {L"btn_input_source_bt", Kind::Option, -1, -1, 2},
    {L"btn_input_source_low", Kind::Option, -1, -1, 4},
    {L"btn_input_source_hi", Kind::Option, -1, -1, 5},
    {L"slider_main_volume", Kind::Slider, -1, -1, std::nullopt, Range{-60, 6, 1}},
    {L"edit_main_volume", Kind::Edit},
    {L"main_mute", Kind::Option},
    {L"btn_arg_eq", Kind::Selectable},
    {L"btn_bypass", Kind::Button},
    {L"btn_reset_eq", Kind::Button},
    {L"hp_type", Kind::Combo},
    {L"hp_slop", Kind::Combo},
    {L"hp_freq", Kind::Edit},
    {L"lp_type", Kind::Combo},
    {L"lp_slop", Kind::Combo},
    {L"lp_freq", Kind::Edit},
    {L"eq_freq_", Kind::Edit, 0, 30},
    {L"eq_slider_", Kind::Slider, 0, 30, std::nullopt, Range{-180, 120, 5}},
    {L"eq_gain_", Kind::Edit, 0, 30},
    {L"eq_q_", Kind::Edit, 0, 30},
    {L"ch_settings_", Kind::Container, 0, 7},
    {L"ch_enable_", Kind::Selectable, 0, 7},
    {L"ch_show_", Kind::Option, 0, 7},
    {L"ch_output_btn_", Kind::Button, 0, 7},
    {L"slider_ch_volume_", Kind::Slider, 0, 7, std::nullopt, Range{-600, 0, 10}},
    {L"edit_ch_volume_", Kind::Edit, 0, 7},
    {L"ch_mute_", Kind::Option, 0, 7},
    {L"ch_phase_", Kind::Option, 0, 7},
    {L"slider_ch_delay_", Kind::Slider, 0, 7, std::nullopt, Range{0, 15000, 21}},
    {L"edit_ch_delay_", Kind::Edit, 0, 7},
    {L"ch_unit_", Kind::Button, 0, 7},
    {L"btn_link_output", Kind::Selectable},
    {L"btn_lock_output", Kind::Selectable},
    {L"btn_reset_output", Kind::Button},
};

// Developer aids and stand-ins the main window does without: the code copes with their absence.
const wchar_t* const kNotInMain[] = {L"edt_dpi", L"btnDpi", L"comb_ch_unit", L"btn_input_source"};

// Bind finds a control and reports a wrong one; Check builds on it and compares the numbers. Both
// record failures without ending the test, so one run lists all the wrong controls of the layout.
class MainLayoutTest : public ui_test::MainWindowTest {
protected:
    // The control by name if it is of the kind; a failure naming what is wrong otherwise. A plain button
    // is neither an option nor a selectable button: a click must not change how it looks.
    CControlUI* Bind(std::wstring_view name, Kind kind) {
        toolkit::CPaintManagerUI& manager = window->GetPaintManager();
        CControlUI* control = InfoOf(kind).bind(manager, name);
        if (!control) {
            // A second lookup without a type tells a missing control from one of another class,
            // which the typed lookup reports alike as null.
            const CControlUI* found = manager.FindControl(name);
            ADD_FAILURE() << platform::WideToUtf8(name)
                          << (found ? " is a " + platform::WideToUtf8(found->GetClass()) : " is missing")
                          << "; wanted: " << InfoOf(kind).name;
            return nullptr;
        }
        // The typed lookup can also let through a class derived from the button, so options and
        // selectable buttons are turned away here by hand.
        if (kind == Kind::Button &&
            (dynamic_cast<toolkit::COptionUI*>(control) || dynamic_cast<CSButtonUI*>(control))) {
            ADD_FAILURE() << platform::WideToUtf8(name) << " is a " << platform::WideToUtf8(control->GetClass())
                          << "; wanted: plain button";
            return nullptr;
        }
        return control;
    }
    void Check(const Bound& bound, std::wstring_view name, std::optional<int> userdata) {
        CControlUI* control = Bind(name, bound.kind);
        // Bind has already recorded the failure, so nothing is added and the null pointer is not
        // used.
        if (!control) return;
        const std::string what = platform::WideToUtf8(name);
        if (userdata) {
            // Checked apart from the number, because several controls expect 0, such as
            // "btn_profile_0", and a 0 alone would not show that the layout really states it.
            EXPECT_FALSE(control->GetUserData().empty()) << what << " has no userdata";
            EXPECT_EQ(control->GetUserDataIndex(), *userdata) << what;
        }
        if (bound.range) {
            // The cast is unchecked. It holds because rows with a range are of Kind::Slider, for
            // which Bind has already asked for a CSliderUI.
            auto* slider = static_cast<toolkit::CSliderUI*>(control);
            EXPECT_EQ(slider->GetMinValue(), bound.range->min) << what;
            EXPECT_EQ(slider->GetMaxValue(), bound.range->max) << what;
            EXPECT_EQ(slider->GetChangeStep(), bound.range->step) << what;
        }
    }
};

// Walks the table once with the window open, and then looks at the manager's own list of problems
// and at the names that must be absent.
TEST_F(MainLayoutTest, HoldsEveryBoundControlWithItsKindUserdataAndRange) {
    OpenMain();
    for (const Bound& bound : kMainControls) {
        if (bound.first < 0) {
            Check(bound, bound.name, bound.userdata);
            continue;
        }
        // The end is included and the number serves twice: "speaker_" with 1 to 24 checks
        // "speaker_1" for userdata 1 and ends with "speaker_24" for 24.
        for (int i = bound.first; i <= bound.last; ++i) Check(bound, std::wstring(bound.name) + std::to_wstring(i), i);
    }
    // Asked after the opening and all the lookups above, so that problems noted during either of
    // them count.
    EXPECT_TRUE(window->GetPaintManager().BindingProblems().empty());
    for (const wchar_t* name : kNotInMain) EXPECT_FALSE(Control(name)) << platform::WideToUtf8(name);
}

// Compares group names with each other instead of with fixed words, so a group may be renamed in
// the layout as long as its members keep together.
TEST_F(MainLayoutTest, ChoicesThatExcludeEachOtherShareOneGroup) {
    OpenMain();
    const auto groupOf = [this](const std::wstring& name) {
        auto* option = Control<toolkit::COptionUI>(name);
        // A missing control or one that is no option yields "(none)", which differs from the empty
        // group. Without that, a missing switch would pass the check for standing alone.
        return option ? option->GetGroup() : std::wstring(L"(none)");
    };
    const std::wstring scenes = groupOf(L"btn_profile_0");
    // Needed beside the comparison below: ten options without a group would all equal each other
    // and still not exclude one another.
    EXPECT_FALSE(scenes.empty());
    for (int i = 1; i < 10; ++i) EXPECT_EQ(groupOf(L"btn_profile_" + std::to_wstring(i)), scenes);
    const std::wstring sources = groupOf(L"btn_input_source_spdif");
    EXPECT_FALSE(sources.empty());
    // With one group for both families, choosing an input source would deselect the current scene.
    EXPECT_NE(sources, scenes);
    for (const wchar_t* name :
         {L"btn_input_source_coax", L"btn_input_source_bt", L"btn_input_source_low", L"btn_input_source_hi"})
        EXPECT_EQ(groupOf(name), sources);
    // Switches stand alone: selecting one leaves the others.
    for (int c = 0; c < 8; ++c)
        for (const wchar_t* prefix : {L"ch_show_", L"ch_mute_", L"ch_phase_"})
            EXPECT_EQ(groupOf(prefix + std::to_wstring(c)), L"");
    EXPECT_EQ(groupOf(L"main_mute"), L"");
}

// The window state passes stored types and slopes straight to SelectItem, so the number and order
// of the items are part of the data format and not just of the looks.
TEST_F(MainLayoutTest, CrossoverCombosHaveAnItemAtEveryStoredIndex) {
    OpenMain();
    // The item index is the stored value: types 1 to 3 (an item 0 stands for type 1 and is not offered),
    // slopes 0 (off) to 8.
    for (const wchar_t* name : {L"hp_type", L"lp_type"}) {
        auto* combo = Control<toolkit::CComboUI>(name);
        ASSERT_TRUE(combo);
        // Fatal, unlike most checks here, because the lines below take items 0 to 3 without
        // testing for null.
        ASSERT_EQ(combo->GetCount(), 4) << platform::WideToUtf8(name);
        // Item 0 is hidden but must stay in the list: without it type 1 would move to index 0 and
        // every stored type would select its neighbour.
        EXPECT_FALSE(combo->GetItemAt(0)->IsOwnVisible());
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(combo->GetItemAt(i)->IsOwnVisible());
    }
    for (const wchar_t* name : {L"hp_slop", L"lp_slop"}) {
        auto* combo = Control<toolkit::CComboUI>(name);
        ASSERT_TRUE(combo);
        // Nine items give the indices 0 to 8.
        EXPECT_EQ(combo->GetCount(), 9) << platform::WideToUtf8(name);
        EXPECT_EQ(combo->GetItemAt(0)->GetText(), L"${off}");
    }
}

// A menu layout and the items the program finds in it, each in the group it must sit in (empty: the
// menu's top).
struct MenuItems {
    // The layout's path, given to CMenuWnd::Init and also compared to recognise the output menu.
    const wchar_t* layout;
    std::vector<std::pair<std::wstring, std::wstring>> items;  // {item, group}
};

// Pairs each name with an empty group, the form the menu test expects for items directly under the
// menu's top.
std::vector<std::pair<std::wstring, std::wstring>> Top(std::initializer_list<const wchar_t*> names) {
    std::vector<std::pair<std::wstring, std::wstring>> items;
    for (const wchar_t* name : names) items.emplace_back(name, L"");
    return items;
}

// Builds the output menu's expected tree from group names and endings. The speakers come to 24:
// two front sides with 6 each, two rear sides with 3 each, 3 in the centre and 3 subwoofers. The
// groups themselves are listed too, each under its own parent.
MenuItems OutputMenu() {
    MenuItems menu{L"xml/output_menu.xml", Top({L"output_menu_front", L"output_menu_rear", L"output_menu_center",
                                                L"output_menu_subwoof", L"output_item_empty"})};
    // An item's name is its group's name plus an ending, so "output_menu_rear_left" and
    // "_low_freq" give "output_menu_rear_left_low_freq" within "output_menu_rear_left".
    const auto add = [&menu](const std::wstring& group, std::initializer_list<const wchar_t*> suffixes) {
        for (const wchar_t* suffix : suffixes) menu.items.emplace_back(group + suffix, group);
    };
    for (const wchar_t* side : {L"output_menu_front_left", L"output_menu_front_right"}) {
        menu.items.emplace_back(side, L"output_menu_front");
        add(side, {L"_high_freq", L"_mid_freq", L"_low_freq", L"_mid_high_freq", L"_mid_low_freq", L"_all_freq"});
    }
    for (const wchar_t* side : {L"output_menu_rear_left", L"output_menu_rear_right"}) {
        menu.items.emplace_back(side, L"output_menu_rear");
        add(side, {L"_high_freq", L"_low_freq", L"_all_freq"});
    }
    // The centre has no left and right, so its items hang directly under the top group.
    add(L"output_menu_center", {L"_high_freq", L"_low_freq", L"_all_freq"});
    menu.items.emplace_back(L"output_menu_subwoof_left", L"output_menu_subwoof");
    menu.items.emplace_back(L"output_menu_subwoof_right", L"output_menu_subwoof");
    menu.items.emplace_back(L"output_menu_subwoof_low", L"output_menu_subwoof");
    return menu;
}

// Opens each menu layout against the main window's paint manager and checks that each expected
// item exists and sits under the right parent.
TEST_F(MainLayoutTest, MenusHoldEveryItemTheProgramFindsInTheirGroups) {
    OpenMain();
    // Comes before the loop, which turns item names into output types.
    InitOutputNameMap();
    const MenuItems menus[] = {
        {L"xml/scene_menu.xml",
         Top({L"scene_item_load_scene", L"scene_item_saveas_scene", L"scene_item_delete_scene", L"scene_item_load_file",
              L"scene_item_save_file", L"scene_item_load_whole", L"scene_item_save_whole"})},
        {L"xml/option_menu.xml", Top({L"option_item_firmware_upgrade", L"option_item_reset_default",
                                      L"option_item_about", L"option_item_language"})},
        {L"xml/advance_menu.xml", Top({L"advance_item_autocal", L"advance_item_mixer", L"advance_item_noise_threshold",
                                       L"advance_item_poweroff_delay", L"advance_item_ktv"})},
        OutputMenu(),
    };
    int outputItems = 0;
    for (const MenuItems& layout : menus) {
        toolkit::CMenuWnd menu;
        ASSERT_TRUE(menu.Init(layout.layout, {0, 0}, &window->GetPaintManager()))
            << platform::WideToUtf8(layout.layout);
        for (const auto& [name, group] : layout.items) {
            toolkit::CMenuElementUI* item = menu.FindMenuItem(name);
            ASSERT_TRUE(item) << platform::WideToUtf8(layout.layout) << " has no item " << platform::WideToUtf8(name);
            const CControlUI* parent = item->GetParent();
            // An item without a parent and one whose parent has no name both count as sitting at
            // the menu's top.
            EXPECT_EQ(parent ? parent->GetName() : L"", group) << platform::WideToUtf8(name);
            // Every speaker item takes the 18 x 18 mark of a type in use.
            if (std::wstring_view(layout.layout) == L"xml/output_menu.xml" && GetOutputTypeByName(name.c_str()) >= 0) {
                EXPECT_EQ(item->GetIconSize(), (toolkit::Size{18, 18})) << platform::WideToUtf8(name);
                EXPECT_FALSE(item->HasSubItems());
                ++outputItems;
            }
        }
    }
    // Guards the checks inside the loop: if names stopped resolving to types, those checks would
    // be skipped without a failure, and only this count would show it.
    EXPECT_EQ(outputItems, 25);  // the 24 speakers and "output_item_empty"
    // The picture that marks a type in use is looked up by name, so it has to be in the skin
    // archive.
    EXPECT_TRUE(toolkit::skin::Archive()->Find(std::string_view("right.png")));
}

}  // namespace
