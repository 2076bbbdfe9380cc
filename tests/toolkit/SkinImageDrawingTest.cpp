// Images of the skin drawn as controls describe them: the scale's variant, dest relative to the
// control and scaled, source in the file's pixels.
#include <cairo.h>

#include "tests/toolkit/GoldenImage.h"

#include "tests/toolkit/CanvasFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/SkinImageDrawing.h"

namespace {

using toolkit::ARGB;
using toolkit::Image;
using toolkit::Rect;

// A picture of one colour, as PNG bytes.
std::string PlainPng(int width, int height, ARGB colour) {
    Image image = Image::Create(width, height);
    cairo_t* cr = cairo_create(image.Surface());
    cairo_set_source_rgb(cr, (colour >> 16 & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
    cairo_paint(cr);
    if (width > 10) {
        // The right half of a wide picture is black, so that a source rectangle shows.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, width / 2, 0, width - width / 2, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return testing_support::EncodePng(image);
}

class SkinImageDrawingTest : public toolkit_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        UseSkin({{"img/logo.png", PlainPng(20, 10, 0xFFE02020)}, {"img/logo@150.png", PlainPng(30, 15, 0xFF2020E0)}});
        manager.SetDPI(96);
    }

    testing_support::CanvasFixture fixture{100, 60};
    toolkit::CPaintManagerUI manager;
};

TEST_F(SkinImageDrawingTest, DrawsTheScalesVariantWhereTheDescriptionSays) {
    const Rect item{10, 10, 90, 50};
    ASSERT_TRUE(toolkit::DrawSkinImage(fixture.canvas(), &manager, item,
                                       L"file='img/logo.png' dest='4,4,14,14' source='0,0,10,10'"));
    EXPECT_EQ(fixture.image().ColourAt(15, 15), 0xFFE02020u);
    EXPECT_EQ(testing_support::InkBounds(fixture.image(), testing_support::kWhite), (Rect{14, 14, 24, 24}));

    fixture.Reset();
    manager.SetDPI(144);
    ASSERT_TRUE(toolkit::DrawSkinImage(fixture.canvas(), &manager, item, L"img/logo.png"));
    // The whole control, from the 150 per cent file.
    EXPECT_EQ(fixture.image().ColourAt(12, 12), 0xFF2020E0u);
    EXPECT_EQ(testing_support::InkBounds(fixture.image(), testing_support::kWhite), item);

    fixture.Reset();
    ASSERT_TRUE(toolkit::DrawSkinImage(fixture.canvas(), &manager, item, L"res='img/logo.png' dest='0,0,10,10'"));
    EXPECT_EQ(testing_support::InkBounds(fixture.image(), testing_support::kWhite), (Rect{10, 10, 25, 25}));
}

TEST_F(SkinImageDrawingTest, NothingForImagesTheArchiveDoesNotHold) {
    for (const wchar_t* description : {L"", L"img/none.png", L"file='' dest='0,0,5,5'"})
        EXPECT_FALSE(toolkit::DrawSkinImage(fixture.canvas(), &manager, {0, 0, 50, 50}, description));
    EXPECT_TRUE(testing_support::InkBounds(fixture.image(), testing_support::kWhite).IsEmpty());
}

}  // namespace
