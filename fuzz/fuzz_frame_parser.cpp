// Feeds arbitrary bytes to the frame parser, which dispatches every frame whose checksum holds to the
// reply decoders (no window is registered, so their records are freed at once).
#include <cstddef>
#include <cstdint>

#include "devicelink/McuLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static McuLink link;
    link.SetDeviceInfo(0x24, 8, size % 2 ? 6 : 12, 0);
    BYTE state = 0;
    BYTE length = 0;
    BYTE group = 0;
    BYTE frame[FRAME_BUFFER_SIZE] = {};
    for (std::size_t i = 0; i < size; ++i) state = link.ParseRxByte(state, data[i], length, group, frame);
    return 0;
}
