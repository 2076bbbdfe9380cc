/*
 * Turns one command frame into the device's answer. Handle accepts sets and gets, and the
 * command's group picks a handler, which parses the payload, reads or changes the shared state and
 * appends reply frames to the Response. Gets answer with a DataReply, sets with an Ack that may
 * say not ready. Scene save, read and delete and the factory default take the Ack first and change
 * the state if it is ready; names, profiles, passwords and karaoke values are stored first. A
 * PayloadReader's destructor compares the bytes consumed with the payload's length, so a case must
 * read its whole layout.
 */
#include "simulator/DeviceProtocol.h"

#include <algorithm>

namespace simulator {
namespace {

// Group 2.
constexpr std::uint8_t kSceneSave = 0x08;
constexpr std::uint8_t kSceneRead = 0x09;
constexpr std::uint8_t kSceneDelete = 0x0A;
constexpr std::uint8_t kSceneName = 0x0B;
constexpr std::uint8_t kSceneProfile = 0x0C;
constexpr std::uint8_t kSceneInfo = 0x0D;
constexpr std::uint8_t kSceneCurrent = 0x0E;

// Group 3.
constexpr std::uint8_t kMcuHandshake = 0x08;
constexpr std::uint8_t kMcuFlashVersion = 0x0B;
constexpr std::uint8_t kMcuBootloaderVersion = 0x0C;
constexpr std::uint8_t kMcuPassword = 0x0D;
constexpr std::uint8_t kMcuPcConnect = 0x1F;
constexpr std::uint8_t kMcuReboot = 0x8F;
constexpr std::uint8_t kMcuFactoryDefault = 0x90;
constexpr std::uint8_t kMcuPowerOffDelay = 0x91;

// The one karaoke value that travels as two bytes; the others take one.
constexpr std::uint8_t kKtvEchoDelay = 5;
// Highest karaoke sub-command. state.karaoke has 11 slots so that 1..10 index it directly.
constexpr std::uint8_t kKtvParams = 10;

// High and Low split a 16-bit value for the wire, high byte first, the order in which
// PayloadReader::U16 joins it again: 0x0102 becomes 0x01, 0x02.
std::uint8_t High(unsigned v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t Low(unsigned v) { return static_cast<std::uint8_t>(v); }

}  // namespace

// A Response can hold both a problem and frames: a payload of the wrong length is still answered,
// while an unknown operation or group leaves the frames empty.
Response DeviceProtocol::Handle(const Frame& command) {
    Response response;
    if (command.op != kOpSet && command.op != kOpGet) {
        response.problem = "operation type " + std::to_string(command.op);
        return response;
    }
    switch (command.group) {
        case kGroupDsp:
            HandleDsp(command, response);
            break;
        case kGroupScene:
            HandleScene(command, response);
            break;
        case kGroupMcu:
            HandleMcu(command, response);
            break;
        case kGroupKtv:
            HandleKtv(command, response);
            break;
        default:
            response.problem = "command group " + std::to_string(command.group);
            break;
    }
    return response;
}

// The status byte comes first, then the bytes of more. A call uses up one count of notReadyAcks,
// so a handler must call this once per command: with notReadyAcks at 2, two acknowledgements say
// NOT_READY and the third says ready.
Frame DeviceProtocol::Ack(const Frame& command, std::vector<std::uint8_t> more) {
    std::uint8_t status = kAckReady;
    if (notReadyAcks > 0) {
        --notReadyAcks;
        status = kNotReady;
    }
    Frame ack{command.group, command.sub, kOpAck, {status}};
    ack.payload.insert(ack.payload.end(), more.begin(), more.end());
    return ack;
}

// A reference has to be returned even for a bad number, so the problem is recorded and the caller
// carries on with the live scene. The text set here outlives the PayloadReader's destructor, which
// writes its own only when there is none yet.
DspScene& DeviceProtocol::Scene(std::uint8_t scene, Response& response) {
    if (scene < kScenes) return state.scenes[scene];
    response.problem = "scene " + std::to_string(scene);
    return state.scenes[0];
}

void DeviceProtocol::HandleScene(const Frame& c, Response& r) {
    const bool set = c.op == kOpSet;
    switch (c.sub) {
        case kSceneSave: {
            PayloadReader in(c.payload, r, "SaveScene");
            const std::uint8_t scene = in.U8();
            in.U8();  // immediately
            // The status is settled before the copy, so a NOT_READY answer leaves the stored scene
            // as it was.
            Frame ack = Ack(c, {scene});
            if (AckReady(ack)) Scene(scene, r) = state.live();
            r.frames.push_back(std::move(ack));
            return;
        }
        case kSceneRead: {
            PayloadReader in(c.payload, r, "ReadScene");
            const std::uint8_t from = in.U8();
            const std::uint8_t to = in.U8();
            Frame ack = Ack(c);
            // A target of 0 loads the scene over the live settings and makes it current: 3, 0
            // replaces the live scene with scene 3. Another target copies no settings and just
            // notes the scene as selected.
            if (AckReady(ack) && to == 0) {
                state.live() = Scene(from, r);
                state.currentScene = from;
            } else if (AckReady(ack)) {
                state.selectedScene = from;
            }
            r.frames.push_back(std::move(ack));
            return;
        }
        case kSceneDelete: {
            PayloadReader in(c.payload, r, "DeleteScene");
            const std::uint8_t scene = in.U8();
            Frame ack = Ack(c, {scene});
            // The number is checked here and not through Scene, which would hand back the live
            // scene for a bad one and have it wiped.
            if (AckReady(ack) && scene < kScenes) {
                // 0xFF is how a fresh state marks an erased name. The scene's profile block is
                // left alone.
                state.names[scene].fill(0xFF);
                state.scenes[scene] = DspScene{};
            }
            r.frames.push_back(std::move(ack));
            return;
        }
        case kSceneName: {
            PayloadReader in(c.payload, r, set ? "SetSceneName" : "Get_Scene_Name");
            // Numbers above 10 are clamped, which keeps the index in range without reporting a
            // problem: a get for scene 12 returns the name of scene 10, with 10 in the header.
            const std::uint8_t scene = std::min<std::uint8_t>(in.U8(), kScenes - 1);
            if (!set) {
                DataReply data(c, {scene});
                for (std::uint8_t b : state.names[scene]) data.Add({b});
                r.frames.push_back(data.Take());
                return;
            }
            const std::uint8_t length = in.U8();
            auto& name = state.names[scene];
            // Zeros pad a name shorter than 16 bytes, unlike the 0xFF of an erased one.
            name.fill(0);
            // Takes as many bytes as the host announced, so that the length check adds up, but
            // keeps the first 16: of a 20-byte name the last four are read and dropped.
            for (std::uint8_t i = 0; i < length; ++i) {
                const std::uint8_t b = in.U8();
                if (i < kNameSize) name[i] = b;
            }
            r.frames.push_back(Ack(c));
            return;
        }
        case kSceneProfile: {
            PayloadReader in(c.payload, r, set ? "SetSceneProfile" : "GetSceneProfile");
            const std::uint8_t scene = std::min<std::uint8_t>(in.U8(), kScenes - 1);
            const std::uint16_t start = in.U16();
            const std::uint8_t length = in.U8();
            auto& blob = state.profiles[scene];
            if (set) {
                // The sum is computed as int, so it does not wrap at 16 bits. The block grows to
                // the end of the write, with zeros in any gap: start 258 and length 3 need 261
                // bytes and fill 258 to 260. A shorter write does not shrink it.
                if (blob.size() < start + length) blob.resize(start + length, 0);
                for (std::uint8_t i = 0; i < length; ++i) blob[start + i] = in.U8();
                r.frames.push_back(Ack(c));
                return;
            }
            DataReply data(c, {scene, High(start), Low(start), length});
            // Bytes past the stored block are answered as 0. The reply stops early when the frame
            // is full, though its header still echoes the length asked for.
            for (std::size_t i = start; i < start + length && data.Fits(1); ++i)
                data.Add({i < blob.size() ? blob[i] : std::uint8_t{0}});
            r.frames.push_back(data.Take());
            return;
        }
        case kSceneInfo: {
            PayloadReader in(c.payload, r, "GetSceneInfo");
            const std::uint8_t scene = in.U8();
            r.frames.push_back(DataReply(c, {scene}).Take());
            return;
        }
        case kSceneCurrent: {
            // Nothing is read from the request, so one that carries a payload is reported as
            // having the wrong length.
            PayloadReader in(c.payload, r, "Get_Cur_Scene");
            r.frames.push_back(DataReply(c, {state.currentScene}).Take());
            return;
        }
        default:
            if (c.sub >= 0x03 && c.sub <= 0x05) {  // the DSP-flash upgrade
                HandleUpgrade(c, r);
                return;
            }
            r.problem = "scene sub-command " + std::to_string(c.sub);
            return;
    }
}

void DeviceProtocol::HandleMcu(const Frame& c, Response& r) {
    const bool set = c.op == kOpSet;
    switch (c.sub) {
        case kMcuPcConnect: {
            PayloadReader in(c.payload, r, "PC_Connect");
            in.U8();
            return;  // a notice: the host reads nothing after it
        }
        case kMcuHandshake: {
            PayloadReader in(c.payload, r, "Hand_Connect");
            r.frames.push_back(
                DataReply(c, {handshake.status, handshake.model, handshake.mcuVersion, handshake.dspVersion}).Take());
            return;
        }
        case kMcuFlashVersion: {
            PayloadReader in(c.payload, r, "Get_Flash_Version");
            const auto& v = state.flashVersion;
            r.frames.push_back(DataReply(c, {v[0], v[1], v[2], v[3]}).Take());
            return;
        }
        case kMcuBootloaderVersion: {
            PayloadReader in(c.payload, r, "Get_Bootloader_Version");
            r.frames.push_back(DataReply(c, {state.bootloaderVersion}).Take());
            return;
        }
        case kMcuPassword: {
            PayloadReader in(c.payload, r, set ? "SetPWD" : "Get_PWD");
            if (!set) {
                // The layout is a length byte and its bytes, twice: password, then remark. When
                // neither is set the answer is 0, 0.
                Bytes payload = {static_cast<std::uint8_t>(state.password.size())};
                payload.insert(payload.end(), state.password.begin(), state.password.end());
                payload.push_back(static_cast<std::uint8_t>(state.remark.size()));
                payload.insert(payload.end(), state.remark.begin(), state.remark.end());
                r.frames.push_back(DataReply(c, std::move(payload)).Take());
                return;
            }
            // The length byte sizes the vector and the loop then fills it, which keeps the reads
            // in wire order. Bytes the payload lacks read as 0, and the reader reports the
            // shortfall.
            state.password.assign(in.U8(), 0);
            for (auto& b : state.password) b = in.U8();
            state.remark.assign(in.U8(), 0);
            for (auto& b : state.remark) b = in.U8();
            r.frames.push_back(Ack(c));
            return;
        }
        case kMcuReboot: {
            PayloadReader in(c.payload, r, "MCU_Reboot_Ctrl");
            r.frames.push_back(Ack(c));
            // The restart waits for the host's next read so that the acknowledgement queued above
            // can still be collected. It is requested whatever status that acknowledgement
            // carries.
            r.restart = Response::Restart::AfterNextRead;
            return;
        }
        case kMcuFactoryDefault: {
            PayloadReader in(c.payload, r, "Factory_Default_Ctrl");
            Frame ack = Ack(c);
            // Resets live and stored scenes, names, passwords and calibration in one go. The
            // handshake, inputCount, notReadyAcks and the upgrade sit beside state and keep their
            // values.
            if (AckReady(ack)) state = DeviceState{};
            r.frames.push_back(std::move(ack));
            return;
        }
        case kMcuPowerOffDelay: {
            PayloadReader in(c.payload, r, set ? "Set_Power_Off_Time" : "Get_Delay_Power_Off_Time");
            if (!set) {
                // High byte first: 5000 ms goes out as 0x13, 0x88.
                r.frames.push_back(DataReply(c, {High(state.powerOffDelayMs), Low(state.powerOffDelayMs)}).Take());
                return;
            }
            state.powerOffDelayMs = in.U16();
            r.frames.push_back(Ack(c));
            return;
        }
        default:
            if ((c.sub >= 0x01 && c.sub <= 0x04) || (c.sub >= 0xA0 && c.sub <= 0xA3)) {  // MCU, bootloader upgrade
                HandleUpgrade(c, r);
                return;
            }
            r.problem = "system sub-command " + std::to_string(c.sub);
            return;
    }
}

void DeviceProtocol::HandleKtv(const Frame& c, Response& r) {
    if (c.sub < 1 || c.sub > kKtvParams) {
        r.problem = "karaoke sub-command " + std::to_string(c.sub);
        return;
    }
    PayloadReader in(c.payload, r, "KTV");
    auto& value = state.karaoke[c.sub];
    if (c.op == kOpGet) {
        // The width follows the sub-command: an echo delay of 300 goes out as 0x01, 0x2C, the
        // other values as their low byte.
        r.frames.push_back(c.sub == kKtvEchoDelay ? DataReply(c, {High(value), Low(value)}).Take()
                                                  : DataReply(c, {Low(value)}).Take());
        return;
    }
    // Must use the same widths as the get above, or a correct command would be reported as having
    // the wrong length.
    value = c.sub == kKtvEchoDelay ? in.U16() : in.U8();
    r.frames.push_back(Ack(c));
}

}  // namespace simulator
