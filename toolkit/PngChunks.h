// The chunk structure of a PNG, checked before stb_image sees it: stb_image takes memory for a chunk's
// data at the length the chunk claims, before it finds the data missing.
#pragma once

#include <cstdint>
#include <span>

namespace toolkit {

// True when the bytes start with the PNG signature, every chunk up to IEND lies within them and no
// empty IDAT comes before the first one with data.
bool IsWholePng(std::span<const std::uint8_t> bytes);

}  // namespace toolkit
