// Replies posted to the main window through the real queue, as the decoders post them: what each one
// stores in which Profile, what the controls show, and the records the checks refuse.
#include "devicelink/ReplyTable.h"
#include "engine/ModelCapabilities.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "tests/ui/ConnectionSupport.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/WindowList.h"
#include "ui/controller/ControlText.h"

namespace connection_test {
namespace {

// Each helper posts one message and then runs the pending ones on the test's own thread, so the
// handler has finished when the helper returns and the model can be read directly.
class DeviceReplies : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        OpenMainWindow();
    }
    // The record is copied to the heap and its ownership handed to PostReply. A failed ASSERT
    // leaves only this helper, and the test that called it carries on.
    template <class T>
    void Post(UINT message, int sub, T record) {
        ASSERT_TRUE(PostReply(window->GetHWND(), message, sub, std::make_unique<T>(record)));
        platform::DispatchPendingMessages();
    }
    void PostValue(UINT message, int sub, int value) {
        ASSERT_TRUE(PostReplyValue(window->GetHWND(), message, sub, value));
        platform::DispatchPendingMessages();
    }
    EqualizerManager& m() { return Manager(); }
};

TEST_F(DeviceReplies, SourceValuesSelectTheirButtonsOrAreOnlyStored) {
    // The stored index and the button are separate numbers: 0x60 is stored as 4 but selects button
    // 3, and 0x54 is stored as 3 and has no button.
    struct Case {
        int value, index, button;  // button: index into sourceButtons, -1 none
    };
    for (const Case& c : {Case{0x51, 0, 0}, Case{0x53, 2, 2}, Case{0x54, 3, -1}, Case{0x57, 6, -1}, Case{0x60, 4, 3},
                          Case{0x56, 5, 4}}) {
        SCOPED_TRACE(c.value);
        // No case selects button 1, so starting from it shows both outcomes: a value with a button
        // moves the selection away, and a value without one leaves it here.
        m().sourceButtons[1].Selected(true, false);
        PostValue(MSG_DSP_VALUE, DSP_SOURCE_SWITCH, c.value);
        EXPECT_EQ(m().Live().source, c.index);
        for (int b = 0; b < SOURCE_BUTTONS; ++b)
            EXPECT_EQ(m().sourceButtons[static_cast<std::size_t>(b)].IsSelected(), b == (c.button < 0 ? 1 : c.button));
    }
}

TEST_F(DeviceReplies, DelaysInEachUnitWithTheReplysRounding) {
    struct Case {
        int unit;
        const wchar_t* text;
    };
    // The same reply of 7.5 is posted for each unit. Only the text follows the unit; the slider
    // holds thousandths of the replied value, 7500, throughout.
    for (const Case& c : {Case{0, L"7.500"}, Case{1, L"260"}, Case{2, L"102"}}) {
        m().delayUnit = c.unit;
        Post(MSG_DSP_VALUE, DSP_DELAY_CH, DspDelayReply{0, 5, 7.5f});
        EXPECT_EQ(m().chDelayEdit[5].GetText(), c.text);
        EXPECT_EQ(m().chDelaySlider[5].GetValue(), 7500);
    }
}

