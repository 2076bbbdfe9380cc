// What is set through the real builders reads back through the real decoders from the simulated device,
// and the read-back a connect runs goes through without a time-out.
#include <functional>

#include "tests/devicelink/ReplyWindows.h"

namespace link_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One setting written and read back. `received` holds the exact lines expected after `get`, in the
// order of Received(); `name` labels a failure.
struct RoundTrip {
    const char* name;
    std::function<void(McuLink&)> set;
    std::function<void(McuLink&)> get;
    std::vector<std::string> received;
};

// Runs a table of cases on one link and one simulated device. Nothing is reset between cases, so a
// setting stays in the device for the cases after it and the order of a table can matter.
class RoundTrips : public ReplyTest {
protected:
    void Check(const std::vector<RoundTrip>& cases) {
        for (const RoundTrip& c : cases) {
            SCOPED_TRACE(c.name);
            c.set(*link);
            Received();  // the set's acknowledgement posts nothing
            c.get(*link);
            // Compares number, order and text, so an extra message fails the case just as a
            // missing one does.
            EXPECT_THAT(Received(), ElementsAreArray(c.received));
        }
        // Checked once after the table: a protocol violation or a timed-out read in any case fails
        // the test, though without that case's name.
        EXPECT_THAT(sim.Violations(), IsEmpty());
        EXPECT_EQ(sim.TimedOutReads(), 0);
    }
};

// The second delay is the smallest step that the three printed decimals can show, so a loss of
// precision on the way would turn it into 0.000.
const float kDelays[] = {2.345f, 0.001f};
const float kTrims[] = {5.0f, 60.0f};  // attenuation in dB; read back as the channel's level
// Entries belong to the channels from the first one addressed, not to absolute channel numbers: a
// write to channels 6..7 sends 1 to channel 6 and 0 to channel 7.
const BYTE kOnOff[] = {1, 0, 1};
const BYTE kTypes[] = {22, 23};
const int kMasks[] = {0x05, 0x30};
// Read two at a time as from and to: 0 to 1, then 2 to 3. They come back packed as 0 << 4 | 1 = 1
// and 2 << 4 | 3 = 35.
const BYTE kPairs[] = {0, 1, 2, 3};
// The trims travel as signed bytes: 0xF6 is 246, and 246 - 256 = -10.
const BYTE kMixTrims[] = {100, 0xF6, 20};  // 100, -10, 20
const int kFreqs[] = {250, 4000};
const float kQs[] = {1.4f, 0.7f};
const float kGains[] = {-6.3f, 4.5f};

