// The device's side of a firmware upgrade: entering upgrade mode (and restarting into it), the start
// command with the image header, the data blocks and the finish, with checks of what arrives: MCU and
// bootloader blocks fall by 32 from the end to offset 0, DSP-flash blocks follow each other from 0, and
// the image put together is the image sent.
#include <algorithm>

#include "simulator/DeviceProtocol.h"

namespace simulator {
namespace {

constexpr std::uint32_t kMcuBlock = 32;
constexpr std::uint32_t kFlashBlock = 50;

enum class Step { Enter, Start, Data, Finish };

// Groups 3 (MCU 0x01-0x04, bootloader 0xA0-0xA3) and 2 (DSP flash 0x03-0x05).
Step StepOf(const Frame& c) {
    if (c.group == kGroupScene) return static_cast<Step>(c.sub - 0x03 + 1);
    return static_cast<Step>((c.sub & 0x0F) - (c.sub >= 0xA0 ? 0 : 1));
}

}  // namespace

void DeviceProtocol::HandleUpgrade(const Frame& c, Response& r) {
    const Upgrade& behaviour = upgrade;
    UpgradeReceived& u = upgrade.received;
    const bool flash = c.group == kGroupScene;
    const auto ack = [&](int status) {
        if (status != Upgrade::kNoAck)
            r.frames.push_back(Frame{c.group, c.sub, kOpAck, {static_cast<std::uint8_t>(status)}});
    };
    PayloadReader in(c.payload, r, "upgrade command");
    switch (StepOf(c)) {
        case Step::Enter:
            ack(behaviour.enterAck);
            // The MCU restarts into its boot code; a device that refused the handshake is there already,
            // and so is one that upgrades its bootloader.
            if (behaviour.enterAck == kAckReady && c.sub == 0x01 && handshake.status != kHandshakeRefused)
                r.restart = Response::Restart::AfterNextRead;
            return;
        case Step::Start:
            u = UpgradeReceived{};
            u.group = c.group;
            for (int i = 0; i < 4; ++i) u.header.push_back(in.U8());
            if (!behaviour.expectedHeader.empty() && u.header != behaviour.expectedHeader)
                r.problem = "start payload is not the header";
            ack(behaviour.startAck);
            return;
        case Step::Data: {
            const std::uint32_t offset = in.U32();
            const std::size_t length = flash ? in.U8() : kMcuBlock;
            if (u.group != c.group) r.problem = "a data block before its start command";
            if (flash && (length > kFlashBlock || offset != u.image.size()))
                r.problem = "DSP-flash block at " + std::to_string(offset) + " of " + std::to_string(length);
            if (!flash && (offset % kMcuBlock != 0 || (!u.offsets.empty() && offset + kMcuBlock != u.offsets.back())))
                r.problem = "MCU block at " + std::to_string(offset);
            if (u.image.size() < offset + length) u.image.resize(offset + length, 0);
            for (std::size_t i = 0; i < length; ++i) u.image[offset + i] = in.U8();
            u.offsets.push_back(offset);
            if (static_cast<int>(u.offsets.size()) - 1 == behaviour.notReadyBlock) {
                ack(kNotReady);
                ack(kAckReady);  // a later report of its own, as the device sends it when ready
                return;
            }
            ack(kAckReady);
            return;
        }
        case Step::Finish:
            ++u.finishes;
            CheckFinishedImage(r);
            if (flash) {
                ack(kAckReady);  // read, if at all, by the reboot that follows
            } else {
                r.restart = Response::Restart::Now;  // the new firmware starts
            }
            return;
    }
}

// The MCU blocks must have reached offset 0, and the first, short one was padded with zeros.
void DeviceProtocol::CheckFinishedImage(Response& r) {
    const UpgradeReceived& u = upgrade.received;
    if (u.group == kGroupMcu && !u.offsets.empty() && u.offsets.back() != 0) r.problem = "MCU blocks end above 0";
    const auto& want = upgrade.expectedPayload;
    if (want.empty()) return;
    const bool same = u.image.size() >= want.size() && std::equal(want.begin(), want.end(), u.image.begin());
    const bool padded =
        std::all_of(u.image.begin() + static_cast<std::ptrdiff_t>(std::min(want.size(), u.image.size())), u.image.end(),
                    [](std::uint8_t b) { return b == 0; });
    if (!same || !padded || (u.group == kGroupScene && u.image.size() != want.size()))
        r.problem = "the image put together is not the image sent";
}

}  // namespace simulator
