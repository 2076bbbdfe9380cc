// The check that keeps the picture decoder from taking memory and time for data a file does not hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Image.h"
#include "toolkit/PngChunks.h"

using namespace toolkit;

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One chunk claiming `length` bytes of data, holding `data`, with a checksum the decoder does not read.
Bytes Chunk(const std::string& type, std::uint32_t length, const Bytes& data = {}) {
    Bytes chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(length >> shift));
    for (const char c : type) chunk.push_back(static_cast<std::uint8_t>(c));
    for (const std::uint8_t b : data) chunk.push_back(b);
    chunk.resize(chunk.size() + 4);
    return chunk;
}

Bytes Png(const std::vector<Bytes>& chunks) {
    Bytes png = kSignature;
    for (const Bytes& c : chunks) png.insert(png.end(), c.begin(), c.end());
    return png;
}

// A 3 x 2 picture whose second IDAT lost a byte of its length, which now claims 1.8 GB: the decoder
// took 2 GB for it before finding the data missing.
const Bytes kIdatLongerThanTheFile = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00, 0x00, 0x00,
    0x06, 0x62, 0x4B, 0x47, 0x44, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xA0, 0xBD, 0xA7, 0x93, 0x00, 0x00, 0x00,
    0x16, 0x49, 0x44, 0x41, 0x54, 0x08, 0x99, 0x58, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x9F, 0xE1, 0x3F, 0x43, 0x03,
    0x03, 0x2A, 0xF8, 0xFF, 0x1F, 0x00, 0x4E, 0xD4, 0x05, 0x7C, 0xFA, 0x2D, 0x31, 0x6E, 0x00, 0x00, 0x16, 0x49,
    0x44, 0x41, 0x54, 0x08, 0x99, 0x58, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x9F, 0xE1, 0x3F, 0x43, 0x03, 0x03, 0x2A,
    0xF8, 0xFF, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// A 7 x 2 grey picture whose first IDAT is empty: the decoder offset a null pointer by its length.
const Bytes kEmptyFirstIdat = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                               0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x02, 0x08, 0x04,
                               0x00, 0x00, 0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41,
                               0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44};

TEST(PngChunks, EveryChunkUpToTheEndMustLieWithinTheBytes) {
    const Bytes header = Chunk("IHDR", 13, Bytes(13, 0));
    const Bytes idat = Chunk("IDAT", 3, {1, 2, 3});
    Bytes endWithoutChecksum = Png({header, Chunk("IEND", 0)});
    endWithoutChecksum.resize(endWithoutChecksum.size() - 4);
    Bytes cutInsideChecksum = Png({header, idat, Chunk("IEND", 0)});
    cutInsideChecksum.resize(kSignature.size() + header.size() + idat.size() - 2);
    const struct {
        const char* what;
        Bytes bytes;
        bool whole;
    } cases[] = {
        {"whole", Png({header, idat, Chunk("IEND", 0)}), true},
        {"IEND's checksum missing, which the decoder never reads", endWithoutChecksum, true},
        {"the bytes after IEND are not read", Png({header, Chunk("IEND", 0), Chunk("IDAT", 0xFFFFFFF0)}), true},
        {"the long IDAT found by fuzzing", kIdatLongerThanTheFile, false},
        {"IDAT claims a byte more than it holds", Png({header, Chunk("IDAT", 4, {1, 2, 3}), Chunk("IEND", 0)}), false},
        {"IDAT claims 4 GB", Png({header, Chunk("IDAT", 0xFFFFFFFF, {1, 2, 3})}), false},
        {"an ancillary chunk claims more than the file", Png({header, Chunk("tEXt", 1 << 30), Chunk("IEND", 0)}),
         false},
        {"cut inside a checksum", cutInsideChecksum, false},
        {"no IEND", Png({header, idat}), false},
        {"an empty IDAT after one with data", Png({header, idat, Chunk("IDAT", 0), Chunk("IEND", 0)}), true},
        {"an empty IDAT first", Png({header, Chunk("IDAT", 0), idat, Chunk("IEND", 0)}), false},
        {"the empty IDAT found by fuzzing", kEmptyFirstIdat, false},
        {"only the signature", kSignature, false},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWholePng(c.bytes), c.whole) << c.what;
}

TEST(PngChunks, TheDecoderRefusesTheFilesFoundByFuzzing) {
    EXPECT_FALSE(Image::Decode(kIdatLongerThanTheFile));
    // A whole 1 x 1 TGA: stb_image reads it, but its TGA decoder fills whatever size the header claims
    // from the bytes past the end, seconds of work and hundreds of MB for a 20-byte file.
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8, 0x10, 0x20, 0x30, 0xFF};
    EXPECT_FALSE(Image::Decode(tga));
}

}  // namespace
