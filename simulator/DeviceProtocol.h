// What the device answers to each command, from the protocol tables. It knows nothing of transport:
// SimulatedDevice hands it each verified command frame and sends back the frames it returns.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/FrameCodec.h"

namespace simulator {

inline constexpr std::uint8_t kHandshakeRefused = 0xF0;

struct Handshake {
    std::uint8_t status = 0x00;  // kHandshakeRefused refuses the host
    std::uint8_t model = 0x24;
    std::uint8_t mcuVersion = 15;
    std::uint8_t dspVersion = 6;
};

class DeviceProtocol {
public:
    // The frames the device sends in answer, in order; none for a command the device does not answer.
    std::vector<Frame> Handle(const Frame& command);

    Handshake handshake;
};

}  // namespace simulator
