// The hex dumps of what the link writes and reads, with the device password left out: the payload and
// checksum bytes of group 3 sub-command 0x0D frames are replaced by a note of how many bytes were left
// out. It follows the bytes as the frame parser takes them, so a frame split across reports is still
// recognised.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

class HexDump {
public:
    // Logs the bytes as "%02x " each, in order.
    void Log(const BYTE* bytes, std::size_t count);

private:
    // Takes one byte; true when it must not be logged.
    bool IsSecret(BYTE byte);

    BYTE state_ = 0;
    BYTE length_ = 0;
    BYTE group_ = 0;
    BYTE sub_ = 0;
};
