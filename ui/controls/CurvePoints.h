// What the two curve views share: the frequencies of their vertical grid lines, the conversion of
// computed coordinates to whole pixels, and the stroke of a curve's points as one poly-Bezier.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "toolkit/Canvas.h"

// 20 to 100 Hz in tens, to 1 kHz in hundreds, to 10 kHz in thousands, and 20 kHz (the right edge,
// which is not drawn).
inline constexpr std::array<int, 28> kFrequencyGridValues = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,   600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};

// Whole pixels of a computed coordinate, towards zero or to the nearest; coordinates far outside any
// window (levels of -400 dB, a frequency of 0) are held at a large finite value, a NaN gives 0.
int TruncateToPixel(double v);
int RoundToPixel(double v);

// Strokes all points but the last as connected cubic Beziers (a start point, then two control points
// and an end point per segment), anti-aliased. A count that does not make whole segments keeps the
// longest run of whole segments from the start; when fewer than four points remain, nothing is drawn.
void DrawCurveBeziers(toolkit::Canvas& canvas, const std::vector<toolkit::Point>& points, double penWidth,
                      toolkit::ARGB colour);

// Takes n channels' curves (at most as many as the tables hold and the spans give) and their show
// flags; every other channel is cleared and not shown. Returns the count taken, or -1 (nothing
// changed) for n of 0 or less.
template <class Points, std::size_t Channels, class Flag, class Shown>
int CopyCurveChannels(std::span<const Points> freq, std::span<const Points> level, int n, std::span<const Flag> show,
                      std::array<Shown, Channels>& shown, std::array<Points, Channels>& toFreq,
                      std::array<Points, Channels>& toLevel) {
    if (n <= 0) return -1;
    const std::size_t count = std::min({static_cast<std::size_t>(n), Channels, freq.size(), level.size()});
    for (std::size_t i = 0; i < Channels; ++i) shown[i] = i < count && i < show.size() && show[i] != 0;
    toFreq = {};
    toLevel = {};
    std::copy_n(freq.begin(), count, toFreq.begin());
    std::copy_n(level.begin(), count, toLevel.begin());
    return static_cast<int>(count);
}
