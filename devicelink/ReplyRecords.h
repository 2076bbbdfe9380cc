// Heap records the reply decoders post with application messages, one per reported item. The decoder
// allocates each one zero-filled; the receiving window frees it (the message owns it), also when it
// ignores it.
#pragma once

#include "platform/WinTypes.h"

// Group 1 (DSP).
struct DspFilterReply {
    int scene, channel;
    int hpType, hpFreq, hpSlope;
    int lpType, lpFreq, lpSlope;
};

struct DspEqReply {
    int scene, channel, band, freq;
    float q, gain;  // gain in dB
};

struct DspDelayReply {
    int scene, channel;
    float delay;  // ms
};

struct DspTrimReply {
    int scene, channel;
    float trim;  // dB
};

// Mute, phase, output type, EQ bypass or input phase of one channel.
struct DspChannelValueReply {
    int scene, channel, value;
};

struct DspMixReply {
    int scene, source, channel, inputMask;  // channel: the output
};

struct DspLinkReply {
    int scene, link;
    BYTE pairs[8];  // outputCount / 2 used, the rest 0
};

struct DspLockReply {
    int scene, lock;
};

// Input trims or mutes: the value of input channel c at index c.
struct DspInputValuesReply {
    int scene, source, firstChannel, lastChannel;
    BYTE values[16];
};

// The trims of one input in outputs firstOutput..lastOutput: output firstOutput + k at index k.
struct DspInputMixTrimReply {
    int scene, source, input, firstOutput, lastOutput;
    signed char trims[16];
};

struct InputNoiseReply {
    int firstChannel, lastChannel;
    float noise[16];  // dB, channel c at index c
};

struct IrcDistanceReply {
    int channel;
    float distance;
};

// Sub-command 0x15 reports a trim (float); 0x17, 0x18, 0x19 and 0x1B an int value.
struct IrcChannelValueReply {
    int channel;
    union {
        float trim;
        int value;
    };
};

struct IrcEqReply {
    int channel, band, freq;
    float q, gain;
};

struct IrcSpectrumReply {
    int channel, point;
    float freq, level;  // Hz, dB
};

// Group 2 (scenes).
struct SceneNameReply {
    int reserved;   // always 0
    int index;      // scene number - 1
    BYTE name[16];  // ANSI code page, zero-padded, not terminated when full; all zero for an erased slot
};

// Group 3 (system).
struct McuHandshakeReply {
    int reserved;  // always 0
    int model;
    int mcuVersion;
    int dspVersion;
};

struct McuFlashVersionReply {
    int reserved[4];
    int version[4];  // the four version bytes of the DSP flash, in the order received
};

struct McuPasswordReply {
    int len;
    char pwd[12];
    int remark_len;
    char remark[20];  // neither text is terminated when it fills its array
};