TEST_F(DeviceReplies, BandsBeyondAChannelsCountAndIndexesOutOfRangeChangeNothing) {
    Profile& live = m().Live();
    // A copy, not a reference, so that it keeps the old values. Band 10 is the last one channel 6
    // has, the place where band 30 would end up if it were clamped instead of refused.
    const EqBand before = live.channels[6].bands[10];
    Post(MSG_DSP_VALUE, DSP_EQ_CH, DspEqReply{0, 6, 30, 5000, 2.0f, 6.0f});               // channel 6 has 11 bands
    Post(MSG_DSP_VALUE, DSP_EQ_CH, DspEqReply{11, 0, 0, 5000, 2.0f, 6.0f});               // no scene 11
    Post(MSG_DSP_VALUE, DSP_EQ_CH, DspEqReply{0, 8, 0, 5000, 2.0f, 6.0f});                // no channel 8
    Post(MSG_DSP_VALUE, DSP_MIX_CH, DspMixReply{0, 7, 0, 3});                             // no source 7
    Post(MSG_DSP_VALUE, DSP_INPUT_MIX_CH_TRIM, DspInputMixTrimReply{0, 0, 8, 0, 7, {}});  // no input 8
    EXPECT_EQ(live.channels[6].bands[10].freq, before.freq);
    EXPECT_EQ(live.channels[0].bands[0].freq, 20);
    for (const Profile& p : m().profiles) EXPECT_EQ(p.inputs[0][0], m().profiles[1].inputs[0][0]);

    // A band of scene 3 goes to its Profile silently, without its enable flag.
    m().profiles[3].channels[2].bands[4].enable = 0;
    Post(MSG_DSP_VALUE, DSP_EQ_CH, DspEqReply{3, 2, 4, 640, 1.5f, -2.5f});
    EXPECT_EQ(m().profiles[3].channels[2].bands[4].freq, 640);
    EXPECT_EQ(m().profiles[3].channels[2].bands[4].enable, 0);
    // The live record is another Profile than that of scene 3, so the same band there must not
    // have taken 640.
    EXPECT_NE(live.channels[2].bands[4].freq, 640);
}

TEST_F(DeviceReplies, ACrossoverShowsWhatWasStored) {
    // The high-pass fields and the low-pass type are compared with what the Crossover holds, not
    // with the posted numbers, because the model may adjust a value such as 25000 when it stores
    // it. The low-pass frequency is expected as posted, 90.
    Post(MSG_DSP_VALUE, DSP_FILTER_GET, DspFilterReply{0, 0, 2, 25000, 3, 9, 90, 4});
    const Crossover& x = m().Live().channels[0].crossover;
    EXPECT_EQ(m().hpFreq.GetText(), FormatText(L"%dHz", x.GetHpFs()));
    EXPECT_EQ(m().lpType.GetCurSel(), x.GetLpType());
    EXPECT_EQ(m().lpFreq.GetText(), L"90Hz");
    EXPECT_EQ(m().hpSlope.GetCurSel(), x.GetHpSlope());
}

TEST_F(DeviceReplies, LockOffWhileLinkedUnlinksAndQueuesOneUnlink) {
    PlugAndWait();
    // Counted after the connection is up, so that the commands exchanged while connecting are left
    // out.
    const std::size_t before = device.ReceivedCommands().size();
    // Each byte holds two channels, one per hex digit: 0x45 makes linkOutputs[4] equal to 5. 0x77
    // names channel 7 twice.
    Post(MSG_DSP_VALUE, DSP_CH_LINK, DspLinkReply{0, 1, {0x01, 0x23, 0x45, 0x77}});
    Profile& live = m().Live();
    EXPECT_EQ(live.linkOutputs[4], 5);
    EXPECT_EQ(live.linkOutputs[6], -1) << "a pair of one channel links nothing";
    Post(MSG_DSP_VALUE, DSP_CH_LOCK, DspLockReply{0, 0});
    EXPECT_EQ(live.linkMode, 0);
    EXPECT_EQ(live.lockMode, 0);
    EXPECT_EQ(live.linkOutputs[0], -1);
    EXPECT_FALSE(m().linkButton.GetSelected());
    EXPECT_TRUE(m().chOutputButton[0].IsEnabled());
    // The current channel was selected again from the model: still channel 0, alone.
    EXPECT_TRUE(m().chEnable[0].GetSelected());
    EXPECT_FALSE(m().chEnable[1].GetSelected());
    // The unlink reaches the device some time after the reply was handled, so the test pumps
    // messages until the count has grown by one. The last command received is then the unlink.
    ASSERT_TRUE(PumpUntil([&] { return device.ReceivedCommands().size() == before + 1; }));
    const Frame unlink = device.ReceivedCommands().back();
    EXPECT_EQ(unlink.sub, DSP_CH_LINK);
    EXPECT_EQ(unlink.op, OP_SET);
    ASSERT_GE(unlink.payload.size(), 2u);
    EXPECT_EQ(unlink.payload[0], 0);  // scene 0
    EXPECT_EQ(unlink.payload[1], 0);  // no link
}

