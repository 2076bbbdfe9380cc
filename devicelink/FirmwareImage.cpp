/*
 * Cuts the bytes of one image into the fields of a FirmwareImage and computes their sum, leaving
 * the comparison of the two checksums to the caller.
 */
#include "devicelink/FirmwareImage.h"

#include <algorithm>

std::uint32_t ImageChecksum(std::span<const BYTE> bytes) {
    std::uint32_t sum = 0;
    for (BYTE b : bytes) sum += b;
    return sum;
}

FirmwareImage SplitImage(std::span<const BYTE> bytes) {
    FirmwareImage image;
    const std::size_t size = bytes.size();
    image.type = bytes[0];
    image.model = bytes[1];
    std::copy_n(bytes.begin() + 2, 4, image.header.begin());
    // A 100-byte image yields 86 payload bytes, from offsets 6 to 91.
    image.payload.assign(bytes.begin() + 6, bytes.end() - 8);
    std::copy_n(bytes.end() - 8, 4, image.tail.begin());
    const auto stored = bytes.subspan(size - 4);
    image.storedChecksum =
        std::uint32_t{stored[0]} << 24 | std::uint32_t{stored[1]} << 16 | std::uint32_t{stored[2]} << 8 | stored[3];
    image.computedChecksum = ImageChecksum(bytes.first(size - 4));
    return image;
}
