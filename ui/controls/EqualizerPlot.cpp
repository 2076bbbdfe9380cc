/*
 * Converts between frequency or gain and window pixels, and builds hit rectangles around the
 * resulting points. The constructor fixes the rectangle, the scale and the 0 dB row, and the
 * conversions only read them, so a moved or rescaled control needs a new plot. PlaceAlong keeps
 * spans inside an edge, and BesidePoint picks the free side of a point.
 */
#include "ui/controls/EqualizerPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/SettingsConstants.h"
#include "platform/DebugTrace.h"
#include "ui/controls/CurvePoints.h"

using toolkit::Point;
using toolkit::Rect;

namespace {

const double kLogMin = std::log10(static_cast<double>(MIN_FREQ));
const double kLogSpan = std::log10(static_cast<double>(MAX_FREQ)) - kLogMin;

constexpr float kMinQ = 0.5f;
constexpr float kMaxQ = 9.0f;

}  // namespace

// The zero line is found in whole numbers: a plot from 0 to 300 has it at 300 x 12 / 30 = 120, and
// so has one from 0 to 301.
EqualizerPlot::EqualizerPlot(const Rect& rect, int scale)
    : m_rect(rect),
      m_scale(scale),
      m_zero(static_cast<float>(rect.top + rect.Height() * kGainTop / (kGainTop - kGainBottom))) {}

int EqualizerPlot::FreqToX(double freq) const {
    return TruncateToPixel((std::log10(freq) - kLogMin) * m_rect.Width() / kLogSpan + m_rect.left);
}

int EqualizerPlot::XToFreq(int x) const {
    if (m_rect.Width() == 0) return MIN_FREQ;
    return static_cast<int>(
        std::lround(std::pow(10.0, kLogMin + static_cast<double>(x - m_rect.left) * kLogSpan / m_rect.Width())));
}

int EqualizerPlot::GainToY(float gain) const {
    // The floor of the curve mathematics (-400 dB) and worse stay far outside, but finite.
    const float g = std::clamp(gain, -1000.0f, 1000.0f);
    const float top = static_cast<float>(m_rect.top);
    const float bottom = static_cast<float>(m_rect.bottom);
    // The product is rounded before the division and the row is truncated after it. With top 0,
    // bottom 300 and the zero line at 120, +6 dB gives 720 / 12 = 60 and row 60; -6 dB gives -1080
    // / 18 = -60 and row 180.
    if (g > 0) return static_cast<int>(m_zero - std::round((m_zero - top) * g) / kGainTop);
    if (g < 0) return static_cast<int>(m_zero - std::round((bottom - m_zero) * g) / -kGainBottom);
    return static_cast<int>(m_zero);
}

float EqualizerPlot::YToGain(int y) const {
    const float fy = static_cast<float>(y);
    if (fy < m_zero) return kGainTop * (m_zero - fy) / (m_zero - static_cast<float>(m_rect.top));
    if (fy > m_zero) return kGainBottom * (fy - m_zero) / (static_cast<float>(m_rect.bottom) - m_zero);
    return 0.0f;
}

Point EqualizerPlot::Clamp(Point p) const {
    return {std::clamp(p.x, m_rect.left, std::max(m_rect.left, m_rect.right)),
            std::clamp(p.y, m_rect.top, std::max(m_rect.top, m_rect.bottom))};
}

float EqualizerPlot::DragLengthToQ(int x, int bandX) const {
    int len = std::abs(x - bandX);
    platform::DebugTrace("len (%d) \n", len);
    // At scale 100 a length of 27 gives Q 81 / 27 = 3, and the limits 9 and 162 give Q 9 and 0.5.
    // The floor of 1 keeps the divisor from reaching zero at very small scales.
    len = std::clamp(len, std::max(S(9), 1), std::max(S(162), 1));
    platform::DebugTrace("abs len (%d) \n", len);
    return std::clamp(static_cast<float>(S(81)) / static_cast<float>(len), kMinQ, kMaxQ);
}

// half and full are scaled separately by the callers: at scale 125 the wide label is 187 pixels at
// an edge but 93 + 93 = 186 elsewhere.
EqualizerPlot::Span EqualizerPlot::PlaceAlong(int v, int lo, int hi, int half, int full) {
    if (v < lo + half) return {lo, lo + full};
    if (v > hi - half) return {hi - full, hi};
    return {v - half, v + half};
}

EqualizerPlot::Span EqualizerPlot::BesidePoint(int y, int edgeFrom, int edgeTo, int far, int near) const {
    const int top = m_rect.top;
    const int bottom = m_rect.bottom;
    // For a value label at scale 100 in a plot from 0 to 300, y = 10 gives rows 22 to 37, y = 100
    // gives 114 to 129, y = 280 gives 251 to 266 and y = 295 gives 263 to 278.
    if (y < top + S(14)) return {top + S(edgeFrom), top + S(edgeTo)};
    const int bottom10 = bottom - S(10);
    if (bottom - S(29) < y && y < bottom10) return {y - S(far), y - S(near)};
    if (y <= bottom - S(29)) return {y + S(near), y + S(far)};
    return {bottom - S(edgeTo), bottom - S(edgeFrom)};
}

Rect EqualizerPlot::BandHandle(Point point) const {
    const Span h = PlaceAlong(point.x, m_rect.left, m_rect.right, S(8), S(16));
    const Span v = PlaceAlong(point.y, m_rect.top, m_rect.bottom, S(8), S(16));
    return {h.from, v.from, h.to, v.to};
}

Rect EqualizerPlot::ValueLabel(Point point, bool parametric) const {
    const Span h = parametric ? PlaceAlong(point.x, m_rect.left, m_rect.right, S(75), S(150))
                              : PlaceAlong(point.x, m_rect.left, m_rect.right, S(25), S(50));
    const Span v = BesidePoint(point.y, 22, 37, 29, 14);
    return {h.from, v.from, h.to, v.to};
}

std::array<Rect, 2> EqualizerPlot::QHandles(Point point, float q) const {
    // The reverse of DragLengthToQ: at scale 100, Q 3 puts the handles 27 pixels either side of
    // the point. Clamping q first also keeps a Q of 0 from dividing by zero.
    const int spread = static_cast<int>(std::lround(81.0f / std::clamp(q, kMinQ, kMaxQ))) * m_scale / 100;
    const int half = S(4);
    const Span v = BesidePoint(point.y, 12, 20, 12, 4);
    return {{{point.x - spread - half, v.from, point.x - spread + half, v.to},
             {point.x + spread - half, v.from, point.x + spread + half, v.to}}};
}

Rect EqualizerPlot::Marker(int freq, bool highPass) const {
    const int x = FreqToX(freq);
    int left = x - S(7);
    int right = x + S(7);
    if (left < m_rect.left) {
        left = m_rect.left;
        right = m_rect.left + S(14);
    } else if (right > m_rect.right) {
        left = m_rect.right - S(14);
        right = m_rect.right;
    }
    const int top = GainToY(highPass ? -8.0f : -11.0f);
    return {left, top, right, top + S(10)};
}
