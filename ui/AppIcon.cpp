#include "ui/AppIcon.h"

#include "toolkit/Canvas.h"

toolkit::Image DrawAppIcon(int size) {
    using toolkit::Point;
    using toolkit::Rect;
    toolkit::Image icon = toolkit::Image::Create(size, size);
    if (icon.IsEmpty()) return icon;
    toolkit::TextRenderer text;
    const toolkit::FontList fonts;
    toolkit::Canvas canvas(icon, text, fonts);
    const auto s = [size](int v) { return v * size / 64; };

    // The tile: two overlapping bands and four round corners.
    constexpr toolkit::ARGB kTile = 0xFF1E2A36;
    const int r = s(12);
    canvas.FillRect({r, 0, size - r, size}, kTile);
    canvas.FillRect({0, r, size, size - r}, kTile);
    for (const Point corner :
         {Point{0, 0}, Point{size - 2 * r, 0}, Point{0, size - 2 * r}, Point{size - 2 * r, size - 2 * r}})
        canvas.FillEllipse({corner.x, corner.y, corner.x + 2 * r, corner.y + 2 * r}, kTile);

    // Five bars of an equaliser, and the curve they make.
    constexpr int kHeights[] = {22, 34, 28, 40, 18};
    for (int i = 0; i < 5; ++i) {
        const int left = s(10 + i * 9);
        canvas.FillRect({left, s(54 - kHeights[i]), left + s(6), s(54)}, 0xFF3C8CE6);
    }
    const Point curve[] = {{s(8), s(36)}, {s(22), s(22)}, {s(34), s(30)}, {s(46), s(16)}, {s(56), s(26)}};
    canvas.DrawCurve(curve, s(3), 0xFFF0A030);
    return icon;
}
