// No text of the main window, of its menus or of the calibration window is cut, in either language, at
// 100 and 200 per cent: each field is filled in turn with the widest values it shows (every output
// label, every unit, "20000", "-18.0", "15.000", the text of "${off}", seven-character scene names,
// every combo item, every step and failure of a calibration), and every text drawn must lie whole
// inside its rectangle and what its control leaves drawable, without an ellipsis.
#include <gtest/gtest.h>

#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "tests/ui/MainWindowSupport.h"
#include "toolkit/CMenuWnd.h"
#include "toolkit/ComboDropWnd.h"
#include "ui/dialogs/CAutoCalWnd.h"
#include "ui/dialogs/CMsgWnd.h"

namespace {

using toolkit::TextRenderer;

// Names in a numbered family, "prefix0" .. "prefixN".
std::vector<std::wstring> Family(const wchar_t* prefix, int first, int last) {
    // Both ends are included: first 0 and last 30 give 31 names.
    std::vector<std::wstring> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_wstring(i));
    return names;
}

// Controls and the texts they take in turn.
struct Fill {
    std::vector<std::wstring> names;
    std::vector<std::wstring> values;
};

std::vector<std::wstring> OutputLabels() {
    std::vector<std::wstring> labels;
    for (int code = 0; code <= 24; ++code) labels.push_back(GetOutputLabelKey(code));
    return labels;
}

// The lists may differ in length, because the test that uses them starts a shorter list again from
// its beginning. Texts in "${...}" are language keys, so their width depends on the language
// selected.
std::vector<Fill> WidestTexts() {
    return {
        {Family(L"eq_freq_", 0, 30), {L"20000", L"20", L"10000"}},
        {Family(L"eq_gain_", 0, 30), {L"-18.0", L"12.0", L"-10.5"}},
        {Family(L"eq_q_", 0, 30), {L"9.00", L"0.50"}},
        {{L"hp_freq", L"lp_freq"}, {L"20000Hz", L"20Hz"}},
        {Family(L"edit_ch_volume_", 0, 7), {L"${off}", L"-60", L"-59"}},
        {{L"edit_main_volume"}, {L"${off}", L"-60", L"6"}},
        {Family(L"edit_ch_delay_", 0, 7), {L"15.000", L"519", L"204", L"10.888"}},
        {Family(L"ch_unit_", 0, 7), {L"${ms}", L"${cm}", L"${inc}"}},
        {Family(L"ch_phase_", 0, 7), {L"${positive_phase}", L"${reverse phase}"}},
        {{L"btn_bypass"}, {L"${bypass_eq}", L"${restore_eq}"}},
        {{L"btn_arg_eq"}, {L"${geq_mode}", L"${peq_mode}"}},
        {{L"btnConnect"}, {L"${btn_disconnected}", L"${btn_connecting}", L"${btn_connected}"}},
        // A scene name is at most seven characters.
        {Family(L"btn_profile_", 0, 9), {L"POS10", L"WWWWWWW", L"MMMMMMM", L"低音炮测试场景"}},
        {Family(L"ch_output_btn_", 0, 7), OutputLabels()},
    };
}

struct Case {
    // One of the names under which UiTest::SetUp registers the tables, "en" or "cn_zh".
    const wchar_t* language;
    // In per cent, where 100 stands for 96 DPI.
    int scale;
};

