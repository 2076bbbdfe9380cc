// The four reply decoders, fed with device frames through the real read: which window gets which
// message, with which record.
#include "tests/devicelink/ReplyWindows.h"

namespace link_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Operation types of a reply frame. In the tables below ACK frames post nothing except for scene
// save and delete.
constexpr BYTE DATA = 0xDD;
constexpr BYTE ACK = 0xEE;

struct DecoderCase {
    const char* name;
    Bytes frame;
    // One line for each message, in order: window, message id, wParam, then lParam or the fields
    // of the record. Empty means that the frame must post nothing.
    std::vector<std::string> received;
};

class Decoders : public ReplyTest {
protected:
    // Sends the frame as one report and reads once, so a frame must fit into 64 bytes. One that
    // posts nothing still counts as a successful read.
    void Feed(const Bytes& frame) {
        sim.SendReport(frame);
        EXPECT_TRUE(ReadOne());
    }
    // Messages are collected after each frame, so a stray one fails the case that caused it.
    void Check(const std::vector<DecoderCase>& cases) {
        for (const DecoderCase& c : cases) {
            SCOPED_TRACE(c.name);
            Feed(c.frame);
            EXPECT_THAT(Received(), ElementsAreArray(c.received));
        }
    }
};

const std::string kZeros16 = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";

// An EQ reply for bands first..last that carries only the bands that fit in one frame.
Bytes EqBands(BYTE first, BYTE last, int carried) {
    // The header ends with channel, first and last band. Eight bands of 6 bytes make a payload of
    // 53 bytes and a frame of 60; a ninth would make 66, more than one report holds.
    Bytes payload = {0, 0, 1, first, last};
    for (int i = 0; i < carried; ++i) {
        // Each band gets its own frequency, so a shifted or repeated item shows: band 0 gives 100,
        // band 7 gives 800, sent as 0x03 0x20. The other bytes are Q 1 and 50 hundredths, then
        // gain 20 - 18 = 2 and no tenths.
        const int freq = 100 * (first + i + 1);
        payload.insert(payload.end(), {static_cast<BYTE>(freq >> 8), static_cast<BYTE>(freq), 1, 50, 20, 0});
    }
    return FrameBytes(1, 0x06, DATA, payload);
}

// The text that EqBands must decode to; the frequency formula has to match the one there. Pass the
// number of bands carried, not the range named in the header.
std::vector<std::string> EqLines(int first, int count) {
    std::vector<std::string> lines;
    for (int b = first; b < first + count; ++b)
        lines.push_back(Format("main 1234/6 scene=0 ch=1 band=%d freq=%d q=1.50 gain=2.00", b, 100 * (b + 1)));
    return lines;
}