TEST_F(DeviceReplies, InputMixTrimsStayWithinTheRecordAndMixedZeroIsFull) {
    Profile& live = m().Live();
    // Bit 1 marks output 1 as mixed from this input. That is why its trim of 0 below is stored as
    // 100, while -5 and 12 are stored as they come.
    live.inputs[2][1] = 0b10;
    DspInputMixTrimReply r{0, 2, 1, 0, 200, {}};  // the device claims outputs 0..200
    r.trims[0] = -5;
    r.trims[1] = 0;
    r.trims[7] = 12;
    Post(MSG_DSP_VALUE, DSP_INPUT_MIX_CH_TRIM, r);
    EXPECT_EQ(live.inputMixVolume[2][1][0], -5);
    EXPECT_EQ(live.inputMixVolume[2][1][1], 100);
    EXPECT_EQ(live.inputMixVolume[2][1][7], 12);
}

TEST_F(DeviceReplies, SceneNamesAndTheCurrentScene) {
    SceneNameReply full{0, 4, {}};
    // Copying from a string_view adds no terminator after the sixteen letters. The button shows
    // the first seven.
    std::ranges::copy(std::string_view("ABCDEFGHIJKLMNOP"), full.name);
    Post(MSG_SCENE_VALUE, SCENE_NAME, full);
    EXPECT_EQ(m().profileButtons[4].GetText(), L"ABCDEFG");
    // An empty name falls back to a default text numbered from one, so slot 2 reads POS3.
    Post(MSG_SCENE_VALUE, SCENE_NAME, SceneNameReply{0, 2, {}});
    EXPECT_EQ(m().profileButtons[2].GetText(), L"POS3");
    Post(MSG_SCENE_VALUE, SCENE_NAME, SceneNameReply{0, 10, {'X'}});  // no slot 10: ignored

    // The current scene counts from one, unlike the slots of the name replies: 5 selects button 4,
    // and 0 means that no scene is selected.
    PostValue(MSG_SCENE_VALUE, SCENE_CURRENT, 5);
    EXPECT_TRUE(m().profileButtons[4].IsSelected());
    PostValue(MSG_SCENE_VALUE, SCENE_CURRENT, 0);
    for (const auto& button : m().profileButtons) EXPECT_FALSE(button.IsSelected());
    EXPECT_EQ(m().currentScene, 0);
}

TEST_F(DeviceReplies, KaraokeFlashAndPowerOffValuesAreStored) {
    // The sub number picks the field: 1 is micVol and 8 is voiceChanger. The value sent with 9
    // must leave bassGain at 0.
    PostValue(MSG_KTV_VALUE, 1, 7);
    PostValue(MSG_KTV_VALUE, 8, 3);
    PostValue(MSG_KTV_VALUE, 9, 5);  // bass gain: not stored
    EXPECT_EQ(m().Live().ktv.micVol, 7);
    EXPECT_EQ(m().Live().ktv.voiceChanger, 3);
    EXPECT_EQ(m().Live().ktv.bassGain, 0);
    Post(MSG_MCU_VALUE, MCU_GET_DSPFLASH_VER, McuFlashVersionReply{{}, {4, 3, 2, 1}});
    EXPECT_EQ(m().Live().flashVersion, (std::array<int, 4>{4, 3, 2, 1}));
    PostValue(MSG_MCU_VALUE, MCU_POWER_OFF_DELAY, 1500);
    EXPECT_EQ(m().Live().powerOffDelay, 1500);
}

