// The drawing the controls do. Coordinates are device pixels the caller has already scaled: the canvas
// adds no scale. Colours are 0xAARRGGBB and blend by their alpha. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/Font.h"
#include "toolkit/Geometry.h"
#include "toolkit/Image.h"
#include "toolkit/TextFlags.h"
#include "toolkit/TextRenderer.h"

typedef struct _cairo cairo_t;

namespace toolkit {

class Canvas {
public:
    // Draws into target, which must outlive the canvas; texts use fonts by index and the renderer's
    // caches. The starting clip is the whole target. On an empty target every call draws nothing.
    Canvas(Image& target, TextRenderer& text, const FontList& fonts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Narrows the clip to rect (within the current clip) for the scope's lifetime; scopes nest.
    class Clip {
    public:
        Clip(Canvas& canvas, const Rect& rect);
        ~Clip();
        Clip(const Clip&) = delete;
        Clip& operator=(const Clip&) = delete;

    private:
        Canvas& canvas_;
        Rect outer_;
    };

    // Skipped when the colour is fully transparent.
    void FillRect(const Rect& rect, ARGB colour);
    // FillRect of rect within the clip, held back until something else draws: an opaque FillRect that
    // covers all of it first makes it unseen, so it is never painted. For a window's backdrop.
    void FillBackdrop(const Rect& rect, ARGB colour);

    // Integer pens (below 1 count as 1) stay on whole pixels. The outline lies inside rect.
    void DrawRect(const Rect& rect, int penWidth, ARGB colour);
    // From `from` to just before `to`; a horizontal line at y covers the rows centred on y.
    void DrawLine(Point from, Point to, int penWidth, ARGB colour);
    // Dots as long as the pen is wide, with gaps as long.
    void DrawDottedLine(Point from, Point to, int penWidth, ARGB colour);

    // Anti-aliased and centred on the pixels the integer points name. Beziers: a start point, then
    // two control points and an end point per segment; any count but 3k + 1 (k >= 1) draws nothing.
    void DrawBeziers(std::span<const Point> points, double penWidth, ARGB colour);
    // A cardinal spline through every point; fewer than two draw nothing.
    void DrawCurve(std::span<const Point> points, double penWidth, ARGB colour, float tension = 0.5f);

    // Anti-aliased; angles in degrees, clockwise from +x (y grows downwards); the sweep is cut to one turn.
    void FillPie(const Rect& bounds, double startDegrees, double sweepDegrees, ARGB colour);
    void FillEllipse(const Rect& bounds, ARGB colour);

    // Text in rect with the DT_ flags of toolkit/TextFlags.h; an index no font has takes the default.
    void DrawText(std::wstring_view text, const Rect& rect, int fontIndex, ARGB colour, std::uint32_t flags);

    // The source part of image (all of it when source is empty; cut to the image) stretched onto dest,
    // blended by its own alpha times `alpha`.
    void DrawImage(const Image& image, const Rect& dest, const Rect& source = {}, std::uint8_t alpha = 255);

    // Measuring with the canvas's fonts, for controls that place things after a text: the size the text
    // takes drawn with these flags in a rectangle `width` pixels wide, and the caret offset before
    // character `index` of a text drawn with DT_SINGLELINE | DT_NOPREFIX (see TextRenderer).
    Size MeasureText(std::wstring_view text, int fontIndex, int width, std::uint32_t flags);
    int CaretOffset(std::wstring_view text, int fontIndex, std::size_t index);

    // Drawing straight on the context: the held-back backdrop is painted first, and none is held back
    // afterwards, as the canvas no longer knows the context's clip, transform and operator.
    cairo_t* Context();

private:
    struct Backdrop {
        Rect rect;
        ARGB colour;
    };

    void SetColour(ARGB colour);
    void PaintBackdrop();
    void StrokeLine(Point from, Point to, int penWidth, ARGB colour, bool dotted);
    void StrokeCurve(std::span<const PointF> beziers, double penWidth, ARGB colour);

    cairo_t* cr_;
    TextRenderer& text_;
    const FontList& fonts_;
    Rect clip_;  // what the Clip scopes leave drawable
    std::optional<Backdrop> backdrop_;
    bool contextLent_ = false;
};

}  // namespace toolkit
