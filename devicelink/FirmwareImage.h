// The firmware image layout: type, model, a 4-byte header sent as the upgrade start payload, the
// payload itself, a 4-byte tail and a big-endian 32-bit additive checksum of every byte before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/WinTypes.h"

inline constexpr std::size_t IMAGE_OVERHEAD = 14;                  // type, model, header, tail, checksum
inline constexpr std::size_t MIN_IMAGE_SIZE = IMAGE_OVERHEAD + 1;  // at least one payload byte
inline constexpr std::size_t MAX_IMAGE_SIZE = 0x100000;
inline constexpr std::size_t MAX_MERGED_SIZE = 0x200000;
inline constexpr std::size_t MAX_MERGED_RECORDS = 5;
inline constexpr BYTE MERGED_MARK = 0x73;
inline constexpr BYTE IMAGE_TYPE_MCU = 1;  // MCU and bootloader images
inline constexpr BYTE IMAGE_TYPE_DSP = 2;  // the DSP-flash record of a merged file

struct FirmwareImage {
    BYTE type = 0;
    BYTE model = 0;
    std::array<BYTE, 4> header{};
    std::vector<BYTE> payload;
    std::array<BYTE, 4> tail{};
    std::uint32_t storedChecksum = 0;    // the big-endian value at the end
    std::uint32_t computedChecksum = 0;  // the sum of every byte before it

    bool ChecksumHolds() const { return storedChecksum == computedChecksum; }
};

// The unsigned sum of the bytes, wrapping modulo 2^32.
std::uint32_t ImageChecksum(std::span<const BYTE> bytes);

// Splits the bytes of one image (at least MIN_IMAGE_SIZE of them).
FirmwareImage SplitImage(std::span<const BYTE> bytes);
