#include "toolkit/PngChunks.h"

#include <algorithm>
#include <array>

namespace toolkit {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkHeader = 8;  // length and type
constexpr std::size_t kChunkCrc = 4;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

bool IsWholePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return false;
    const std::uint8_t* data = bytes.data();
    std::size_t at = kSignature.size();
    bool pixelData = false;
    while (bytes.size() - at >= kChunkHeader) {
        const std::uint32_t length = BigEndian32(data + at);
        const bool end = std::equal(data + at + 4, data + at + 8, "IEND");
        const bool idat = std::equal(data + at + 4, data + at + 8, "IDAT");
        at += kChunkHeader;
        if (length > bytes.size() - at) return false;
        // The decoder stops at IEND's data and never reads its checksum.
        if (end) return true;
        // Before the first IDAT with data the decoder has no buffer yet, and an empty one makes it
        // offset a null pointer.
        if (idat && length == 0 && !pixelData) return false;
        pixelData = pixelData || idat;
        at += length;
        if (bytes.size() - at < kChunkCrc) return false;
        at += kChunkCrc;
    }
    return false;
}

}  // namespace toolkit