// Each case states its builder call, its read and the expected lines. The values differ from
// neighbour to neighbour where possible, so that swapped channels or fields show up in the text.
TEST_F(RoundTrips, DspSettingsReadBack) {
    Check({
        {"EQ band",
         [](McuLink& l) { l.EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -3.5f, 1); },
         [](McuLink& l) { l.Get_EQ(0, 0, 2, 5, 5); },
         {"main 1234/6 scene=0 ch=2 band=5 freq=1000 q=5.80 gain=-3.50"}},
        {"EQ band whose digits a float loses",
         [](McuLink& l) { l.EQ_Ctrl(0, 0, 7, 10, 20000, 0.7f, 0.7f, 1); },
         [](McuLink& l) { l.Get_EQ(0, 0, 7, 10, 10); },
         {"main 1234/6 scene=0 ch=7 band=10 freq=20000 q=0.70 gain=0.70"}},
        {"high-pass and low-pass",
         [](McuLink& l) {
             // The fourth argument selects the half of the filter, 2 for high-pass and 1 for
             // low-pass, and the slope comes before the type. So 80, 2, 1 reads back as hp=1/80/2
             // and 12000, 4, 3 as lp=3/12000/4. Both halves return in one record, which also shows
             // that the second write left the first alone.
             l.Filter_Ctrl(0, 0, 3, 2, 80, 2, 1, 1);
             l.Filter_Ctrl(0, 0, 3, 1, 12000, 4, 3, 1);
         },
         [](McuLink& l) { l.Get_Filter(0, 0, 3, 3); },
         {"main 1234/5 scene=0 ch=3 hp=1/80/2 lp=3/12000/4"}},
        {"delays",
         [](McuLink& l) { l.Delay_Ctrl(0, 0, 0, 1, kDelays, 1); },
         [](McuLink& l) { l.Get_Delay(0, 0, 0, 1); },
         {"main 1234/7 scene=0 ch=0 delay=2.345", "main 1234/7 scene=0 ch=1 delay=0.001"}},
        {"trims: the attenuation sent reads back as a level",
         [](McuLink& l) { l.Trim_Ctrl(0, 0, 4, 5, kTrims, 1); },
         [](McuLink& l) { l.Get_Trim(0, 0, 4, 5); },
         {"main 1234/8 scene=0 ch=4 trim=-5.00", "main 1234/8 scene=0 ch=5 trim=-60.00"}},
        {"channel mutes",
         [](McuLink& l) { l.Mute_Ch_Ctrl(0, 0, 0, 2, kOnOff, 1); },
         [](McuLink& l) { l.Get_Mute_Ch(0, 0, 0, 2); },
         {"main 1234/9 scene=0 ch=0 value=1", "main 1234/9 scene=0 ch=1 value=0", "main 1234/9 scene=0 ch=2 value=1"}},
        {"phases",
         [](McuLink& l) { l.Phase_Ctrl(0, 0, 6, 7, kOnOff, 1); },
         [](McuLink& l) { l.Get_Phase(0, 0, 6, 7); },
         {"main 1234/10 scene=0 ch=6 value=1", "main 1234/10 scene=0 ch=7 value=0"}},
        {"mix masks of one source",
         [](McuLink& l) { l.Mix_Ch_Ctrl(0, 5, 0, 1, kMasks, 1); },
         [](McuLink& l) {
             // Source 4 is read as well, although it was not written: its mask of 0 shows that the
             // masks of source 5 did not spill into it.
             l.Get_Mix_Ch(0, 5, 0, 1);
             l.Get_Mix_Ch(0, 4, 0, 0);
         },
         {"main 1234/11 scene=0 source=5 ch=0 mask=0x5", "main 1234/11 scene=0 source=5 ch=1 mask=0x30",
          "main 1234/11 scene=0 source=4 ch=0 mask=0x0"}},
        {"output types",
         [](McuLink& l) { l.CH_Type_Ctrl(0, 0, 0, 1, kTypes, 1); },
         [](McuLink& l) { l.Get_CH_Type(0, 0, 0, 1); },
         {"main 1234/13 scene=0 ch=0 value=22", "main 1234/13 scene=0 ch=1 value=23"}},
        {"links as from << 4 | to",
         [](McuLink& l) { l.CH_Link_Ctrl(0, 1, 2, kPairs, 1); },
         [](McuLink& l) { l.Get_CH_Link(0); },
         {"main 1234/14 scene=0 link=1 pairs=[1,35,0,0,0,0,0,0]"}},
        {"trim and delay links",
         [](McuLink& l) {
             // The two links get different pairs, 2 to 3 (35) for trim and 0 to 1 (1) for delay,
             // so a builder or decoder that mixed them up would be noticed.
             l.CH_Trim_Link_Ctrl(0, 1, 1, kPairs + 2, 1);
             l.CH_Delay_Link_Ctrl(0, 1, 1, kPairs, 1);
         },
         [](McuLink& l) {
             l.Get_CH_Trim_Link(0);
             l.Get_CH_Delay_Link(0);
         },
         {"main 1234/48 scene=0 link=1 pairs=[35,0,0,0,0,0,0,0]",
          "main 1234/49 scene=0 link=1 pairs=[1,0,0,0,0,0,0,0]"}},
        {"lock",
         [](McuLink& l) { l.CH_Lock_Ctrl(0, 1, 1); },
         [](McuLink& l) { l.Get_CH_Lock(0); },
         {"main 1234/15 scene=0 lock=1"}},
        {"EQ bypass",
         [](McuLink& l) { l.PEQ_Bypass_Ctrl(0, 0, 1, 1, kOnOff, 1); },
         [](McuLink& l) { l.Get_PEQ_Bypass(0, 0, 1, 1); },
         {"main 1234/18 scene=0 ch=1 value=1"}},
        {"EQ reset returns the bands to 0 dB",
         [](McuLink& l) {
             // The band first needs a gain other than 0, or the reset would have nothing to prove.
             // Frequency and q are expected to survive it: 20 and 5.80 remain while 6.00 becomes
             // 0.00.
             l.EQ_Ctrl(0, 0, 4, 0, 20, 5.8f, 6.0f, 1);
             const BYTE channel = 4;
             // The channels to reset are passed as a count and a pointer, here a list of one.
             l.PEQ_Reset_Ctrl(0, 0, 1, &channel, 1);
         },
         [](McuLink& l) { l.Get_EQ(0, 0, 4, 0, 0); },
         {"main 1234/6 scene=0 ch=4 band=0 freq=20 q=5.80 gain=0.00"}},
        {"input trims",
         [](McuLink& l) { l.Input_Trim_Ctrl(0, 4, 0, 1, kOnOff, 1); },
         [](McuLink& l) { l.Get_Input_Trim(0, 4, 0, 1); },
         {"main 1234/32 scene=0 source=4 ch=0..1 values=[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"input mutes",
         [](McuLink& l) { l.Mute_Input_Ch_Ctrl(0, 4, 1, 2, kOnOff, 1); },
         [](McuLink& l) { l.Get_Mute_Input_Ch(0, 4, 1, 2); },
         {"main 1234/33 scene=0 source=4 ch=1..2 values=[0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"input phases",
         [](McuLink& l) { l.Input_Phase_Ctrl(0, 4, 3, 3, kOnOff, 1); },
         [](McuLink& l) { l.Get_Input_Phase(0, 4, 3, 3); },
         {"main 1234/34 scene=0 ch=3 value=1"}},
        {"input EQ",
         [](McuLink& l) { l.Input_EQ_Ctrl(0, 4, 1, 2, 3, kFreqs, kQs, kGains, 1); },
         [](McuLink& l) { l.Get_Input_EQ(0, 4, 1, 2, 3); },
         {"main 1234/35 scene=0 ch=1 band=2 freq=250 q=1.40 gain=-6.30",
          "main 1234/35 scene=0 ch=1 band=3 freq=4000 q=0.70 gain=4.50"}},
        {"one input's mix trims",
         [](McuLink& l) { l.Input_Mix_Trim_Ctrl(0, 5, 3, 0, 2, kMixTrims, 1); },
         [](McuLink& l) { l.Get_Input_Mix_CH_Trim(0, 5, 3, 0, 2); },
         {"main 1234/36 scene=0 source=5 input=3 out=0..2 trims=[100,-10,20,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"the mix trims of inputs into one output",
         [](McuLink& l) { l.Input_Mix_Trim_To_Output_Ctrl(0, 5, 0, 1, 6, kMixTrims, 1); },
         [](McuLink& l) {
             // The write covered inputs 0..1 of output 6, while a read covers one input over a
             // range of outputs. Two reads are therefore needed to see both values, 100 for input
             // 0 and -10 for input 1.
             l.Get_Input_Mix_CH_Trim(0, 5, 0, 6, 6);
             l.Get_Input_Mix_CH_Trim(0, 5, 1, 6, 6);
         },
         {"main 1234/36 scene=0 source=5 input=0 out=6..6 trims=[100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
          "main 1234/36 scene=0 source=5 input=1 out=6..6 trims=[-10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"input threshold",
         [](McuLink& l) { l.Input_Ch_Threshold_Ctrl(-45, 1); },
         [](McuLink& l) { l.Get_Input_Threshold(0, 0, 1); },
         {"main 1234/38 lParam=-45"}},
        {"remote channel",
         [](McuLink& l) { l.Sel_Remote_CH_Ctrl(300, 1); },
         [](McuLink& l) { l.Get_Remote_CH(); },
         {"main 1234/50 lParam=300"}},
        {"source",
         [](McuLink& l) { l.Source_Switch_Ctrl(0x51 + 3, 1); },
         [](McuLink& l) { l.Get_Source(); },
         {"main 1234/1 lParam=84"}},
        {"main volume: 6 - dB goes out, dB comes back",
         [](McuLink& l) { l.Main_Volume_Ctrl(6 - (-25), 1); },
         [](McuLink& l) { l.Get_Main_Volume(); },
         {"main 1234/2 lParam=-25"}},
        {"subwoofer volume",
         [](McuLink& l) { l.Subwoofer_Volume_Ctrl(-4, 1); },
         [](McuLink& l) { l.Get_Subwoofer_Volume(); },
         {"main 1234/3 lParam=-4"}},
        {"main mute",
         [](McuLink& l) { l.Mute_Ctrl(1, 1); },
         [](McuLink& l) { l.Get_Mute(); },
         {"main 1234/4 lParam=1"}},
    });
}

// The same round trip for values outside the DSP group. Value rows print their lParam, so a
// negative gain also checks that the sign survives the way through the message.
TEST_F(RoundTrips, SystemAndKaraokeValuesReadBack) {
    Check({
        {"power-off delay",
         [](McuLink& l) { l.Set_Power_Off_Time(1500, 1); },
         [](McuLink& l) { l.Get_Delay_Power_Off_Time(); },
         {"main 1235/145 lParam=1500"}},
        {"password",
         [](McuLink& l) { l.SetPWD("852963", 6, "car", 3); },
         [](McuLink& l) { l.Get_PWD(); },
         {"main 1235/13 len=6 pwd=852963 remark_len=3 remark=car"}},
        {"karaoke echo delay",
         [](McuLink& l) { l.KTV_Echo_Delay_Ctrl(450, 1); },
         [](McuLink& l) { l.Get_KTV_Echo_Delay(); },
         {"main 1246/5 lParam=450"}},
        {"karaoke bass gain",
         [](McuLink& l) { l.KTV_Bass_Gain_Ctrl(-6, 1); },
         [](McuLink& l) { l.Get_KTV_Bass_Gain(); },
         {"main 1246/9 lParam=-6"}},
        {"karaoke values",
         [](McuLink& l) {
             // Apart from the treble gain, each value equals the sub-command it should return
             // under, and the treble gain is its negative. A value stored under a wrong
             // sub-command is then visible at once. Sub-commands 5 and 9 have cases of their own
             // above.
             l.KTV_Mic_Vol_Ctrl(1, 1);
             l.KTV_Music_Vol_Ctrl(2, 1);
             l.KTV_Howling_Ctrl(3, 1);
             l.KTV_Echo_Level_Ctrl(4, 1);
             l.KTV_Reverb_Level_Ctrl(6, 1);
             l.KTV_Reverb_Time_Ctrl(7, 1);
             l.KTV_Voice_Changer_Ctrl(8, 1);
             l.KTV_Treble_Gain_Ctrl(-10, 1);
         },
         [](McuLink& l) {
             // All eight replies are read before the window is emptied, so the expected lines
             // follow the order of these calls.
             l.Get_KTV_Mic_Vol();
             l.Get_KTV_Music_Vol();
             l.Get_KTV_Howling();
             l.Get_KTV_Echo_Level();
             l.Get_KTV_Reverb_Level();
             l.Get_KTV_Reverb_Time();
             l.Get_KTV_Voice_Changer();
             l.Get_KTV_Treble_Gain();
         },
         {"main 1246/1 lParam=1", "main 1246/2 lParam=2", "main 1246/3 lParam=3", "main 1246/4 lParam=4",
          "main 1246/6 lParam=6", "main 1246/7 lParam=7", "main 1246/8 lParam=8", "main 1246/10 lParam=-10"}},
        {"versions",
         [](McuLink&) {},
         [](McuLink& l) {
             // Three reads but two expected lines: the bootloader version is not posted to a
             // window. It ends up in the link itself and is checked after the table.
             l.Get_Flash_Version();
             l.Get_Bootloader_Version();
             l.Hand_Connect();
         },
         {"main 1235/11 reserved=[0,0,0,0] version=[1,2,3,4]", "main 1235/8 reserved=0 model=36 mcu=15 dsp=6"}},
        {"factory reset",
         [](McuLink& l) {
             // The volume is moved away from 0 first, with 6 - (-25) = 31 sent for -25 dB; the 0
             // read afterwards can then only come from the reset.
             l.Main_Volume_Ctrl(6 - (-25), 1);
             l.Factory_Default_Ctrl();
         },
         [](McuLink& l) { l.Get_Main_Volume(); },
         {"main 1234/2 lParam=0"}},
    });
    // Left by the "versions" case, so this holds only after the table has run.
    EXPECT_EQ(link->bootloaderVersion.load(), 7);
}

// Scenes: save copies the live settings into a slot, load copies a slot into the live settings and makes
// it current, delete erases a slot's name; the acknowledgements go to the scene window.
TEST_F(RoundTrips, ScenesAreSavedLoadedNamedAndDeleted) {
    const BYTE name[16] = {'C', 'i', 't', 'y', 0};
    // Reads band 0 of channel 0 in the given scene, with 0 meaning the live settings, and returns
    // everything received since the last call. Because leftovers would be included, comparing with
    // a single line also proves that the steps before it posted nothing.
    const auto gainOfBand0 = [&](int scene) {
        link->Get_EQ(scene, 0, 0, 0, 0);
        return Received();
    };
    // The gain serves as a marker: 3.00 is what gets saved, and a later -9.00 tells the live
    // settings from the slot.
    link->EQ_Ctrl(0, 0, 0, 0, 20, 5.8f, 3.0f, 1);
    EXPECT_TRUE(link->SetSceneName(3, name, 16));
    EXPECT_TRUE(link->SaveScene(3, 0));
    // One line for two commands: naming a scene posts nothing, and the save is acknowledged with
    // the scene number as wParam.
    EXPECT_THAT(Received(), ElementsAreArray({"scene 1237/3 lParam=0"}));
    EXPECT_THAT(gainOfBand0(3), ElementsAreArray({"main 1234/6 scene=3 ch=0 band=0 freq=20 q=5.80 gain=3.00"}));

    // Makes the live settings differ from slot 3; without this, selecting and loading would give
    // the same reading.
    link->EQ_Ctrl(0, 0, 0, 0, 20, 5.8f, -9.0f, 1);
    EXPECT_TRUE(link->ReadScene(3, 255));  // selects only
    EXPECT_THAT(gainOfBand0(0), ElementsAreArray({"main 1234/6 scene=0 ch=0 band=0 freq=20 q=5.80 gain=-9.00"}));
    EXPECT_TRUE(link->ReadScene(3, 0));  // loads
    EXPECT_THAT(gainOfBand0(0), ElementsAreArray({"main 1234/6 scene=0 ch=0 band=0 freq=20 q=5.80 gain=3.00"}));
    EXPECT_TRUE(link->Get_Cur_Scene());
    EXPECT_TRUE(link->Get_Scene_Name(3));
    // The two replies count differently: the current scene comes back as 3, while the name reply
    // for the same scene carries index 2. The name is listed as character codes, 67,105,116,121
    // for "City".
    EXPECT_THAT(Received(),
                ElementsAreArray({"main 1237/14 lParam=3",
                                  "main 1237/11 reserved=0 index=2 name=[67,105,116,121,0,0,0,0,0,0,0,0,0,0,0,0]"}));

    EXPECT_TRUE(link->DeleteScene(3));
    EXPECT_TRUE(link->Get_Scene_Name(3));
    // The delete was acknowledged before the name was read, but Received() lists the main window
    // first.
    EXPECT_THAT(Received(), ElementsAreArray({"main 1237/11 reserved=0 index=2 name=[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                                              "scene 1238/3 lParam=0"}));

    // A device that is not ready saves nothing and acknowledges nothing the scene window hears of.
    sim.WithProtocol([](simulator::DeviceProtocol& p) { p.notReadyAcks = 1; });
    // Still returns true, so the return value does not tell whether the scene was saved. That is
    // visible in the missing window message and in the untouched slot read below.
    EXPECT_TRUE(link->SaveScene(4, 0));
    EXPECT_THAT(Received(), IsEmpty());
    // The live gain is 3.00 after the load above, so 0.00 in slot 4 shows that nothing was copied.
    EXPECT_THAT(gainOfBand0(4), ElementsAreArray({"main 1234/6 scene=4 ch=0 band=0 freq=20 q=5.80 gain=0.00"}));
    EXPECT_THAT(sim.Violations(), IsEmpty());
}

// A calibration run: the scripted statuses, then the results it reports.
TEST_F(RoundTrips, ACalibrationRunReportsItsStatusesAndResults) {
    // A first argument of 1 starts the run, and 0 at the end of the test stops it.
    link->IRC_Ctrl(1, 0xFF, 7, 1);
    // Each poll brings one status, so eleven polls walk through statuses 0 to 10. The status is
    // the wParam and its value the lParam, which falls back to 0 for statuses 7 and 8.
    for (int i = 0; i < 11; ++i) link->IRC_Get();
    EXPECT_THAT(Received(), ElementsAreArray({"irc 1241/0 lParam=0", "irc 1241/1 lParam=10", "irc 1241/2 lParam=20",
                                              "irc 1241/3 lParam=40", "irc 1241/4 lParam=50", "irc 1241/5 lParam=60",
                                              "irc 1241/6 lParam=70", "irc 1241/7 lParam=0", "irc 1241/8 lParam=0",
                                              "irc 1241/9 lParam=90", "irc 1241/10 lParam=100"}));
    link->IRC_Get_Spectrum(0, 0, 120);  // a frame carries ten points
    // Counts the messages and empties the window at the same time; otherwise the points would
    // appear in the next comparison.
    EXPECT_EQ(Received().size(), 10u);
    link->IRC_Get_EQ(1, 0, 30);  // and nine bands
    EXPECT_EQ(Received().size(), 9u);
    // These results use inclusive channel ranges: 0..1 gives two distance messages, 2..2 and 0..0
    // one each. Trim and speaker size share a record type, and the line shows "trim" or "value"
    // depending on the sub-command.
    link->IRC_Get_Distance(0, 1);
    link->IRC_Get_Trim(2, 2);
    link->IRC_Get_Spk_Size(0, 0);
    EXPECT_THAT(Received(), ElementsAreArray({"irc 1241/20 ch=0 distance=1.50", "irc 1241/20 ch=1 distance=1.75",
                                              "irc 1241/21 ch=2 trim=2.0", "irc 1241/23 ch=0 value=1"}));
    link->IRC_Ctrl(0, 0xFF, 7, 1);
    // The stop itself posts nothing; the next poll reports it as status 12.
    link->IRC_Get();
    EXPECT_THAT(Received(), ElementsAreArray({"irc 1241/12 lParam=0"}));
}

// What the read-back needs to know about a model, and the number of reports it should write.
// bandsOf is indexed by output and inputsOf by source; a source with 0 inputs gets no mix trim
// reads.
struct ModelReadBack {
    BYTE model;
    int outputs;
    int bandsOf[8];
    int inputsOf[7];  // by input source
    std::size_t exchanges;
};

// The reads a connect sends after PC_Connect(1), as the tuning engine's read-back does them.
void RunReadBack(McuLink& link, const ModelReadBack& m) {
    // Posts nothing to the windows, which is why the handshake reply is expected as the first line
    // although this call comes before it.
    link.PC_Connect(1);
    link.Hand_Connect();
    link.Get_Source();
    link.Get_Main_Volume();
    link.Get_Subwoofer_Volume();
    link.Get_Mute();
    link.Get_CH_Type(0, 0, 0, m.outputs - 1);
    link.Get_CH_Link(0);
    link.Get_CH_Lock(0);
    link.Get_Filter(0, 0, 0, 3);
    link.Get_Filter(0, 0, 4, 7);
    link.Get_PEQ_Bypass(0, 0, 0, m.outputs - 1);
    // Bands are read in blocks of at most eight, with the last block cut to the band count. 31
    // bands take four reads (0..7, 8..15, 16..23, 24..30) and 11 bands take two (0..7, 8..10).
    for (int ch = 0; ch < m.outputs; ++ch)
        for (int s = 0; s < m.bandsOf[ch]; s += 8) link.Get_EQ(0, 0, ch, s, std::min(s + 7, m.bandsOf[ch] - 1));
    link.Get_Delay(0, 0, 0, m.outputs - 1);
    link.Get_Trim(0, 0, 0, m.outputs - 1);
    link.Get_Mute_Ch(0, 0, 0, m.outputs - 1);
    link.Get_Phase(0, 0, 0, m.outputs - 1);
    for (int source = 0; source < 7; ++source) link.Get_Mix_Ch(0, source, 0, m.outputs - 1);
    // One read per input: 2 + 2 + 2 + 0 + 6 + 6 + 0 = 18 for model 0x24, and 2 + 4 = 6 for 0x25.
    for (int source = 0; source < 7; ++source)
        for (int input = 0; input < m.inputsOf[source]; ++input)
            link.Get_Input_Mix_CH_Trim(0, source, input, 0, m.outputs - 1);
    link.Get_Input_Threshold(0, 0, 1);
    for (int k = 1; k <= 10; ++k) link.Get_Scene_Name(k);
    link.Get_Cur_Scene();
}

// Counts the written reports against a sum worked out by hand. For 0x24: 12 up to the bypass, 6 *
// 4 + 2 * 2 = 28 for EQ, 4 for delay to phase, 7 mixes, 18 mix trims, 1 threshold, 10 names and 1
// current scene, 81 in all. For 0x25 the EQ takes 24 and the mix trims 6, which gives 65. A read
// added to RunReadBack changes both totals.
TEST_F(RoundTrips, TheConnectReadBackGetsEveryReply) {
    const ModelReadBack models[] = {
        {0x24, 8, {31, 31, 31, 31, 31, 31, 11, 11}, {2, 2, 2, 0, 6, 6, 0}, 81},
        {0x25, 6, {31, 31, 31, 31, 31, 31, 0, 0}, {0, 0, 2, 0, 0, 4, 0}, 65},
    };
    for (const ModelReadBack& m : models) {
        SCOPED_TRACE(m.model);
        // The simulated device and the link must agree on the model before the read-back starts,
        // so both are changed here for each row.
        sim.WithProtocol([&](simulator::DeviceProtocol& p) { p.handshake.model = m.model; });
        link->SetDeviceInfo(m.model, m.outputs, 6, 0);
        // The list of written reports keeps growing over both models, so the difference is
        // compared.
        const std::size_t before = sim.WrittenReports().size();
        RunReadBack(*link, m);
        EXPECT_EQ(sim.WrittenReports().size() - before, m.exchanges);
        EXPECT_EQ(sim.TimedOutReads(), 0);
        // No reply may be left over, as it would be taken for the answer to the next model's first
        // command.
        EXPECT_EQ(sim.PendingReports(), 0u);
        const std::vector<std::string> received = Received();
        // More messages than exchanges, because a reply that covers several channels or bands is
        // posted as several messages.
        EXPECT_GT(received.size(), m.exchanges);
        EXPECT_EQ(received.front(), Format("main 1235/8 reserved=0 model=%d mcu=15 dsp=6", m.model));
    }
    EXPECT_THAT(sim.Violations(), IsEmpty());
}

}  // namespace
}  // namespace link_test