// Opens a window, puts Watch on its paint manager, renders it with each text in turn and reports
// what was collected. The observer belongs to one manager's renderer, so each menu, sub-menu and
// message box needs a Watch of its own before it is rendered.
class TextFit : public ui_test::MainWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    // Records every text that the renderer draws cut.
    void Watch(toolkit::CPaintManagerUI& manager, const std::string& where) {
        manager.GetTextRenderer().SetDrawObserver([this, where](const TextRenderer::DrawnText& text) {
            // Counted before the test for a cut, so that drawn tells how much was looked at and
            // not how much failed.
            ++drawn;
            if (!text.IsCut()) return;
            std::ostringstream cut;
            cut << where << ": \"" << platform::WideToUtf8(text.text) << "\" in [" << text.rect.left << ","
                << text.rect.top << "," << text.rect.right << "," << text.rect.bottom << "], ink [" << text.ink.left
                << "," << text.ink.top << "," << text.ink.right << "," << text.ink.bottom << "], drawable ["
                << text.clip.left << "," << text.clip.top << "," << text.clip.right << "," << text.clip.bottom << "]"
                << (text.ellipsized ? ", shortened" : "");
            // The window is rendered many times over; the set keeps one entry for a text cut in
            // the same place again and again.
            cuts.insert(cut.str());
        });
    }
    void RenderAll() {
        window->GetPaintManager().Invalidate();
        // A failed ASSERT leaves this helper and not the calling test, which goes on with its next
        // step.
        ASSERT_TRUE(backend.Render(*window));
    }
    // Walks the menu tree depth first: render this menu, open each group by a click on its row,
    // then do the same for the sub-menu that appears. The path in where grows on the way, as in
    // "xml/output_menu.xml > group", so a failure names the level it came from.
    void RenderMenu(toolkit::CMenuWnd& menu, const std::string& where) {
        Watch(menu.GetPaintManager(), where);
        ASSERT_TRUE(backend.Render(menu.GetHWND())) << where;
        // Every group's sub-menu, and theirs.
        for (toolkit::CControlUI* row : Rows(menu)) {
            // GetInterface gives null for a row that is no menu element. Such rows and items
            // without a sub-menu are passed over, so no ordinary item is ever clicked.
            auto* item = static_cast<toolkit::CMenuElementUI*>(row->GetInterface(L"MenuElement"));
            if (!item || !item->HasSubItems()) continue;
            menu.OnItemClicked(item);
            ASSERT_TRUE(menu.GetSubMenu()) << platform::WideToUtf8(item->GetName());
            RenderMenu(*menu.GetSubMenu(), where + " > " + platform::WideToUtf8(item->GetName()));
        }
    }
    // Gathers the direct children into a list of its own before RenderMenu starts clicking; a menu
    // without a root gives an empty list.
    static std::vector<toolkit::CControlUI*> Rows(toolkit::CMenuWnd& menu) {
        std::vector<toolkit::CControlUI*> rows;
        if (toolkit::CMenuUI* root = menu.GetMenuUI())
            for (int i = 0; i < root->GetCount(); ++i) rows.push_back(root->GetItemAt(i));
        return rows;
    }

    std::set<std::string> cuts;
    int drawn = 0;
};

TEST_P(TextFit, NoTextOfTheMainWindowIsCut) {
    OpenMain(GetParam().scale, GetParam().language);
    // Eight outputs, to match the channel controls numbered 0 to 7 in WidestTexts.
    ShowTuning({.outputs = 8, .parametric = true, .current = 0});
    Watch(window->GetPaintManager(), "XML_MAIN");
    RenderAll();

    const std::vector<Fill> fills = WidestTexts();
    std::size_t passes = 0;
    // The longest list sets the number of passes. That is the output labels, with codes 0 to 24
    // and so 25 passes.
    for (const Fill& fill : fills) passes = std::max(passes, fill.values.size());
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (const Fill& fill : fills)
            for (const std::wstring& name : fill.names) {
                toolkit::CControlUI* control = Control(name);
                ASSERT_TRUE(control) << platform::WideToUtf8(name);
                // The remainder wraps the shorter lists: in pass 3 a field with three values is
                // back at its first, and one with two shows its second.
                control->SetText(fill.values[pass % fill.values.size()]);
            }
        RenderAll();
    }
    // Every item of the crossover combos, in the combo and in its drop-down.
    for (int item = 0; item < 9; ++item) {
        for (const wchar_t* name : {L"hp_type", L"lp_type", L"hp_slop", L"lp_slop"}) {
            auto* combo = Control<toolkit::CComboUI>(name);
            // The combos differ in length; one that has run out of items keeps its last selection
            // while the others go on.
            if (item < combo->GetCount()) combo->SelectItem(item);
        }
        RenderAll();
    }
    for (const wchar_t* name : {L"hp_type", L"hp_slop"}) {
        auto* combo = Control<toolkit::CComboUI>(name);
        ASSERT_TRUE(combo->Activate());
        ASSERT_TRUE(combo->GetDropWindow());
        ASSERT_TRUE(backend.Render(combo->GetDropWindow()->GetHWND()));
        combo->CloseDropDown();
    }
    // The curve editor's widest band label: a band at 20000 Hz, -18 dB, Q 0.50, selected.
    std::array<EqBand, 31> bands{};
    // All bands are first set flat at their own frequencies; the last one, index 30, is then
    // overwritten, so this loop has to come first.
    for (std::size_t b = 0; b < bands.size(); ++b) bands[b].Set(0.0f, 0.5f, ISO_BAND_FREQS[b], 1);
    bands[30].Set(-18.0f, 0.5f, 20000, 1);
    Control<UIEqualizer>(L"equalizer")->SetEqBands(bands, 31, 30);
    RenderAll();

    // Guards against an empty success: if the observer saw few or no texts, the absence of cuts
    // would prove nothing.
    EXPECT_GT(drawn, 500);
    // Cuts are reported at the end and one by one, so a single run lists all it found instead of
    // stopping at the first.
    for (const std::string& cut : cuts) ADD_FAILURE() << cut;
}

