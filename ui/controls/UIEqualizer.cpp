// The curve editor's state, the operations of the tuning engine, its attributes and its layout.
#include "ui/controls/UIEqualizer.h"

#include <algorithm>
#include <cwchar>

#include "engine/SettingsConstants.h"
#include "platform/DebugTrace.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "ui/controls/CurvePoints.h"

using toolkit::Point;
using toolkit::Rect;

namespace {

bool InFrequencyRange(int freq) { return freq >= MIN_FREQ && freq <= MAX_FREQ; }

}  // namespace

UIEqualizer::UIEqualizer() { m_uTextStyle = toolkit::DT_CENTER | toolkit::DT_VCENTER | toolkit::DT_SINGLELINE; }

std::wstring_view UIEqualizer::GetClass() const { return L"UIEqualizer"; }

void UIEqualizer::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (toolkit::EqualsNoCase(name, L"bypassfont")) {
        m_bypassFont = toolkit::ParseInt(value, -1);
    } else if (toolkit::EqualsNoCase(name, L"curvecolor")) {
        // "#AARRGGBB #AARRGGBB ...": split at every " #"; the first "#" is optional.
        m_curveColourCount = 0;
        std::size_t start = 0;
        // Colours beyond kMaxCurveColours are ignored.
        while (!value.empty() && m_curveColourCount < kMaxCurveColours) {
            const std::size_t end = value.find(L" #", start);
            const std::wstring_view piece = value.substr(start, end == std::wstring_view::npos ? end : end - start);
            m_curveColours[static_cast<std::size_t>(m_curveColourCount++)] = toolkit::ParseColor(piece);
            if (end == std::wstring_view::npos) break;
            // Steps over the space but keeps the "#": in "#FF112233 #FF445566" the separator is
            // found at 9 and the next piece starts at 10.
            start = end + 1;
        }
        Invalidate();
    } else if (toolkit::EqualsNoCase(name, L"curvelogo")) {
        m_logo = value;
        Invalidate();
    } else {
        CurveView::SetAttribute(name, value);
    }
}

void UIEqualizer::SetEqBands(std::span<const EqBand> bands, int count, int selected) {
    // The count is bounded by the span as well as by the array, and a negative one becomes 0.
    // Entries past it keep their old contents, so loops over the bands must stop at m_bandCount.
    m_bandCount = std::clamp(std::min(count, static_cast<int>(bands.size())), 0, kMaxBands);
    // Holds until a band with a gain other than 0 is met, so an empty set of bands also counts as
    // all bypassed.
    m_allBypass = true;
    for (int i = 0; i < m_bandCount; ++i) {
        const EqBand& from = bands[static_cast<std::size_t>(i)];
        m_bands[static_cast<std::size_t>(i)] = from;
        if (from.eqGain != 0) m_allBypass = false;
    }
    // Stored unchecked; SelectedBand tests it against the band count at each use, so an index past
    // the end acts as no selection.
    mCurrentControlIndex = selected;
    FullLayout();
}

// Places the markers on the plot taken by the last FullLayout; it does not pick up a new control
// position itself.
void UIEqualizer::setCurEqHpLp(int hp, int lp) {
    mHpFreq = InFrequencyRange(hp) ? hp : -1;
    mLpFreq = InFrequencyRange(lp) ? lp : -1;
    if (mHpFreq != -1) platform::DebugTrace("hp freq (%d) \n", mHpFreq);
    if (mLpFreq != -1) platform::DebugTrace("lp freq (%d) \n", mLpFreq);
    LayOutMarkers();
}

void UIEqualizer::SetCurves(std::span<const Curve> freq, std::span<const Curve> gain, int count, int current,
                            std::span<const int> show, float value) {
    // The copy also clears the channels past the count, so no curve of an earlier, longer set
    // survives. On a refusal the current channel and the value stay as they were too.
    const int taken = CopyCurveChannels(freq, gain, count, show, m_show, m_curveFreq, m_curveGain);
    if (taken < 0) return;
    m_channelCount = taken;
    m_currentChannel = current;
    m_curveValue = value;
    Invalidate();
}

