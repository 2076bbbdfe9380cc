// Connecting to the simulated device through the real HID wrapper, queue and threads: the read-back
// each model gets, the values it brings to the controls, model changes, the outcomes of a connect,
// unplugging at every step of a read-back, plug events and the factory reset.
#include <atomic>

#include "engine/OutputTypes.h"
#include "tests/devicelink/LinkTestSupport.h"
#include "tests/ui/ConnectionSupport.h"
#include "toolkit/WindowList.h"
#include "ui/controller/ControlText.h"
#include "ui/dialogs/CMsgWnd.h"

namespace connection_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Both models go through one window, so the second pass also shows that a connect replaces what
// the first model left behind. The model is set on the device before the plug, because the
// handshake of that connect is what reports it.
TEST_F(ConnectionTest, EachModelGetsItsWholeReadBackInOrder) {
    for (const ModelPlan* m : {&kModel24, &kModel25}) {
        SCOPED_TRACE(m->model);
        UseModel(*m);
        if (!window) OpenMainWindow();
        // The device's command list keeps growing over both passes, so the position taken here,
        // after the previous disconnect, cuts this pass's commands out of it.
        const std::size_t before = device.ReceivedCommands().size();
        PlugAndWait();
        const std::vector<Frame> expected = ExpectedReadBack(*m);
        // The totals check ExpectedReadBack itself. Bands are read in blocks of eight: 31 bands
        // take 4 commands and 11 take 2, so model 0x24 needs 6 * 4 + 2 * 2 = 28 and 0x25 needs 24.
        // With 18 against 6 input trims and the 35 commands common to both, that gives 81 and 65.
        EXPECT_EQ(expected.size(), m->model == 0x24 ? 81u : 65u);
        EXPECT_THAT(CommandsSince(before), ElementsAreArray(expected));
        EXPECT_EQ(device.TimedOutReads(), 0);
        EXPECT_EQ(Manager().Live().model, m->model);
        EXPECT_EQ(EqualizerManager::OutputCount(), m->outputs);
        EXPECT_EQ(Manager().connectButton.GetText(), L"${btn_connected}");
        device.Unplug();
        // Disconnected() also asks for no busy window and no running worker, so the next pass
        // starts from rest.
        ASSERT_TRUE(PumpUntil([&] { return Disconnected(); }));
    }
    EXPECT_TRUE(Prompted(L"${device_plugout}"));
}

