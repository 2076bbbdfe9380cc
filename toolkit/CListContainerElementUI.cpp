/*
 * Turns mouse events on a list row into selection and notifications. The row keeps its selected
 * and hot flags for painting, but the list decides the selection: a press calls the owner's
 * SelectItem, which calls SetSelectedState back on the rows concerned.
 */
#include "toolkit/CListContainerElementUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CListUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/NotifyTypes.h"

namespace toolkit {

std::wstring_view CListContainerElementUI::GetClass() const { return L"ListContainerElementUI"; }

void* CListContainerElementUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"ListItem")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

int CListContainerElementUI::GetIndex() const { return m_pOwner ? m_pOwner->GetItemIndex(this) : -1; }

void CListContainerElementUI::SetSelectedState(bool selected) {
    m_bSelected = selected;
    Invalidate();
}

bool CListContainerElementUI::Activate() {
    if (!IsVisible() || !IsEnabled()) return false;
    if (m_pManager) m_pManager->SendNotify(this, notify::kItemActivate);
    return true;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN: {
            if (!IsEnabled()) return;
            // SelectItem notifies, and a handler may destroy this row. The watch must be taken
            // before the call and checked before any member is used again. Pressing the selected
            // row again changes nothing in the list but still sends the click.
            const auto self = Observe();
            if (m_pOwner) m_pOwner->SelectItem(GetIndex());
            if (self.Alive() && m_pManager) m_pManager->SendNotify(this, notify::kItemClick);
            return;
        }
        case UIEVENT_DBLCLICK:
            if (IsEnabled()) Activate();
            return;
        case UIEVENT_BUTTONUP:
        case UIEVENT_MOUSEMOVE:
            return;
        case UIEVENT_MOUSEENTER:
            m_bHot = IsEnabled();
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_bHot = false;
            Invalidate();
            return;
        default:
            CHorizontalLayoutUI::DoEvent(event);
    }
}

void CListContainerElementUI::PaintBkColor(Canvas& canvas) {
    // A row without an owner is painted with the default look.
    const ListItemLook look = m_pOwner ? m_pOwner->GetItemLook() : ListItemLook{};
    canvas.FillRect(m_rcPaint, AdjustColor(look.Background(m_bSelected, m_bHot, m_dwBackColor)));
}

}  // namespace toolkit
