// A white canvas of a given size with the fonts the toolkit tests draw with.
#pragma once

#include <cairo.h>

#include <memory>

#include "toolkit/Canvas.h"

namespace testing_support {

inline constexpr toolkit::ARGB kWhite = 0xFFFFFFFF;

// Families every machine that ran scripts/install-deps has, so text renders the same everywhere.
inline toolkit::FontList TestFonts() {
    toolkit::FontList fonts;
    fonts.defaultFont = {L"WenQuanYi Micro Hei", 12};
    fonts.fonts = {{L"WenQuanYi Micro Hei", 12}, {L"WenQuanYi Micro Hei", 14, true}, {L"DejaVu Sans", 11}};
    return fonts;
}

class CanvasFixture {
public:
    CanvasFixture(int width, int height, toolkit::ARGB background = kWhite)
        : image_(toolkit::Image::Create(width, height)), fonts_(TestFonts()) {
        Reset(background);
    }

    // Starts over on a plain background with a fresh canvas.
    void Reset(toolkit::ARGB background = kWhite) {
        canvas_.reset();
        canvas_ = std::make_unique<toolkit::Canvas>(image_, text_, fonts_);
        cairo_t* cr = canvas_->Context();
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, (background >> 16 & 0xFF) / 255.0, (background >> 8 & 0xFF) / 255.0,
                              (background & 0xFF) / 255.0, (background >> 24) / 255.0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    toolkit::Canvas& canvas() { return *canvas_; }
    toolkit::Image& image() { return image_; }
    toolkit::TextRenderer& text() { return text_; }
    toolkit::FontList& fonts() { return fonts_; }

private:
    toolkit::Image image_;
    toolkit::TextRenderer text_;
    toolkit::FontList fonts_;
    std::unique_ptr<toolkit::Canvas> canvas_;
};

}  // namespace testing_support
