/*
 * Turns the controls' drawing calls into cairo operations on the target's surface, with text
 * handed on to the shared renderer. A backdrop can be held back in backdrop_, so drawing methods
 * run PaintBackdrop before their own output to keep the stacking order, and FillRect first checks
 * whether it can drop the backdrop instead. Clip scopes keep two records in step: cairo's own
 * clip, which limits the pixels, and clip_, which the backdrop logic compares against.
 */
#include "toolkit/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/CurveMath.h"

namespace toolkit {

Canvas::Canvas(Image& target, TextRenderer& text, const FontList& fonts)
    : cr_(cairo_create(target.Surface())), text_(text), fonts_(fonts), clip_(target.Bounds()) {}

Canvas::~Canvas() {
    // A backdrop that nothing was drawn over is still pending here and needs the context to reach
    // the target.
    PaintBackdrop();
    cairo_destroy(cr_);
}

cairo_t* Canvas::Context() {
    PaintBackdrop();
    // Nothing resets this flag: the caller may draw through the pointer at any later time without
    // PaintBackdrop running, so from here on FillBackdrop paints at once.
    contextLent_ = true;
    return cr_;
}

// A pending backdrop is not painted on entry, so a covering fill inside the scope can still drop
// it.
Canvas::Clip::Clip(Canvas& canvas, const Rect& rect) : canvas_(canvas), outer_(canvas.clip_) {
    canvas_.clip_ = outer_.Intersect(rect);
    cairo_save(canvas_.cr_);
    // cairo accepts negative sizes and draws the rectangle the other way, so an inverted rect
    // would leave an area open; a size of 0 clips everything away.
    cairo_rectangle(canvas_.cr_, rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    cairo_clip(canvas_.cr_);
}

Canvas::Clip::~Clip() {
    // Pops the newest saved state, so nested scopes have to end in the reverse order of their
    // creation.
    cairo_restore(canvas_.cr_);
    canvas_.clip_ = outer_;
}

// cairo takes components from 0 to 1, not premultiplied: 0x80FF0000 becomes red 1.0 with alpha 128
// / 255, about 0.5.
void Canvas::SetColour(ARGB colour) {
    cairo_set_source_rgba(cr_, (colour >> 16 & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                          (colour >> 24) / 255.0);
}

void Canvas::FillRect(const Rect& rect, ARGB colour) {
    if ((colour >> 24) == 0 || rect.IsEmpty()) return;
    // The backdrop may go only if the part of this fill that the clip lets through covers it
    // whole. With a backdrop 100 wide and a clip since narrowed to 40, the intersection is 40
    // wide, differs, and the backdrop is painted. A translucent fill would let it show through,
    // hence the alpha test.
    if (backdrop_ && (colour >> 24) == 0xFF && rect.Intersect(clip_).Intersect(backdrop_->rect) == backdrop_->rect)
        backdrop_.reset();  // every pixel of it is about to be replaced
    PaintBackdrop();
    SetColour(colour);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr_);
}

void Canvas::FillBackdrop(const Rect& rect, ARGB colour) {
    // There is room for one backdrop, so an earlier one is painted before it is replaced.
    PaintBackdrop();
    // Cut now, because PaintBackdrop later paints with the clip reset.
    const Rect area = rect.Intersect(clip_);
    if ((colour >> 24) == 0 || area.IsEmpty()) return;
    backdrop_ = Backdrop{area, colour};
    if (contextLent_) PaintBackdrop();
}

void Canvas::PaintBackdrop() {
    if (!backdrop_) return;
    const Backdrop backdrop = *backdrop_;
    // Emptied before the FillRect below, which calls PaintBackdrop again: finding nothing held is
    // what ends the recursion.
    backdrop_.reset();
    // The clip may have narrowed since; the rectangle already lies within the clip it was asked under.
    cairo_save(cr_);
    cairo_reset_clip(cr_);
    FillRect(backdrop.rect, backdrop.colour);
    cairo_restore(cr_);
}

void Canvas::DrawRect(const Rect& rect, int penWidth, ARGB colour) {
    PaintBackdrop();
    if (rect.IsEmpty()) return;
    const int w = std::max(penWidth, 1);
    SetColour(colour);
    // The frame is the rectangle less its inside, so every edge covers whole pixels.
    cairo_save(cr_);
    // Under the even-odd rule the inner rectangle counts as a hole in the outer one.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    // When the edges meet there is no inside: a rect 5 wide with a pen of 3 fails 5 > 6 and is
    // filled solid.
    if (rect.Width() > 2 * w && rect.Height() > 2 * w)
        cairo_rectangle(cr_, rect.left + w, rect.top + w, rect.Width() - 2 * w, rect.Height() - 2 * w);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas::StrokeLine(Point from, Point to, int penWidth, ARGB colour, bool dotted) {
    PaintBackdrop();
    if (from == to) return;
    const int w = std::max(penWidth, 1);
    // An odd pen centred on a whole coordinate would straddle two pixel rows: move it to their middle.
    const double offset = w % 2 ? 0.5 : 0.0;
    // A straight line is moved only across its direction, since moving it along would leave
    // half-covered pixels at its ends. From (2,5) to (8,5) with pen 1, ox is 0 and oy is 0.5, so
    // it fills row 5 from pixel 2 to 7. Slanted lines move both ways.
    const double ox = from.x == to.x || from.y != to.y ? offset : 0.0;
    const double oy = from.y == to.y || from.x != to.x ? offset : 0.0;
    cairo_save(cr_);
    SetColour(colour);
    cairo_set_line_width(cr_, w);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    if (dotted) {
        const double dash = w;
        // With a single entry cairo uses the same length for dashes and gaps.
        cairo_set_dash(cr_, &dash, 1, 0);
    }
    cairo_move_to(cr_, from.x + ox, from.y + oy);
    cairo_line_to(cr_, to.x + ox, to.y + oy);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::DrawLine(Point from, Point to, int penWidth, ARGB colour) {
    StrokeLine(from, to, penWidth, colour, false);
}

void Canvas::DrawDottedLine(Point from, Point to, int penWidth, ARGB colour) {
    StrokeLine(from, to, penWidth, colour, true);
}

void Canvas::StrokeCurve(std::span<const PointF> beziers, double penWidth, ARGB colour) {
    PaintBackdrop();
    // Also catches the empty result CardinalSplineToBeziers gives for fewer than two points,
    // before beziers[0] is read.
    if (beziers.size() < 4 || penWidth <= 0) return;
    cairo_save(cr_);
    SetColour(colour);
    // The fast rasteriser is still anti-aliased, looks the same on thin pens and halves the time of
    // the long curves the curve editor redraws while dragging.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
    cairo_set_line_width(cr_, penWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    // Integer points name pixels; their centres are half a pixel further in.
    cairo_move_to(cr_, beziers[0].x + 0.5, beziers[0].y + 0.5);
    for (std::size_t i = 1; i + 2 < beziers.size(); i += 3)
        cairo_curve_to(cr_, beziers[i].x + 0.5, beziers[i].y + 0.5, beziers[i + 1].x + 0.5, beziers[i + 1].y + 0.5,
                       beziers[i + 2].x + 0.5, beziers[i + 2].y + 0.5);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::DrawBeziers(std::span<const Point> points, double penWidth, ARGB colour) {
    // The size test comes first, as size() - 1 would wrap round for an empty span. Seven points
    // pass (6 % 3 is 0), six do not.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
    std::vector<PointF> beziers;
    beziers.reserve(points.size());
    for (const Point p : points) beziers.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    StrokeCurve(beziers, penWidth, colour);
}

void Canvas::DrawCurve(std::span<const Point> points, double penWidth, ARGB colour, float tension) {
    // The temporary vector lives until the call returns, so the span made from it stays valid.
    StrokeCurve(CardinalSplineToBeziers(points, tension), penWidth, colour);
}

void Canvas::FillPie(const Rect& bounds, double startDegrees, double sweepDegrees, ARGB colour) {
    PaintBackdrop();
    if (bounds.IsEmpty() || sweepDegrees == 0 || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
    const double sweep = std::clamp(sweepDegrees, -360.0, 360.0);
    const double rx = bounds.Width() / 2.0, ry = bounds.Height() / 2.0;
    // The arc below is drawn on a unit circle that is then stretched, which would shift the
    // angles. In a 100 x 50 box, 45 degrees becomes a parameter of about 63.4 degrees, whose
    // stretched point lies at 45 degrees again.
    const double a0 = EllipseParameter(startDegrees, rx, ry);
    const double a1 = EllipseParameter(startDegrees + sweep, rx, ry);
    cairo_save(cr_);
    cairo_translate(cr_, bounds.left + rx, bounds.top + ry);
    cairo_scale(cr_, rx, ry);
    cairo_move_to(cr_, 0, 0);
    // cairo_arc adds whole turns until the end angle is not below the start, so a sweep of -90
    // would come out as 270 the other way round.
    if (sweep > 0)
        cairo_arc(cr_, 0, 0, 1, a0, a1);
    else
        cairo_arc_negative(cr_, 0, 0, 1, a0, a1);
    cairo_close_path(cr_);
    cairo_restore(cr_);  // the path keeps its shape; fill with the identity transform
    SetColour(colour);
    cairo_fill(cr_);
}

void Canvas::FillEllipse(const Rect& bounds, ARGB colour) {
    PaintBackdrop();
    if (bounds.IsEmpty()) return;
    const double rx = bounds.Width() / 2.0, ry = bounds.Height() / 2.0;
    cairo_save(cr_);
    cairo_translate(cr_, bounds.left + rx, bounds.top + ry);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr_);
    SetColour(colour);
    cairo_fill(cr_);
}

void Canvas::DrawText(std::wstring_view text, const Rect& rect, int fontIndex, ARGB colour, std::uint32_t flags) {
    PaintBackdrop();
    text_.Draw(cr_, fonts_.At(fontIndex), text, rect, colour, flags);
}

// The renderer gets no context here, so a held-back backdrop can stay pending.
Size Canvas::MeasureText(std::wstring_view text, int fontIndex, int width, std::uint32_t flags) {
    return text_.Measure(fonts_.At(fontIndex), text, width, flags);
}

int Canvas::CaretOffset(std::wstring_view text, int fontIndex, std::size_t index) {
    return text_.CaretOffset(fonts_.At(fontIndex), text, index);
}

void Canvas::DrawImage(const Image& image, const Rect& dest, const Rect& source, std::uint8_t alpha) {
    PaintBackdrop();
    if (image.IsEmpty() || dest.IsEmpty() || alpha == 0) return;
    const Rect src = (source.IsEmpty() ? image.Bounds() : source).Intersect(image.Bounds());
    if (src.IsEmpty()) return;

    // A sub-surface, so that stretching pads with the part's own edge and not its neighbours in the image.
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(image.Surface(), src.left, src.top, src.Width(), src.Height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    // The pattern holds its own reference to the surface.
    cairo_surface_destroy(part);
    const bool sameSize = src.Width() == dest.Width() && src.Height() == dest.Height();
    // At equal sizes pixels map one to one and need no interpolation.
    cairo_pattern_set_filter(pattern, sameSize ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t matrix;
    // A pattern matrix maps from the canvas to the source, hence source over destination. A part
    // 10 wide drawn 20 wide at left 100 reads x = 110 from (110 - 100) * 0.5 = 5.
    cairo_matrix_init_scale(&matrix, static_cast<double>(src.Width()) / dest.Width(),
                            static_cast<double>(src.Height()) / dest.Height());
    cairo_matrix_translate(&matrix, -dest.left, -dest.top);
    cairo_pattern_set_matrix(pattern, &matrix);

    cairo_save(cr_);
    cairo_set_source(cr_, pattern);
    cairo_rectangle(cr_, dest.left, dest.top, dest.Width(), dest.Height());
    // Painting fills the whole clip and the padded pattern has no end, so the clip is what
    // confines the image to dest.
    cairo_clip(cr_);
    if (alpha == 255)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha / 255.0);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
}

}  // namespace toolkit