// The fixed waits: half a second before the read-back, a second after it.
TEST_F(ConnectionTest, TheReadBackWaitsBeforeAndAfter) {
    // Replaces the 5 ms waits of SetUp with the defaults, which are what is under test: 500 ms
    // before and 1000 ms after make the 1500 ms below. Only the lower bound is checked, so a slow
    // machine does not fail that line.
    connectionWaits = {};
    OpenMainWindow();
    const auto start = std::chrono::steady_clock::now();
    PlugAndWait();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

// What the device holds reaches the model and the controls.
TEST_F(ConnectionTest, TheDevicesValuesReachTheControls) {
    // The state must be in place before the plug, since the read-back that follows is what carries
    // it to the window.
    device.WithProtocol([](simulator::DeviceProtocol& p) {
        simulator::DspScene& live = p.state.scenes[0];
        // The gain is held as whole decibels plus 18, followed by its tenths: 21 - 18 = 3 and 5
        // tenths are the 3.5 expected below. Q is likewise 2 and 5 tenths, shown as 2.50.
        live.outputs[0].eq[3] = {1000, 2, 5, 18 + 3, 5};  // +3.5 dB, Q 2.5
        live.outputs[1].eq[0] = {250, 1, 0, 18 - 6, 0};   // -6 dB on a bypassed channel
        live.outputs[1].eqBypass = 1;
        live.outputs[2].delayMs = 7;
        live.outputs[2].delayUs = 500;
        // The device holds a positive attenuation, the model a negative gain: 12 becomes -12.
        live.outputs[3].attenuation = 12;
        live.outputs[4].mute = 1;
        live.outputs[5].phase = 1;
        live.outputs[0].highPass = {2, 80, 4};
        // Each byte names two outputs, one in each half: 0x01 pairs 0 with 1 and 0x23 pairs 2 with
        // 3. A zero byte pairs nothing, so output 4 ends up with -1.
        live.link = {1, {0x01, 0x23, 0, 0}};
        live.lock = 1;
        p.state.source = 0x55;
        p.state.mainVolumeDb = -20;
        // Sixteen characters are copied with no terminator. Scenes count from 1 on the device and
        // the buttons from 0, so names[1] appears on profileButtons[0] and the blank names[2] on
        // profileButtons[1].
        std::ranges::copy(std::string_view("Concert-Hall-16b"), p.state.names[1].begin());
        p.state.names[2].fill(0);
        p.state.currentScene = 2;
    });
    OpenMainWindow();
    PlugAndWait();
    EqualizerManager& m = Manager();
    const Profile& live = m.Live();

    EXPECT_EQ(m.eqFreq[3].GetText(), L"1000");
    EXPECT_EQ(m.eqGain[3].GetText(), L"3.5");
    EXPECT_EQ(m.eqQ[3].GetText(), L"2.50");
    // The slider counts tenths of a decibel, so 3.5 stands at 35.
    EXPECT_EQ(m.eqSlider[3].GetValue(), 35);
    EXPECT_EQ(m.hpFreq.GetText(), L"80Hz");
    EXPECT_EQ(m.hpType.GetCurSel(), 2);
    EXPECT_EQ(m.hpSlope.GetCurSel(), 4);

    // A bypassed channel shows 0.0 while the model keeps its gain.
    EXPECT_FLOAT_EQ(live.channels[1].bands[0].eqGain, -6.0f);
    // The band controls show one channel at a time, so those of channel 1 can be checked only
    // after it is made the current one.
    m.SetCurChannelChange(1);
    EXPECT_EQ(m.eqGain[0].GetText(), L"0.0");
    EXPECT_EQ(m.eqSlider[0].GetValue(), 0);

    // 7 ms and 500 us join to 7.5 ms. The edit field shows three decimals, while the slider counts
    // microseconds.
    EXPECT_FLOAT_EQ(live.channels[2].delay, 7.5f);
    EXPECT_EQ(m.chDelayEdit[2].GetText(), L"7.500");
    EXPECT_EQ(m.chDelaySlider[2].GetValue(), 7500);
    EXPECT_EQ(live.channels[3].gain, -12);
    EXPECT_EQ(m.chVolumeEdit[3].GetText(), L"-12");
    EXPECT_TRUE(m.chMute[4].IsSelected());
    EXPECT_TRUE(m.chPhase[5].IsSelected());
    EXPECT_EQ(live.source, 4);
    // The button index is one below the source number, so source 4 selects index 3.
    EXPECT_TRUE(m.sourceButtons[3].IsSelected());
    EXPECT_EQ(live.mainVolume, -20);
    EXPECT_EQ(m.mainVolumeEdit.GetText(), L"-20");

    // The link reply pairs 0/1 and 2/3, locks every output and disables the output buttons.
    EXPECT_EQ(live.linkMode, 1);
    EXPECT_EQ(live.lockMode, 1);
    EXPECT_EQ(live.linkOutputs[0], 1);
    EXPECT_EQ(live.linkOutputs[3], 2);
    EXPECT_EQ(live.linkOutputs[4], -1);
    EXPECT_TRUE(m.linkButton.GetSelected());
    EXPECT_FALSE(m.chOutputButton[0].IsEnabled());

    // Names cut to seven characters, "POS%d" for a blank one, the current scene's button.
    EXPECT_EQ(m.profileButtons[0].GetText(), L"Concert");
    EXPECT_EQ(std::wstring(m.sceneNames[0].data()), L"Concert");
    EXPECT_EQ(m.profileButtons[1].GetText(), L"POS2");
    EXPECT_EQ(m.currentScene, 2);
    EXPECT_TRUE(m.profileButtons[1].IsSelected());
    EXPECT_FALSE(m.profileButtons[0].IsSelected());
}

// The third pass goes back to the first model. The second one hides two channels and two sources,
// and only a return shows that they come back.
TEST_F(ConnectionTest, ChannelCountsColumnsAndSourcesFollowTheModelEachTime) {
    OpenMainWindow();
    for (const ModelPlan* m : {&kModel24, &kModel25, &kModel24}) {
        SCOPED_TRACE(m->model);
        UseModel(*m);
        PlugAndWait();
        EqualizerManager& e = Manager();
        EXPECT_EQ(EqualizerManager::OutputCount(), m->outputs);
        EXPECT_EQ(e.Live().outputCount, m->outputs);
        // The loop covers all eight channel slots, not just the model's outputs: for 0x25,
        // channels 6 and 7 must be hidden and have zero bands in every profile.
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(Control(FormatText(L"ch_settings_%d", c))->IsOwnVisible(), c < m->outputs) << c;
            // Every record has the band storage the model needs.
            for (const Profile& p : e.profiles) EXPECT_EQ(p.GetEqSize(c), m->bands[static_cast<std::size_t>(c)]) << c;
        }
        EXPECT_EQ(Control(L"btn_input_source_spdif")->IsOwnVisible(), m->model == 0x24);
        EXPECT_EQ(Control(L"btn_input_source_low")->IsOwnVisible(), m->model == 0x24);
        EXPECT_TRUE(Control(L"btn_input_source_bt")->IsOwnVisible());
        device.Unplug();
        ASSERT_TRUE(PumpUntil([&] { return Disconnected(); }));
    }
}

