#include "toolkit/ToolTip.h"

#include <algorithm>

#include "platform/MessageQueue.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"
#include "toolkit/TextFlags.h"

namespace toolkit {
namespace {

// Layout units: the text's inset in the tip, and how far below the pointer the tip starts (clear of
// the arrow cursor).
constexpr int kPaddingX = 6;
constexpr int kPaddingY = 4;
constexpr int kBelowPointer = 20;

constexpr ARGB kFlatText = 0xFF1F2328;

}  // namespace

ToolTip::Look ToolTip::TakeLook() const {
    Look look{flat::kField, flat::kBorder, kFlatText, -1};
    for (const auto& [name, value] : ParseAttributeList(m_pm.GetDefaultAttributeList(L"ToolTip"))) {
        if (EqualsNoCase(name, L"bkcolor"))
            look.back = ParseColor(value);
        else if (EqualsNoCase(name, L"bordercolor"))
            look.border = ParseColor(value);
        else if (EqualsNoCase(name, L"textcolor"))
            look.text = ParseColor(value);
        else if (EqualsNoCase(name, L"font"))
            look.font = ParseInt(value, -1);
    }
    return look;
}

void ToolTip::PointerMoved(CControlUI* hot, Point point) {
    Hide();
    if (!hot || hot->GetToolTip().empty()) return;
    m_pending = hot;
    m_point = point;
    // A second SetTimer restarts the wait: the tip needs the pointer to rest.
    m_waiting = platform::SetTimer(m_pm.GetPaintWindow(), kTimerId, kRestMs);
}

void ToolTip::Hide() {
    if (m_waiting) platform::KillTimer(m_pm.GetPaintWindow(), kTimerId);
    m_waiting = false;
    m_pending = nullptr;
    if (m_shown) m_pm.Invalidate(m_shown->rect);
    m_shown.reset();
    m_owner = nullptr;
}

void ToolTip::Forget(const CControlUI* control) {
    if (control && (control == m_pending || control == m_owner)) Hide();
}

bool ToolTip::OnTimer(UINT_PTR id) {
    if (id != kTimerId) return false;
    platform::KillTimer(m_pm.GetPaintWindow(), kTimerId);
    m_waiting = false;
    // The pointer may have left the control without a move over another one (a hidden control).
    if (m_pending && m_pending == m_pm.GetHot() && m_pending->IsVisible()) Show();
    m_pending = nullptr;
    return true;
}

void ToolTip::Show() {
    const std::wstring text = m_pm.ResolveText(m_pending->GetToolTip());
    if (text.empty()) return;
    const CDPI& dpi = *m_pm.GetDPIObj();
    const Look look = TakeLook();
    const Size client = m_pm.GetClientSize();
    const Size measured = m_pm.MeasureText(text, look.font);
    const int width = std::min(measured.cx + 2 * dpi.Scale(kPaddingX), client.cx);
    const int height = std::min(measured.cy + 2 * dpi.Scale(kPaddingY), client.cy);
    int left = m_point.x;
    int top = m_point.y + dpi.Scale(kBelowPointer);
    // Inside the window: left of the right edge, above the pointer when there is no room below.
    if (left + width > client.cx) left = client.cx - width;
    if (top + height > client.cy) top = m_point.y - height - dpi.Scale(kPaddingY);
    left = std::max(left, 0);
    top = std::max(top, 0);
    m_shown = Shown{text, {left, top, left + width, top + height}, look};
    m_owner = m_pending;
    m_pm.Invalidate(m_shown->rect);
}

void ToolTip::Paint(Canvas& canvas, const Rect& area) const {
    if (!m_shown || m_shown->rect.Intersect(area).IsEmpty()) return;
    const Rect& rc = m_shown->rect;
    const Look& look = m_shown->look;
    const CDPI& dpi = *m_pm.GetDPIObj();
    canvas.FillRect(rc, look.back);
    canvas.DrawRect(rc, std::max(1, dpi.Scale(1)), look.border);
    const Rect inner{rc.left + dpi.Scale(kPaddingX), rc.top, rc.right - dpi.Scale(kPaddingX), rc.bottom};
    canvas.DrawText(m_shown->text, inner, look.font, look.text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace toolkit
