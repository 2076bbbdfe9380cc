// The exact output report of every command builder, as the simulated device received it.
#include <functional>

#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

using ::testing::IsEmpty;

// SET and GET tell apart commands that share a group and sub: Filter_Ctrl and Get_Filter both use
// group 1, sub 0x05, and differ in this byte and in their payload.
constexpr BYTE SET = 0xBB;
constexpr BYTE GET = 0x66;

// One call and the report it must produce. Only the fields that vary are spelled out; OutputReport
// builds the full expected report from group, sub, op and payload.
struct BuilderCase {
    const char* name;
    // A std::function rather than a plain function pointer, because some cases capture local
    // arrays by reference. Those arrays must live until Check returns.
    std::function<void(McuLink&)> call;
    BYTE group, sub, op;
    Bytes payload;
};

// Runs tables of builder calls against the link and simulated device that LinkTest provides. The
// device keeps its list of written reports from case to case, so Check measures growth and does
// not expect an empty list.
class Builders : public LinkTest {
protected:
    // Every call must write exactly one report, equal to the expected one byte for byte, and leave
    // the simulator without a violation. The cases of a table share one link, so state left by one
    // call is still there for the next.
    void Check(const std::vector<BuilderCase>& cases) {
        for (const BuilderCase& c : cases) {
            // Adds the case name to any failure below, since all cases fail at the same source
            // lines.
            SCOPED_TRACE(c.name);
            // Taken before the call, so that only the report of this case is counted.
            const std::size_t before = sim.WrittenReports().size();
            c.call(*link);
            const auto written = sim.WrittenReports();
            // Must hold before back() is used: with no new report, back() would be the report of
            // the previous case. A failure here leaves Check, so the remaining cases of the table
            // are not run.
            ASSERT_EQ(written.size(), before + 1);
            EXPECT_EQ(written.back(), OutputReport(c.group, c.sub, c.op, c.payload));
            EXPECT_THAT(sim.Violations(), IsEmpty());
        }
        // Looked at once for the whole table: no call may have waited for a reply that did not
        // come.
        EXPECT_EQ(sim.TimedOutReads(), 0);
    }
};

// Each delay becomes three bytes: the whole part, then the thousandths in 16 bits, high byte
// first. So 2.345 gives 02 01 59 (0x159 is 345), 15.0 gives 0F 00 00, and 0.001 gives 00 00 01. In
// 4.003 the thousandths need their leading zero byte: 04 00 03.
const float kDelays[] = {2.345f, 15.0f, 0.001f, 4.003f};
// Trims travel as whole signed bytes with the fraction cut off: -5.0 gives FB, 5.9 gives 05 and
// not 06, and -0.5 gives 00 and not FF.
const float kTrims[] = {-5.0f, 5.9f, -0.5f};
// Shared by the builders that copy plain bytes. A call uses only as many as its range or count
// asks for: channels 6 to 7 take 01 00, and channels 0 to 3 take all four.
const BYTE kBytes[] = {1, 0, 24, 7};
// The first two masks fit in one byte. The third, 0x101, has a bit above the eighth, so it is used
// only where masks are two bytes wide.
const int kMasks[] = {0x03, 0x3C, 0x101};
// Two channel pairs laid out flat, 0 with 1 and 4 with 5. A pair count of 2 therefore reads four
// bytes, and kPairs + 2 starts at the second pair.
const BYTE kPairs[] = {0, 1, 4, 5};
// Sent in 16 bits, high byte first: 100 is 00 64 and 1000 is 03 E8.
const int kFreqs[] = {100, 1000};
// A Q is a whole byte and a tenths byte, so 5.8 gives 05 08. As a float, 0.7 lies slightly below
// its decimal value, and plain truncation of ten times such a value can lose a tenth; the expected
// bytes are 00 07.
const float kQs[] = {0.7f, 5.8f};
// Gains are sent with 18 added, then split into whole and tenths: 0.7 becomes 18.7, or 12 07, and
// -18.0 becomes 00 00, the lowest value this form can hold without a sign.
const float kGains[] = {0.7f, -18.0f};

