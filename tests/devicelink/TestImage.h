// Firmware image files for tests: [type, model] + header + payload + tail + big-endian checksum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "tests/support/TempDir.h"

namespace link_test {

// Builds test files in memory and writes them to disk. Bytes() lays the parts end to end and
// appends the plain 32-bit sum of everything before it. PatternPayload supplies the payload, and
// WritePath turns a byte vector into a file and returns its wide path. MergedFile packs several
// byte records behind one table of their sizes.
struct TestImage {
    std::uint8_t type = 1;
    std::uint8_t model = 0x24;
    std::vector<std::uint8_t> header = {0x11, 0x22, 0x33, 0x44};
    std::vector<std::uint8_t> payload;
    std::vector<std::uint8_t> tail = {0xA1, 0xA2, 0xA3, 0xA4};
    std::optional<std::uint32_t> checksum;  // the right one unless given

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> bytes = {type, model};
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        std::uint32_t sum = 0;
        for (std::uint8_t b : bytes) sum += b;
        // With the defaults and an empty payload the sum is 857, stored as 00 00 03 59. A given
        // checksum goes in unchanged, so a test can store a wrong one.
        const std::uint32_t stored = checksum.value_or(sum);
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(stored >> shift));
        return bytes;
    }
};

// A payload whose bytes tell their position apart.
inline std::vector<std::uint8_t> PatternPayload(std::size_t size) {
    std::vector<std::uint8_t> payload(size);
    // The i / 251 term shifts a pattern that would otherwise repeat every 256 bytes: byte 0 is 1,
    // but byte 256 is 2.
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + i / 251 + 1);
    return payload;
}

inline std::wstring WritePath(const testing_support::TempDir& dir, const std::string& name,
                              const std::vector<std::uint8_t>& bytes) {
    testing_support::WriteBytes(dir.file(name), std::string(bytes.begin(), bytes.end()));
    return platform::Utf8ToWide(dir.file(name));
}

// A merged file: head bytes, the record count, big-endian record sizes, the records.
inline std::vector<std::uint8_t> MergedFile(std::uint8_t head0, std::uint8_t head1,
                                            const std::vector<std::vector<std::uint8_t>>& records,
                                            std::optional<std::uint32_t> sizeOverride = {}) {
    // The count is one byte, so 256 records would be stored as 0.
    std::vector<std::uint8_t> bytes = {head0, head1, static_cast<std::uint8_t>(records.size())};
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Only the first size can be overridden; its record keeps its bytes, so size and content
        // can disagree.
        const std::uint32_t size =
            i == 0 && sizeOverride ? *sizeOverride : static_cast<std::uint32_t>(records[i].size());
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(size >> shift));
    }
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

}  // namespace link_test
