// The device's side of the frame: AA 55, length (payload + 3), group, sub-command, operation type,
// payload, checksum (the bytes from the length to the checksum sum to 0 modulo 256). Output reports
// from the host carry one frame after the report id 0; input reports carry frames anywhere in 64 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kOutputReportSize = 65;
inline constexpr std::size_t kInputReportSize = 64;
inline constexpr std::size_t kMaxFramePayload = 57;

inline constexpr std::uint8_t kOpSet = 0xBB;
inline constexpr std::uint8_t kOpGet = 0x66;
inline constexpr std::uint8_t kOpData = 0xDD;
inline constexpr std::uint8_t kOpAck = 0xEE;
inline constexpr std::uint8_t kAckReady = 0x0A;
inline constexpr std::uint8_t kNotReady = 0x60;

inline constexpr std::uint8_t kGroupDsp = 1;
inline constexpr std::uint8_t kGroupScene = 2;
inline constexpr std::uint8_t kGroupMcu = 3;
inline constexpr std::uint8_t kGroupKtv = 7;

struct Frame {
    std::uint8_t group = 0;
    std::uint8_t sub = 0;
    std::uint8_t op = 0;
    Bytes payload;

    friend bool operator==(const Frame&, const Frame&) = default;
};

// The frame's bytes, from AA to the checksum.
Bytes EncodeFrame(const Frame& frame);

// The checksum byte for the bytes from the length byte up to (not including) the checksum.
std::uint8_t FrameChecksum(const std::uint8_t* fromLength, std::size_t count);

// Reads the frame of one output report; on a malformed report, empty with the reason in problem.
std::optional<Frame> DecodeOutputReport(const std::uint8_t* report, std::size_t length, std::string& problem);

}  // namespace simulator
