// The Base64 decoder on arbitrary text and capacities, and the encoder's round trip.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t capacity = size > 0 ? data[0] : 0;
    const std::string text(reinterpret_cast<const char*>(data), size);  // decoding stops at a NUL

    std::vector<unsigned char> out(capacity + 1, 0xA5);
    std::size_t length = capacity;
    if (Base64Decode(text.c_str(), out.data(), &length) && length > capacity) std::abort();
    if (out[capacity] != 0xA5) std::abort();  // nothing past the capacity

    std::string encoded;
    Base64Encode(data, size, encoded);
    std::vector<unsigned char> back(size + 3);
    std::size_t backLength = back.size();
    if (!Base64Decode(encoded.c_str(), back.data(), &backLength) || backLength != size) std::abort();
    for (std::size_t i = 0; i < size; ++i) {
        if (back[i] != data[i]) std::abort();
    }
    return 0;
}
