// Heap records the reply decoders post with application messages. The decoder allocates each one
// zero-filled; the receiving window frees it (the message owns it), also when it ignores it.
#pragma once

struct McuHandshakeReply {
    int reserved;  // always 0
    int model;
    int mcuVersion;
    int dspVersion;
};