// The handshake of the second model on an application that started with the first resets the live
// record to six outputs before the other replies arrive; the first model's handshake sets eight again.
TEST_F(DeviceReplies, AHandshakeSetsTheOutputCountBothWays) {
    // The two handshakes differ only in the second field, so that alone decides the model: 0x25
    // gives six outputs and 0x24 eight. With six outputs, numbered 0 to 5, channel 6 has no bands
    // left.
    Post(MSG_MCU_VALUE, MCU_HANDSHAKE, McuHandshakeReply{0, 0x25, 15, 6});
    EXPECT_EQ(m().Live().outputCount, 6);
    EXPECT_EQ(m().Live().GetEqSize(6), 0);
    EXPECT_EQ(ModelCapabilities::Current().modelIndex, 1);
    Post(MSG_MCU_VALUE, MCU_HANDSHAKE, McuHandshakeReply{0, 0x24, 15, 6});
    EXPECT_EQ(m().Live().outputCount, 8);
    // Channel 7 has its 11 bands again in every Profile, not only in the live one.
    for (const Profile& p : m().profiles) EXPECT_EQ(p.GetEqSize(7), 11);
}

TEST_F(DeviceReplies, TwoShowsThenOneHideLeaveNoBusyWindow) {
    const HWND hwnd = window->GetHWND();
    // Counts the busy windows among those owned by the main window. Where Find yields null or a
    // window of another type, the cast gives null and adds nothing.
    const auto busyWindows = [&] {
        int n = 0;
        for (const HWND owned : toolkit::window_list::OwnedBy(hwnd))
            n += dynamic_cast<CLoadingWnd*>(toolkit::window_list::Find(owned)) ? 1 : 0;
        return n;
    };
    platform::PostMessage(hwnd, MSG_SHOW_LOADING);
    platform::PostMessage(hwnd, MSG_SHOW_LOADING);
    // -1 means not counted yet. The wait below needs it: without shown >= 0 it could succeed
    // before the first busy window had appeared.
    int shown = -1;
    bool referenced = false;
    // Queued after both: it runs inside the second busy window's modal run, after the first one's
    // close request, then the hide follows.
    std::thread reporter([&] {
        // The empty call is a round trip through the window's queue. The count comes in a second
        // call, so that messages already waiting, such as the first busy window's close request,
        // get their turn before it.
        platform::InvokeOnWindowThread(hwnd, [] {});
        platform::InvokeOnWindowThread(hwnd, [&] {
            shown = busyWindows();
            referenced = window->BusyWindow() != nullptr;
        });
        platform::PostMessage(hwnd, MSG_HIDE_LOADING);
    });
    ASSERT_TRUE(PumpUntil([&] { return shown >= 0 && window->BusyWindow() == nullptr && busyWindows() == 0; }));
    // Joined only after the pumping: the reporter's calls run on this thread, so waiting for it
    // any earlier would leave both sides stuck.
    reporter.join();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(referenced);
    platform::PostMessage(hwnd, MSG_HIDE_LOADING);  // none shown: nothing
    platform::DispatchPendingMessages();
    EXPECT_EQ(busyWindows(), 0);
}

TEST_F(DeviceReplies, TheLanguageSwitchGoesBackAndForthAndIsRemembered) {
    const std::wstring first = toolkit::language::CurrentName();
    window->SwitchLanguage();
    EXPECT_NE(toolkit::language::CurrentName(), first);
    const std::string config = platform::JoinPath(platform::CurrentDirectory(), "config.ini");
    // The default of -1 makes a missing entry fail the check. The stored number is 0 for "en" and
    // 1 for the other language, so leaving "en" must write 1.
    EXPECT_EQ(platform::GetPrivateProfileInt("config", "lan", -1, config), first == L"en" ? 1 : 0);
    // The second switch also puts the language back to what it was before the test.
    window->SwitchLanguage();
    EXPECT_EQ(toolkit::language::CurrentName(), first);
    EXPECT_EQ(platform::GetPrivateProfileInt("config", "lan", -1, config), first == L"en" ? 0 : 1);
}

}  // namespace
}  // namespace connection_test
