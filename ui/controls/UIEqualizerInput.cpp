// The curve editor's mouse handling: what a press takes hold of, hovering, dragging and the release.
//
// Every notification may replace the bands, the selection and the markers (the owner pushes its model
// back from inside it) or move the focus; nothing read before a notification is used after it.
#include <cmath>
#include <string>

#include "platform/DebugTrace.h"
#include "toolkit/CPaintManagerUI.h"
#include "ui/controls/UIEqualizer.h"

using toolkit::CursorKind;
using toolkit::Point;

namespace {

constexpr float kGainThreshold = 0.001f;  // dB a drag must change the gain by before it reports
// Measured against the stored Q, so small moves of a slow drag add up: from 1.000, a pointer at
// 1.006 changes nothing, and at 1.012 the new value is taken.
constexpr float kQThreshold = 0.01f;

}  // namespace

// Cases that return keep the event from CurveView; cases that break pass it on after this class
// has acted. A move during a drag therefore never reaches the base class, while a press, a free
// move and a release do.
void UIEqualizer::DoEvent(toolkit::TEventUI& event) {
    switch (event.Type) {
        case toolkit::UIEVENT_SETFOCUS:
        case toolkit::UIEVENT_KILLFOCUS:
            // The focus moves while a drag goes on (the owner focuses a field from the notification).
            return;
        case toolkit::UIEVENT_SETCURSOR:
            // A drag keeps the cursor it started with.
            if (m_captureState != 0) return;
            break;
        case toolkit::UIEVENT_BUTTONDOWN:
        case toolkit::UIEVENT_DBLCLICK:
            // Before the first layout there is no plot to convert the pointer into.
            if (!m_layoutDone) return;
            OnButtonDown(event.ptMouse);
            break;
        case toolkit::UIEVENT_CAPTURELOST:
            // The release will not come (a box opened from a notification took the mouse, say): the
            // drag is over where it stands, and only a new press on a handle starts another.
            m_captureState = 0;
            Invalidate();
            return;
        case toolkit::UIEVENT_MOUSEMOVE:
            if (!m_layoutDone) return;
            if (m_captureState != 0) {
                OnMoveCaptured(event.ptMouse);
                return;
            }
            OnMoveFree(event.ptMouse);
            break;
        case toolkit::UIEVENT_BUTTONUP:
            if (!m_layoutDone) return;
            if (m_captureState != 0) {
                // The release reports to the owner, which may destroy this control. The observer
                // has to exist before the call, because afterwards even the base class's handler
                // could not be called on a dead object.
                const auto alive = Observe();
                OnButtonUp(event.ptMouse);
                if (!alive.Alive()) return;
            }
            break;
        default:
            break;
    }
    CurveView::DoEvent(event);
}

// The first hit wins: Q handle, band, H marker, L marker. A Q handle belongs to the band already
// selected, so that press leaves the selection and its layout alone. No case sends a notification;
// the owner hears of the drag from the first move that changes a value, or from the release.
void UIEqualizer::OnButtonDown(Point p) {
    if (OverQHandle(p)) {
        SetCursor(CursorKind::SizeWE);
        m_captureState = FACTOR_CAPTURED;
        return;
    }
    if (const int band = HitBand(p); band >= 0) {
        mCurrentControlIndex = band;
        SetUserData(std::to_wstring(band));
        m_captureState = INDEX_CAPTURED;
        SetCursor(mDragAllDirection ? CursorKind::SizeAll : CursorKind::SizeNS);
    } else if (m_hpRect.Contains(p)) {
        // A marker drag needs no band, so the selection is dropped, and with it the label and Q
        // handles.
        mCurrentControlIndex = -1;
        m_captureState = HP_CAPTURED;
        SetCursor(CursorKind::SizeWE);
    } else if (m_lpRect.Contains(p)) {
        mCurrentControlIndex = -1;
        m_captureState = LP_CAPTURED;
        SetCursor(CursorKind::SizeWE);
    } else {
        // A press on empty plot starts no drag and keeps the selection.
        return;
    }
    LayOutSelection();
    Invalidate();
}

// Hovering is enough to select: the band under the pointer becomes current and is reported without
// a press. Leaving it does not deselect it, so the pointer can travel to its Q handles.
void UIEqualizer::OnMoveFree(Point p) {
    if (const int band = HitBand(p); band >= 0) {
        SetCursor(CursorKind::Hand);
        // Without this return every mouse move inside one band would notify the owner again.
        if (band == mCurrentControlIndex) return;
        mCurrentControlIndex = band;
        LayOutSelection();
        if (!ReportBand(band)) return;
        Invalidate();
    } else if (OverQHandle(p) || m_hpRect.Contains(p) || m_lpRect.Contains(p)) {
        SetCursor(CursorKind::SizeWE);
    }
}

