// What the painting tests share: pictures made in the test and packed as PNG files into the skin, and
// reading back the pixels of a rendered window.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "toolkit/Image.h"

namespace toolkit_test {

// A picture of vertical stripes, one per colour, each `stripe` pixels wide.
inline toolkit::Image Stripes(const std::vector<toolkit::ARGB>& colours, int stripe, int height) {
    toolkit::Image image = toolkit::Image::Create(stripe * static_cast<int>(colours.size()), height);
    cairo_t* cr = cairo_create(image.Surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const toolkit::ARGB c = colours[i];
        cairo_set_source_rgba(cr, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0);
        cairo_rectangle(cr, static_cast<double>(i) * stripe, 0, stripe, height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return image;
}

// The PNG file of an image, as the skin archive holds it.
inline std::string PngBytes(const toolkit::Image& image) {
    std::string bytes;
    cairo_surface_write_to_png_stream(
        image.Surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

// The colour at the centre of a rectangle of an image.
inline toolkit::ARGB CentreColour(const toolkit::Image& image, const toolkit::Rect& rect) {
    return image.ColourAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

}  // namespace toolkit_test
