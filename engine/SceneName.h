// The name of one scene slot: 8 UTF-16 code units (16 bytes on every platform), at most 7 characters
// and a terminating NUL. All zero means the slot has no name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct SceneName {
    static constexpr std::size_t UNITS = 8;
    static constexpr std::size_t BYTES = UNITS * 2;

    std::array<char16_t, UNITS> units{};

    bool IsEmpty() const { return units[0] == 0; }
    // The name up to its first NUL.
    std::wstring ToWide() const;
    // Stores at most 7 code units of the text, never half a surrogate pair; the rest is zero.
    void Assign(std::wstring_view text);

    // The 16 bytes as UTF-16LE, and back; a store keeps the last code unit NUL.
    std::array<std::uint8_t, BYTES> ToUtf16LeBytes() const;
    void AssignUtf16LeBytes(const std::array<std::uint8_t, BYTES>& bytes);

    friend bool operator==(const SceneName&, const SceneName&) = default;
};
