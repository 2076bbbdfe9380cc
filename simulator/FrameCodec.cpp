/*
 * Turns a Frame into the bytes sent on the wire and reads one back out of a host's output report.
 * Encoding and decoding share FrameChecksum, so both cover the same span, from the length byte to
 * the last payload byte. Decoding checks in a fixed order, because each test bounds the bytes the
 * next one reads, and it stops at the first failure.
 */
#include "simulator/FrameCodec.h"

namespace simulator {

// For 03 01 02 66 the sum is 0x6C, so the result is 0x94, and the two add up to 0x100.
std::uint8_t FrameChecksum(const std::uint8_t* fromLength, std::size_t count) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + fromLength[i]);
    return static_cast<std::uint8_t>(-sum);
}

Bytes EncodeFrame(const Frame& frame) {
    Bytes bytes;
    bytes.reserve(frame.payload.size() + 7);
    for (std::uint8_t b : {std::uint8_t{0xAA}, std::uint8_t{0x55}, static_cast<std::uint8_t>(frame.payload.size() + 3),
                           frame.group, frame.sub, frame.op})
        bytes.push_back(b);
    for (std::uint8_t b : frame.payload) bytes.push_back(b);
    bytes.push_back(FrameChecksum(bytes.data() + 2, bytes.size() - 2));
    return bytes;
}

std::optional<Frame> DecodeOutputReport(const std::uint8_t* report, std::size_t length, std::string& problem) {
    if (length != kOutputReportSize) {
        problem = "output report of " + std::to_string(length) + " bytes";
        return std::nullopt;
    }
    if (report[0] != 0) {
        problem = "report id " + std::to_string(report[0]);
        return std::nullopt;
    }
    const std::uint8_t* f = report + 1;
    if (f[0] != 0xAA || f[1] != 0x55) {
        problem = "no frame head";
        return std::nullopt;
    }
    const std::size_t frameLength = f[2];
    // Caps frameLength at 60, so the checksum read at f[63] is still report[64], the last byte.
    if (frameLength < 3 || frameLength - 3 > kMaxFramePayload) {
        problem = "frame length " + std::to_string(frameLength);
        return std::nullopt;
    }
    if (FrameChecksum(f + 2, frameLength + 1) != f[frameLength + 3]) {
        problem = "bad checksum";
        return std::nullopt;
    }
    for (std::size_t i = 1 + frameLength + 4; i < kOutputReportSize; ++i) {
        if (report[i] != 0) {
            problem = "report not zero-filled after the frame";
            return std::nullopt;
        }
    }
    return Frame{f[3], f[4], f[5], Bytes(f + 6, f + 6 + (frameLength - 3))};
}

}  // namespace simulator
