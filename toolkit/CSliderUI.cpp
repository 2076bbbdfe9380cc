/*
 * Keeps an integer position that the mouse and wheel change, and paints a groove, its filled part
 * and a thumb from it. The thumb's place is not stored: GetThumbRect works it out from the value
 * for hit tests and painting alike, and ValueFromPoint goes the other way. Events leave the
 * captured and hot flags in m_uButtonState, which later events and PaintThumb read. Values from
 * presses and releases go through StoreAndNotify, whose handlers may end the slider, so its result
 * decides whether members may still be used.
 */
#include "toolkit/CSliderUI.h"

#include "platform/DebugTrace.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {

std::wstring_view CSliderUI::GetClass() const { return L"SliderUI"; }

void* CSliderUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Slider")) return this;
    return CProgressUI::GetInterface(name);
}

// A disabled slider does not ask for the cursor, in line with the UIEVENT_SETCURSOR case, which
// then leaves the event to the base.
UINT CSliderUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR : 0; }

void CSliderUI::SetValue(int value) {
    // While the thumb is held the mouse owns the value, so DoEvent writes m_nValue directly during
    // a drag instead of calling this.
    if (IsCaptured() || value == m_nValue || !InRange(value)) return;
    m_nValue = value;
    Invalidate();
    RefreshValueText();
}

void CSliderUI::SetThumbSize(Size size) {
    m_szThumb = size;
    Invalidate();
}

// The thumb travels the item's length less its own. With an item from 0 to 110, a thumb 10 wide
// and a range of 0 to 100, value 25 gives travel 100 and a left edge at 25. An empty range leaves
// the thumb at the minimum end instead of dividing by zero.
Rect CSliderUI::GetThumbRect() const {
    const Size thumb = GetThumbSize();
    // Widened before subtracting, because the distance between two int limits, and its product
    // with the travel, can exceed an int.
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    const long long offset = static_cast<long long>(m_nValue) - m_nMin;
    if (m_bHorizontal) {
        const long long travel = m_rcItem.Width() - thumb.cx;
        const int left = m_rcItem.left + static_cast<int>(range > 0 ? travel * offset / range : 0);
        const int top = (m_rcItem.top + m_rcItem.bottom - thumb.cy) / 2;
        return {left, top, left + thumb.cx, top + thumb.cy};
    }
    const long long travel = m_rcItem.Height() - thumb.cy;
    const int left = (m_rcItem.left + m_rcItem.right - thumb.cx) / 2;
    // Measured up from the bottom, so larger values sit higher.
    const int top = m_rcItem.bottom - thumb.cy - static_cast<int>(range > 0 ? travel * offset / range : 0);
    return {left, top, left + thumb.cx, top + thumb.cy};
}

// Treats the point as the thumb's centre. In an item from 0 to 110 with a thumb 10 wide and a
// range of 0 to 100, x = 30 gives 100 * (30 - 5) / 100 = 25, the value whose thumb is centred
// there. A press off the centre therefore changes the value: x = 33 gives 28.
int CSliderUI::ValueFromPoint(Point point) const {
    const Size thumb = GetThumbSize();
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    if (m_bHorizontal) {
        const int half = thumb.cx / 2;
        const long long track = m_rcItem.Width() - thumb.cx;
        // A track no longer than the thumb has no positions between the ends.
        if (track <= 0) return m_nMin;
        // The end checks come before the division and keep the result within the limits when a
        // drag runs past the item.
        if (point.x >= m_rcItem.right - half) return m_nMax;
        if (point.x <= m_rcItem.left + half) return m_nMin;
        return m_nMin + static_cast<int>(range * (point.x - m_rcItem.left - half) / track);
    }
    const int half = thumb.cy / 2;
    const long long track = m_rcItem.Height() - thumb.cy;
    if (track <= 0) return m_nMin;
    if (point.y >= m_rcItem.bottom - half) return m_nMin;
    if (point.y <= m_rcItem.top + half) return m_nMax;
    return m_nMin + static_cast<int>(range * (m_rcItem.bottom - half - point.y) / track);
}

void CSliderUI::RefreshValueText() { m_sValueText = std::to_wstring(m_nValue); }

bool CSliderUI::StoreAndNotify(int value) {
    // An unchanged or refused value also returns true: the slider is still there and the caller
    // may go on.
    if (value == m_nValue || !InRange(value)) return true;
    m_nValue = value;
    Invalidate();
    if (!m_pManager) return true;
    // The watch is taken before the notification, since a handler may delete the slider;
    // afterwards only the watch is read.
    const auto self = Observe();
    m_pManager->SendNotify(this, notify::kValueChanged);
    return self.Alive();
}

