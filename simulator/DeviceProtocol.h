// What the device answers to each command, from the protocol tables: every get with a data reply in the
// layout of its sub-command (the request's header bytes echoed, then as many items as fit in a frame),
// every set with an acknowledgement. It knows nothing of transport: SimulatedDevice hands it each
// verified command frame and sends back the frames it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/DeviceState.h"
#include "simulator/FrameCodec.h"

namespace simulator {

inline constexpr std::uint8_t kHandshakeRefused = 0xF0;

struct Handshake {
    std::uint8_t status = 0x00;  // kHandshakeRefused refuses the host
    std::uint8_t model = 0x24;
    std::uint8_t mcuVersion = 15;
    std::uint8_t dspVersion = 6;
};

struct Response {
    enum class Restart { None, AfterNextRead, Now };
    std::vector<Frame> frames;        // in the order sent
    std::string problem;              // what the host got wrong in the command, if anything
    Restart restart = Restart::None;  // the device restarts (unplugs itself) after the host's next read, or at once
};

// What arrived in the last upgrade.
struct UpgradeReceived {
    std::uint8_t group = 0;              // 3 MCU or bootloader, 2 DSP flash
    std::vector<std::uint8_t> header;    // the start command's payload
    std::vector<std::uint32_t> offsets;  // of the data blocks, in order
    std::vector<std::uint8_t> image;     // the blocks put together
    int finishes = 0;
};

// How the device goes through an upgrade, and what it has received.
struct Upgrade {
    // What it answers: an acknowledgement byte, or kNoAck for no answer at all.
    static constexpr int kNoAck = -1;
    int enterAck = kAckReady;
    int startAck = kAckReady;
    int notReadyBlock = -1;  // this data block (counted from 0) is answered NOT_READY, then READY unsolicited

    // Checked when the finish command arrives, when set.
    std::vector<std::uint8_t> expectedHeader;
    std::vector<std::uint8_t> expectedPayload;

    UpgradeReceived received;  // since the last start command
};

class DeviceProtocol {
public:
    Response Handle(const Frame& command);

    Handshake handshake;
    DeviceState state;
    int inputCount = 6;    // inputs per source; above 8 an input mask takes two bytes
    int notReadyAcks = 0;  // so many acknowledgements of sets report NOT_READY from now on
    Upgrade upgrade;

    int OutputCount() const { return handshake.model == 0x25 ? 6 : 8; }

private:
    void HandleDsp(const Frame& command, Response& response);
    void HandleScene(const Frame& command, Response& response);
    void HandleMcu(const Frame& command, Response& response);
    void HandleKtv(const Frame& command, Response& response);
    void HandleUpgrade(const Frame& command, Response& response);
    void CheckFinishedImage(Response& response);

    // The acknowledgement of a set: ready, or not ready while notReadyAcks lasts.
    Frame Ack(const Frame& command, std::vector<std::uint8_t> more = {});
    bool AckReady(const Frame& ack) const { return !ack.payload.empty() && ack.payload[0] == kAckReady; }
    // The scene a command addresses; a number above 10 is the host's fault.
    DspScene& Scene(std::uint8_t scene, Response& response);
};

// Reads a command's payload; a payload shorter or longer than its layout is reported as a problem.
class PayloadReader {
public:
    PayloadReader(const Bytes& payload, Response& response, const char* what)
        : payload_(payload), response_(response), what_(what) {}
    ~PayloadReader() {
        if (at_ != payload_.size() && response_.problem.empty())
            response_.problem = std::string(what_) + ": payload of " + std::to_string(payload_.size()) +
                                " bytes, layout wants " + std::to_string(at_);
    }
    PayloadReader(const PayloadReader&) = delete;
    PayloadReader& operator=(const PayloadReader&) = delete;

    std::uint8_t U8() { return at_ < payload_.size() ? payload_[at_++] : (++at_, 0); }
    std::uint16_t U16() {
        const int high = U8();
        return static_cast<std::uint16_t>(high << 8 | U8());
    }
    std::uint32_t U32() {
        const std::uint32_t high = U16();
        return high << 16 | U16();
    }
    std::size_t Left() const { return at_ < payload_.size() ? payload_.size() - at_ : 0; }

private:
    const Bytes& payload_;
    Response& response_;
    const char* what_;
    std::size_t at_ = 0;
};

// Builds a data reply, adding items only while they fit in one frame.
class DataReply {
public:
    DataReply(const Frame& command, Bytes header) : frame_{command.group, command.sub, kOpData, std::move(header)} {}
    bool Fits(std::size_t bytes) const { return frame_.payload.size() + bytes <= kMaxFramePayload; }
    void Add(std::initializer_list<std::uint8_t> bytes) { frame_.payload.insert(frame_.payload.end(), bytes); }
    Frame Take() { return std::move(frame_); }

private:
    Frame frame_;
};

}  // namespace simulator
