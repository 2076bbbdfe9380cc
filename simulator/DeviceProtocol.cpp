#include "simulator/DeviceProtocol.h"

namespace simulator {
namespace {

constexpr std::uint8_t kMcuHandshake = 0x08;
constexpr std::uint8_t kMcuPcConnect = 0x1F;

Frame Ack(const Frame& command, std::uint8_t status) { return Frame{command.group, command.sub, kOpAck, {status}}; }

}  // namespace

std::vector<Frame> DeviceProtocol::Handle(const Frame& command) {
    if (command.group == kGroupMcu) {
        if (command.sub == kMcuPcConnect) return {};  // a notice; the host reads nothing after it
        if (command.sub == kMcuHandshake)
            return {Frame{kGroupMcu,
                          kMcuHandshake,
                          kOpData,
                          {handshake.status, handshake.model, handshake.mcuVersion, handshake.dspVersion}}};
    }
    return {Ack(command, kAckReady)};
}

}  // namespace simulator
