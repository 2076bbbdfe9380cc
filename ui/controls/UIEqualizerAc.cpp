/*
 * Keeps copies of two sets of channel curves, calibration response and spectrum, and draws them
 * over a shared grid. The setters replace a set and ask for a repaint; DoPaint then takes the
 * control's rectangle through TakePlot and converts each value with FreqToX and GainToY. Those two
 * read the stored plot, so before the first paint they work on an empty one. The spectra are drawn
 * first and the responses over them.
 */
#include "ui/controls/UIEqualizerAc.h"

#include <cmath>
#include <vector>

#include "engine/SettingsConstants.h"
#include "toolkit/CPaintManagerUI.h"
#include "ui/controls/CurvePoints.h"

using toolkit::Point;
using toolkit::Rect;

namespace {

constexpr double kEqPen = 2.0;
constexpr double kSpectrumPen = 2.0;

// Both ends are included. A frequency of 0, as in a cleared channel, and a NaN both fail the test,
// so neither reaches the logarithm.
bool InAxisRange(double freq) { return freq >= MIN_FREQ && freq <= MAX_FREQ; }

}  // namespace

std::wstring_view UIEqualizerAc::GetClass() const { return L"UIEqualizerAc"; }

void UIEqualizerAc::DoEvent(toolkit::TEventUI& event) {
    // The focus is the manager's to record; the view draws nothing for it.
    if (event.Type == toolkit::UIEVENT_SETFOCUS || event.Type == toolkit::UIEVENT_KILLFOCUS) return;
    CurveView::DoEvent(event);
}

void UIEqualizerAc::SetEqCurves(std::span<const Curve> freq, std::span<const Curve> gain, int n, int,
                                std::span<const std::uint8_t> show) {
    // A refused count returns before eqCount is touched, so the previous curves stay on show.
    const int count = CopyCurveChannels(freq, gain, n, show, eqShow, eqFreq, eqGain);
    if (count < 0) return;
    eqCount = count;
    Invalidate();
}

void UIEqualizerAc::SetSpectrumCurves(std::span<const SpectrumCurve> freq, std::span<const SpectrumCurve> level, int n,
                                      int, std::span<const std::uint8_t> show) {
    const int count = CopyCurveChannels(freq, level, n, show, spectrumShow, spectrumFreq, spectrumLevel);
    if (count < 0) return;
    spectrumCount = count;
    Invalidate();
}

// Equal ratios take equal widths: MIN_FREQ lands on the left edge, MAX_FREQ on the right, and
// their geometric mean halfway.
float UIEqualizerAc::FreqToX(float freq) const {
    const float logMin = std::log10(static_cast<float>(MIN_FREQ));
    const float logSpan = std::log10(static_cast<float>(MAX_FREQ)) - logMin;
    return static_cast<float>(plot.left) + (std::log10(freq) - logMin) * static_cast<float>(plot.Width()) / logSpan;
}

// Each side of the zero line has its own scale. In a plot from 0 to 400 with the line at 200, +10
// dB gives 200 - 200 x 10 / 20 = 100 and -10 dB gives 300. A NaN gives row 0 of the window, not
// the zero line.
float UIEqualizerAc::GainToY(float gain) const {
    if (std::isnan(gain)) return 0;
    if (gain > 0) return zeroY - (zeroY - static_cast<float>(plot.top)) * gain / maxDb;
    if (gain < 0) return zeroY + (static_cast<float>(plot.bottom) - zeroY) * gain / minDb;
    return zeroY;
}

void UIEqualizerAc::TakePlot() {
    plot = m_rcItem;
    zeroY = static_cast<float>(plot.top + maxDb * plot.Height() / (maxDb - minDb));
}

void UIEqualizerAc::DoPaint(toolkit::Canvas& canvas, const Rect&) {
    // Must precede any conversion, or the grid and curves would use the rectangle of the previous
    // paint.
    TakePlot();
    const toolkit::Canvas::Clip clip(canvas, m_rcItem);
    canvas.FillRect(plot, m_pManager ? m_pManager->AdjustColor(m_dwBackColor) : m_dwBackColor);
    canvas.DrawRect(plot, 1, gridColour);
    const int zero = static_cast<int>(zeroY);
    canvas.DrawLine({plot.left, zero}, {plot.left + plot.Width(), zero}, 1, gridColour);
    for (const int level : levelLines) {
        const int y = TruncateToPixel(GainToY(static_cast<float>(level)));
        canvas.DrawDottedLine({plot.left, y}, {plot.right, y}, 1, gridColour);
    }
    for (const int freq : kFrequencyGridValues) {
        if (freq == MAX_FREQ) continue;
        const int x = TruncateToPixel(FreqToX(static_cast<float>(freq)));
        canvas.DrawLine({x, plot.top}, {x, plot.bottom}, 1, gridColour);
    }

    for (int c = 0; c < spectrumCount; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        if (!spectrumShow[ch]) continue;
        std::vector<Point> points;
        // Runs from the last index down to 0; testing before the decrement ends the loop without
        // the unsigned index wrapping round inside it.
        for (std::size_t i = SPECTRUM_POINTS; i-- > 0;) {
            const double f = spectrumFreq[ch][i];
            if (!InAxisRange(f)) continue;
            points.push_back({RoundToPixel(FreqToX(static_cast<float>(f))),
                              RoundToPixel(GainToY(static_cast<float>(spectrumLevel[ch][i])))});
        }
        canvas.DrawCurve(points, kSpectrumPen, spectrumColours[ch]);
    }

    for (int c = 0; c < eqCount; ++c) {
        const auto ch = static_cast<std::size_t>(c);
        if (!eqShow[ch]) continue;
        std::vector<Point> points;
        bool started = false;
        float x = 0;
        float y = 0;
        // Each point is smoothed with the previous one taken.
        for (std::size_t i = CURVE_POINTS; i-- > 0;) {
            const double f = eqFreq[ch][i];
            if (!InAxisRange(f)) continue;
            const float px = FreqToX(static_cast<float>(f));
            const float py = GainToY(static_cast<float>(eqGain[ch][i]));
            // The average uses the previous smoothed point, not the raw one: raw positions 100,
            // 110 and 120 become 100, 105 and 112.5. The result therefore depends on the direction
            // of the walk.
            x = started ? (px + x) / 2 : px;
            y = started ? (py + y) / 2 : py;
            started = true;
            points.push_back({RoundToPixel(x), RoundToPixel(y)});
        }
        // The points were gathered from high index to low, so the one DrawCurveBeziers leaves out
        // is that of the lowest index in range.
        DrawCurveBeziers(canvas, points, kEqPen, eqColours[ch]);
    }
}