TEST_F(Builders, DspSettersWriteTheirPayloads) {
    Check({
        {"EQ_Ctrl",
         [](McuLink& l) { l.EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -3.5f, 1); },
         1,
         0x06,
         SET,
         {0x00, 0x00, 0x02, 0x05, 0x03, 0xE8, 0x05, 0x08, 0x0E, 0x05}},
        {"EQ_Ctrl Q 0.5, +12 dB",
         [](McuLink& l) { l.EQ_Ctrl(1, 0, 0, 0, 20, 0.5f, 12.0f, 1); },
         1,
         0x06,
         SET,
         {0x01, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x05, 0x1E, 0x00}},
        {"EQ_Ctrl keeps the digit a float loses",
         [](McuLink& l) { l.EQ_Ctrl(0, 0, 0, 0, 20000, 0.7f, 0.7f, 1); },
         1,
         0x06,
         SET,
         {0x00, 0x00, 0x00, 0x00, 0x4E, 0x20, 0x00, 0x07, 0x12, 0x07}},
        {"Filter_Ctrl: type before frequency, slope last",
         [](McuLink& l) { l.Filter_Ctrl(0, 0, 3, 2, 80, 2, 1, 1); },
         1,
         0x05,
         SET,
         {0x00, 0x00, 0x03, 0x02, 0x01, 0x00, 0x50, 0x02}},
        {"Delay_Ctrl",
         [](McuLink& l) { l.Delay_Ctrl(0, 0, 1, 4, kDelays, 1); },
         1,
         0x07,
         SET,
         {0x00, 0x00, 0x01, 0x04, 0x02, 0x01, 0x59, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x03}},
        {"Delay_Ctrl with last < first",
         [](McuLink& l) { l.Delay_Ctrl(2, 0, 5, 4, kDelays, 1); },
         1,
         0x07,
         SET,
         {0x02, 0x00, 0x05, 0x04}},
        {"Trim_Ctrl truncates toward zero",
         [](McuLink& l) { l.Trim_Ctrl(0, 0, 0, 2, kTrims, 1); },
         1,
         0x08,
         SET,
         {0x00, 0x00, 0x00, 0x02, 0xFB, 0x05, 0x00}},
        {"Mute_Ch_Ctrl",
         [](McuLink& l) { l.Mute_Ch_Ctrl(3, 0, 6, 7, kBytes, 1); },
         1,
         0x09,
         SET,
         {0x03, 0x00, 0x06, 0x07, 0x01, 0x00}},
        {"Phase_Ctrl",
         [](McuLink& l) { l.Phase_Ctrl(0, 0, 0, 0, kBytes, 1); },
         1,
         0x0A,
         SET,
         {0x00, 0x00, 0x00, 0x00, 0x01}},
        {"Mix_Ch_Ctrl, one byte per mask",
         [](McuLink& l) { l.Mix_Ch_Ctrl(0, 4, 0, 1, kMasks, 1); },
         1,
         0x0B,
         SET,
         {0x00, 0x04, 0x00, 0x01, 0x03, 0x3C}},
        {"Remap_Ch_Ctrl",
         [](McuLink& l) { l.Remap_Ch_Ctrl(0, 0, 2, kBytes, 3, 1); },
         1,
         0x0C,
         SET,
         {0x00, 0x00, 0x02, 0x01, 0x00, 0x18}},
        {"CH_Type_Ctrl",
         [](McuLink& l) { l.CH_Type_Ctrl(0, 0, 0, 3, kBytes, 1); },
         1,
         0x0D,
         SET,
         {0x00, 0x00, 0x00, 0x03, 0x01, 0x00, 0x18, 0x07}},
        {"CH_Link_Ctrl",
         [](McuLink& l) { l.CH_Link_Ctrl(0, 1, 2, kPairs, 1); },
         1,
         0x0E,
         SET,
         {0x00, 0x01, 0x02, 0x00, 0x01, 0x04, 0x05}},
        {"CH_Link_Ctrl without pairs",
         [](McuLink& l) { l.CH_Link_Ctrl(0, 0, 0, nullptr, 1); },
         1,
         0x0E,
         SET,
         {0x00, 0x00, 0x00}},
        {"CH_Lock_Ctrl", [](McuLink& l) { l.CH_Lock_Ctrl(0, 1, 1); }, 1, 0x0F, SET, {0x00, 0x01}},
        {"DSP_Bypass_Ctrl leaves the channel out",
         [](McuLink& l) { l.DSP_Bypass_Ctrl(0, 2, 5, 1, 1); },
         1,
         0x10,
         SET,
         {0x00, 0x02, 0x01}},
        {"PEQ_Reset_Ctrl",
         [](McuLink& l) { l.PEQ_Reset_Ctrl(0, 0, 2, kPairs + 2, 1); },
         1,
         0x11,
         SET,
         {0x00, 0x00, 0x02, 0x04, 0x05}},
        {"PEQ_Bypass_Ctrl",
         [](McuLink& l) { l.PEQ_Bypass_Ctrl(0, 0, 2, 3, kBytes, 1); },
         1,
         0x12,
         SET,
         {0x00, 0x00, 0x02, 0x03, 0x01, 0x00}},
        {"IRC_Ctrl: the mask in 16 bits",
         [](McuLink& l) { l.IRC_Ctrl(1, 0x1FF, 7, 1); },
         1,
         0x13,
         SET,
         {0x01, 0x01, 0xFF, 0x07}},
        {"IRC_Set_Test_Mic", [](McuLink& l) { l.IRC_Set_Test_Mic(1, 1); }, 1, 0x1D, SET, {0x01}},
        {"IRC_Sel_Test_Module", [](McuLink& l) { l.IRC_Sel_Test_Module(0x12, 1); }, 1, 0x1E, SET, {0x12}},
        {"Input_Trim_Ctrl",
         [](McuLink& l) { l.Input_Trim_Ctrl(0, 5, 0, 1, kBytes, 1); },
         1,
         0x20,
         SET,
         {0x00, 0x05, 0x00, 0x01, 0x01, 0x00}},
        {"Mute_Input_Ch_Ctrl",
         [](McuLink& l) { l.Mute_Input_Ch_Ctrl(0, 5, 3, 3, kBytes, 1); },
         1,
         0x21,
         SET,
         {0x00, 0x05, 0x03, 0x03, 0x01}},
        {"Input_Phase_Ctrl",
         [](McuLink& l) { l.Input_Phase_Ctrl(0, 1, 0, 1, kBytes, 1); },
         1,
         0x22,
         SET,
         {0x00, 0x01, 0x00, 0x01, 0x01, 0x00}},
        {"Input_EQ_Ctrl",
         [](McuLink& l) { l.Input_EQ_Ctrl(0, 4, 1, 0, 1, kFreqs, kQs, kGains, 1); },
         1,
         0x23,
         SET,
         {0x00, 0x04, 0x01, 0x00, 0x01, 0x00, 0x64, 0x00, 0x07, 0x12, 0x07, 0x03, 0xE8, 0x05, 0x08, 0x00, 0x00}},
        {"Input_Mix_Trim_Ctrl into outputs",
         [](McuLink& l) { l.Input_Mix_Trim_Ctrl(0, 4, 2, 0, 3, kBytes, 1); },
         1,
         0x24,
         SET,
         {0x00, 0x04, 0x02, 0x00, 0x03, 0x01, 0x00, 0x18, 0x07}},
        {"Input_Mix_Trim_To_Output_Ctrl",
         [](McuLink& l) { l.Input_Mix_Trim_To_Output_Ctrl(0, 4, 0, 1, 6, kBytes, 1); },
         1,
         0x28,
         SET,
         {0x00, 0x04, 0x00, 0x01, 0x06, 0x01, 0x00}},
        {"Input_Ch_Threshold_Ctrl", [](McuLink& l) { l.Input_Ch_Threshold_Ctrl(-70, 1); }, 1, 0x26, SET, {0xBA}},
        {"CH_Trim_Link_Ctrl",
         [](McuLink& l) { l.CH_Trim_Link_Ctrl(1, 1, 1, kPairs, 1); },
         1,
         0x30,
         SET,
         {0x01, 0x01, 0x01, 0x00, 0x01}},
        {"CH_Delay_Link_Ctrl",
         [](McuLink& l) { l.CH_Delay_Link_Ctrl(1, 0, 1, kPairs + 2, 1); },
         1,
         0x31,
         SET,
         {0x01, 0x00, 0x01, 0x04, 0x05}},
        {"Sel_Remote_CH_Ctrl", [](McuLink& l) { l.Sel_Remote_CH_Ctrl(0x1234, 1); }, 1, 0x32, SET, {0x12, 0x34}},
        {"Dsp_Sub33_Ctrl", [](McuLink& l) { l.Dsp_Sub33_Ctrl(9, 1); }, 1, 0x33, SET, {0x09}},
        {"Source_Switch_Ctrl", [](McuLink& l) { l.Source_Switch_Ctrl(0x53, 1); }, 1, 0x01, SET, {0x53}},
        {"Main_Volume_Ctrl", [](McuLink& l) { l.Main_Volume_Ctrl(6 - (-20), 1); }, 1, 0x02, SET, {0x1A}},
        {"Subwoofer_Volume_Ctrl", [](McuLink& l) { l.Subwoofer_Volume_Ctrl(12, 1); }, 1, 0x03, SET, {0x0C}},
        {"Mute_Ctrl", [](McuLink& l) { l.Mute_Ctrl(1, 1); }, 1, 0x04, SET, {0x01}},
    });
}

