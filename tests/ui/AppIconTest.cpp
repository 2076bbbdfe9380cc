/*
 * Checks the application icon's size and alpha, and that it is empty until a skin archive is set.
 */
#include <gtest/gtest.h>

#include "embedded/skin.h"
#include "toolkit/SkinResources.h"
#include "ui/AppIcon.h"

namespace {

TEST(AppIcon, TheSkinsLogoAtItsLargestScaleWithRoundTransparentCorners) {
    EXPECT_TRUE(LoadAppIcon().IsEmpty());  // no skin yet
    ASSERT_TRUE(toolkit::skin::SetArchive(embedded::skin::Bytes(), embedded::skin::Password()));
    const toolkit::Image icon = LoadAppIcon();
    // The icon is examined after the reset, so its pixels must outlive the archive.
    toolkit::skin::Reset();
    ASSERT_FALSE(icon.IsEmpty());
    const int size = icon.Width();
    EXPECT_EQ(size, 72);  // the 24-pixel logo at 300 per cent
    EXPECT_EQ(icon.Height(), size);
    // The shift leaves only alpha: nearly clear at corners, opaque near edge midpoints.
    EXPECT_LT(icon.PixelAt(0, 0) >> 24, 0x20u);
    EXPECT_LT(icon.PixelAt(size - 1, size - 1) >> 24, 0x20u);
    EXPECT_EQ(icon.PixelAt(size / 2, 3) >> 24, 0xFFu);
    EXPECT_EQ(icon.PixelAt(3, size / 2) >> 24, 0xFFu);
}

}  // namespace
