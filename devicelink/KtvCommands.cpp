// Group 7: the ten karaoke effect values, and their reply decoder. The builders write no log line.
#include "devicelink/AppMessages.h"
#include "devicelink/CommandPayload.h"
#include "devicelink/FrameView.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "devicelink/ReplyTable.h"
#include "platform/MessageQueue.h"

namespace {

// Each number serves as the sub-command sent to the device, the case ParseKtvReply picks and the
// id posted to the window. The names after the first count up implicitly, to KTV_TREBLE_GAIN = 10,
// so inserting or moving one renumbers those below it.
enum KtvParam : BYTE {
    KTV_MIC_VOL = 1,
    KTV_MUSIC_VOL,
    KTV_HOWLING,
    KTV_ECHO_LEVEL,
    KTV_ECHO_DELAY,  // 16 bits
    KTV_REVERB_LEVEL,
    KTV_REVERB_TIME,
    KTV_VOICE_CHANGER,
    KTV_BASS_GAIN,   // signed
    KTV_TREBLE_GAIN  // signed
};

}  // namespace

// One body for all ten setters. The caller gets no result: with syncMode set the call lasts until
// the write and the reply read are over, otherwise it returns once the command is queued, or
// dropped because the queue is disabled.
void McuLink::KtvSet(BYTE subcmd, int value, bool syncMode) {
    CommandPayload payload(L"KTV", 2);
    // The echo delay is the one value sent as 16 bits, since a delay such as 300 does not fit in a
    // byte. ParseKtvReply makes the same distinction, so a width changed here must change there
    // too.
    if (subcmd == KTV_ECHO_DELAY)
        payload.Put16(value);
    else
        payload.Put(value);
    SendOrQueue(MCMD_KTV, subcmd, OP_SET, std::move(payload), syncMode);
}

void McuLink::KTV_Mic_Vol_Ctrl(int value, bool syncMode) { KtvSet(KTV_MIC_VOL, value, syncMode); }
void McuLink::KTV_Music_Vol_Ctrl(int value, bool syncMode) { KtvSet(KTV_MUSIC_VOL, value, syncMode); }
void McuLink::KTV_Howling_Ctrl(int value, bool syncMode) { KtvSet(KTV_HOWLING, value, syncMode); }
void McuLink::KTV_Echo_Level_Ctrl(int value, bool syncMode) { KtvSet(KTV_ECHO_LEVEL, value, syncMode); }
void McuLink::KTV_Echo_Delay_Ctrl(int value, bool syncMode) { KtvSet(KTV_ECHO_DELAY, value, syncMode); }
void McuLink::KTV_Reverb_Level_Ctrl(int value, bool syncMode) { KtvSet(KTV_REVERB_LEVEL, value, syncMode); }
void McuLink::KTV_Reverb_Time_Ctrl(int value, bool syncMode) { KtvSet(KTV_REVERB_TIME, value, syncMode); }
void McuLink::KTV_Voice_Changer_Ctrl(int value, bool syncMode) { KtvSet(KTV_VOICE_CHANGER, value, syncMode); }
void McuLink::KTV_Bass_Gain_Ctrl(int value, bool syncMode) { KtvSet(KTV_BASS_GAIN, value, syncMode); }
void McuLink::KTV_Treble_Gain_Ctrl(int value, bool syncMode) { KtvSet(KTV_TREBLE_GAIN, value, syncMode); }

// Has no syncMode and bypasses the queue: the calling thread waits for exchangeLock and then for
// the reply. True means only that a report was read; the value itself reaches the main window
// through ParseKtvReply.
bool McuLink::KtvGet(BYTE subcmd) {
    return Exchange(MCMD_KTV, subcmd, OP_GET, CommandPayload(L"KTV"), timings.replyTimeoutMs);
}