void CSliderUI::DoEvent(TEventUI& event) {
    const Point pt = event.ptMouse;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK: {
            if (!IsEnabled()) return;
            const Rect thumb = GetThumbRect();
            platform::DebugTrace("on UIEVENT_BUTTONDOWN x(%d) y(%d)\n", pt.x, pt.y);
            platform::DebugTrace("thumb rect left(%d) top(%d) right(%d) bottom(%d)\n", thumb.left, thumb.top,
                                 thumb.right, thumb.bottom);
            // A press beside the thumb does nothing yet; the step towards the point is taken on
            // release.
            if (!thumb.Contains(pt)) return;
            platform::DebugTrace("get mouse in thumb rect\n");
            // Set before the notification, so a SetValue call from a handler is ignored while the
            // button is down.
            m_uButtonState |= UISTATE_CAPTURED;
            platform::DebugTrace("UISTATE_CAPTURED\n");
            if (StoreAndNotify(ValueFromPoint(pt))) RefreshValueText();
            return;
        }
        case UIEVENT_BUTTONUP:
        case UIEVENT_RBUTTONUP: {
            // Cleared ahead of the enabled test, so a slider disabled during a drag does not stay
            // captured.
            m_uButtonState &= ~UISTATE_CAPTURED;
            if (!IsEnabled()) return;
            const Rect thumb = GetThumbRect();
            // Starts from the current value, which stays when the release is level with the thumb
            // but above or below it on a horizontal slider. A step past a limit is dropped, not
            // cut to fit: at 98 with step 5 and maximum 100, 103 fails InRange and the value stays
            // 98.
            int value = m_nValue;
            if (thumb.Contains(pt)) {
                platform::DebugTrace("get mouse in thumb rect\n");
                value = ValueFromPoint(pt);
            } else if (m_bHorizontal) {
                if (pt.x < thumb.left)
                    value = m_nValue - m_nStep;
                else if (pt.x >= thumb.right)
                    value = m_nValue + m_nStep;
            } else {
                // Upwards is the larger value here, so the signs are the reverse of the horizontal
                // case.
                if (pt.y < thumb.top)
                    value = m_nValue + m_nStep;
                else if (pt.y >= thumb.bottom)
                    value = m_nValue - m_nStep;
            }
            // The text is refreshed even when the value did not change, which catches up with
            // moves stored without m_bSendMove.
            if (StoreAndNotify(value)) RefreshValueText();
            return;
        }
        case UIEVENT_MOUSEMOVE: {
            const auto self = Observe();
            if (IsCaptured()) {
                platform::DebugTrace("on UIEVENT_MOUSEMOVE x(%d) y(%d)\n\n", pt.x, pt.y);
                // No hit test here: once captured, the thumb follows the pointer outside its own
                // rectangle too.
                const int value = ValueFromPoint(pt);
                if (value != m_nValue) {
                    m_nValue = value;
                    if (m_bSendMove) {
                        RefreshValueText();
                        if (m_pManager) m_pManager->SendNotify(this, notify::kMoveValueChanged);
                        if (!self.Alive()) return;
                    }
                    Invalidate();
                }
            }
            // Tested after the value is stored, because the thumb may have moved under or away
            // from the pointer.
            const bool hot = IsEnabled() && GetThumbRect().Contains(pt);
            m_uButtonState = hot ? m_uButtonState | UISTATE_HOT : m_uButtonState & ~UISTATE_HOT;
            Invalidate();
            return;
        }
        case UIEVENT_SCROLLWHEEL: {
            if (!IsEnabled()) break;
            // SetValue reports nothing and may refuse the step, so comparing with the old value is
            // how a real change is found. Nothing is touched after the notification, so no watch
            // is needed.
            const int before = m_nValue;
            SetValue(event.wParam == SB_LINEUP ? m_nValue + m_nStep : m_nValue - m_nStep);
            if (m_nValue != before && m_pManager) m_pManager->SendNotify(this, notify::kValueChanged);
            return;
        }
        case UIEVENT_SETCURSOR:
            if (!IsEnabled()) break;
            if (m_pManager) m_pManager->SetCursor(CursorKind::Hand);
            return;
        case UIEVENT_CAPTURELOST:
            // The thumb stays where the drag left it; only a release steps or notifies.
            m_uButtonState &= ~UISTATE_CAPTURED;
            Invalidate();
            return;
        case UIEVENT_CONTEXTMENU:
            // Ends here without reaching the base class.
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        default:
            break;
    }
    CProgressUI::DoEvent(event);
}

void CSliderUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"step"))
        SetChangeStep(ParseInt(value, 1));
    else if (EqualsNoCase(name, L"sendmove"))
        SetSendMove(ParseBool(value));
    else if (EqualsNoCase(name, L"thumbsize"))
        SetThumbSize(ParseSize(value));
    else if (EqualsNoCase(name, L"thumbimage"))
        m_sThumbImage = value;
    else if (EqualsNoCase(name, L"thumbhotimage"))
        m_sThumbHotImage = value;
    else if (EqualsNoCase(name, L"thumbpushedimage"))
        m_sThumbPushedImage = value;
    else
        CProgressUI::SetAttribute(name, value);
}

Rect CSliderUI::GetGrooveRect() const {
    const Size thumb = GetThumbSize();
    const int thickness = std::max(2, Scale(4));
    if (m_bHorizontal) {
        const int top = (m_rcItem.top + m_rcItem.bottom - thickness) / 2;
        // Cut by half a thumb at both ends so the groove runs between the thumb's extreme centres:
        // an item from 0 to 110 with a thumb 10 wide gives 5 to 105.
        return {m_rcItem.left + thumb.cx / 2, top, m_rcItem.right - thumb.cx / 2, top + thickness};
    }
    const int left = (m_rcItem.left + m_rcItem.right - thickness) / 2;
    return {left, m_rcItem.top + thumb.cy / 2, left + thickness, m_rcItem.bottom - thumb.cy / 2};
}

Rect CSliderUI::GetFilledRect() const {
    const Rect thumb = GetThumbRect();
    // Covers the item's full height; PaintForeColor narrows it to the groove when there is no
    // background image.
    if (m_bHorizontal) return {m_rcItem.left, m_rcItem.top, (thumb.left + thumb.right) / 2, m_rcItem.bottom};
    return {m_rcItem.left, (thumb.top + thumb.bottom) / 2, m_rcItem.right, m_rcItem.bottom};
}

void CSliderUI::PaintBkColor(Canvas& canvas) {
    if (!m_sBkImage.empty()) {
        CProgressUI::PaintBkColor(canvas);
        return;
    }
    // A zero colour counts as not set and selects the flat one.
    const ARGB colour = m_dwBackColor ? m_dwBackColor : IsEnabled() ? flat::kTrack : flat::kFieldDisabled;
    canvas.FillRect(GetGrooveRect(), AdjustColor(colour));
}

void CSliderUI::PaintForeColor(Canvas& canvas) {
    ARGB colour = m_dwForeColor;
    // The flat accent is used only when neither a colour nor either image is given; otherwise a
    // zero colour stays zero.
    if (!colour && m_sForeImage.empty() && m_sBkImage.empty())
        colour = IsEnabled() ? flat::kAccent : flat::kAccentDisabled;
    const Rect part = m_sBkImage.empty() ? GetGrooveRect().Intersect(GetFilledRect()) : GetFilledRect();
    canvas.FillRect(part, AdjustColor(colour));
}

void CSliderUI::PaintForeImage(Canvas& canvas) {
    // The base goes first so the thumb lies over the filled part.
    CProgressUI::PaintForeImage(canvas);
    PaintThumb(canvas);
}

void CSliderUI::PaintThumb(Canvas& canvas) {
    const Rect thumb = GetThumbRect();
    const bool enabled = IsEnabled();
    // Captured is tried before hot because both flags can be set during a drag. An image that is
    // not drawn falls through to the next choice and finally to the flat knob.
    if (enabled && IsCaptured() && DrawImageIn(canvas, m_sThumbPushedImage, thumb)) return;
    if (enabled && IsHot() && DrawImageIn(canvas, m_sThumbHotImage, thumb)) return;
    if (DrawImageIn(canvas, m_sThumbImage, thumb, enabled ? 255 : flat::kDisabledImageAlpha)) return;

    const ARGB border = !enabled       ? flat::kBorderDisabled
                        : IsCaptured() ? flat::kAccent
                        : IsHot()      ? flat::kBorderHot
                                       : flat::kBorder;
    const ARGB face = !enabled ? flat::kFieldDisabled : IsHot() || IsCaptured() ? flat::kFieldHot : flat::kField;
    const int pen = std::max(1, Scale(1));
    // Filling the whole shape and then this smaller one leaves the border as a ring: a 10 by 10
    // thumb with a pen of 1 gets an 8 by 8 face.
    const Rect inner{thumb.left + pen, thumb.top + pen, thumb.right - pen, thumb.bottom - pen};
    if (thumb.Width() == thumb.Height()) {
        canvas.FillEllipse(thumb, border);
        canvas.FillEllipse(inner, face);
    } else {
        canvas.FillRect(thumb, border);
        canvas.FillRect(inner, face);
    }
}

}  // namespace toolkit
