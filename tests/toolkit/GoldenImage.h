// Comparing rendered images with reference PNGs under tests/toolkit/golden/.
//
// To write the references anew (after a deliberate change of the drawing), run the tests with
// KORVANE_UPDATE_GOLDEN=1: every golden comparison then stores what it rendered and passes. Look at the
// changed PNGs before committing them. A failed comparison leaves the rendered image and a difference
// image under <build>/golden-failures/.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "toolkit/Image.h"

namespace testing_support {

struct GoldenTolerance {
    int channel = 4;            // largest difference of one premultiplied channel that counts as equal
    double differing = 0.0005;  // share of the pixels that may differ by more
};

// Compares image with the reference "<name>.png".
::testing::AssertionResult MatchesGolden(const toolkit::Image& image, const std::string& name,
                                         GoldenTolerance tolerance = {});

// The smallest rectangle holding every pixel that differs from `background`; empty when none does.
toolkit::Rect InkBounds(const toolkit::Image& image, toolkit::ARGB background);

// True when the two images have the same size and the same pixels.
bool SamePixels(const toolkit::Image& a, const toolkit::Image& b);

// The image as the bytes of a PNG file, for skin archives built in a test.
std::string EncodePng(const toolkit::Image& image);

}  // namespace testing_support
