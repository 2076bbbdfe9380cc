// The curve editor's painting, back to front: plot, grid, bypass text or logo, the other channels'
// curves, the current channel's curve, band numbers, the selected band's label and Q handles, markers.
#include <vector>

#include "engine/SettingsConstants.h"
#include "platform/DebugTrace.h"
#include "toolkit/CPaintManagerUI.h"
#include "ui/controls/CurvePoints.h"
#include "ui/controls/UIEqualizer.h"

using toolkit::ARGB;
using toolkit::Point;
using toolkit::Rect;

namespace {

// Zero is absent because PaintGrid draws that line separately, solid instead of dotted.
constexpr std::array<int, 5> kGainGridValues = {-15, -10, -5, 5, 10};

constexpr ARGB kRed = 0xffff0000;
constexpr ARGB kWhite = 0xffffffff;
constexpr ARGB kBypassTextColour = 0x77777777;
// For another channel's curve when its index lies beyond the colours supplied.
constexpr ARGB kNoCurveColour = 0xff646464;
constexpr ARGB kCurrentCurveColour = 0xff00c000;

// Curves are drawn a little beyond the axis, so that they leave the plot at its edges.
constexpr double kCurveLowest = MIN_FREQ - 10;
constexpr double kCurveHighest = MAX_FREQ + 100;

constexpr int kBypassTextTop = 40;  // pixels below the plot's top, whatever the scale

bool InCurveRange(double freq) { return freq >= kCurveLowest && freq <= kCurveHighest; }

}  // namespace

// The first paint does the full layout, which also lets mouse input through. Later paints refresh
// the selection and the markers first, so that values changed since the last paint are drawn where
// they now belong.
void UIEqualizer::DoPaint(toolkit::Canvas& canvas, const Rect&) {
    platform::DebugTrace("DoPaint!!\n");
    if (!m_layoutDone) {
        FullLayout();
    } else {
        LayOutSelection();
        LayOutMarkers();
    }
    // Must stay a named local: the clip holds for as long as this object lives, here to the end of
    // the function.
    const toolkit::Canvas::Clip clip(canvas, m_rcItem);
    const int pen = m_plot.S(1);
    PaintGrid(canvas, pen);
    PaintCurves(canvas);
    PaintHandles(canvas, pen);
}

void UIEqualizer::PaintGrid(toolkit::Canvas& canvas, int pen) {
    const Rect& rc = m_plot.Bounds();
    canvas.FillRect(rc, m_pManager ? m_pManager->AdjustColor(m_dwBackColor) : m_dwBackColor);
    canvas.DrawRect(rc, pen, m_gridColour);
    // The fraction is cut off, not rounded: 120.7 is drawn at 120.
    const int zero = static_cast<int>(m_plot.ZeroLine());
    canvas.DrawLine({rc.left, zero}, {rc.right, zero}, pen, m_gridColour);
    for (const int gain : kGainGridValues) {
        const int y = m_plot.GainToY(static_cast<float>(gain));
        canvas.DrawDottedLine({rc.left, y}, {rc.right, y}, pen, m_gridColour);
    }
    for (const int freq : kFrequencyGridValues) {
        // The axis ends here, where the plot's border already draws a line.
        if (freq == MAX_FREQ) continue;
        const int x = m_plot.FreqToX(freq);
        canvas.DrawLine({x, rc.top}, {x, rc.bottom}, pen, m_gridColour);
    }
    // A logo takes precedence: while one is set, the bypass text is not drawn even with all
    // channels bypassed.
    if (!m_logo.empty()) {
        DrawImage(canvas, m_logo);
    } else if (m_allBypass) {
        canvas.DrawText(ResolveText(L"${all_bypass}"), {rc.left, rc.top + kBypassTextTop, rc.right, rc.bottom},
                        m_bypassFont, kBypassTextColour, m_uTextStyle);
    }
}