TEST_P(TextFit, NoTextOfAMenuIsCut) {
    OpenMain(GetParam().scale, GetParam().language);
    InitOutputNameMap();
    for (const wchar_t* layout :
         {L"xml/scene_menu.xml", L"xml/option_menu.xml", L"xml/advance_menu.xml", L"xml/output_menu.xml"}) {
        toolkit::CMenuWnd menu;
        // The menu is given the main window's paint manager, which is why the main window is
        // opened first although it is not checked here.
        ASSERT_TRUE(menu.Init(layout, {0, 0}, &window->GetPaintManager()));
        // The mark of a type in use and a disabled item, as the output menu shows them.
        for (int code = 0; code <= 24; ++code)
            if (toolkit::CMenuElementUI* item = menu.FindMenuItem(GetOutputMenuName(code))) item->SetIcon(L"right.png");
        // The icons are set before the menu is shown, so the texts are drawn beside them. The
        // lookup above is tested for null because a layout need not contain an item for each
        // output code.
        menu.Show();
        RenderMenu(menu, platform::WideToUtf8(layout));
    }
    EXPECT_GT(drawn, 30);
    for (const std::string& cut : cuts) ADD_FAILURE() << cut;
}

TEST_P(TextFit, NoTextOfTheCalibrationWindowIsCut) {
    // This test does not go through OpenMain, so it selects the language itself, before the window
    // is created.
    toolkit::language::Select(GetParam().language);
    auto profile = std::make_unique<Profile>();
    profile->outputs = DEFAULT_OUTPUTS_8;
    McuLink link;
    auto* calibration = new CAutoCalWnd(*profile, link);
    ASSERT_TRUE(calibration->Create(owner, L"updatefwwnd", toolkit::WS_POPUP | toolkit::WS_CLIPCHILDREN,
                                    toolkit::WS_EX_TOOLWINDOW));
    // Multiplied before dividing, to stay exact in integers: 200 * 96 / 100 is 192.
    calibration->GetPaintManager().SetDPI(GetParam().scale * 96 / 100);
    calibration->ShowWindow();
    Watch(calibration->GetPaintManager(), "XML_AUTO_CAL");
    const auto render = [&] {
        calibration->GetPaintManager().Invalidate();
        ASSERT_TRUE(backend.Render(*calibration));
    };
    render();
    toolkit::CControlUI* tips = ui_test::ControlOf(*calibration, L"tips");
    for (const wchar_t* text :
         {L"${start_irc_tips}", L"${irc_stoped}", L"${irc_applyed}", L"${irc_canceled}", L"${irc_start_tips}",
          L"${detect_speaker}", L"${detect_level}", L"${detect_location}", L"adjust_ch_volume", L"${compensate_eq}",
          L"${test_freq_response}", L"${irc_completed}", L"${irc_failed}", L"${irc_failed_level}", L"${irc_failed_mic}",
          L"${irc_failed_speaker}", L"${irc_failed_delay}", L"${irc_failed_ch_volume}", L"${irc_failed_eq}"}) {
        tips->SetText(text);
        render();
    }
    ui_test::ControlOf(*calibration, L"start_auto_cal")->SetText(L"${stop}");
    render();
    // The subwoofer's tip.
    const toolkit::Rect box = ui_test::ControlOf(*calibration, L"ch_checkbox_7")->GetPos();
    toolkit::HeadlessBackend::MouseMove(*calibration, {(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    // The tip comes up through a message some time after the mouse has moved, so messages are
    // dispatched until it is there. The ten seconds keep the test from hanging if it never comes;
    // the assertion after the loop tells the two endings apart.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !calibration->GetPaintManager().GetToolTip().Current() && std::chrono::steady_clock::now() < end;)
        platform::DispatchPendingMessages();
    ASSERT_TRUE(calibration->GetPaintManager().GetToolTip().Current());
    render();
    EXPECT_GT(drawn, 60);
    calibration->DestroyWindow();
    for (const std::string& cut : cuts) ADD_FAILURE() << cut;
}

// The keys of the table whose texts are messages (sentences), with their formats filled in with wide
// values: a scene number of two digits, a seven-character name, three-digit per cents.
std::vector<std::wstring> MessageTexts() {
    // The English table decides which keys are messages in both languages, but the text returned
    // is that of the language selected at the time. The caller must therefore select its language
    // first. An unreadable table gives an empty list, which the caller's count check reports.
    const std::optional<std::string> table = toolkit::skin::ReadFile(L"lan/lan_en.xml");
    std::vector<std::wstring> messages;
    pugi::xml_document doc;
    if (!table || !doc.load_buffer(table->data(), table->size())) return messages;
    for (const pugi::xml_node node : doc.document_element().children("Text")) {
        const std::string english = node.child_value();
        // A text ending in a full stop, question mark or colon counts as a message; labels without
        // one are left out. Testing the English text works on a single byte, which a Chinese full
        // stop in UTF-8 would not allow.
        if (english.empty() || !std::strchr(".?:", english.back())) continue;
        std::wstring text = toolkit::language::Text(platform::Utf8ToWide(node.attribute("key").value()));
        // "%d%%" must come before "%d", or "%d%%" would turn into "10%%" instead of "100%". Each
        // search resumes behind the inserted text, so a replacement is not searched again.
        for (const auto& [format, wide] :
             {std::pair<std::wstring, std::wstring>{L"%ls", L"低音炮测试场景"}, {L"%d%%", L"100%"}, {L"%d", L"10"}})
            for (std::size_t at = text.find(format); at != std::wstring::npos; at = text.find(format, at + wide.size()))
                text.replace(at, format.size(), wide);
        messages.push_back(text);
    }
    return messages;
}

TEST_P(TextFit, NoTextOfAMessageBoxIsCut) {
    toolkit::language::Select(GetParam().language);
    const std::vector<std::wstring> messages = MessageTexts();
    EXPECT_GT(messages.size(), 50u);
    for (const std::wstring& message : messages) {
        // The message box runs its own loop and the call below does not return until it closes.
        // The step is therefore queued beforehand and runs inside that loop, once the box is open.
        PostStep([this, &message] {
            toolkit::WindowImplBase* box = ui_test::WindowTitled(L"msgwnd");
            ASSERT_TRUE(box);
            box->GetPaintManager().SetDPI(GetParam().scale * 96 / 100);
            Watch(box->GetPaintManager(), "XML_MSG");
            ASSERT_TRUE(backend.Render(*box));
            // Ends the box's loop, which lets ShowMsgWndWithButtons return and the next message
            // begin.
            box->Close(0);
        });
        ShowMsgWndWithButtons(owner, L"${tips}", message.c_str(), L"${default}", L"${cancel}", L"${emptied}", 3);
    }
    for (const std::string& cut : cuts) ADD_FAILURE() << cut;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, TextFit,
                         ::testing::Values(Case{L"en", 100}, Case{L"en", 200}, Case{L"cn_zh", 100},
                                           Case{L"cn_zh", 200}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Builds names such as EnglishAt100. Wrapping the language in a
                             // wstring compares its characters; comparing the bare pointers would
                             // not.
                             return std::string(std::wstring(info.param.language) == L"en" ? "English" : "Chinese") +
                                    "At" + std::to_string(info.param.scale);
                         });

}  // namespace