TEST_F(ConnectionTest, NoDeviceAtStartShowsNoBox) {
    OpenMainWindow();
    // The condition never holds, so this only serves messages for 50 ms, time enough for an
    // unwanted box to turn up. The result is of no interest.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(Disconnected());
    EXPECT_THAT(prompts, IsEmpty());
    EXPECT_EQ(Manager().Live().model, -1);
    EXPECT_EQ(device.SuccessfulOpens(), 0);
}

TEST_F(ConnectionTest, ConnectingWithNoDeviceReportsItOnlyWhenAsked) {
    OpenMainWindow();
    // The box is opened within this call, so the recorded prompt can be checked without pumping.
    Manager().Connect(true);  // as a click on "btnConnect"
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, L"${tips}");
    EXPECT_EQ(prompts[0].text, L"${device_connect_fail}");
    EXPECT_EQ(prompts[0].captions[0], L"${confirm}");
    EXPECT_TRUE(Disconnected());
}

TEST_F(ConnectionTest, ClickingTheConnectButtonWhileConnectedDisconnects) {
    OpenMainWindow();
    PlugAndWait();
    // The same call works as a toggle: while connected it disconnects, and it has finished doing
    // so when it returns, so no pump is needed before the check.
    Manager().Connect(true);
    EXPECT_TRUE(Disconnected());
    EXPECT_EQ(Manager().Live().model, -1);
    EXPECT_THAT(prompts, IsEmpty());
    // The device is still plugged in, so this connect needs no arrival message. The read-back goes
    // on after the call returns, hence the wait.
    Manager().Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return Connected(); }));
}

// Nothing is read after the handshake; the disconnect says goodbye.
void ExpectOnlyTheHandshakeAndGoodbye(const std::vector<Frame>& commands) {
    // The list holds everything the device has received, so this helper fits only a test with a
    // single connect. Entry 0 is the opening PC_Connect(1). A failed ASSERT leaves this helper,
    // not the calling test.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].sub, MCU_HANDSHAKE);
    EXPECT_EQ(commands[2], (Frame{MCMD_MCU, MCU_PC_CONNECT, OP_SET, {0}}));
}

TEST_F(ConnectionTest, ASilentHandshakeEndsTheConnection) {
    OpenMainWindow();
    // PC_Connect has no reply to shape, so the one dropped is the handshake's.
    device.ShapeNextReply({.drop = true});
    device.Plug();
    // Waiting for the box alone would not do: the goodbye counted below belongs to the disconnect,
    // so that must be through as well.
    ASSERT_TRUE(PumpUntil([&] { return Prompted(L"${device_connect_fail}") && Disconnected(); }));
    EXPECT_EQ(Manager().Live().model, -1);
    ExpectOnlyTheHandshakeAndGoodbye(device.ReceivedCommands());
}

TEST_F(ConnectionTest, AnUnlistedModelIsShownWithItsIdAndDisconnected) {
    OpenMainWindow();
    device.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.model = 0x33; });
    device.Plug();
    ASSERT_TRUE(PumpUntil([&] { return !prompts.empty() && Disconnected(); }));
    ASSERT_EQ(prompts.size(), 1u);
    // The id is appended in decimal after a space: 0x33 is 51.
    EXPECT_EQ(prompts[0].text, toolkit::language::Text(L"${device_not_match}") + L" 51");
    EXPECT_EQ(Manager().Live().model, -1);
    ExpectOnlyTheHandshakeAndGoodbye(device.ReceivedCommands());
}