// The other channels are drawn first and smoothed; the current channel comes last, so it lies on
// top, and goes through its exact points.
void UIEqualizer::PaintCurves(toolkit::Canvas& canvas) {
    const Rect& rc = m_plot.Bounds();
    // Highest grid point first, as the curves have always been walked.
    const auto points = [&](int channel, bool smooth) {
        const Curve& freq = m_curveFreq[static_cast<std::size_t>(channel)];
        const Curve& gain = m_curveGain[static_cast<std::size_t>(channel)];
        std::vector<Point> out;
        out.reserve(freq.size());
        bool started = false;
        double sx = 0;
        double sy = 0;
        // The test comes before the decrement, so index 0 is still visited, an empty curve ends at
        // once and the unsigned index is never used after wrapping.
        for (std::size_t i = freq.size(); i-- > 0;) {
            if (!InCurveRange(freq[i])) continue;
            const int x = m_plot.FreqToX(freq[i]);
            const int y = m_plot.GainToY(static_cast<float>(gain[i]));
            if (!smooth) {
                out.push_back({x, y});
                continue;
            }
            // Each point moves the curve half way towards itself; left of the plot it holds still.
            if (x >= rc.left) {
                // The first point is taken as it is, each later one averaged with the result so
                // far: heights 100, 60, 90 become 100, 80, 85.
                sx = started ? (x + sx) / 2 : x;
                sy = started ? (y + sy) / 2 : y;
                started = true;
            } else if (!started) {
                // No average exists yet to hold still at, so the point is left out.
                continue;
            }
            // For a point left of the plot this adds the previous position again.
            out.push_back({RoundToPixel(sx), RoundToPixel(sy)});
        }
        return out;
    };
    const int current = m_currentChannel;
    for (int i = 0; i < m_channelCount; ++i) {
        // The current channel is skipped here and drawn below whatever its m_show flag says.
        if (i == current || !m_show[static_cast<std::size_t>(i)]) continue;
        const ARGB colour = i < m_curveColourCount ? m_curveColours[static_cast<std::size_t>(i)] : kNoCurveColour;
        // The width depends on whether the current channel has a supplied colour, not channel i.
        // With four colours, current channel 2 gives width 2 and current channel 5 gives width 3,
        // before scaling.
        const int width = m_curveColourCount > current ? m_plot.S(2) : m_plot.S(3);
        DrawCurveBeziers(canvas, points(i, true), width, colour);
    }
    // Also guards the colour lookup below against a negative index.
    if (current < 0 || current >= kMaxChannels) return;
    const ARGB colour =
        current < m_curveColourCount ? m_curveColours[static_cast<std::size_t>(current)] : kCurrentCurveColour;
    DrawCurveBeziers(canvas, points(current, false), m_plot.S(2), colour);
}

// Bands are numbered from 1 on screen and from 0 in the arrays. The Q handles appear only when
// bands can be dragged in all directions; in graphic mode the selected band shows just its label.
void UIEqualizer::PaintHandles(toolkit::Canvas& canvas, int pen) {
    const int selected = SelectedBand();
    for (int i = 0; i < m_bandCount; ++i)
        canvas.DrawText(std::to_wstring(i + 1), m_bandRects[static_cast<std::size_t>(i)], m_iFont,
                        i == selected ? kRed : kWhite, m_uTextStyle);
    if (selected >= 0) {
        canvas.DrawText(m_label, m_labelRect, m_iFont, kRed, m_uTextStyle);
        if (mDragAllDirection)
            for (const Rect& q : m_qRects) canvas.DrawRect(q, pen, kRed);
    }
    // A frequency of -1 means there is no such marker. The letter turns red only while it is being
    // dragged.
    if (mHpFreq != -1)
        canvas.DrawText(L"H", m_hpRect, m_iFont, m_captureState == HP_CAPTURED ? kRed : kWhite, m_uTextStyle);
    if (mLpFreq != -1)
        canvas.DrawText(L"L", m_lpRect, m_iFont, m_captureState == LP_CAPTURED ? kRed : kWhite, m_uTextStyle);
}
