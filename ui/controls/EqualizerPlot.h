// The curve editor's plot: a logarithmic frequency axis from MIN_FREQ to MAX_FREQ across the
// rectangle and a gain axis from +12 dB (top) to -18 dB (bottom), the conversions between the two,
// and the hit rectangles of band handles, value labels, Q handles and crossover markers.
//
// Every size is scaled by the window's DPI scale S (per cent) as the integer product S x k / 100, and
// the integer and rounding steps are kept as the editor has always done them, so that a pixel reads
// back as the same frequency or gain on every machine.
#pragma once

#include <array>

#include "toolkit/Geometry.h"

class EqualizerPlot {
public:
    static constexpr int kGainTop = 12;      // dB at the top edge
    static constexpr int kGainBottom = -18;  // dB at the bottom edge

    EqualizerPlot() = default;
    EqualizerPlot(const toolkit::Rect& rect, int scale);

    const toolkit::Rect& Bounds() const { return m_rect; }
    int Scale() const { return m_scale; }
    // y of the 0 dB line.
    float ZeroLine() const { return m_zero; }
    // The conversions below divide by the size and by the distances to the 0 dB line: they are only
    // meaningful once this holds.
    bool IsUsable() const { return m_rect.Width() != 0 && m_rect.Height() != 0 && m_zero != 0; }

    // S x k / 100.
    int S(int k) const { return m_scale * k / 100; }

    int FreqToX(double freq) const;
    int XToFreq(int x) const;
    int GainToY(float gain) const;
    float YToGain(int y) const;
    toolkit::Point Clamp(toolkit::Point p) const;
    // The Q a Q handle dragged to x gives, for a band point at bandX.
    float DragLengthToQ(int x, int bandX) const;

    toolkit::Rect BandHandle(toolkit::Point point) const;
    toolkit::Rect ValueLabel(toolkit::Point point, bool parametric) const;
    // Left and right Q handle of a band at point.
    std::array<toolkit::Rect, 2> QHandles(toolkit::Point point, float q) const;
    // The "H" (high-pass, at -8 dB) or "L" (low-pass, at -11 dB) marker of a corner frequency.
    toolkit::Rect Marker(int freq, bool highPass) const;

private:
    struct Span {
        int from;
        int to;
    };
    // A span of `full` pixels centred on v that stays inside lo ... hi near the edges.
    static Span PlaceAlong(int v, int lo, int hi, int half, int full);
    // Rows beside a point at y: [y - far, y - near] above it or [y + near, y + far] below it, and
    // [edgeFrom, edgeTo] from the top (or as far from the bottom) when the point is near an edge.
    Span BesidePoint(int y, int edgeFrom, int edgeTo, int far, int near) const;

    toolkit::Rect m_rect;
    int m_scale = 100;
    float m_zero = 0;
};
