/*
 * Changes the live profile behind an open main window, calls one of the manager's refresh methods
 * and reads the result back from the edits, sliders, buttons and curve editor. A changed setting
 * does not show until a refresh runs, so the tests set the profile first and call the manager
 * second. Some refreshes also write to the profile: link partners, the lock and the computed
 * curves are derived there. Display rules such as zero gain under bypass must leave the stored
 * values alone, so several tests check the profile as well as the controls.
 */
#include <gtest/gtest.h>

#include "engine/OutputTypes.h"
#include "tests/ui/MainWndFixture.h"

namespace {

using main_wnd_test::MainWndTest;

// Opens the window before the test body runs and gives short access to its manager and live
// profile.
class RefreshTest : public MainWndTest {
protected:
    void SetUp() override {
        MainWndTest::SetUp();
        // The manager is reached through the window, so the window has to be opened first, and the
        // pointer must not be used after it closes.
        m = &OpenMainWindow().Manager();
    }
    Profile& live() { return m->Live(); }
    // Looks the word up at the time of the call, so the result follows the language selected then.
    std::wstring Off() const { return toolkit::language::Text(L"${off}"); }

    EqualizerManager* m = nullptr;
};

TEST_F(RefreshTest, BypassedChannelShowsZeroGainsEverywhereAndKeepsItsOwn) {
    live().currChannel = 2;
    ChannelConfig& ch = live().channels[2];
    for (int b = 0; b < 31; ++b) ch.bands[b].eqGain = 3.0f;
    ch.bands[4].eqGain = -7.5f;
    // Bypass goes on first and off second. If the first refresh had written its zeros into the
    // bands, the second pass could not show -7.5 and 3.0 again.
    for (const std::uint8_t bypass : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(bypass);
        ch.bypass = bypass;
        m->SetReadCurProfileToUI();
        EXPECT_EQ(m->eqGain[4].GetText(), bypass ? L"0.0" : L"-7.5");
        // Gain sliders count tenths of a decibel: -7.5 dB is -75.
        EXPECT_EQ(m->eqSlider[4].GetValue(), bypass ? 0 : -75);
        EXPECT_EQ(m->eqGain[30].GetText(), bypass ? L"0.0" : L"3.0");
        m->equalizer.Use([&](UIEqualizer& editor) {
            // The assertion leaves only this lambda when it fails, which is enough to protect the
            // index on the next line.
            ASSERT_EQ(editor.Bands().size(), 31u);
            EXPECT_FLOAT_EQ(editor.Bands()[4].eqGain, bypass ? 0.0f : -7.5f);
        });
        EXPECT_FLOAT_EQ(ch.bands[4].eqGain, -7.5f);
        EXPECT_FLOAT_EQ(ch.bands[0].eqGain, 3.0f);
    }
}

TEST_F(RefreshTest, ADisabledBandShowsZeroButKeepsItsGain) {
    ChannelConfig& ch = live().channels[0];
    ch.bypass = 0;
    // The arguments are gain, Q, frequency and the enabled flag. Here the band is switched off
    // with a gain of 4.5 dB stored, and only the displayed gain drops to zero; frequency and Q
    // still show.
    ch.bands[7].Set(4.5f, 2.0f, 800, 0);
    m->SetReadCurProfileToUI();
    EXPECT_EQ(m->eqGain[7].GetText(), L"0.0");
    EXPECT_EQ(m->eqSlider[7].GetValue(), 0);
    EXPECT_EQ(m->eqFreq[7].GetText(), L"800");
    EXPECT_EQ(m->eqQ[7].GetText(), L"2.00");
    m->equalizer.Use([](UIEqualizer& editor) { EXPECT_FLOAT_EQ(editor.Bands()[7].eqGain, 0.0f); });
    EXPECT_FLOAT_EQ(ch.bands[7].eqGain, 4.5f);
}

TEST_F(RefreshTest, DelaysShowInTheUnitTruncated) {
    struct Case {
        int unit;
        float delay;
        const wchar_t* shown;
    };
    // The fraction is dropped after the conversion, not before: in unit 1 a delay of 2.5 shows 86,
    // yet 7.5 shows 259 and not three times 86, which is 258.
    const Case cases[] = {
        {0, 2.5f, L"2.500"}, {1, 2.5f, L"86"},   {2, 2.5f, L"34"},   {1, 7.5f, L"259"},
        {2, 7.5f, L"102"},   {1, 15.0f, L"519"}, {2, 15.0f, L"204"}, {1, 0.0f, L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m->delayUnit = c.unit;
        live().channels[1].delay = c.delay;
        m->SetReadCurProfileToUI();
        EXPECT_EQ(m->chDelayEdit[1].GetText(), c.shown);
        // The slider ignores the unit and holds thousandths of the stored delay, so 2.5 is 2500 in
        // units 0, 1 and 2.
        EXPECT_EQ(m->chDelaySlider[1].GetValue(), static_cast<int>(c.delay * 1000));
    }
}

TEST_F(RefreshTest, RowsBeyondAnElevenBandChannelAreDisabledAndZero) {
    live().currChannel = 6;
    m->SetReadCurProfileToUI();
    for (int r = 0; r < 31; ++r) {
        SCOPED_TRACE(r);
        const auto row = static_cast<std::size_t>(r);
        EXPECT_EQ(m->eqGain[row].IsEnabled(), r < 11);
        EXPECT_EQ(m->eqSlider[row].IsEnabled(), r < 11);
        if (r >= 11) {
            // Frequency and Q are checked only for the surplus rows, because graphic mode disables
            // them in the usable rows too.
            EXPECT_FALSE(m->eqFreq[row].IsEnabled());
            EXPECT_FALSE(m->eqQ[row].IsEnabled());
            EXPECT_EQ(m->eqFreq[row].GetText(), L"0");
            EXPECT_EQ(m->eqQ[row].GetText(), L"0");
            EXPECT_EQ(m->eqGain[row].GetText(), L"0.0");
            EXPECT_EQ(m->eqSlider[row].GetValue(), 0);
        }
    }
    // Row 10 is the last one with a band, and it shows that band's own frequency, not a zero.
    EXPECT_EQ(m->eqFreq[10].GetText(), L"200");
    EXPECT_TRUE(m->chEnable[6].GetSelected());
}

TEST_F(RefreshTest, ParametricModeEnablesFrequencyAndQ) {
    // The mode is taken from the button's selection, so it is set there before the edits are
    // updated.
    m->eqModeButton.SetSelected(true);
    m->UpdateEqEdits(0);
    EXPECT_TRUE(m->eqFreq[0].IsEnabled());
    EXPECT_TRUE(m->eqQ[30].IsEnabled());
}

TEST_F(RefreshTest, LinkedOutputsTakeTheirPartnersFromTheOutputTypesAndLock) {
    live().linkMode = 1;
    live().lockMode = 0;
    // Fills in a wrong partner everywhere, so the expected table can only come from a new
    // calculation.
    live().linkOutputs.fill(5);
    m->SetReadCurProfileToUI();
    // 6/12 front full, 15/18 rear full, 19 and 20 centre (no pair), 22/23 subwoofers.
    const PerOutput<int> partners = {1, 0, 3, 2, -1, -1, 7, 6};
    EXPECT_EQ(live().linkOutputs, partners);
    // Linking turns the lock on although it was set to 0 above, and the lock in turn disables the
    // output buttons.
    EXPECT_EQ(live().lockMode, 1);
    EXPECT_TRUE(m->linkButton.GetSelected());
    EXPECT_TRUE(m->lockButton.GetSelected());
    for (const auto& button : m->chOutputButton) EXPECT_FALSE(button.IsEnabled());
    // The current channel's partner is selected with it.
    EXPECT_TRUE(m->chEnable[0].GetSelected());
    EXPECT_TRUE(m->chEnable[1].GetSelected());
}

TEST_F(RefreshTest, PartnersStayInTheirChannelGroup) {
    live().linkMode = 1;
    live().outputs = {6, 19, 20, 21, 24, 0, 12, 0};  // front left among 1..6, front right only among 7..8
    m->SetReadCurProfileToUI();
    // By type, channels 0 and 6 would be partners (6 and 12), but they lie in different groups, so
    // both get -1. The two channels of type 0 are not paired either.
    const PerOutput<int> partners = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(live().linkOutputs, partners);
}

TEST_F(RefreshTest, UnlinkedOutputsFollowTheLock) {
    for (const int lock : {1, 0}) {
        SCOPED_TRACE(lock);
        live().linkMode = 0;
        live().lockMode = lock;
        // Partners left over from a linked state. Without linking the refresh must reset them to
        // -1, whether the lock is on or off.
        live().linkOutputs = {1, 0, 3, 2, -1, -1, 7, 6};
        m->SetReadCurProfileToUI();
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        EXPECT_EQ(live().linkOutputs, (PerOutput<int>{-1, -1, -1, -1, -1, -1, -1, -1}));
        EXPECT_FALSE(m->linkButton.GetSelected());
        EXPECT_EQ(m->lockButton.GetSelected(), lock == 1);
        EXPECT_EQ(m->chOutputButton[3].IsEnabled(), lock == 0);
    }
}

TEST_F(RefreshTest, VolumesMutesPhasesAndTypesOfEveryChannel) {
    live().mainVolume = -60;
    live().mainVolumeMute = 1;
    live().channels[3].gain = -60;
    live().channels[4].gain = -23;
    live().channels[5].mute = 1;
    live().channels[5].phase = 1;
    live().channels[2].phase = 0;
    live().outputs[7] = 0;
    m->SetReadCurProfileToUI();
    EXPECT_EQ(m->mainVolumeSlider.GetValue(), -60);
    EXPECT_EQ(m->mainVolumeEdit.GetText(), Off());
    EXPECT_TRUE(m->mainMute.IsSelected());
    // The main slider counts whole decibels, the channel sliders tenths, so the same -60 appears
    // as -60 above and as -600 here.
    EXPECT_EQ(m->chVolumeSlider[3].GetValue(), -600);
    EXPECT_EQ(m->chVolumeEdit[3].GetText(), Off());
    EXPECT_EQ(m->chVolumeSlider[4].GetValue(), -230);
    EXPECT_EQ(m->chVolumeEdit[4].GetText(), L"-23");
    EXPECT_TRUE(m->chMute[5].IsSelected());
    EXPECT_FALSE(m->chMute[4].IsSelected());
    EXPECT_TRUE(m->chPhase[5].IsSelected());
    EXPECT_EQ(m->chPhase[5].GetText(), L"${reverse phase}");
    EXPECT_FALSE(m->chPhase[2].IsSelected());
    EXPECT_EQ(m->chPhase[2].GetText(), L"${positive_phase}");
    EXPECT_EQ(m->chOutputButton[7].GetText(), L"${empty}");
    // Channel 7 gave up type 23 when its output was set to 0, so that mark disappears, while type
    // 22 is still used by channel 6.
    EXPECT_FALSE(m->Speaker(23).get()->IsOwnVisible());
    EXPECT_TRUE(m->Speaker(22).get()->IsOwnVisible());
}

TEST_F(RefreshTest, TheFullRefreshComputesEveryChannelsCurve) {
    // Cleared to zero first, so a positive frequency at point 511 shows that the refresh filled
    // the grid of that channel.
    for (auto& grid : live().freqGrid) grid.fill(0);
    m->SetReadCurProfileToUI();
    for (int c = 0; c < 8; ++c) EXPECT_GT(live().freqGrid[static_cast<std::size_t>(c)][511], 0) << c;
}

TEST_F(RefreshTest, UpdateAllVolumeEditShowsOffAtTheMainSlidersMinimum) {
    live().mainVolume = -60;
    live().channels[0].gain = -60;
    live().channels[1].gain = -20;
    // Sliders are left as they are; only the texts are written again.
    m->chVolumeSlider[0].SetValue(-100);
    m->UpdateAllVolumeEdit();
    EXPECT_EQ(m->mainVolumeEdit.GetText(), Off());
    EXPECT_EQ(m->mainVolumeSlider.GetValue(), -60);
    EXPECT_EQ(m->chVolumeEdit[0].GetText(), Off());
    EXPECT_EQ(m->chVolumeEdit[1].GetText(), L"-20");
    // The gain of -60 would have put this slider at -600. It still holds the -100 set by hand.
    EXPECT_EQ(m->chVolumeSlider[0].GetValue(), -100);

    // The edit holds the translated word as plain text, so after a change of language it has to be
    // written again.
    toolkit::language::Select(L"cn_zh");
    m->UpdateAllVolumeEdit();
    EXPECT_EQ(m->chVolumeEdit[0].GetText(), toolkit::language::Text(L"${off}"));
}

TEST_F(RefreshTest, UpdateEqualizerHandsTheCurrentChannelAndItsPartnerToTheEditor) {
    Profile& p = live();
    p.currChannel = 0;
    p.channels[0].bypass = 0;
    p.channels[0].bands[5].Set(6.0f, 1.0f, 63, 1);
    p.channels[1].bypass = 0;
    p.channels[1].bands[5].Set(-6.0f, 1.0f, 63, 1);
    p.channels[0].crossover.SetHpFs(80);
    p.showChEqualizer.fill(1);
    for (const int linked : {0, 1}) {
        SCOPED_TRACE(linked);
        p.linkMode = linked;
        p.linkOutputs = {1, 0, -1, -1, -1, -1, -1, -1};
        // 99.0 marks the partner's curve as untouched. It is filled in on both passes, because a
        // computed curve overwrites it.
        p.gainCurve[1].fill(99.0);
        m->UpdateEqualizer(5);
        // The partner's curve is computed only while linked.
        EXPECT_EQ(p.gainCurve[1][300] == 99.0, linked == 0);
        m->equalizer.Use([&](UIEqualizer& editor) {
            EXPECT_EQ(editor.Bands().size(), 31u);
            // The editor gets the bands of channel 0, with +6 dB, and not those of its partner,
            // with -6 dB, even while the two are linked.
            EXPECT_FLOAT_EQ(editor.Bands()[5].eqGain, 6.0f);
            EXPECT_EQ(editor.Bands()[5].freq, 63);
            EXPECT_EQ(editor.CurrentControlIndex(), 5);
            EXPECT_EQ(editor.HpFreq(), 80);
            EXPECT_EQ(editor.LpFreq(), 20000);
        });
    }
}

}  // namespace