// The width of a mask follows from the number of inputs and not from the mask: here even 0x03 is
// sent as 00 03. Three masks after the four leading bytes make a payload of 10.
TEST_F(Builders, MasksTakeTwoBytesAboveEightInputs) {
    link->SetDeviceInfo(0x24, 8, 12, 0);
    // The simulated device has an input count of its own. It is set to the same 12 as the link,
    // since Check also fails on violations the device reports.
    sim.WithProtocol([](simulator::DeviceProtocol& p) { p.inputCount = 12; });
    Check({{"Mix_Ch_Ctrl, two bytes per mask",
            [](McuLink& l) { l.Mix_Ch_Ctrl(0, 4, 0, 2, kMasks, 1); },
            1,
            0x0B,
            SET,
            {0x00, 0x04, 0x00, 0x02, 0x00, 0x03, 0x00, 0x3C, 0x01, 0x01}}});
}

// Reads carry only their selectors and range; those without arguments have an empty payload. The
// values are asked for in the same byte order as in the setters: Get_EQ for bands 24 to 30 ends in
// 18 1E. For Get_Input_Threshold and Get_Input_Noise the last argument is the sync mode and stays
// out of the payload.
TEST_F(Builders, DspReadsWriteTheirRanges) {
    Check({
        {"Get_Source_Config", [](McuLink& l) { l.Get_Source_Config(); }, 1, 0x00, GET, {}},
        {"Get_Source", [](McuLink& l) { l.Get_Source(); }, 1, 0x01, GET, {}},
        {"Get_Main_Volume", [](McuLink& l) { l.Get_Main_Volume(); }, 1, 0x02, GET, {}},
        {"Get_Subwoofer_Volume", [](McuLink& l) { l.Get_Subwoofer_Volume(); }, 1, 0x03, GET, {}},
        {"Get_Mute", [](McuLink& l) { l.Get_Mute(); }, 1, 0x04, GET, {}},
        {"Get_Filter", [](McuLink& l) { l.Get_Filter(2, 0, 4, 7); }, 1, 0x05, GET, {0x02, 0x00, 0x04, 0x07}},
        {"Get_EQ", [](McuLink& l) { l.Get_EQ(0, 0, 3, 24, 30); }, 1, 0x06, GET, {0x00, 0x00, 0x03, 0x18, 0x1E}},
        {"Get_Delay", [](McuLink& l) { l.Get_Delay(0, 0, 0, 7); }, 1, 0x07, GET, {0x00, 0x00, 0x00, 0x07}},
        {"Get_Trim", [](McuLink& l) { l.Get_Trim(0, 0, 0, 7); }, 1, 0x08, GET, {0x00, 0x00, 0x00, 0x07}},
        {"Get_Mute_Ch", [](McuLink& l) { l.Get_Mute_Ch(0, 0, 0, 5); }, 1, 0x09, GET, {0x00, 0x00, 0x00, 0x05}},
        {"Get_Phase", [](McuLink& l) { l.Get_Phase(1, 0, 0, 5); }, 1, 0x0A, GET, {0x01, 0x00, 0x00, 0x05}},
        {"Get_Mix_Ch", [](McuLink& l) { l.Get_Mix_Ch(0, 6, 0, 7); }, 1, 0x0B, GET, {0x00, 0x06, 0x00, 0x07}},
        {"Get_Remap_Ch", [](McuLink& l) { l.Get_Remap_Ch(0, 0, 0, 7); }, 1, 0x0C, GET, {0x00, 0x00, 0x00, 0x07}},
        {"Get_CH_Type", [](McuLink& l) { l.Get_CH_Type(0, 0, 0, 7); }, 1, 0x0D, GET, {0x00, 0x00, 0x00, 0x07}},
        {"Get_CH_Link", [](McuLink& l) { l.Get_CH_Link(4); }, 1, 0x0E, GET, {0x04}},
        {"Get_CH_Lock", [](McuLink& l) { l.Get_CH_Lock(4); }, 1, 0x0F, GET, {0x04}},
        {"Get_All_Bypass", [](McuLink& l) { l.Get_All_Bypass(0, 0, 0, 7); }, 1, 0x10, GET, {0x00, 0x00, 0x00, 0x07}},
        {"Get_PEQ_Reset", [](McuLink& l) { l.Get_PEQ_Reset(0, 0, 0, 7); }, 1, 0x11, GET, {0x00, 0x00, 0x00, 0x07}},
        {"Get_PEQ_Bypass", [](McuLink& l) { l.Get_PEQ_Bypass(0, 0, 0, 7); }, 1, 0x12, GET, {0x00, 0x00, 0x00, 0x07}},
        {"IRC_Get", [](McuLink& l) { l.IRC_Get(); }, 1, 0x13, GET, {}},
        {"IRC_Get_Distance", [](McuLink& l) { l.IRC_Get_Distance(0, 7); }, 1, 0x14, GET, {0x00, 0x07}},
        {"IRC_Get_Trim", [](McuLink& l) { l.IRC_Get_Trim(0, 7); }, 1, 0x15, GET, {0x00, 0x07}},
        {"IRC_Get_EQ", [](McuLink& l) { l.IRC_Get_EQ(2, 8, 15); }, 1, 0x16, GET, {0x02, 0x08, 0x0F}},
        {"IRC_Get_Spk_Size", [](McuLink& l) { l.IRC_Get_Spk_Size(0, 7); }, 1, 0x17, GET, {0x00, 0x07}},
        {"IRC_Get_Spk_Phase", [](McuLink& l) { l.IRC_Get_Spk_Phase(0, 7); }, 1, 0x18, GET, {0x00, 0x07}},
        {"IRC_Get_Spk_Level", [](McuLink& l) { l.IRC_Get_Spk_Level(0, 7); }, 1, 0x19, GET, {0x00, 0x07}},
        {"IRC_Get_Spectrum", [](McuLink& l) { l.IRC_Get_Spectrum(1, 100, 120); }, 1, 0x1A, GET, {0x01, 0x64, 0x78}},
        {"IRC_Get_Noise_Level", [](McuLink& l) { l.IRC_Get_Noise_Level(0, 7); }, 1, 0x1B, GET, {0x00, 0x07}},
        {"IRC_Get_RTA", [](McuLink& l) { l.IRC_Get_RTA(); }, 1, 0x1C, GET, {}},
        {"Get_Input_Trim", [](McuLink& l) { l.Get_Input_Trim(0, 4, 0, 5); }, 1, 0x20, GET, {0x00, 0x04, 0x00, 0x05}},
        {"Get_Mute_Input_Ch",
         [](McuLink& l) { l.Get_Mute_Input_Ch(0, 4, 0, 5); },
         1,
         0x21,
         GET,
         {0x00, 0x04, 0x00, 0x05}},
        {"Get_Input_Phase", [](McuLink& l) { l.Get_Input_Phase(0, 4, 0, 5); }, 1, 0x22, GET, {0x00, 0x04, 0x00, 0x05}},
        {"Get_Input_EQ",
         [](McuLink& l) { l.Get_Input_EQ(0, 4, 1, 0, 7); },
         1,
         0x23,
         GET,
         {0x00, 0x04, 0x01, 0x00, 0x07}},
        {"Get_Input_Mix_CH_Trim",
         [](McuLink& l) { l.Get_Input_Mix_CH_Trim(0, 4, 5, 0, 7); },
         1,
         0x24,
         GET,
         {0x00, 0x04, 0x05, 0x00, 0x07}},
        {"Get_Input_Threshold", [](McuLink& l) { l.Get_Input_Threshold(0, 0, 1); }, 1, 0x26, GET, {0x00, 0x00}},
        {"Get_Input_Noise", [](McuLink& l) { l.Get_Input_Noise(0, 5, 1); }, 1, 0x27, GET, {0x00, 0x05}},
        {"Get_CH_Trim_Link", [](McuLink& l) { l.Get_CH_Trim_Link(0); }, 1, 0x30, GET, {0x00}},
        {"Get_CH_Delay_Link", [](McuLink& l) { l.Get_CH_Delay_Link(0); }, 1, 0x31, GET, {0x00}},
        {"Get_Remote_CH", [](McuLink& l) { l.Get_Remote_CH(); }, 1, 0x32, GET, {}},
    });
}

