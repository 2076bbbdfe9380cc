/*
 * Shows a combo's items in a popup window by borrowing the item controls themselves. Open places
 * and creates the window, and LayOutItems then gives the items positions in this window's pixels,
 * which painting, hit testing and hover read back. A null m_pCombo means the combo has let go, so
 * the handlers test it before use. The object deletes itself, on a failed Open or when its window
 * is destroyed, so it has to be created with new.
 */
#include "toolkit/ComboDropWnd.h"

#include <algorithm>

#include "toolkit/CComboUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"
#include "toolkit/Monitors.h"

namespace toolkit {
namespace {

// Items without a height of their own.
constexpr int kDefaultItemHeight = 22;

}  // namespace

int CComboDropWnd::ItemHeight(int index) const {
    const CControlUI* item = m_pCombo->GetItemAt(index);
    // Hidden items take no height, so the items after them close up.
    if (!item->IsOwnVisible()) return 0;
    const int fixed = item->GetFixedHeight();
    return fixed > 0 ? fixed : m_pCombo->Scale(kDefaultItemHeight);
}

int CComboDropWnd::ContentHeight() const {
    int height = 0;
    for (int i = 0; i < m_pCombo->GetCount(); ++i) height += ItemHeight(i);
    return height;
}

bool CComboDropWnd::Open(CComboUI* combo) {
    m_pCombo = combo;
    const CPaintManagerUI* manager = combo->GetManager();
    const CWindowWnd* owner = manager ? CWindowWnd::FromHandle(manager->GetPaintWindow()) : nullptr;
    if (!owner) {
        delete this;
        return false;
    }
    const Rect window = owner->GetWindowRect();
    const Rect anchor = combo->GetPos();
    const Size box = combo->GetDropBoxSize();
    const int width = box.cx > 0 ? combo->Scale(box.cx) : anchor.Width();
    // A drop box size of 0 means no limit of its own: the combo's width and the full content. Ten
    // items of 22 need 220 pixels; with a limit of 150 the popup is 150 high and the rest is
    // reached by scrolling.
    const int limit = box.cy > 0 ? combo->Scale(box.cy) : ContentHeight();
    const int height = std::min(ContentHeight(), limit);
    // The combo's position is relative to its window, so the window's origin is added to get
    // desktop coordinates.
    Rect drop{window.left + anchor.left, window.top + anchor.bottom, window.left + anchor.left + width,
              window.top + anchor.bottom + height};
    const DisplayInfo monitor = MonitorFromRect(drop);
    if (drop.bottom > monitor.workArea.bottom) {
        drop.top = window.top + anchor.top - height;
        drop.bottom = drop.top + height;
    }
    // Done after the flip, since the popup may not fit above the combo either.
    drop = KeepInside(drop, monitor.workArea);

    // A failing Create may already have gone through OnWindowDestroyed, which deletes this object.
    // The observer tells whether it still exists, so that it is not deleted twice.
    const auto self = ObserveWindow();
    if (!Create(manager->GetPaintWindow(), L"combodrop", WS_POPUP, WS_EX_TOOLWINDOW, drop.left, drop.top, width,
                height)) {
        if (self.Alive()) delete this;
        return false;
    }
    // Needs the created window for its width, and comes before showing so that the items have
    // positions when first painted.
    LayOutItems();
    ShowWindow(true, true);
    return true;
}

void CComboDropWnd::DetachFromCombo() {
    // Cleared first, so that OnWindowDestroyed does not call back into the combo. The object must
    // not be used after DestroyWindow.
    m_pCombo = nullptr;
    DestroyWindow();
}

void CComboDropWnd::LayOutItems() {
    const int width = GetWindowRect().Width();
    // Scrolled by 30 with items 22 high, the first item spans -30 to -8 and the second -8 to 14.
    int top = -m_iScroll;
    for (int i = 0; i < m_pCombo->GetCount(); ++i) {
        const int height = ItemHeight(i);
        m_pCombo->GetItemAt(i)->SetPos({0, top, width, top + height}, false);
        top += height;
    }
    GetWindowBackend().InvalidateNativeRect(GetHWND(), {0, 0, width, GetWindowRect().Height()});
}

int CComboDropWnd::ItemAt(Point point) const {
    // Items scrolled out keep positions beyond the window's edges, so the point is checked against
    // the window first.
    if (!m_pCombo || !Rect{0, 0, GetWindowRect().Width(), GetWindowRect().Height()}.Contains(point)) return -1;
    for (int i = 0; i < m_pCombo->GetCount(); ++i) {
        const CControlUI* item = m_pCombo->GetItemAt(i);
        if (item->IsOwnVisible() && item->GetPos().Contains(point)) return i;
    }
    return -1;
}

void CComboDropWnd::SetHot(int index) {
    if (index == m_iHot || !m_pCombo) return;
    // Both the item losing the highlight and the one gaining it are updated; either index can be
    // -1, hence the test of the pointer.
    for (const int i : {m_iHot, index})
        if (CControlUI* item = m_pCombo->GetItemAt(i)) {
            if (auto* label = static_cast<CListLabelElementUI*>(item->GetInterface(L"ListLabelElement")))
                label->SetHotState(i == index);
            // The item invalidates itself in the combo's window; it is shown in this one.
            GetWindowBackend().InvalidateNativeRect(GetHWND(), item->GetPos());
        }
    m_iHot = index;
}

void CComboDropWnd::Paint(Image& target, std::span<const Rect> dirty) {
    CPaintManagerUI* manager = m_pCombo ? m_pCombo->GetManager() : nullptr;
    if (!manager || target.IsEmpty()) return;
    // The canvas keeps a reference to this list, so it must be declared before the canvas and
    // outlive it.
    const FontList fonts = manager->GetFontList();
    Canvas canvas(target, manager->GetTextRenderer(), fonts);
    const Rect panel{0, 0, GetWindowRect().Width(), GetWindowRect().Height()};
    for (const Rect& rect : dirty) {
        const Rect area = rect.Intersect(target.Bounds());
        if (area.IsEmpty()) continue;
        const Canvas::Clip clip(canvas, area);
        canvas.FillRect(area, flat::kField);
        for (int i = 0; i < m_pCombo->GetCount(); ++i)
            if (CControlUI* item = m_pCombo->GetItemAt(i); item->IsOwnVisible()) item->DoPaint(canvas, area);
        // Drawn last so the items cannot cover it, and with the whole panel's rectangle: the clip
        // leaves just the parts of the frame inside this dirty area.
        canvas.DrawRect(panel, std::max(1, m_pCombo->Scale(1)), flat::kBorder);
    }
}

LRESULT CComboDropWnd::HandleWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
        case WM_LBUTTONUP: {
            const int index = ItemAt(PointFromLParam(lParam));
            // Copied before Close, after which this object may be gone and its members unreadable.
            CComboUI* combo = m_pCombo;
            if (index < 0 || !combo) return 0;
            Close();
            // The selection's handlers may end the combo and this window with it: nothing after this.
            combo->SelectItem(index);
            return 0;
        }
        case WM_MOUSEMOVE:
            SetHot(ItemAt(PointFromLParam(lParam)));
            return 0;
        case WM_MOUSEWHEEL: {
            if (!m_pCombo) return 0;
            const int step = m_pCombo->Scale(kDefaultItemHeight);
            // Never below 0, as std::clamp needs an upper bound that is not under the lower one.
            const int most = std::max(0, ContentHeight() - GetWindowRect().Height());
            // Turning the wheel down gives a negative delta: -120 with a step of 22 takes the
            // scroll from 0 to 22, or to `most` if that is less.
            m_iScroll = std::clamp(m_iScroll - WheelDeltaFromWParam(wParam) / WHEEL_DELTA * step, 0, most);
            LayOutItems();
            return 0;
        }
        case WM_KILLFOCUS:
            Close();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) Close();
            return 0;
        default:
            return CWindowWnd::HandleWindowMessage(uMsg, wParam, lParam);
    }
}

void CComboDropWnd::OnWindowDestroyed(HWND) {
    // The combo is told while the object still exists; the delete has to stay last.
    if (m_pCombo) m_pCombo->OnDropClosed(this);
    delete this;
}

}  // namespace toolkit
