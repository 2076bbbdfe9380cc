/*
 * Converts a scene name between wide text, its fixed block of UTF-16 code units and little-endian
 * bytes, keeping the last unit NUL on each store.
 */
#include "engine/SceneName.h"

#include <algorithm>

#include "platform/TextCodec.h"

std::wstring SceneName::ToWide() const {
    const auto end = std::find(units.begin(), units.end(), u'\0');
    return platform::Utf16ToWide(std::u16string_view(units.data(), static_cast<std::size_t>(end - units.begin())));
}

void SceneName::Assign(std::wstring_view text) {
    const std::u16string utf16 = platform::WideToUtf16(text);
    std::size_t count = std::min(utf16.size(), UNITS - 1);
    // Six letters and an emoji make 8 units: the cut at 7 would end on a high surrogate, so count
    // drops to 6.
    if (count > 0 && count < utf16.size() && utf16[count - 1] >= 0xD800 && utf16[count - 1] <= 0xDBFF) --count;
    units.fill(0);
    std::copy_n(utf16.begin(), count, units.begin());
}

std::array<std::uint8_t, SceneName::BYTES> SceneName::ToUtf16LeBytes() const {
    std::array<std::uint8_t, BYTES> bytes{};
    for (std::size_t i = 0; i < UNITS; ++i) {
        // Low byte first by arithmetic, whatever the host's byte order.
        bytes[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    return bytes;
}

void SceneName::AssignUtf16LeBytes(const std::array<std::uint8_t, BYTES>& bytes) {
    for (std::size_t i = 0; i < UNITS; ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    units[UNITS - 1] = 0;
}
