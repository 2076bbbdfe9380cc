/*
 * Compares rendered images with stored PNG references and offers exact pixel helpers for other
 * tests. MatchesGolden either writes the reference or decodes it, checks the size, counts the
 * pixels beyond the tolerance and, on failure, saves the actual and difference images. InkBounds
 * and SamePixels compare without tolerance, and EncodePng collects a PNG in memory.
 */
#include "GoldenImage.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {
namespace {

// Returns the largest difference among the four 8-bit channels, alpha included: 0xFF102030 against
// 0xFF142130 gives 4. The casts to int come before the subtraction, as an unsigned result would
// wrap when b is larger.
int ChannelDifference(toolkit::ARGB a, toolkit::ARGB b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return worst;
}

std::filesystem::path FailureFolder() { return std::filesystem::path(KORVANE_BINARY_DIR) / "golden-failures"; }

}  // namespace

::testing::AssertionResult MatchesGolden(const toolkit::Image& image, const std::string& name,
                                         GoldenTolerance tolerance) {
    const std::filesystem::path reference = std::filesystem::path(KORVANE_GOLDEN_DIR) / (name + ".png");
    // Only the presence of the variable counts, so even the value 0 turns writing on.
    if (std::getenv("KORVANE_UPDATE_GOLDEN")) {
        if (!image.SavePng(reference.string())) return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }

    std::ifstream in(reference, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which Decode refuses, so a missing and
    // an unreadable reference end in the same message.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<toolkit::Image> expected = toolkit::Image::Decode(bytes);
    if (!expected)
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (run with KORVANE_UPDATE_GOLDEN=1 to write it)";
    // The loops below use one set of coordinates for both images, so the sizes must agree first.
    if (expected->Width() != image.Width() || expected->Height() != image.Height())
        return ::testing::AssertionFailure() << name << ": size " << image.Width() << "x" << image.Height()
                                             << ", reference " << expected->Width() << "x" << expected->Height();

    toolkit::Image diff = toolkit::Image::Create(image.Width(), image.Height());
    long differing = 0;
    int worst = 0;
    cairo_surface_t* surface = diff.Surface();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int d = ChannelDifference(image.PixelAt(x, y), expected->PixelAt(x, y));
            // Taken before the tolerance test, so it also covers pixels that count as equal.
            worst = std::max(worst, d);
            if (d <= tolerance.channel) continue;
            ++differing;
            // The stride is in bytes and may exceed the width times four, so the row offset is
            // added to the byte pointer before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                         y * cairo_image_surface_get_stride(surface));
            row[x] = 0xFFFF0000u;
        }
    }
    // The cast drops the fraction: with the default share, 100 x 50 pixels allow 2.5, hence 2, and
    // 40 x 40 allow 0.8, hence none.
    const long allowed = static_cast<long>(tolerance.differing * image.Width() * image.Height());
    if (differing <= allowed) return ::testing::AssertionSuccess();

    // The red pixels were written behind cairo's back, so it must be told before the surface is
    // used for saving.
    cairo_surface_mark_dirty(surface);
    std::filesystem::create_directories(FailureFolder());
    image.SavePng((FailureFolder() / (name + ".actual.png")).string());
    diff.SavePng((FailureFolder() / (name + ".diff.png")).string());
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ (allowed " << allowed
                                         << "), worst channel difference " << worst << "; see " << FailureFolder();
}

toolkit::Rect InkBounds(const toolkit::Image& image, toolkit::ARGB background) {
    // Starts inside out so that the first differing pixel sets all four edges. Right and bottom
    // are exclusive: a lone pixel at (3, 2) gives {3, 2, 4, 3}.
    toolkit::Rect ink{image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.PixelAt(x, y) != background) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    // Without ink the inside-out start value is still there; callers get a plain zero rectangle
    // instead.
    return ink.IsEmpty() ? toolkit::Rect{} : ink;
}

bool SamePixels(const toolkit::Image& a, const toolkit::Image& b) {
    // Also keeps the loops from reading b outside its bounds.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    return true;
}

std::string EncodePng(const toolkit::Image& image) {
    std::string png;
    cairo_surface_write_to_png_stream(
        image.Surface(),
        [](void* out, const unsigned char* data, unsigned int length) {
            // Cairo delivers the file in pieces, each appended by its length because PNG data
            // contains zero bytes. The lambda captures nothing, as a C callback requires, and
            // reaches the string through the closure pointer.
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    return png;
}

}  // namespace testing_support