// Handles one step of a drag: the pointer is clamped to the plot, so a drag beyond the edge works
// with the edge's value. The new value is stored and laid out before it is reported, because the
// owner may read the control or push its model back during the report.
void UIEqualizer::OnMoveCaptured(Point pointer) {
    const Point p = m_plot.Clamp(pointer);
    const auto alive = Observe();
    switch (m_captureState) {
        case INDEX_CAPTURED: {
            const int band = SelectedBand();
            // A notification sent earlier in the drag may have taken the selection away. The drag
            // then has no band to change, and its state stays until the release or a lost capture.
            if (band < 0) return;
            const auto b = static_cast<std::size_t>(band);
            // The point follows the pointer even when the gain changes too little to be stored or
            // reported.
            MoveBandPoint(b, p);
            bool changed = false;
            const float gain = m_plot.YToGain(p.y);
            // With 3.000 dB stored, a pointer at 3.0005 dB is ignored and one at 3.002 dB is
            // stored.
            if (std::fabs(gain - m_bands[b].eqGain) > kGainThreshold) {
                m_bands[b].eqGain = gain;
                changed = true;
            }
            if (mDragAllDirection) {
                const int freq = m_plot.XToFreq(p.x);
                // Frequencies are whole numbers, so any difference counts and no threshold is
                // needed.
                if (freq != m_bands[b].freq) {
                    m_bands[b].freq = freq;
                    changed = true;
                }
            }
            platform::DebugTrace("freq (%d) gain(%.2f) \n", m_bands[b].freq, static_cast<double>(m_bands[b].eqGain));
            LayOutSelection();
            if (changed && !ReportBand(band)) return;
            break;
        }
        case FACTOR_CAPTURED: {
            const int band = SelectedBand();
            if (band < 0) return;
            const auto b = static_cast<std::size_t>(band);
            // Only the horizontal position matters: Q comes from the pointer's x and the x of the
            // band's point.
            const float q = m_plot.DragLengthToQ(p.x, m_bandPoints[b].x);
            platform::DebugTrace("q (%.2f) \n", static_cast<double>(q));
            if (std::fabs(q - m_bands[b].eqFactor) < kQThreshold) break;
            m_bands[b].eqFactor = q;
            LayOutSelection();
            if (!ReportBand(band)) return;
            break;
        }
        case HP_CAPTURED: {
            const int freq = m_plot.XToFreq(p.x);
            platform::DebugTrace("hp freq (%d) \n", freq);
            // The high-pass frequency stays strictly below the low-pass one. With mLpFreq at 5000,
            // a pointer at 5000 or above leaves the marker at the last frequency accepted.
            if (freq >= mLpFreq || freq == mHpFreq) break;
            mHpFreq = freq;
            LayOutMarkers();
            if (!Report(kNotifyHp)) return;
            break;
        }
        case LP_CAPTURED: {
            const int freq = m_plot.XToFreq(p.x);
            platform::DebugTrace("lp freq (%d) \n", freq);
            // The mirror of the rule for the other marker: with mHpFreq at 200, a pointer at 200
            // or below changes nothing.
            if (freq <= mHpFreq || freq == mLpFreq) break;
            mLpFreq = freq;
            LayOutMarkers();
            if (!Report(kNotifyLp)) return;
            break;
        }
        default:
            return;
    }
    if (alive.Alive()) Invalidate();
}

// Ends the drag with the value at the release point. No threshold applies here: the final value is
// stored exactly and reported even if nothing moved, so a plain click on a band also sends a
// report.
void UIEqualizer::OnButtonUp(Point pointer) {
    const Point p = m_plot.Clamp(pointer);
    const int state = m_captureState;
    // Cleared before the report, so that code run from inside the notification finds no drag in
    // progress. The switch below works on the copy.
    m_captureState = 0;
    CursorKind after = CursorKind::Arrow;
    bool reported = true;
    switch (state) {
        case INDEX_CAPTURED: {
            const int band = SelectedBand();
            if (band < 0) return;
            const auto b = static_cast<std::size_t>(band);
            MoveBandPoint(b, p);
            if (mDragAllDirection) m_bands[b].freq = m_plot.XToFreq(p.x);
            m_bands[b].eqGain = m_plot.YToGain(p.y);
            platform::DebugTrace("freq (%d) gain(%.2f) \n", m_bands[b].freq, static_cast<double>(m_bands[b].eqGain));
            LayOutSelection();
            // The pointer is still on the band it dragged, so the cursor becomes the one hovering
            // shows.
            after = CursorKind::Hand;
            reported = ReportBand(band);
            break;
        }
        case FACTOR_CAPTURED: {
            const int band = SelectedBand();
            if (band < 0) return;
            const auto b = static_cast<std::size_t>(band);
            m_bands[b].eqFactor = m_plot.DragLengthToQ(p.x, m_bandPoints[b].x);
            LayOutSelection();
            reported = ReportBand(band);
            break;
        }
        case HP_CAPTURED: {
            const int freq = m_plot.XToFreq(p.x);
            // A release past the other marker is refused, but the report still goes out, carrying
            // the last accepted frequency.
            if (freq < mLpFreq) mHpFreq = freq;
            LayOutMarkers();
            reported = Report(kNotifyHp);
            break;
        }
        case LP_CAPTURED: {
            const int freq = m_plot.XToFreq(p.x);
            if (freq > mHpFreq) mLpFreq = freq;
            LayOutMarkers();
            reported = Report(kNotifyLp);
            break;
        }
        default:
            return;
    }
    if (!reported) return;
    SetCursor(after);
    Invalidate();
}

// Moves only the point on screen; the callers store the frequency and gain themselves.
void UIEqualizer::MoveBandPoint(std::size_t band, Point p) {
    // In graphic mode a band keeps its frequency: only its gain follows the pointer.
    m_bandPoints[band] = {mDragAllDirection ? p.x : m_bandPoints[band].x, p.y};
}

// Returns false when the control was destroyed during the notification; the caller must then
// return without touching a member. Without a manager nothing is sent and the result is true.
bool UIEqualizer::Report(std::wstring_view type) {
    if (!m_pManager) return true;
    const auto alive = Observe();
    m_pManager->SendNotify(this, type);
    return alive.Alive();
}

// The user data tells the owner which band is meant, as a zero-based decimal string, so it must be
// set before the notification. The band painted as 4 is reported as "3".
bool UIEqualizer::ReportBand(int band) {
    SetUserData(std::to_wstring(band));
    return Report(kNotifyEq);
}

void UIEqualizer::SetCursor(CursorKind shape) {
    if (m_pManager) m_pManager->SetCursor(shape);
}
