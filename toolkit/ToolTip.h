// The tip of a control that has a "tooltip" text: shown once the pointer has rested on the control for
// kRestMs, just below the pointer and kept inside the window, and gone with the pointer's next move, a
// press, a key, the wheel, the pointer leaving or the window losing the focus. Disabled controls show
// theirs too (a tip often says why a control is disabled). The text may hold "${key}"s; it is
// resolved when the tip comes up.
//
// Its look is the window's "ToolTip" default attributes (bkcolor, bordercolor, textcolor, font), so
// that each skin draws tips in its own palette; without them the toolkit's flat look. The tip is drawn
// over the controls, last, in the window's own pixels. One per paint manager; UI thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/WinTypes.h"
#include "toolkit/Geometry.h"

namespace toolkit {

class Canvas;
class CControlUI;
class CPaintManagerUI;

class ToolTip {
public:
    static constexpr UINT kRestMs = 500;
    // The window timer it waits with; far from the ids windows and controls use.
    static constexpr UINT_PTR kTimerId = 0x7EFFFF00;

    struct Look {
        ARGB back;
        ARGB border;
        ARGB text;
        int font;
    };
    struct Shown {
        std::wstring text;  // resolved
        Rect rect;          // window pixels
        Look look;
    };

    explicit ToolTip(CPaintManagerUI& manager) : m_pm(manager) {}
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // The pointer moved to point, over hot (or over no control): a tip that shows goes, and the wait
    // starts again for hot's tip, if it has one.
    void PointerMoved(CControlUI* hot, Point point);
    // A press, a key, the wheel, the pointer leaving: the tip goes and nothing waits.
    void Hide();
    // The control goes away: neither shown nor awaited for it any more.
    void Forget(const CControlUI* control);
    // A window timer fired; true when it was the tip's (the tip then comes up if the pointer still
    // rests on the control).
    bool OnTimer(UINT_PTR id);

    // Draws the tip where it overlaps area (the caller has clipped to area).
    void Paint(Canvas& canvas, const Rect& area) const;

    const std::optional<Shown>& Current() const { return m_shown; }

private:
    Look TakeLook() const;
    void Show();

    CPaintManagerUI& m_pm;
    const CControlUI* m_pending = nullptr;  // the control whose tip is awaited
    Point m_point;                          // where the pointer rests
    bool m_waiting = false;
    std::optional<Shown> m_shown;
    const CControlUI* m_owner = nullptr;  // whose tip shows
};

}  // namespace toolkit