// Covers groups 2, 3 and 7, where several formats differ from the DSP commands. SetPWD puts a
// length byte before each of its two strings, and SetSceneProfile sends a 16-bit number, 0x0102 as
// 01 02, and a length before the block. Among the signed gains, -3 is sent as FD.
TEST_F(Builders, SceneSystemAndKaraokeCommandsWriteTheirPayloads) {
    // Seven characters and nine zeros. The zeros are sent as well, since the length given is 16
    // and the name is not cut at its first zero.
    const BYTE name[16] = {'S', 'c', 'e', 'n', 'e', ' ', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const BYTE block[] = {9, 8, 7};
    Check({
        {"SaveScene", [](McuLink& l) { l.SaveScene(3, 0); }, 2, 0x08, SET, {0x03, 0x00}},
        {"ReadScene", [](McuLink& l) { l.ReadScene(3, 255); }, 2, 0x09, SET, {0x03, 0xFF}},
        {"DeleteScene", [](McuLink& l) { l.DeleteScene(10); }, 2, 0x0A, SET, {0x0A}},
        {"SetSceneName: 16 name bytes make 18", [&](McuLink& l) { l.SetSceneName(1, name, 16); }, 2, 0x0B, SET,
         Concat({{0x01, 0x10}, Bytes(name, name + 16)})},
        {"Get_Scene_Name", [](McuLink& l) { l.Get_Scene_Name(7); }, 2, 0x0B, GET, {0x07}},
        {"SetSceneProfile",
         [&](McuLink& l) { l.SetSceneProfile(2, 0x0102, block, 3); },
         2,
         0x0C,
         SET,
         {0x02, 0x01, 0x02, 0x03, 0x09, 0x08, 0x07}},
        {"GetSceneProfile",
         [](McuLink& l) { l.GetSceneProfile(2, 0x0102, 3); },
         2,
         0x0C,
         GET,
         {0x02, 0x01, 0x02, 0x03}},
        {"GetSceneInfo", [](McuLink& l) { l.GetSceneInfo(2); }, 2, 0x0D, GET, {0x02}},
        {"Get_Cur_Scene", [](McuLink& l) { l.Get_Cur_Scene(); }, 2, 0x0E, GET, {}},
        {"Hand_Connect", [](McuLink& l) { l.Hand_Connect(); }, 3, 0x08, SET, {}},
        {"Get_Flash_Version", [](McuLink& l) { l.Get_Flash_Version(); }, 3, 0x0B, GET, {}},
        {"Get_Bootloader_Version", [](McuLink& l) { l.Get_Bootloader_Version(); }, 3, 0x0C, GET, {}},
        {"SetPWD",
         [](McuLink& l) { l.SetPWD("1234", 4, "ab", 2); },
         3,
         0x0D,
         SET,
         {0x04, '1', '2', '3', '4', 0x02, 'a', 'b'}},
        {"Get_PWD", [](McuLink& l) { l.Get_PWD(); }, 3, 0x0D, GET, {}},
        {"Factory_Default_Ctrl", [](McuLink& l) { l.Factory_Default_Ctrl(); }, 3, 0x90, SET, {}},
        {"Set_Power_Off_Time", [](McuLink& l) { l.Set_Power_Off_Time(1000, 1); }, 3, 0x91, SET, {0x03, 0xE8}},
        {"Get_Delay_Power_Off_Time", [](McuLink& l) { l.Get_Delay_Power_Off_Time(); }, 3, 0x91, GET, {}},
        {"PC_Connect(0)", [](McuLink& l) { l.PC_Connect(0); }, 3, 0x1F, SET, {0x00}},
        {"KTV_Mic_Vol_Ctrl", [](McuLink& l) { l.KTV_Mic_Vol_Ctrl(30, 1); }, 7, 1, SET, {0x1E}},
        {"KTV_Music_Vol_Ctrl", [](McuLink& l) { l.KTV_Music_Vol_Ctrl(31, 1); }, 7, 2, SET, {0x1F}},
        {"KTV_Howling_Ctrl", [](McuLink& l) { l.KTV_Howling_Ctrl(2, 1); }, 7, 3, SET, {0x02}},
        {"KTV_Echo_Level_Ctrl", [](McuLink& l) { l.KTV_Echo_Level_Ctrl(40, 1); }, 7, 4, SET, {0x28}},
        {"KTV_Echo_Delay_Ctrl: 16 bits", [](McuLink& l) { l.KTV_Echo_Delay_Ctrl(300, 1); }, 7, 5, SET, {0x01, 0x2C}},
        {"KTV_Reverb_Level_Ctrl", [](McuLink& l) { l.KTV_Reverb_Level_Ctrl(50, 1); }, 7, 6, SET, {0x32}},
        {"KTV_Reverb_Time_Ctrl", [](McuLink& l) { l.KTV_Reverb_Time_Ctrl(60, 1); }, 7, 7, SET, {0x3C}},
        {"KTV_Voice_Changer_Ctrl", [](McuLink& l) { l.KTV_Voice_Changer_Ctrl(3, 1); }, 7, 8, SET, {0x03}},
        {"KTV_Bass_Gain_Ctrl: signed", [](McuLink& l) { l.KTV_Bass_Gain_Ctrl(-3, 1); }, 7, 9, SET, {0xFD}},
        {"KTV_Treble_Gain_Ctrl: signed", [](McuLink& l) { l.KTV_Treble_Gain_Ctrl(4, 1); }, 7, 10, SET, {0x04}},
        {"Get_KTV_Mic_Vol", [](McuLink& l) { l.Get_KTV_Mic_Vol(); }, 7, 1, GET, {}},
        {"Get_KTV_Music_Vol", [](McuLink& l) { l.Get_KTV_Music_Vol(); }, 7, 2, GET, {}},
        {"Get_KTV_Howling", [](McuLink& l) { l.Get_KTV_Howling(); }, 7, 3, GET, {}},
        {"Get_KTV_Echo_Level", [](McuLink& l) { l.Get_KTV_Echo_Level(); }, 7, 4, GET, {}},
        {"Get_KTV_Echo_Delay", [](McuLink& l) { l.Get_KTV_Echo_Delay(); }, 7, 5, GET, {}},
        {"Get_KTV_Reverb_Level", [](McuLink& l) { l.Get_KTV_Reverb_Level(); }, 7, 6, GET, {}},
        {"Get_KTV_Reverb_Time", [](McuLink& l) { l.Get_KTV_Reverb_Time(); }, 7, 7, GET, {}},
        {"Get_KTV_Voice_Changer", [](McuLink& l) { l.Get_KTV_Voice_Changer(); }, 7, 8, GET, {}},
        {"Get_KTV_Bass_Gain", [](McuLink& l) { l.Get_KTV_Bass_Gain(); }, 7, 9, GET, {}},
        {"Get_KTV_Treble_Gain", [](McuLink& l) { l.Get_KTV_Treble_Gain(); }, 7, 10, GET, {}},
    });
}

// The reboot restarts the device once its acknowledgement is read.
TEST_F(Builders, RebootIsAcknowledgedAndRestartsTheDevice) {
    // The call succeeds only if the acknowledgement arrives before the restart, so this also
    // checks the order of the two.
    EXPECT_TRUE(link->MCU_Reboot_Ctrl());
    EXPECT_EQ(sim.WrittenReports().back(), OutputReport(3, 0x8F, SET, {}));
    EXPECT_EQ(sim.Restarts(), 1);
    EXPECT_FALSE(link->Hand_Connect());  // the old handle is dead
    // The link has to be closed and opened again to get a handle to the restarted device; the
    // handshake after that shows that the link itself can be used again.
    link->CloseHIDDevice(false);
    link->OpenHIDDevice();
    EXPECT_TRUE(link->Hand_Connect());
}

// The logs the builders write, including those built from several calls.
TEST_F(Builders, LogTheirLines) {
    // Must exist before the first call, since the lines of all the calls below are searched in its
    // text.
    LogCapture log;
    const float delays[] = {2.345f, 0.5f};
    const float trims[] = {-5.0f, 3.0f};
    link->EQ_Ctrl(0, 0, 2, 5, 1000, 5.8f, -3.5f, 1);
    link->Delay_Ctrl(0, 0, 3, 4, delays, 1);
    link->Trim_Ctrl(1, 0, 6, 7, trims, 1);
    link->Phase_Ctrl(0, 0, 4, 5, kBytes, 1);
    link->PEQ_Reset_Ctrl(0, 0, 2, kPairs + 2, 1);
    link->Input_Mix_Trim_Ctrl(0, 4, 2, 0, 1, kBytes, 1);
    link->Main_Volume_Ctrl(10, 1);
    // Sixteen characters with no terminating zero. The expected line has a newline right after P,
    // so the log must stop at the given length and not read on for a zero.
    const BYTE full[16] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
    link->SetSceneName(1, full, 16);
    link->Get_Input_Noise(0, 5, 1);
    // Taken once after all calls. Each literal must then appear somewhere in it; one that holds
    // two lines also requires them to follow each other with nothing between.
    const std::wstring text = log.Text();
    for (const wchar_t* line : {
             L"EQ_Ctrl: gain(-3.50) ,freqValue(1000) ,qValue(5.800000) @ band(5) @channel(2) @scene(0)\n",
             L"Delay_Ctrl: scene(0), channel(3), delay(2.345)\nDelay_Ctrl: scene(0), channel(4), delay(0.500)\n",
             L"destch_x = 6, dest_chy = 7\nTrim_Ctrl: scene(1), channel(6), trim(-5.00)\n",
             L"Phase_Ctrl: scene(0), channel(0), phase(1)\nPhase_Ctrl: scene(0), channel(1), phase(0)\n",
             L"PEQ_Reset_Ctrl: scene(0), ch_count(2), ch(4), ch(5), \n",
             L"Input_Mix_Trim_Ctrl: scene(0), in_channel(2),in_ch(0)=trim(1), in_ch(1)=trim(0), \n",
             L"SetSceneName scene(1), len(16), (name)ABCDEFGHIJKLMNOP\n",
             L"Get_Input_Noise: ch_x(0) to ch_y(5)\n",
         })
        EXPECT_NE(text.find(line), std::wstring::npos) << platform::WideToUtf8(line);
    // The main volume has no line of its own: SendCtrlCommand's follows the trim reply directly.
    EXPECT_EQ(text.find(L"Main_Volume"), std::wstring::npos);
}

// A payload that does not fit its builder's buffer (or a frame) is refused with a line; nothing is sent.
TEST_F(Builders, RefuseAPayloadThatDoesNotFit) {
    LogCapture log;
    // Each array holds at least as many elements as the largest range used with it, 13 delays for
    // channels 0 to 12 for example, so a builder may read its input before it refuses the size.
    std::vector<float> delays(13, 1.0f);
    std::vector<BYTE> bytes(40, 1);
    std::vector<int> masks(19, 3);
    std::vector<int> freqs(9, 1000);
    std::vector<float> qs(9, 1.0f);
    // Twelve inputs make each mask two bytes, which brings the 19 masks below to 4 + 38 = 42
    // bytes; at one byte each they would need only 23.
    link->SetDeviceInfo(0x24, 8, 12, 0);
    link->Delay_Ctrl(0, 0, 0, 12, delays.data(), 1);  // 4 + 39 bytes in a buffer of 40
    // Channels 0 to 36 are 37 values, and with the four leading bytes that makes 41.
    link->Mute_Ch_Ctrl(0, 0, 0, 36, bytes.data(), 1);
    link->Mix_Ch_Ctrl(0, 0, 0, 18, masks.data(), 1);
    // Three leading bytes and eight channels make 11. The limits belong to each builder, so this
    // is refused although other builders send far longer payloads.
    link->PEQ_Reset_Ctrl(0, 0, 8, bytes.data(), 1);
    // Nine bands of six bytes (frequency, Q and gain, two each) after five leading bytes make 59.
    // The array of Q values also serves as the gains, because only the size matters here.
    link->Input_EQ_Ctrl(0, 0, 0, 0, 8, freqs.data(), qs.data(), qs.data(), 1);  // 59 bytes: more than a frame
    // The scene and length bytes come on top of the 31 name bytes, which makes 33.
    link->SetSceneName(1, bytes.data(), 31);
    // Nineteen pairs are 38 bytes, and three leading bytes make 41.
    link->CH_Link_Ctrl(0, 1, 19, bytes.data(), 1);
    // Checked before the calls that fit, so a report here can only come from a refused one.
    EXPECT_THAT(sim.WrittenReports(), IsEmpty());
    const std::wstring text = log.Text();
    for (const wchar_t* line : {L"Delay_Ctrl: payload of 43 bytes does not fit, not sent\n",
                                L"Mute_Ch_Ctrl: payload of 41 bytes does not fit, not sent\n",
                                L"Mix_Ch_Ctrl: payload of 42 bytes does not fit, not sent\n",
                                L"PEQ_Reset_Ctrl: payload of 11 bytes does not fit, not sent\n",
                                L"Input_EQ_Ctrl: payload of 59 bytes does not fit, not sent\n",
                                L"SetSceneName: payload of 33 bytes does not fit, not sent\n",
                                L"CH_Link_Ctrl: payload of 41 bytes does not fit, not sent\n"})
        EXPECT_NE(text.find(line), std::wstring::npos) << platform::WideToUtf8(line);

    // The largest payloads that fit are sent.
    link->Delay_Ctrl(0, 0, 0, 11, delays.data(), 1);
    // Bands 0 to 7 need 5 + 48 = 53 bytes. The delay call before it needs 4 + 36 = 40, exactly its
    // buffer.
    link->Input_EQ_Ctrl(0, 0, 0, 0, 7, freqs.data(), qs.data(), qs.data(), 1);
    // The list was empty until these two calls, so a count of 2 means that each sent one report
    // and neither was refused.
    EXPECT_EQ(sim.WrittenReports().size(), 2u);
}

// syncMode clear queues a read, dropped while the queue is disabled.
TEST_F(Builders, QueuedReadsFollowTheSyncModeRule) {
    // The last argument is the sync mode, 0 here. The queue is still disabled, so both reads are
    // dropped and not kept for later.
    link->Get_Input_Noise(0, 5, 0);
    link->Get_Input_Threshold(0, 0, 0);
    EXPECT_THAT(sim.WrittenReports(), IsEmpty());
    // Only reads made from here on are sent. If the two dropped ones had been kept, four reports
    // would be written and the order checked below would not tell them apart.
    link->EnableCmdQueue();
    link->Get_Input_Noise(0, 5, 0);
    link->Get_Input_Threshold(0, 0, 0);
    // Queued commands are not written by the call itself, so the test pumps until both reports are
    // out and no reply is left pending. The assertion also guards the two indexed reads below.
    ASSERT_TRUE(PumpUntil([&] { return sim.WrittenReports().size() == 2 && sim.PendingReports() == 0; }));
    // The reports keep the order of the calls, noise before threshold, and have the same payloads
    // as the direct reads; the sync mode leaves no trace in them.
    EXPECT_EQ(sim.WrittenReports()[0], OutputReport(1, 0x27, GET, {0x00, 0x05}));
    EXPECT_EQ(sim.WrittenReports()[1], OutputReport(1, 0x26, GET, {0x00, 0x00}));
}

}  // namespace
}  // namespace link_test
