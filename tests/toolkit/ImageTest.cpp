// Decoding pictures, saving canvases and drawing images with source and destination rectangles.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "../support/TempDir.h"
#include "CanvasFixture.h"
#include "GoldenImage.h"

using namespace toolkit;
using testing_support::CanvasFixture;
using testing_support::kWhite;

namespace {

// A 4 x 2 picture: opaque red, green, blue, white on top; half-transparent red and fully transparent
// below, then opaque black and grey.
Image Sample() {
    Image image = Image::Create(4, 2);
    cairo_t* cr = cairo_create(image.Surface());
    const struct {
        int x, y;
        double r, g, b, a;
    } pixels[] = {{0, 0, 1, 0, 0, 1},  {1, 0, 0, 1, 0, 1}, {2, 0, 0, 0, 1, 1}, {3, 0, 1, 1, 1, 1},
                  {0, 1, 1, 0, 0, .5}, {1, 1, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 1}, {3, 1, .5, .5, .5, 1}};
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const auto& p : pixels) {
        cairo_set_source_rgba(cr, p.r, p.g, p.b, p.a);
        cairo_rectangle(cr, p.x, p.y, 1, 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return image;
}

std::vector<std::uint8_t> PngBytes(const Image& image) {
    testing_support::TempDir dir;
    EXPECT_TRUE(image.SavePng(dir.file("sample.png")));
    const std::string bytes = testing_support::ReadBytes(dir.file("sample.png"));
    return {bytes.begin(), bytes.end()};
}

TEST(ImageDecode, RoundTripsThroughPngWithPremultipliedAlpha) {
    const Image sample = Sample();
    const std::optional<Image> decoded = Image::Decode(PngBytes(sample));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->Width(), 4);
    ASSERT_EQ(decoded->Height(), 2);
    EXPECT_EQ(decoded->PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(decoded->PixelAt(2, 0), 0xFF0000FFu);
    EXPECT_EQ(decoded->PixelAt(1, 1), 0x00000000u);
    // Stored premultiplied: half-transparent red is 0x80 alpha with red at half strength.
    const ARGB half = decoded->PixelAt(0, 1);
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
    EXPECT_NEAR(static_cast<int>(half >> 16 & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(decoded->ColourAt(0, 1) >> 16 & 0xFF), 255, 1);
}

// The PNG with the size in its header replaced (the decoder does not check the header's checksum).
std::vector<std::uint8_t> Claiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

TEST(ImageDecode, RefusesWhatIsNotAPicture) {
    const std::vector<std::uint8_t> png = PngBytes(Sample());
    ASSERT_TRUE(Image::Decode(Claiming(png, 4, 2)));
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'p', 'n', 'g'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 40),  // cut inside the header
        std::vector<std::uint8_t>(png.begin(), png.end() - 20),    // cut inside the pixels
        Claiming(png, 40000, 2),                                   // wider than an image can be
        Claiming(png, 20000, 20000),                               // refused before taking 1.6 GB
    };
    for (const auto& bytes : bad) EXPECT_FALSE(Image::Decode(bytes)) << bytes.size();
}

TEST(ImageDraw, CopiesTheSourcePartOntoTheDestination) {
    const Image sample = Sample();
    CanvasFixture f(20, 20);
    // Whole image at 1:1, then only its bottom-right pixel.
    f.canvas().DrawImage(sample, {2, 3, 6, 5});
    f.canvas().DrawImage(sample, {10, 10, 11, 11}, {3, 1, 4, 2});
    EXPECT_EQ(f.image().PixelAt(2, 3), 0xFFFF0000u);
    EXPECT_EQ(f.image().PixelAt(5, 3), kWhite);
    EXPECT_EQ(f.image().PixelAt(3, 4), kWhite);  // transparent: the background stays
    EXPECT_EQ(f.image().PixelAt(4, 4), 0xFF000000u);
    EXPECT_EQ(f.image().PixelAt(10, 10), 0xFF808080u);
    EXPECT_EQ(testing_support::InkBounds(f.image(), kWhite), (Rect{2, 3, 11, 11}));
}

TEST(ImageDraw, StretchesWithoutBleedingFromNeighbours) {
    const Image sample = Sample();
    CanvasFixture f(40, 40);
    // The blue pixel alone, stretched to 10 x 10: every pixel blue, none tinted by green or white.
    f.canvas().DrawImage(sample, {5, 5, 15, 15}, {2, 0, 3, 1});
    for (const Point p : {Point{5, 5}, Point{14, 5}, Point{5, 14}, Point{14, 14}, Point{9, 9}})
        EXPECT_EQ(f.image().PixelAt(p.x, p.y), 0xFF0000FFu) << p.x << "," << p.y;
    EXPECT_EQ(testing_support::InkBounds(f.image(), kWhite), (Rect{5, 5, 15, 15}));
}

TEST(ImageDraw, BlendsByPixelAlphaAndTheGivenAlpha) {
    const Image sample = Sample();
    CanvasFixture f(10, 10);
    f.canvas().DrawImage(sample, {0, 0, 1, 1}, {0, 1, 1, 2});       // half-transparent red
    f.canvas().DrawImage(sample, {1, 0, 2, 1}, {2, 1, 3, 2}, 128);  // black at half strength
    f.canvas().DrawImage(sample, {2, 0, 3, 1}, {2, 1, 3, 2}, 0);    // not drawn
    const ARGB pink = f.image().PixelAt(0, 0);
    EXPECT_EQ(pink >> 16 & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>(pink & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(f.image().PixelAt(1, 0) & 0xFF), 127, 2);
    EXPECT_EQ(f.image().PixelAt(2, 0), kWhite);
}

TEST(ImageDraw, SourceOutsideTheImageIsCut) {
    const Image sample = Sample();
    CanvasFixture f(20, 20);
    f.canvas().DrawImage(sample, {0, 0, 4, 4}, {10, 10, 20, 20});  // wholly outside: nothing
    EXPECT_TRUE(testing_support::InkBounds(f.image(), kWhite).IsEmpty());
    f.canvas().DrawImage(sample, {0, 0, 8, 2}, {2, 0, 8, 1});  // cut to the two pixels blue and white
    EXPECT_EQ(f.image().PixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(f.image().PixelAt(7, 1), kWhite);
}

TEST(ImageDraw, ACanvasOnAnEmptyImageDrawsNothing) {
    Image empty;
    TextRenderer text;
    const FontList fonts;
    Canvas canvas(empty, text, fonts);
    canvas.FillRect({0, 0, 10, 10}, 0xFF000000);
    canvas.DrawText(L"text", {0, 0, 50, 20}, 0, 0xFF000000, DT_SINGLELINE);
    canvas.DrawImage(Sample(), {0, 0, 4, 2});
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(Image::Create(0, 5).IsEmpty());
    EXPECT_TRUE(Image::Create(40000, 5).IsEmpty());
}

TEST(ImageWrap, DrawsIntoPixelsTheCallerOwns) {
    std::vector<std::uint32_t> pixels(8 * 4, 0x00ABCDEF);
    Image wrapped = Image::Wrap(pixels.data(), 8, 4, 8 * 4, true);
    ASSERT_FALSE(wrapped.IsEmpty());
    TextRenderer text;
    const FontList fonts;
    {
        Canvas canvas(wrapped, text, fonts);
        canvas.FillRect({1, 1, 3, 2}, 0xFF102030);
    }
    cairo_surface_flush(wrapped.Surface());
    EXPECT_EQ(pixels[1 * 8 + 1] & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xABCDEFu);
    EXPECT_EQ(wrapped.PixelAt(0, 0), 0xFFABCDEFu);  // alpha is not stored: the words read as opaque
}

}  // namespace
