// A 32-bit image in cairo's layout (native-endian 0xAARRGGBB words, alpha premultiplied): what the
// canvas draws into and the decoded pictures it draws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "toolkit/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace toolkit {

class Image {
public:
    Image() = default;  // empty: no pixels
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new image of the given size, fully transparent; empty when the size is not positive or too large.
    static Image Create(int width, int height);

    // Draws into pixels the caller keeps alive and owns, e.g. a window surface. With opaque set the
    // alpha byte is ignored (0x00RRGGBB words, as an XRGB8888 window surface holds them).
    static Image Wrap(void* pixels, int width, int height, int stride, bool opaque);

    // Decodes a PNG into premultiplied pixels; empty on any error. stb_image's other formats are refused:
    // their decoders take memory and time for the size a header claims, however few bytes follow it.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);

    bool IsEmpty() const { return surface_ == nullptr; }
    int Width() const;
    int Height() const;
    Rect Bounds() const { return {0, 0, Width(), Height()}; }

    // The stored word at (x, y): premultiplied, so equal to the colour for opaque pixels. 0 outside.
    ARGB PixelAt(int x, int y) const;
    // The colour at (x, y) with the premultiplication undone.
    ARGB ColourAt(int x, int y) const;

    // Writes a PNG file; false on failure.
    bool SavePng(const std::string& path) const;

    cairo_surface_t* Surface() const { return surface_; }

private:
    explicit Image(cairo_surface_t* surface) : surface_(surface) {}

    cairo_surface_t* surface_ = nullptr;
};

// Undoes alpha premultiplication of one stored word.
ARGB Unpremultiply(std::uint32_t word);

}  // namespace toolkit
