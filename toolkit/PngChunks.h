// The chunk structure of a PNG, checked before stb_image sees it: stb_image takes memory for a chunk's
// data at the length the chunk claims, before it finds the data missing.
#pragma once

#include <cstdint>
#include <span>

namespace toolkit {

// False when the bytes are a PNG whose chunks up to IEND do not all lie within them; true for a whole
// PNG and for bytes that are not a PNG at all (left to the other decoders).
bool PngChunksWithin(std::span<const std::uint8_t> bytes);

}  // namespace toolkit
