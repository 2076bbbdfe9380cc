/*
 * Converts bytes to Base64 text and back. Both encoders size their output with EncodedLength and
 * share EncodeInto, one filling a caller's buffer and the other a string. The decoder looks
 * characters up in a table built from the same alphabet and collects four of them before writing
 * up to three bytes.
 */
#include "engine/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int SKIPPED = -1;
constexpr int PADDING = -2;

constexpr std::array<int, 256> DECODE_TABLE = [] {
    std::array<int, 256> table{};
    // Bytes outside the alphabet, such as line breaks, stay SKIPPED and are passed over in
    // decoding.
    table.fill(SKIPPED);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = i;
    table['='] = PADDING;
    return table;
}();

// Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
constexpr std::size_t EncodedLength(std::size_t dataLength) { return (dataLength + 2) / 3 * 4; }

// Writes the text of data (without NUL) to out, which has room for EncodedLength characters.
void EncodeInto(const unsigned char* data, std::size_t dataLength, char* out) {
    std::size_t i = 0;
    for (; i + 3 <= dataLength; i += 3) {
        const unsigned b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        *out++ = ALPHABET[b0 >> 2];
        *out++ = ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = ALPHABET[((b1 & 15) << 2) | (b2 >> 6)];
        *out++ = ALPHABET[b2 & 63];
    }
    if (dataLength - i == 1) {
        const unsigned b0 = data[i];
        *out++ = ALPHABET[b0 >> 2];
        *out++ = ALPHABET[(b0 & 3) << 4];
        *out++ = '=';
        *out++ = '=';
    } else if (dataLength - i == 2) {
        const unsigned b0 = data[i], b1 = data[i + 1];
        *out++ = ALPHABET[b0 >> 2];
        *out++ = ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = ALPHABET[(b1 & 15) << 2];
        *out++ = '=';
    }
}

}  // namespace

bool Base64EncodeBuf(const unsigned char* data, std::size_t dataLength, char* out, std::size_t* length) {
    if (!out || !length || *length == 0 || (!data && dataLength > 0)) return false;
    const std::size_t textLength = EncodedLength(dataLength);
    // Room for the NUL is required but not reported: 3 bytes need a buffer of 5 and return a
    // length of 4.
    if (*length < textLength + 1) return false;
    EncodeInto(data, dataLength, out);
    out[textLength] = '\0';
    *length = textLength;
    return true;
}

bool Base64Encode(const unsigned char* data, std::size_t dataLength, std::string& out) {
    out.clear();
    // Null data counts as empty input, whatever dataLength says.
    if (!data) return true;
    out.resize(EncodedLength(dataLength));
    EncodeInto(data, dataLength, out.data());
    return true;
}

bool Base64Decode(const char* text, unsigned char* out, std::size_t* length) {
    if (!text || !out || !length) return false;
    // *length is the capacity on entry and the byte count on success. On failure it stays
    // unchanged, though earlier groups may already be in out.
    const std::size_t capacity = *length;
    std::size_t written = 0;
    std::uint32_t bits = 0;
    int characters = 0;
    int padding = 0;
    for (const char* p = text; *p; ++p) {
        const int value = DECODE_TABLE[static_cast<unsigned char>(*p)];
        if (value == SKIPPED) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(value == PADDING ? 0 : value);
        if (value == PADDING) ++padding;
        // A last group of fewer than four characters is never written.
        if (++characters < 4) continue;

        // Three or four "=" leave nothing of the group.
        const std::size_t count = padding >= 3 ? 0 : static_cast<std::size_t>(3 - padding);
        if (written + count > capacity) return false;
        // The group holds 24 bits, taken from the top: "TWE=" gives 0x4D6100 with one padding, so
        // 0x4D and 0x61 are written.
        for (std::size_t i = 0; i < count; ++i) out[written++] = static_cast<unsigned char>(bits >> (16 - 8 * i));
        bits = 0;
        characters = 0;
        padding = 0;
    }
    *length = written;
    return true;
}