// Group 1 replies, with the sub-command as wParam, so 0x30 shows as 48. Signed single values are
// extended from a byte: 0xFB is -5. Most ranges give one record per channel or band, while input
// trims, input mutes, input mix trims and noise put the whole range into one record of sixteen
// slots. Input trims are stored by channel number: of channels 14 to 17, the values 1 and 2 land
// in slots 14 and 15 and the rest have no place.
TEST_F(Decoders, DspRepliesBecomeRecordsForTheirWindows) {
    // An item must be whole: the second filter item of the short frame has 4 of its 8 bytes and is
    // left out, not filled with zeros. The range up to 255 also checks that the loop ends, since a
    // one-byte counter would wrap to 0. Fractions differ by field: EQ gain 14, 5 is 14 - 18 + 0.5
    // = -3.50, delay 2, 0x0159 is 2.345, and noise 60, 5 is 60.5 - 100 = -39.5.
    Check({
        {"source", FrameBytes(1, 0x01, DATA, {0x53}), {"main 1234/1 lParam=83"}},
        {"main volume, signed", FrameBytes(1, 0x02, DATA, {0xFB}), {"main 1234/2 lParam=-5"}},
        {"subwoofer volume, signed", FrameBytes(1, 0x03, DATA, {0xFE}), {"main 1234/3 lParam=-2"}},
        {"mute", FrameBytes(1, 0x04, DATA, {0x01}), {"main 1234/4 lParam=1"}},
        {"a byte the frame does not carry counts as 0", FrameBytes(1, 0x02, DATA, {}), {"main 1234/2 lParam=0"}},
        {"filters",
         FrameBytes(1, 0x05, DATA,
                    {0, 0, 2, 3, 1, 0x00, 0x50, 2, 2, 0x3E, 0x80, 3, 3, 0x00, 0x14, 0, 1, 0x4E, 0x20, 1}),
         {"main 1234/5 scene=0 ch=2 hp=1/80/2 lp=2/16000/3", "main 1234/5 scene=0 ch=3 hp=3/20/0 lp=1/20000/1"}},
        {"a filter range longer than the frame",
         FrameBytes(1, 0x05, DATA, {0, 0, 0, 1, 1, 0x00, 0x50, 2, 2, 0x3E, 0x80, 3, 3, 0x00, 0x14}),
         {"main 1234/5 scene=0 ch=0 hp=1/80/2 lp=2/16000/3"}},
        {"EQ: Q in hundredths, gain - 18",
         FrameBytes(1, 0x06, DATA, {0, 0, 2, 5, 5, 0x03, 0xE8, 5, 80, 14, 5}),
         {"main 1234/6 scene=0 ch=2 band=5 freq=1000 q=5.80 gain=-3.50"}},
        {"EQ header without bands", FrameBytes(1, 0x06, DATA, {0, 0, 2, 0, 3}), {}},
        {"delay", FrameBytes(1, 0x07, DATA, {0, 0, 1, 1, 2, 0x01, 0x59}), {"main 1234/7 scene=0 ch=1 delay=2.345"}},
        {"trim, signed", FrameBytes(1, 0x08, DATA, {0, 0, 0, 0, 0xFB}), {"main 1234/8 scene=0 ch=0 trim=-5.00"}},
        {"a range ending at 255 ends with the frame",
         FrameBytes(1, 0x08, DATA, {0, 0, 250, 255, 1, 2}),
         {"main 1234/8 scene=0 ch=250 trim=1.00", "main 1234/8 scene=0 ch=251 trim=2.00"}},
        {"last below first", FrameBytes(1, 0x08, DATA, {0, 0, 3, 2, 1, 2}), {}},
        {"channel mutes",
         FrameBytes(1, 0x09, DATA, {3, 0, 6, 7, 1, 0}),
         {"main 1234/9 scene=3 ch=6 value=1", "main 1234/9 scene=3 ch=7 value=0"}},
        {"phase, unsigned in the record",
         FrameBytes(1, 0x0A, DATA, {0, 0, 0, 0, 0xFF}),
         {"main 1234/10 scene=0 ch=0 value=255"}},
        {"mix masks of one byte",
         FrameBytes(1, 0x0B, DATA, {0, 4, 0, 1, 0x03, 0x3C}),
         {"main 1234/11 scene=0 source=4 ch=0 mask=0x3", "main 1234/11 scene=0 source=4 ch=1 mask=0x3c"}},
        {"output types",
         FrameBytes(1, 0x0D, DATA, {0, 0, 0, 1, 5, 24}),
         {"main 1234/13 scene=0 ch=0 value=5", "main 1234/13 scene=0 ch=1 value=24"}},
        {"the output type acknowledgement is only logged", FrameBytes(1, 0x0D, ACK, {0x0A}), {}},
        {"link: outputCount / 2 pair bytes",
         FrameBytes(1, 0x0E, DATA, {0, 1, 0x01, 0x45, 0x23, 0x67, 0x99}),
         {"main 1234/14 scene=0 link=1 pairs=[1,69,35,103,0,0,0,0]"}},
        {"trim link",
         FrameBytes(1, 0x30, DATA, {1, 0, 0x12}),
         {"main 1234/48 scene=1 link=0 pairs=[18,0,0,0,0,0,0,0]"}},
        {"delay link", FrameBytes(1, 0x31, DATA, {0, 1}), {"main 1234/49 scene=0 link=1 pairs=[0,0,0,0,0,0,0,0]"}},
        {"lock", FrameBytes(1, 0x0F, DATA, {2, 1}), {"main 1234/15 scene=2 lock=1"}},
        {"EQ reset is only logged", FrameBytes(1, 0x11, DATA, {0}), {}},
        {"EQ bypass", FrameBytes(1, 0x12, DATA, {0, 0, 7, 7, 1}), {"main 1234/18 scene=0 ch=7 value=1"}},
        {"input trims of channels 14 to 17 keep 14 and 15",
         FrameBytes(1, 0x20, DATA, {0, 4, 14, 17, 1, 2, 3, 4}),
         {"main 1234/32 scene=0 source=4 ch=14..17 values=[0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2]"}},
        {"input mutes",
         FrameBytes(1, 0x21, DATA, {0, 5, 0, 1, 1, 0}),
         {"main 1234/33 scene=0 source=5 ch=0..1 values=[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"input mutes with last below first",
         FrameBytes(1, 0x21, DATA, {0, 5, 3, 1}),
         {"main 1234/33 scene=0 source=5 ch=3..1 values=" + kZeros16}},
        {"input phase", FrameBytes(1, 0x22, DATA, {0, 1, 0, 0, 1}), {"main 1234/34 scene=0 ch=0 value=1"}},
        {"input EQ",
         FrameBytes(1, 0x23, DATA, {0, 4, 1, 2, 2, 0x00, 0x64, 0, 70, 18, 7}),
         {"main 1234/35 scene=0 ch=1 band=2 freq=100 q=0.70 gain=0.70"}},
        {"input mix trims, signed, by output from the first",
         FrameBytes(1, 0x24, DATA, {0, 4, 2, 3, 5, 0xFF, 0x05, 0x80}),
         {"main 1234/36 scene=0 source=4 input=2 out=3..5 trims=[-1,5,-128,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"input threshold, signed", FrameBytes(1, 0x26, DATA, {0xC4}), {"main 1234/38 lParam=-60"}},
        {"input noise goes to the noise window only",
         FrameBytes(1, 0x27, DATA, {0, 1, 60, 5, 40, 0}),
         {"noise 1234/39 ch=0..1 noise=[-39.5,-60.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]"}},
        {"remote channel", FrameBytes(1, 0x32, DATA, {0x12, 0x34}), {"main 1234/50 lParam=4660"}},
        {"source configuration is only logged", FrameBytes(1, 0x00, DATA, {3, 0x51, 0x52, 0x53}), {}},
        {"a set acknowledgement", FrameBytes(1, 0x06, ACK, {0x0A}), {}},
        {"a get echoed back", FrameBytes(1, 0x02, 0x66, {1}), {}},
        {"remap is not decoded", FrameBytes(1, 0x0C, DATA, {0, 0, 0, 0, 1}), {}},
        {"sub-command 0x25", FrameBytes(1, 0x25, DATA, {1}), {}},
        {"sub-command 0x28", FrameBytes(1, 0x28, DATA, {1}), {}},
        {"sub-command 0x40", FrameBytes(1, 0x40, DATA, {1}), {}},
    });
}

TEST_F(Decoders, EqItemsEndWithTheFrame) {
    Feed(EqBands(0, 9, 8));  // names ten bands, carries eight
    EXPECT_THAT(Received(), ElementsAreArray(EqLines(0, 8)));
}

TEST_F(Decoders, MixMasksAreTwoBytesAboveEightInputs) {
    // The frame does not tell how wide a mask is; that follows from the input count set here, 12,
    // so this must come before the frame. 0x01 0x03 is then the single mask 0x0103 of channel 0,
    // where one-byte masks would give 0x1 and 0x3 for two channels.
    link->SetDeviceInfo(0x24, 8, 12, 0);
    Feed(FrameBytes(1, 0x0B, DATA, {0, 4, 0, 1, 0x01, 0x03, 0x00, 0x3C}));
    EXPECT_THAT(Received(), ElementsAreArray({"main 1234/11 scene=0 source=4 ch=0 mask=0x103",
                                              "main 1234/11 scene=0 source=4 ch=1 mask=0x3c"}));
}

TEST_F(Decoders, LinkRepliesCarryHalfTheOutputs) {
    // Six outputs make three pair bytes: 0x01, 0x23 and 0x45 are kept, the fourth byte is ignored,
    // and the other slots stay 0.
    link->SetDeviceInfo(0x25, 6, 4, 0);
    Feed(FrameBytes(1, 0x0E, DATA, {0, 1, 0x01, 0x23, 0x45, 0x67}));
    EXPECT_THAT(Received(), ElementsAreArray({"main 1234/14 scene=0 link=1 pairs=[1,35,69,0,0,0,0,0]"}));
}

// Sub-command 0x13 posts its status as wParam, and the status picks the byte for lParam: the
// channel for 7 and 8, the error code for 11, the progress for 0 and 10. The other sub-commands
// post their own number, from 20 up, under the same message id; a status above 12 is dropped, so
// the two cannot be confused.
TEST_F(Decoders, CalibrationRepliesGoToTheCalibrationWindow) {
    // The second distance byte counts hundredths, so 2, 5 is 2.05 and not 2.5. Trim is read
    // unsigned here, unlike the group 1 trims. Both bytes of a spectrum level are signed: 0xFE,
    // 0xCE is -2 and -50 hundredths, together -2.50; as one 16-bit number it would be -306.
    Check({
        {"a status with its progress", FrameBytes(1, 0x13, DATA, {0, 0, 0, 25, 0}), {"irc 1241/0 lParam=25"}},
        {"a spectrum ready names its channel", FrameBytes(1, 0x13, DATA, {7, 3, 0, 50, 0}), {"irc 1241/7 lParam=3"}},
        {"an EQ ready names its channel", FrameBytes(1, 0x13, DATA, {8, 2, 0, 50, 0}), {"irc 1241/8 lParam=2"}},
        {"done", FrameBytes(1, 0x13, DATA, {10, 0, 0, 100, 0}), {"irc 1241/10 lParam=100"}},
        {"a failure with a known code", FrameBytes(1, 0x13, DATA, {11, 0, 0, 0, 2}), {"irc 1241/11 lParam=2"}},
        {"a failure with code 7", FrameBytes(1, 0x13, DATA, {11, 0, 0, 0, 7}), {}},
        {"a status above 12", FrameBytes(1, 0x13, DATA, {13, 0, 0, 0, 0}), {}},
        {"distances",
         FrameBytes(1, 0x14, DATA, {0, 1, 1, 50, 2, 5}),
         {"irc 1241/20 ch=0 distance=1.50", "irc 1241/20 ch=1 distance=2.05"}},
        {"trim, a float", FrameBytes(1, 0x15, DATA, {0, 0, 200}), {"irc 1241/21 ch=0 trim=200.0"}},
        {"EQ",
         FrameBytes(1, 0x16, DATA, {1, 0, 0, 0x03, 0xE8, 5, 80, 14, 5}),
         {"irc 1241/22 ch=1 band=0 freq=1000 q=5.80 gain=-3.50"}},
        {"speaker size", FrameBytes(1, 0x17, DATA, {2, 2, 3}), {"irc 1241/23 ch=2 value=3"}},
        {"speaker phase",
         FrameBytes(1, 0x18, DATA, {0, 1, 1, 0}),
         {"irc 1241/24 ch=0 value=1", "irc 1241/24 ch=1 value=0"}},
        {"speaker level", FrameBytes(1, 0x19, DATA, {4, 4, 90}), {"irc 1241/25 ch=4 value=90"}},
        {"spectrum point",
         FrameBytes(1, 0x1A, DATA, {0, 5, 5, 0x03, 0xE8, 50, 0xFE, 0xCE}),
         {"irc 1241/26 ch=0 point=5 freq=1000.50 level=-2.50"}},
        {"noise level", FrameBytes(1, 0x1B, DATA, {0, 0, 33}), {"irc 1241/27 ch=0 value=33"}},
        {"RTA is not decoded", FrameBytes(1, 0x1C, DATA, {1, 2}), {}},
    });
}

// A save or delete reaches the scene window with the scene number as wParam, provided that the
// frame is an ACK and starts with 0x0A. Names and the current scene go to the main window with the
// sub-command as wParam. Save and name replies share id 1237, so the window tells them apart.
TEST_F(Decoders, SceneRepliesGoToTheSceneOrMainWindow) {
    // An index byte counted from 1, which becomes 0 in the record, and sixteen name bytes.
    Bytes erased = {1};
    erased.resize(17, 0xFF);
    // Differs from an erased name in its last byte alone, so a check that stopped early would
    // blank it. The resize to 16 counts the index byte, leaving fifteen 0xFF.
    Bytes almostErased = {10};
    almostErased.resize(16, 0xFF);
    almostErased.push_back(0x41);
    Check({
        {"save acknowledged", FrameBytes(2, 0x08, ACK, {0x0A, 3}), {"scene 1237/3 lParam=0"}},
        {"save not ready", FrameBytes(2, 0x08, ACK, {0x60, 3}), {}},
        {"save as data", FrameBytes(2, 0x08, DATA, {0x0A, 3}), {}},
        {"delete acknowledged", FrameBytes(2, 0x0A, ACK, {0x0A, 4}), {"scene 1238/4 lParam=0"}},
        {"delete not ready", FrameBytes(2, 0x0A, ACK, {0x60, 4}), {}},
        {"an erased name is blank",
         FrameBytes(2, 0x0B, DATA, erased),
         {"main 1237/11 reserved=0 index=0 name=" + kZeros16}},
        {"fifteen 0xFF and an A are a name",
         FrameBytes(2, 0x0B, DATA, almostErased),
         {"main 1237/11 reserved=0 index=9 name=[255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,65]"}},
        {"a short name",
         FrameBytes(2, 0x0B, DATA, {2, 'A', 'B'}),
         {"main 1237/11 reserved=0 index=1 name=[65,66,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"}},
        {"current scene", FrameBytes(2, 0x0E, DATA, {5}), {"main 1237/14 lParam=5"}},
        {"read scene is not decoded", FrameBytes(2, 0x09, ACK, {0x0A}), {}},
        {"scene profile is not decoded", FrameBytes(2, 0x0C, DATA, {1, 0, 0, 1, 9}), {}},
        {"scene info is not decoded", FrameBytes(2, 0x0D, DATA, {1}), {}},
    });
}

// A password reply is a length, the password, a length and the remark. The claimed length sets the
// position of what follows, while the stored text is cut to 12 and 20. With 30 claimed, the remark
// length sits at offset 31; advancing by the 12 kept would read an x as that length. A claim past
// the end of the frame shrinks to what is there: 5 claimed and 2 carried give len=2.
TEST_F(Decoders, SystemAndKaraokeRepliesGoToTheMainWindow) {
    // In group 7 the sub-command decides how the value is read: 5 takes two bytes, 0x012C = 300,
    // and 9 takes a signed one, 0xFD = -3.
    Check({
        {"flash version",
         FrameBytes(3, 0x0B, DATA, {1, 2, 3, 4}),
         {"main 1235/11 reserved=[0,0,0,0] version=[1,2,3,4]"}},
        {"bootloader version posts nothing", FrameBytes(3, 0x0C, DATA, {9}), {}},
        {"a password claiming 30 bytes keeps 12; its remark length follows all 30",
         FrameBytes(3, 0x0D, DATA, Concat({{30}, Bytes(30, 'x'), {1, 'o', 'k'}})),
         {"main 1235/13 len=12 pwd=xxxxxxxxxxxx remark_len=1 remark=o"}},
        {"a password longer than its frame",
         FrameBytes(3, 0x0D, DATA, {5, 'a', 'b'}),
         {"main 1235/13 len=2 pwd=ab remark_len=0 remark="}},
        {"a remark cut to 20",
         FrameBytes(3, 0x0D, DATA, Concat({{1, 'p', 25}, Bytes(25, 'r')})),
         {"main 1235/13 len=1 pwd=p remark_len=20 remark=rrrrrrrrrrrrrrrrrrrr"}},
        {"MCU INIT is only logged", FrameBytes(3, 0x60, DATA, {}), {}},
        {"power-off delay", FrameBytes(3, 0x91, DATA, {0x03, 0xE8}), {"main 1235/145 lParam=1000"}},
        {"power-off acknowledgement", FrameBytes(3, 0x91, ACK, {0x0A}), {}},
        {"reboot, factory reset and notice are ignored", FrameBytes(3, 0x8F, ACK, {0x0A}), {}},
        {"karaoke microphone volume", FrameBytes(7, 1, DATA, {30}), {"main 1246/1 lParam=30"}},
        {"karaoke echo delay in 16 bits", FrameBytes(7, 5, DATA, {0x01, 0x2C}), {"main 1246/5 lParam=300"}},
        {"karaoke bass gain, signed", FrameBytes(7, 9, DATA, {0xFD}), {"main 1246/9 lParam=-3"}},
        {"karaoke treble gain, signed", FrameBytes(7, 10, DATA, {0x02}), {"main 1246/10 lParam=2"}},
        {"a karaoke acknowledgement", FrameBytes(7, 1, ACK, {0x0A}), {}},
        {"karaoke sub-command 11", FrameBytes(7, 11, DATA, {1}), {}},
        {"group 5", FrameBytes(5, 1, DATA, {1}), {}},
    });
    // The bootloader frame posted no message, so its effect is checked in the link's own field.
    EXPECT_EQ(link->bootloaderVersion.load(), 9);
}

// With no window to receive them the records are freed at once (LeakSanitizer checks); a window that
// closed while its handle was still registered gets nothing.
TEST_F(Decoders, RecordsWithoutAWindowAreFreed) {
    link->SetMsgWnd(nullptr);
    link->ircWnd = nullptr;
    link->noiseWnd = nullptr;
    {
        // Goes out of scope before the frames are fed, which leaves sceneWnd holding the handle of
        // a closed window: it is not null, so a null check alone would not catch it.
        DescribingWindow closed("closed");
        link->sceneWnd = closed.hwnd;
    }
    // The frames are aimed at the main, noise, calibration and scene windows. The EQ frame alone
    // makes eight records and the distance frame two, and each has to be freed.
    for (const Bytes& frame : {EqBands(0, 7, 8), FrameBytes(1, 0x27, DATA, {0, 1, 60, 5, 40, 0}),
                               FrameBytes(1, 0x14, DATA, {0, 1, 1, 50, 2, 5}), FrameBytes(2, 0x08, ACK, {0x0A, 3}),
                               FrameBytes(2, 0x0B, DATA, {1, 'A'}), FrameBytes(3, 0x08, DATA, {0, 0x24, 15, 6}),
                               FrameBytes(3, 0x0D, DATA, {1, 'p', 0}), FrameBytes(1, 0x24, DATA, {0, 4, 2, 0, 0, 1})})
        Feed(frame);
    EXPECT_THAT(Received(), IsEmpty());
}

}  // namespace
}  // namespace link_test
