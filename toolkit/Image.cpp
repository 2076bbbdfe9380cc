/*
 * Owns cairo image surfaces and converts between plain and premultiplied colour. A null surface_
 * is the one sign of an empty image: creation failures are turned into it, and the accessors test
 * for it. Decode checks the bytes and the claimed size, lets stb_image unpack to RGBA, then
 * premultiplies each pixel into a surface from Create. Reading goes the other way, from PixelAt
 * through Unpremultiply to ColourAt.
 */
#include "toolkit/Image.h"

#include <cairo.h>
#include <stb/stb_image.h>

#include <cstring>
#include <memory>
#include <utility>

#include "toolkit/PngChunks.h"

namespace toolkit {
namespace {

// cairo refuses larger images.
constexpr int kMaxSide = 32767;
// Far more than any window shows; a picture claiming more is refused before memory is taken for it.
constexpr long long kMaxDecodedPixels = 1LL << 26;

// On failure cairo returns a surface in an error state, not null. It is released here and becomes
// nullptr, so IsEmpty is enough to detect it.
cairo_surface_t* CheckedSurface(cairo_surface_t* surface) {
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

// Adding 127 rounds to the nearest value: 255 at alpha 128 gives (32640 + 127) / 255 = 128. Alpha
// 255 leaves a channel unchanged.
std::uint32_t Premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return std::uint32_t{a} << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

}  // namespace

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(Image&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

Image Image::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
    return Image(CheckedSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)));
}

// Destroying the image frees the surface but not the pixels. A stride cairo does not accept, such
// as one that is not a multiple of 4, gives an empty image.
Image Image::Wrap(void* pixels, int width, int height, int stride, bool opaque) {
    if (!pixels || width <= 0 || height <= 0) return {};
    const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    return Image(CheckedSurface(
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), format, width, height, stride)));
}

std::optional<Image> Image::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) || !IsWholePng(bytes)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    const int size = static_cast<int>(bytes.size());
    // Reads only the header, so the size limits apply before any pixels are unpacked. 8192 x 8192
    // is exactly kMaxDecodedPixels and still passes.
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels) || width <= 0 || height <= 0 ||
        width > kMaxSide || height > kMaxSide || static_cast<long long>(width) * height > kMaxDecodedPixels)
        return std::nullopt;
    // The final 4 asks for RGBA whatever the file holds, which the four-byte steps below rely on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4), stbi_image_free);
    if (!rgba) return std::nullopt;
    Image image = Create(width, height);
    if (image.IsEmpty()) return std::nullopt;

    cairo_surface_t* surface = image.surface_;
    // cairo requires a flush before its pixels are touched directly and mark_dirty after they are
    // written.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const stbi_uc* src = rgba.get();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, src += 4) row[x] = Premultiply(src[0], src[1], src[2], src[3]);
    }
    cairo_surface_mark_dirty(surface);
    return image;
}

int Image::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }

int Image::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

ARGB Image::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    std::uint32_t word;
    std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_) + x * 4, 4);
    // cairo leaves the top byte of RGB24 undefined, so it is set to opaque here.
    if (cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24) word |= 0xFF000000u;
    return word;
}

ARGB Image::ColourAt(int x, int y) const { return Unpremultiply(PixelAt(x, y)); }

bool Image::SavePng(const std::string& path) const {
    return surface_ && cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Rounding in both directions loses detail at low alpha: 200 at alpha 128 is stored as 100 and
// comes back as (25500 + 64) / 128 = 199. The cap at 255 handles a channel larger than its alpha,
// which correct premultiplication does not produce.
ARGB Unpremultiply(std::uint32_t word) {
    const std::uint32_t a = word >> 24;
    if (a == 0) return 0;
    if (a == 255) return word;
    const auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un(word >> 16 & 0xFF) << 16 | un(word >> 8 & 0xFF) << 8 | un(word & 0xFF);
}

}  // namespace toolkit