TEST_F(ConnectionTest, ARefusedHandshakeKeepsTheConnectingLook) {
    link_test::LogCapture log;
    OpenMainWindow();
    device.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.status = simulator::kHandshakeRefused; });
    device.Plug();
    // Disconnected() cannot be used here, because a refusal, unlike a silent handshake, leaves the
    // device open. The wait therefore names the parts that do settle: the box, the busy window and
    // the workers.
    ASSERT_TRUE(PumpUntil([&] {
        return Prompted(L"${device_status_unnormal}") && !window->BusyWindow() && Manager().RunningWorkers() == 0;
    }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EqualizerManager& m = Manager();
    EXPECT_EQ(m.connectButton.GetText(), L"${btn_connecting}");
    EXPECT_TRUE(m.link.IsHidOpen());
    EXPECT_EQ(m.link.queueEnabled.load(), 0);
    // Only PC_Connect(1) and the handshake were sent: neither a read-back nor a goodbye follows a
    // refusal.
    EXPECT_EQ(device.ReceivedCommands().size(), 2u);
    // The versions the live record holds are older than expected: the forced update is asked for.
    EXPECT_NE(log.Text().find(L"firmware outdated: forced update requested\n"), std::wstring::npos);
}

TEST_F(ConnectionTest, OutdatedFirmwareAsksForTheForcedUpdate) {
    struct Case {
        int mcu, dsp;
        bool outdated;
    };
    // The MCU version decides first and the DSP version counts only when the MCU is at 15. So 14/9
    // is outdated despite its higher DSP version, 15/5 falls short by one, and 16/0 passes with a
    // DSP version of 0.
    for (const Case& c : {Case{14, 9, true}, Case{15, 5, true}, Case{15, 6, false}, Case{16, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.mcu << "/" << c.dsp);
        // Each case has its own capture, so a request logged in an earlier case is not found in a
        // later one.
        link_test::LogCapture log;
        device.WithProtocol([&](simulator::DeviceProtocol& p) {
            p.handshake.mcuVersion = static_cast<std::uint8_t>(c.mcu);
            p.handshake.dspVersion = static_cast<std::uint8_t>(c.dsp);
        });
        if (!window) OpenMainWindow();
        PlugAndWait();
        EXPECT_EQ(Manager().Live().mcuVersion, c.mcu);
        const bool asked = log.Text().find(L"firmware outdated: forced update requested\n") != std::wstring::npos;
        EXPECT_EQ(asked, c.outdated);
        device.Unplug();
        ASSERT_TRUE(PumpUntil([&] { return Disconnected(); }));
    }
}

std::string Describe(EqualizerManager& m, simulator::SimulatedDevice& device) {
    // Streamed into an assertion, this is evaluated only when the assertion fails. It gathers most
    // of what Connected() looks at, together with the device's own counts.
    return testing::PrintToString(m.connectButton.GetText()) + " queue " + std::to_string(m.link.queueEnabled.load()) +
           " open " + std::to_string(m.link.IsHidOpen()) + " workers " + std::to_string(m.RunningWorkers()) +
           " model " + std::to_string(m.Live().model) + " handshake " + std::to_string(m.link.handshakeOk.load()) +
           " commands " + std::to_string(device.ReceivedCommands().size()) + " plugged " +
           std::to_string(device.IsPlugged()) + " opens " + std::to_string(device.SuccessfulOpens());
}

// Unplugged after the k-th command of a read-back, for every k: the read in progress ends with the
// removal, nothing hangs, no busy window stays, and the next plug connects cleanly.
void UnplugAtEveryStep(simulator::SimulatedDevice& device, const ModelPlan& m, const std::function<bool()>& connected,
                       const std::function<bool()>& disconnected, const std::function<EqualizerManager&()>& manager) {
    const std::size_t commands = ExpectedReadBack(m).size();
    // Command 1, PC_Connect, has no reply to hold back, so k starts at 2. For k = 5 three plain
    // replies serve commands 2 to 4 and the delayed one meets command 5.
    for (std::size_t k = 2; k <= commands; ++k) {
        SCOPED_TRACE(k);
        // The k-th command's reply is held back far beyond the test, so the read-back sits in that read.
        for (std::size_t i = 2; i < k; ++i) device.ShapeNextReply({});
        device.ShapeNextReply({.delayMs = 600'000});
        const std::size_t before = device.ReceivedCommands().size();
        device.Plug();
        std::atomic<bool> unplugged{false};
        // The test thread has to serve the window meanwhile, so the unplugging is done from a
        // second thread.
        std::thread unplugger([&] {
            // Both conditions are needed: with the command count alone, the unplug could fall
            // between the k-th command and its read instead of inside the read.
            while (device.ReceivedCommands().size() < before + k || device.ReadsInProgress() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            device.Unplug();
            unplugged = true;
        });
        // The window is also disconnected before it has handled the plug, so without the flag this
        // wait could end at once.
        const bool ended = PumpUntil([&] { return unplugged.load() && disconnected(); }, std::chrono::seconds(30));
        // The join comes before the assertion, which returns on failure: destroying a std::thread
        // that is still joinable ends the whole program.
        unplugger.join();
        ASSERT_TRUE(ended) << "not back to disconnected";
        // No reply is shaped for this plug, so a connect that fails here suffers from what the
        // interrupted one left behind.
        device.Plug();
        ASSERT_TRUE(PumpUntil(connected)) << "the next plug did not connect: " << Describe(manager(), device);
        EXPECT_EQ(manager().Live().model, m.model);
        device.Unplug();
        ASSERT_TRUE(PumpUntil(disconnected));
    }
}

// The reply time-out of 60 s lies beyond the 30 s that UnplugAtEveryStep waits, so a read that the
// removal does not end fails there instead of passing late.
TEST_F(ConnectionTest, UnpluggingAtEveryStepOfTheReadBackOfTheFirstModel) {
    linkTimings.replyTimeoutMs = 60'000;  // a read that waits for its time-out would hang the test
    OpenMainWindow();
    UseModel(kModel24);
    UnplugAtEveryStep(
        device, kModel24, [&] { return Connected(); }, [&] { return Disconnected(); },
        [&]() -> EqualizerManager& { return Manager(); });
}

// The second model has no band reads for outputs 6 and 7 and fewer input trims, so later values of
// k fall on other reads than in the first model's test.
TEST_F(ConnectionTest, UnpluggingAtEveryStepOfTheReadBackOfTheSecondModel) {
    linkTimings.replyTimeoutMs = 60'000;
    OpenMainWindow();
    UseModel(kModel25);
    UnplugAtEveryStep(
        device, kModel25, [&] { return Connected(); }, [&] { return Disconnected(); },
        [&]() -> EqualizerManager& { return Manager(); });
}

// An unplug and replug while the first read-back still runs: the first one's worker is stale and
// changes nothing; one read-back reaches the window.
TEST_F(ConnectionTest, AQuickReplugRunsOneReadBackAtATime) {
    connectionWaits.readBackSettleMs = 300;
    OpenMainWindow();
    device.Plug();
    // 20 of the 81 commands leave the read-back well short of its end.
    ASSERT_TRUE(PumpUntil([&] { return device.ReceivedCommands().size() >= 20; }));
    // This thread pumps nothing between the two calls, so the device is back before its loop runs
    // again.
    device.Unplug();
    device.Plug();
    ASSERT_TRUE(PumpUntil([&] { return Connected(); }));
    // Connected() already required that no worker runs. The extra 50 ms give a late message of the
    // first connection the chance to upset the state before it is checked again.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(Connected());
    EXPECT_EQ(Manager().Live().model, 0x24);
}

TEST_F(ConnectionTest, ASecondArrivalLeavesTheOpenDeviceAlone) {
    OpenMainWindow();
    PlugAndWait();
    const std::size_t before = device.ReceivedCommands().size();
    // Only the message is sent, with the device's own ids and without a plug, so any new command
    // or second open would come from the window's handling of it.
    platform::AnnounceDeviceInterface(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID,
                                      platform::HidInterfacePath(platform::UsbIds{0x0483, 0x5750}));
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(Connected());
    EXPECT_EQ(device.ReceivedCommands().size(), before);
    EXPECT_EQ(device.SuccessfulOpens(), 1);
}

TEST_F(ConnectionTest, AnotherVendorsDeviceChangesNothing) {
    OpenMainWindow();
    PlugAndWait();
    for (const WPARAM event : {DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL}) {
        // Each pair matches the device in one half only, vendor or product, so a check of just one
        // of them would be caught. The call after the loop sends a path without ids.
        for (const auto& ids : {platform::UsbIds{0x046d, 0x5750}, platform::UsbIds{0x0483, 0xc52b}})
            platform::AnnounceDeviceInterface(event, GUID_DEVINTERFACE_HID, platform::HidInterfacePath(ids));
        platform::AnnounceDeviceInterface(event, GUID_DEVINTERFACE_HID, platform::HidInterfacePath(std::nullopt));
    }
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(Connected());
    EXPECT_THAT(prompts, IsEmpty());
}

// A removal closes the open "msgwnd" prompt first, then the plug-out box comes; a window with another
// title stays open.
TEST_F(ConnectionTest, PlugOutClosesTheOpenPromptThenTellsOfIt) {
    OpenMainWindow();
    PlugAndWait();
    auto* prompt = new CMsgWnd;
    // Both windows are of the same class and differ in their title, so it is the title that
    // decides which one the removal closes.
    const HWND promptWnd = prompt->Create(window->GetHWND(), L"msgwnd", toolkit::WS_VISIBLE, 0);
    auto* other = new CMsgWnd;
    const HWND otherWnd = other->Create(window->GetHWND(), L"scenewnd", toolkit::WS_VISIBLE, 0);
    ASSERT_TRUE(platform::IsWindow(promptWnd));
    // Starts as true, so the later check holds only if the script ran and found the prompt closed.
    // It is atomic because the script may run on a worker's thread.
    std::atomic<bool> promptOpenAtBox{true};
    SetPromptScript([&](const PromptCall& call) {
        promptOpenAtBox = platform::IsWindow(promptWnd);
        return RecordPrompt(call);
    });
    device.Unplug();
    ASSERT_TRUE(PumpUntil([&] { return Prompted(L"${device_plugout}") && Disconnected(); }));
    EXPECT_FALSE(platform::IsWindow(promptWnd));
    EXPECT_FALSE(promptOpenAtBox.load());
    EXPECT_TRUE(platform::IsWindow(otherWnd));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, L"${tips}");
    EXPECT_EQ(prompts[0].captions[0], L"${confirm}");
    // The removal left this window open, so the test closes it itself.
    toolkit::window_list::Find(otherWnd)->DestroyWindow();
}

TEST_F(ConnectionTest, FactoryResetWithAReplyAndWithout) {
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        if (!window) OpenMainWindow();
        PlugAndWait();
        // Drops the boxes of the previous pass, its plug-out box among them, so that the indexes
        // below count from the confirmation question.
        prompts.clear();
        // In the second pass the reset is sent but its reply stays out, and the run must still end
        // with the reboot box.
        if (!answered) device.ShapeNextReply({.drop = true});
        EXPECT_EQ(Manager().ResetMcuFactoryDefault(), 1);
        ASSERT_TRUE(PumpUntil([&] { return Prompted(L"${device_reboot}") && Manager().RunningWorkers() == 0; }));
        EXPECT_EQ(window->BusyWindow(), nullptr);
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[0].text, L"${factory_default_tips}");
        EXPECT_EQ(device.ReceivedCommands().back().sub, MCU_FACTORY_DEFAULT);
        device.Unplug();
        ASSERT_TRUE(PumpUntil([&] { return Disconnected(); }));
    }
}

TEST_F(ConnectionTest, AFactoryResetNotConfirmedSendsNothing) {
    OpenMainWindow();
    PlugAndWait();
    // Answers 0 instead of the fixture's 1, which declines the question.
    SetPromptScript([this](const PromptCall& call) { return RecordPrompt(call, 0); });
    const std::size_t before = device.ReceivedCommands().size();
    EXPECT_EQ(Manager().ResetMcuFactoryDefault(), 0);
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_EQ(device.ReceivedCommands().size(), before);
}

// The exit during a read-back: the loop has ended, the device is closed (the read in progress ends),
// the workers are joined before the controller goes.
TEST_F(ConnectionTest, DestroyingTheWindowDuringAReadBackJoinsItsWorker) {
    linkTimings.replyTimeoutMs = 60'000;
    OpenMainWindow();
    // The ten plain replies serve commands 2 to 11, so the delayed one holds the 12th, the count
    // the thread below waits for.
    for (int i = 0; i < 10; ++i) device.ShapeNextReply({});
    device.ShapeNextReply({.delayMs = 600'000});
    device.Plug();
    std::thread unplugger([&] {
        while (device.ReceivedCommands().size() < 12 || device.ReadsInProgress() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        device.Unplug();
    });
    // Stops once the device is unplugged, not once the disconnect is through, so a worker may
    // still be busy when the window is destroyed.
    PumpUntil([&] { return !device.IsPlugged(); });
    unplugger.join();
    window->DestroyWindow();
    // With the pointer empty, TearDown skips the checks it makes through the window.
    window.reset();
    EXPECT_EQ(device.OpenHandles(), 0);
}

}  // namespace
}  // namespace connection_test