// The label and the Q handles follow the new mode only when LayOutSelection next runs.
void UIEqualizer::SetParametricMode(bool on) { mDragAllDirection = on; }

Point UIEqualizer::BandPoint(int band) const {
    return band >= 0 && band < kMaxBands ? m_bandPoints[static_cast<std::size_t>(band)] : Point{};
}

Rect UIEqualizer::BandHandleRect(int band) const {
    return band >= 0 && band < kMaxBands ? m_bandRects[static_cast<std::size_t>(band)] : Rect{};
}

int UIEqualizer::SelectedBand() const {
    return mCurrentControlIndex >= 0 && mCurrentControlIndex < m_bandCount ? mCurrentControlIndex : -1;
}

// Where handles overlap, the lowest index wins: a point inside those of bands 2 and 5 hits band 2.
int UIEqualizer::HitBand(Point p) const {
    for (int i = 0; i < m_bandCount; ++i)
        if (m_bandRects[static_cast<std::size_t>(i)].Contains(p)) return i;
    return -1;
}

bool UIEqualizer::OverQHandle(Point p) const {
    return mDragAllDirection && SelectedBand() >= 0 && (m_qRects[0].Contains(p) || m_qRects[1].Contains(p));
}

// The order matters: the plot comes first because the later steps convert through it, and the band
// points come before LayOutSelection, which reads them. An unusable plot does not stop the layout;
// m_layoutDone just records it.
void UIEqualizer::FullLayout() {
    m_plot = EqualizerPlot(m_rcItem, m_pManager ? m_pManager->GetScale() : 100);
    m_layoutDone = m_plot.IsUsable();
    for (int i = 0; i < m_bandCount; ++i) {
        const auto b = static_cast<std::size_t>(i);
        m_bandPoints[b] = {m_plot.FreqToX(m_bands[b].freq), m_plot.GainToY(m_bands[b].eqGain)};
        m_bandRects[b] = m_plot.BandHandle(m_bandPoints[b]);
    }
    LayOutSelection();
    LayOutMarkers();
}

// Clears the old label and Q handles before looking for a selection, so losing the selection
// removes them. It relies on m_bandPoints being current and touches no other band, which lets it
// run alone after one point has changed.
void UIEqualizer::LayOutSelection() {
    m_label.clear();
    m_labelRect = {};
    m_qRects = {};
    const int selected = SelectedBand();
    if (selected < 0) return;
    const auto b = static_cast<std::size_t>(selected);
    const Point point = m_bandPoints[b];
    m_bandRects[b] = m_plot.BandHandle(point);
    wchar_t text[64];
    if (mDragAllDirection) {
        wchar_t q[16];
        std::swprintf(q, std::size(q), L"%0.2f", static_cast<double>(m_bands[b].eqFactor));
        // A band at 1000 Hz with Q 3 and -2.5 dB reads "1000 Hz 3.00 Q -2.5 dB"; outside
        // parametric mode it reads "-2.5 dB".
        std::swprintf(text, std::size(text), L"%d Hz %ls Q %.1f dB", m_bands[b].freq, q,
                      static_cast<double>(m_bands[b].eqGain));
        m_qRects = m_plot.QHandles(point, m_bands[b].eqFactor);
    } else {
        std::swprintf(text, std::size(text), L"%.1f dB", static_cast<double>(m_bands[b].eqGain));
    }
    m_label = text;
    m_labelRect = m_plot.ValueLabel(point, mDragAllDirection);
}

// A hidden marker gets an empty rectangle, so its former position is not kept.
void UIEqualizer::LayOutMarkers() {
    m_hpRect = mHpFreq != -1 ? m_plot.Marker(mHpFreq, true) : Rect{};
    m_lpRect = mLpFreq != -1 ? m_plot.Marker(mLpFreq, false) : Rect{};
}
