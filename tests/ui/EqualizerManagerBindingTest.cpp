/*
 * Opens the main window on test layouts and checks how its EqualizerManager binds controls by
 * name, what state it starts in and which controls it shows for a model. The model capabilities
 * are global: constructing a manager sets them to 0x24, so a test that wants another model calls
 * SetModelCapabilities after the window is open. UnboundReferences and ControlStates turn the
 * bindings and the control tree into plain strings, which lets one layout be compared with another
 * after its window has closed. ExpectStateAfterInit holds the start-up checks shared by the test
 * layout and the program's own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "engine/OutputTypes.h"
#include "tests/ui/MainWndFixture.h"
#include "toolkit/CComboUI.h"

namespace {

using main_wnd_test::BindingTestLayout;
using main_wnd_test::MainWndTest;

TEST(EqualizerManagerConstruction, StartsWithTheFirstModelsDefaultsWhateverModelCameBefore) {
    for (const int before : {0x24, 0x25}) {
        SCOPED_TRACE(before);
        // Leaves the global capabilities on this model, so the 0x24 found below must come from the
        // constructor. With 0x25 set beforehand the output count would otherwise be wrong as well.
        SetModelCapabilities(before);
        auto manager = std::make_unique<EqualizerManager>();
        EXPECT_EQ(ModelCapabilities::Current().currentModel, 0x24);
        EXPECT_EQ(ModelCapabilities::Current().outputCount, 8);
        EXPECT_EQ(manager->link.outputCount, 8);
        EXPECT_EQ(manager->link.deviceModelByte, 0x24);
        EXPECT_EQ(manager->link.queueEnabled, 0);
        const Profile& live = manager->Live();
        EXPECT_EQ(live.outputs, DEFAULT_OUTPUTS_8);
        EXPECT_EQ(live.GetEqSize(0), 31);
        // The first model's channels differ in size: channel 0 has 31 bands, while channels 6 and
        // 7 have 11.
        EXPECT_EQ(live.GetEqSize(6), 11);
        // Built under the first model, the scene slots have its band storage too.
        if (before == 0x24) {
            for (int p = 1; p < PROFILE_COUNT; ++p)
                EXPECT_EQ(manager->profiles[static_cast<std::size_t>(p)].GetEqSize(7), 11);
        }
        EXPECT_EQ(manager->currentScene, 0);
        EXPECT_EQ(manager->delayUnit, 0);
        EXPECT_EQ(manager->updateRunning, 0);
        for (const auto& name : manager->sceneNames) EXPECT_EQ(name[0], L'\0');
        EXPECT_FALSE(manager->mainWnd);
        EXPECT_STREQ(GetOutputMenuName(22), L"output_menu_subwoof_left");
        // Destroyed here rather than at the end of the pass, because the menu names can be looked
        // up only while a manager exists: type 22 has a name before this line and gives null after
        // it.
        manager.reset();
        EXPECT_EQ(GetOutputMenuName(22), nullptr);
    }
}

// The names of the references a layout left empty.
std::vector<std::string> UnboundReferences(const EqualizerManager& m) {
    std::vector<std::string> empty;
    // A reference converts to false while no control is bound to it. The name is passed as text
    // because the reference itself cannot tell which member it is.
    const auto one = [&](const auto& ref, const std::string& name) {
        if (!ref) empty.push_back(name);
    };
    // Adds the index to the name, so an empty last mute button is listed as "chMute[7]" and a
    // failed comparison points at the control.
    const auto table = [&](const auto& refs, const std::string& name) {
        for (std::size_t i = 0; i < refs.size(); ++i) one(refs[i], name + "[" + std::to_string(i) + "]");
    };
    one(m.equalizer, "equalizer");
    one(m.connectButton, "connectButton");
    one(m.advanceButton, "advanceButton");
    one(m.mainVolumeEdit, "mainVolumeEdit");
    one(m.mainVolumeSlider, "mainVolumeSlider");
    one(m.mainMute, "mainMute");
    one(m.hpType, "hpType");
    one(m.lpType, "lpType");
    one(m.hpSlope, "hpSlope");
    one(m.lpSlope, "lpSlope");
    one(m.hpFreq, "hpFreq");
    one(m.lpFreq, "lpFreq");
    table(m.eqFreq, "eqFreq");
    table(m.eqQ, "eqQ");
    table(m.eqGain, "eqGain");
    table(m.eqSlider, "eqSlider");
    table(m.chShow, "chShow");
    table(m.chMute, "chMute");
    table(m.chPhase, "chPhase");
    table(m.chEnable, "chEnable");
    table(m.chOutputButton, "chOutputButton");
    table(m.chSettings, "chSettings");
    table(m.chVolumeSlider, "chVolumeSlider");
    table(m.chDelaySlider, "chDelaySlider");
    table(m.chVolumeEdit, "chVolumeEdit");
    table(m.chDelayEdit, "chDelayEdit");
    table(m.chUnit, "chUnit");
    table(m.sourceButtons, "sourceButtons");
    table(m.profileButtons, "profileButtons");
    one(m.resetEqButton, "resetEqButton");
    one(m.bypassButton, "bypassButton");
    one(m.eqModeButton, "eqModeButton");
    one(m.resetOutputButton, "resetOutputButton");
    one(m.lockButton, "lockButton");
    one(m.linkButton, "linkButton");
    table(m.speakers, "speakers");
    return empty;
}

// Adds the start-up expectations to MainWndTest, so that they can run against more than one
// layout.
class InitTest : public MainWndTest {
protected:
    void ExpectStateAfterInit(CMainWnd& wnd);
};

TEST_F(InitTest, OnTheLayoutOfEveryBoundNameEveryReferenceIsBound) {
    CMainWnd& wnd = OpenMainWindow();
    // Compared with an empty vector instead of calling empty(), so that a failure prints the names
    // of the unbound references.
    EXPECT_EQ(UnboundReferences(wnd.Manager()), std::vector<std::string>{});
    EXPECT_TRUE(wnd.GetPaintManager().BindingProblems().empty());
}

TEST_F(InitTest, MakesChannelZeroCurrentInGraphicModeWithSpdifAndFocusOnConnect) {
    ExpectStateAfterInit(OpenMainWindow());
}

TEST_F(InitTest, OnTheProgramsOwnMainLayout) {
    // Without a main layout in the skin there is nothing to open, so the test is reported as
    // skipped, not as failed.
    if (!main_wnd_test::ProgramSkinHasMainLayout()) GTEST_SKIP() << "the program's skin has no XML_MAIN yet";
    // With nullopt no test layout is given, and the window loads the program's own. The same
    // binding and start-up checks then apply to it.
    CMainWnd& wnd = OpenMainWindow(std::nullopt);
    EXPECT_EQ(UnboundReferences(wnd.Manager()), std::vector<std::string>{});
    EXPECT_TRUE(wnd.GetPaintManager().BindingProblems().empty());
    ExpectStateAfterInit(wnd);
}

// Expects a freshly opened window on the 0x24 defaults. Call it before anything changes the
// settings or the selection, since it compares the controls with both the constants and the live
// profile.
void InitTest::ExpectStateAfterInit(CMainWnd& wnd) {
    EqualizerManager& m = wnd.Manager();
    EXPECT_EQ(m.mainWnd, wnd.GetHWND());
    // The link holds the window handle in its own atomic, apart from the manager's copy, so both
    // have to be set.
    EXPECT_EQ(m.link.mainWnd.load(), wnd.GetHWND());
    EXPECT_EQ(m.paintManager, &wnd.GetPaintManager());
    EXPECT_EQ(m.Live().currChannel, 0);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(m.chEnable[static_cast<std::size_t>(c)].GetSelected(), c == 0) << c;
    EXPECT_TRUE(m.sourceButtons[0].IsSelected());
    for (std::size_t i = 1; i < m.sourceButtons.size(); ++i) EXPECT_FALSE(m.sourceButtons[i].IsSelected());
    EXPECT_FALSE(m.eqModeButton.GetSelected());
    EXPECT_FALSE(m.eqFreq[0].IsEnabled());  // graphic mode: frequency and Q are not editable
    EXPECT_TRUE(m.eqGain[0].IsEnabled());
    EXPECT_EQ(wnd.GetPaintManager().GetFocus(), Control(L"btnConnect"));

    // Only the output types of the live settings have their marks; channel 0's is selected.
    for (int t = 1; t <= SPEAKER_MARKS; ++t) {
        const bool used = std::ranges::find(DEFAULT_OUTPUTS_8, t) != DEFAULT_OUTPUTS_8.end();
        EXPECT_EQ(Control(main_wnd_test::Numbered(L"speaker_", t))->IsOwnVisible(), used) << t;
        // The selected mark follows the type of the current channel, which is channel 0 after
        // start-up, hence the first entry of the table.
        EXPECT_EQ(m.Speaker(t).GetSelected(), t == DEFAULT_OUTPUTS_8[0]) << t;
        EXPECT_EQ(m.Speaker(t).GetText(), L"");
    }
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(m.chOutputButton[static_cast<std::size_t>(c)].GetText(),
                  GetOutputLabelKey(DEFAULT_OUTPUTS_8[static_cast<std::size_t>(c)]));

    // Channel volume sliders run from -60 dB in tenths; combo items are 16 pixels high at the scale.
    for (const auto& slider : m.chVolumeSlider) {
        EXPECT_EQ(slider.GetMinValue(), -600);
        EXPECT_EQ(slider.GetMaxValue(), 0);
        // The slider counts tenths of a decibel, so a step of 10 moves the volume by 1 dB.
        slider.Use([](toolkit::CSliderUI& s) { EXPECT_EQ(s.GetChangeStep(), 10); });
    }
    m.hpSlope.Use([&](toolkit::CComboUI& combo) {
        for (int i = 0; i < combo.GetCount(); ++i)
            EXPECT_EQ(combo.GetItemAt(i)->GetFixedHeight(), 16 * wnd.GetPaintManager().GetScale() / 100);
    });
    // The crossover of channel 0 is shown.
    EXPECT_EQ(m.hpFreq.GetText(), L"20Hz");
    EXPECT_EQ(m.lpFreq.GetText(), L"20000Hz");
    EXPECT_EQ(m.hpType.GetCurSel(), m.Live().channels[0].crossover.GetHpType());
    // The main volume is shown, and nothing reached the device.
    EXPECT_EQ(m.mainVolumeEdit.GetText(), std::to_wstring(m.Live().mainVolume));
    EXPECT_EQ(m.mainVolumeSlider.GetValue(), m.Live().mainVolume);
    EXPECT_TRUE(device.WrittenReports().empty());
    // The first model has the advanced features: its button stays.
    EXPECT_TRUE(Control(L"btn_advance")->IsOwnVisible());
}

// Every named control's state as the user would see it.
std::map<std::wstring, std::wstring> ControlStates(toolkit::CPaintManagerUI& pm) {
    // Maps a control's name to a string such as "0.0|ve": its text, v or h for visible or hidden,
    // e or d for enabled or disabled. Options and CSButtonUI buttons add s or - for the selection,
    // sliders their range and value as "-600..0=-230", combos the selected index. Where two
    // controls share a name, the one visited last is kept.
    std::map<std::wstring, std::wstring> states;
    // The callback returns false for named and nameless controls alike, so the search finds no
    // match and walks through the whole tree.
    pm.GetRoot()->FindControl([&](toolkit::CControlUI* c) {
        if (c->GetName().empty()) return false;
        std::wstring state = c->GetText() + L"|" + (c->IsOwnVisible() ? L"v" : L"h") + (c->IsEnabled() ? L"e" : L"d");
        if (auto* option = dynamic_cast<toolkit::COptionUI*>(c)) state += option->IsSelected() ? L"s" : L"-";
        if (auto* button = dynamic_cast<CSButtonUI*>(c)) state += button->GetSelected() ? L"s" : L"-";
        if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(c))
            state += std::to_wstring(slider->GetMinValue()) + L".." + std::to_wstring(slider->GetMaxValue()) + L"=" +
                     std::to_wstring(slider->GetValue());
        if (auto* combo = dynamic_cast<toolkit::CComboUI*>(c)) state += std::to_wstring(combo->GetCurSel());
        states[c->GetName()] = state;
        return false;
    });
    return states;
}

TEST_F(MainWndTest, ALayoutLackingNamesLeavesThoseReferencesEmptyAndChangesNothingElse) {
    // The gaps are spread over single references, table elements and different kinds of control,
    // so the refreshes meet an empty reference in several places.
    const std::set<std::wstring> lacking = {
        L"eq_freq_3", L"ch_mute_7",     L"speaker_6",     L"btn_arg_eq",      L"hp_type",
        L"equalizer", L"ch_settings_5", L"btn_profile_9", L"edit_ch_delay_0", L"btn_input_source_spdif"};
    // Every refresh runs over the gaps.
    const auto refreshAll = [](EqualizerManager& m) {
        m.SetReadCurProfileToUI();
        m.UpdateControlsByModel();
        m.UpdateAllVolumeEdit();
        m.UpdateEqualizer(3);
        m.SetCurChannelChange(0);
    };
    // The complete layout gets the same refreshes as the one with gaps, otherwise the two
    // snapshots would differ by the calls made and not by the missing controls.
    refreshAll(OpenMainWindow().Manager());
    // Taken before the window closes. The map owns its strings and stays valid afterwards.
    std::map<std::wstring, std::wstring> full = ControlStates(window->GetPaintManager());
    CloseMainWindow();

    CMainWnd& wnd = OpenMainWindow(BindingTestLayout(lacking));
    EqualizerManager& m = wnd.Manager();
    EXPECT_FALSE(m.eqFreq[3]);
    EXPECT_FALSE(m.chMute[7]);
    EXPECT_FALSE(m.Speaker(6));
    EXPECT_FALSE(m.eqModeButton);
    EXPECT_FALSE(m.hpType);
    EXPECT_FALSE(m.equalizer);
    EXPECT_FALSE(m.chSettings[5]);
    // The row after the gap is still bound, so a missing name does not shift or stop the rest of
    // its table.
    EXPECT_TRUE(m.eqFreq[4]);
    std::set<std::wstring> problems;
    for (const auto& problem : wnd.GetPaintManager().BindingProblems()) {
        // An empty "found" means that no control has the name. A control of the wrong kind gives a
        // text here instead.
        EXPECT_EQ(problem.found, L"");
        problems.insert(problem.name);
    }
    // Equality works both ways: a missing name must be reported, and a name that the layout does
    // have must not be.
    EXPECT_EQ(problems, lacking);

    refreshAll(m);

    std::map<std::wstring, std::wstring> partial = ControlStates(wnd.GetPaintManager());
    for (const std::wstring& name : lacking) {
        EXPECT_FALSE(partial.contains(name));
        // Removes the names that the second layout cannot have, which leaves the controls common
        // to both.
        full.erase(name);
    }
    // Indexing the map adds an empty string for an absent name. That cannot equal a recorded
    // state, since a state contains at least the bar and two letters, so a lost control fails
    // here.
    for (const auto& [name, state] : full) EXPECT_EQ(partial[name], state) << platform::WideToUtf8(name);
    // The loop above looks only at names from the complete layout. The sizes also reveal a name
    // that exists only in the reduced one.
    EXPECT_EQ(partial.size(), full.size());
}

TEST_F(MainWndTest, AControlOfAnotherKindIsNotBound) {
    // "ch_mute_2" as a plain button: the controller needs an option button there.
    std::wstring layout = BindingTestLayout({L"ch_mute_2"});
    // Put in just before the closing tags, so the name exists once in the layout but belongs to a
    // plain button.
    layout.insert(layout.find(L"</VerticalLayout></Window>"), L"<Button name=\"ch_mute_2\" height=\"10\"/>");
    CMainWnd& wnd = OpenMainWindow(layout);
    EXPECT_FALSE(wnd.Manager().chMute[2]);
    EXPECT_TRUE(wnd.Manager().chMute[1]);
    // The control is in the tree although the reference is empty: the kind decides the binding,
    // not the name alone.
    EXPECT_TRUE(Control(L"ch_mute_2"));
    // An assertion, because the next lines index the first problem and must not run on an empty
    // list.
    ASSERT_EQ(wnd.GetPaintManager().BindingProblems().size(), 1u);
    EXPECT_EQ(wnd.GetPaintManager().BindingProblems()[0].name, L"ch_mute_2");
    EXPECT_NE(wnd.GetPaintManager().BindingProblems()[0].found, L"");
}

TEST_F(MainWndTest, UpdateControlsByModelShowsTheColumnsMarksAndSourcesOfTheModel) {
    struct Case {
        int model;
        int outputs;
        bool firstModelSources;
    };
    CMainWnd& wnd = OpenMainWindow();
    EqualizerManager& m = wnd.Manager();
    // The window opens under 0x24, so the order 0x25, 0x24 first hides columns and then has to
    // bring them back.
    for (const Case c : {Case{0x25, 6, false}, Case{0x24, 8, true}}) {
        SCOPED_TRACE(c.model);
        SetModelCapabilities(c.model);
        // The argument is a flag, true for six outputs. Capabilities and profile are both switched
        // before the controls are updated, so the two agree on the count.
        m.Live().SetOutputCount(c.outputs == 6);
        m.UpdateControlsByModel();
        for (int ch = 0; ch < 8; ++ch) {
            EXPECT_EQ(Control(main_wnd_test::Numbered(L"ch_settings_", ch))->IsOwnVisible(), ch < c.outputs);
            EXPECT_EQ(Control(main_wnd_test::Numbered(L"ch_show_", ch))->IsOwnVisible(), ch < c.outputs);
        }
        // Only the first c.outputs entries of the table are searched. When std::find returns that
        // limit, no output has type t and its mark must be hidden.
        const OutputTable& types = c.outputs == 6 ? DEFAULT_OUTPUTS_6 : DEFAULT_OUTPUTS_8;
        for (int t = 1; t <= SPEAKER_MARKS; ++t)
            EXPECT_EQ(Control(main_wnd_test::Numbered(L"speaker_", t))->IsOwnVisible(),
                      std::find(types.begin(), types.begin() + c.outputs, t) != types.begin() + c.outputs)
                << t;
        for (const wchar_t* name : {L"btn_input_source_spdif", L"btn_input_source_coax", L"btn_input_source_low"})
            EXPECT_EQ(Control(name)->IsOwnVisible(), c.firstModelSources);
        for (const wchar_t* name : {L"btn_input_source_bt", L"btn_input_source_hi"})
            EXPECT_TRUE(Control(name)->IsOwnVisible());
    }
}

}  // namespace

namespace {

#ifdef KORVANE_CHECKED
// The checked builds stop a worker that touches a bound control: refreshes go through the UI thread.
TEST_F(MainWndTest, ABoundControlTouchedOffTheUiThreadStopsTheCheckedBuild) {
    // In this style the child process starts the test program afresh and runs this test again,
    // instead of carrying on from a fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process only, so the window it opens does not exist in the
    // parent. The join keeps the child there until the worker has touched the control, and the
    // text must appear in the child's error output.
    EXPECT_DEATH(
        {
            CMainWnd& wnd = OpenMainWindow();
            std::thread worker([&] { wnd.Manager().eqGain[0].SetText(L"1.0"); });
            worker.join();
        },
        "off its window's thread");
}
#endif

}  // namespace
