#include <gtest/gtest.h>

#include "ui/AppIcon.h"

namespace {

TEST(AppIcon, ATileOfTheAskedSizeWithRoundTransparentCorners) {
    for (const int size : {16, 32, 64, 128}) {
        const toolkit::Image icon = DrawAppIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        EXPECT_LT(icon.PixelAt(0, 0) >> 24, 0x20u) << size;
        EXPECT_LT(icon.PixelAt(size - 1, size - 1) >> 24, 0x20u) << size;
        EXPECT_EQ(icon.PixelAt(size / 2, 1) >> 24, 0xFFu) << size;
        EXPECT_EQ(icon.PixelAt(1, size / 2) >> 24, 0xFFu) << size;
    }
    EXPECT_TRUE(DrawAppIcon(0).IsEmpty());
}

}  // namespace