bool McuLink::Get_KTV_Mic_Vol() { return KtvGet(KTV_MIC_VOL); }
bool McuLink::Get_KTV_Music_Vol() { return KtvGet(KTV_MUSIC_VOL); }
bool McuLink::Get_KTV_Howling() { return KtvGet(KTV_HOWLING); }
bool McuLink::Get_KTV_Echo_Level() { return KtvGet(KTV_ECHO_LEVEL); }
bool McuLink::Get_KTV_Echo_Delay() { return KtvGet(KTV_ECHO_DELAY); }
bool McuLink::Get_KTV_Reverb_Level() { return KtvGet(KTV_REVERB_LEVEL); }
bool McuLink::Get_KTV_Reverb_Time() { return KtvGet(KTV_REVERB_TIME); }
bool McuLink::Get_KTV_Voice_Changer() { return KtvGet(KTV_VOICE_CHANGER); }
bool McuLink::Get_KTV_Bass_Gain() { return KtvGet(KTV_BASS_GAIN); }
bool McuLink::Get_KTV_Treble_Gain() { return KtvGet(KTV_TREBLE_GAIN); }

// The log lines print payload bytes 0, 1 and 2 (3 for the echo delay) under the names their texts
// give; the value posted is byte 0 (bytes 0 and 1 for the echo delay).
void McuLink::ParseKtvReply(BYTE length, const BYTE* frame) {
    // Runs inside the read of an exchange, with exchangeLock held, so nothing here may start
    // another exchange: the mutex is not recursive and the thread would wait for itself.
    const FrameView f(length, frame);
    if (f.op() != OP_DATA) return;
    const BYTE op = f.op();
    // Stands for the seven plain one-byte values; the echo delay and the two gains replace it in
    // their cases.
    int value = f.P(0);
    switch (f.sub()) {
        case KTV_MIC_VOL:
            LogPrintW(L"KTV MIC VOL OP=0x%x, scene=%d, src = %d, mic vol=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_MUSIC_VOL:
            LogPrintW(L"KTV MUSIC_VOL OP=0x%x, scene=%d, src = %d, music vol=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_HOWLING:
            LogPrintW(L"KTV HOWLING OP=0x%x, scene=%d, src = %d, howling=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_ECHO_LEVEL:
            LogPrintW(L"KTV ECHO LEVEL OP=0x%x, scene=%d, src = %d, level=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_ECHO_DELAY:
            // High byte first: payload bytes 0x01 0x2C give 1 << 8 | 44 = 300.
            value = f.P(0) << 8 | f.P(1);
            LogPrintW(L"KTV ECHO_DELAY OP=0x%x, scene=%d, src = %d, delay=%d\n", op, f.P(0), f.P(1), f.P(3));
            break;
        case KTV_REVERB_LEVEL:
            LogPrintW(L"KTV REVERB_LEVEL OP=0x%x, scene=%d, src = %d, REVERB_LEVEL=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_REVERB_TIME:
            LogPrintW(L"KTV REVERB_TIME OP=0x%x, scene=%d, src = %d, time=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_VOICE_CHANGER:
            LogPrintW(L"KTV VOICE_CHANGER OP=0x%x, scene=%d, src = %d, voice=%d\n", op, f.P(0), f.P(1), f.P(2));
            break;
        case KTV_BASS_GAIN:
            // The byte holds a two's complement number, so the cast brings back the sign: 0xFA,
            // which is 250 unsigned, becomes -6. Without it a cut would be posted as a large
            // boost.
            value = static_cast<signed char>(f.P(0));
            LogPrintW(L"KTV_BASS_GAIN  low freq gain=%d\n", static_cast<int>(value));
            break;
        case KTV_TREBLE_GAIN:
            value = static_cast<signed char>(f.P(0));
            LogPrintW(L"KTV_TREBLE_GAIN treble gain=%d\n", static_cast<int>(value));
            break;
        default:
            // An unknown sub-command leaves here, so the window receives only ids 1 to 10.
            return;
    }
    PostReplyValue(mainWnd.load(), MSG_KTV_VALUE, f.sub(), value);
}
