/*
 * Owns a list of child controls and passes position, painting, searching and manager changes down
 * to them. Changes to the list or spacing call NeedUpdate rather than moving anything themselves;
 * the children get their rectangles when SetPos runs, or when LayOutLine stacks them. Both go
 * through PlaceChildren, which skips hidden children and sends floating ones to PlaceFloat. The
 * order of the list is also the stacking order: painting runs forwards and hit testing backwards,
 * so the child drawn last is hit first.
 */
#include "toolkit/CContainerUI.h"

#include <algorithm>

#include "toolkit/AttributeParse.h"
#include "toolkit/Canvas.h"

namespace toolkit {

CContainerUI::~CContainerUI() = default;

std::wstring_view CContainerUI::GetClass() const { return L"ContainerUI"; }

void* CContainerUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Container")) return this;
    return CControlUI::GetInterface(name);
}

// An index out of range, -1 included, gives nullptr, so callers can pass "no selection" straight
// in.
CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == control) return static_cast<int>(i);
    return -1;
}

// Goes through the virtual AddAt, so a class that overrides AddAt covers appending as well.
bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
    // Ownership is taken before the checks, so a bad index deletes the control too. After false
    // the caller must not use the pointer again.
    std::unique_ptr<CControlUI> owned(control);
    if (!owned || index < 0 || index > GetCount()) return false;
    m_items.insert(m_items.begin() + index, std::move(owned));
    // The list owns the control now, but the raw pointer still points to it.
    control->SetManager(m_pManager, this);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control) {
    const int index = GetItemIndex(control);
    // A control that isn't a child is left alone and not deleted.
    if (index < 0) return false;
    // Out of the list before it dies, so that nothing it triggers finds it here.
    std::unique_ptr<CControlUI> dying = std::move(m_items[static_cast<std::size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<std::unique_ptr<CControlUI>> dying;
    // The children die when this local list goes out of scope, by which time m_items is already
    // empty and the update has been requested.
    dying.swap(m_items);
    NeedUpdate();
}

void CContainerUI::SetInset(const Rect& inset) {
    m_rcInset = inset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
    m_iChildPadding = padding;
    NeedUpdate();
}

// Recurses, so a subtree built before it was attached gets its manager at every level.
void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    CControlUI::SetManager(manager, parent);
    for (const auto& item : m_items) item->SetManager(manager, this);
}

Rect CContainerUI::InnerRect() const {
    const Rect inset = GetInset();
    return {m_rcItem.left + inset.left, m_rcItem.top + inset.top, m_rcItem.right - inset.right,
            m_rcItem.bottom - inset.bottom};
}

void CContainerUI::PlaceFloat(CControlUI* child) const {
    const Point xy = child->GetFixedXY();
    // Measured from the container's outer edge, so the inset doesn't shift a floating child: with
    // the container at 100 and a "pos" of 20, its left is 120.
    const int left = m_rcItem.left + xy.x;
    const int top = m_rcItem.top + xy.y;
    child->SetPos({left, top, left + child->GetFixedWidth(), top + child->GetFixedHeight()}, false);
}

void CContainerUI::SetPos(const Rect& rc, bool needInvalidate) {
    // Must come first, because InnerRect reads the m_rcItem set here.
    CControlUI::SetPos(rc, needInvalidate);
    const Rect inner = InnerRect();
    PlaceChildren([&inner](CControlUI* child) {
        const Rect pad = child->GetPadding();
        Rect area{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right, inner.bottom - pad.bottom};
        const Size size = child->EstimateSize({area.Width(), area.Height()});
        // A size of 0 means fill. A fixed size can only shrink the area: 300 wide in a 200 area
        // stays at 200.
        if (size.cx > 0) area.right = std::min(area.right, area.left + size.cx);
        if (size.cy > 0) area.bottom = std::min(area.bottom, area.top + size.cy);
        child->SetPos(area, false);
    });
}

// Measures first, then places. For an inner height of 101, a gap of 5 and children of 30, 0 and 0
// without padding, fixed is 40 and free is 61, so the share is 30 with 1 left over; the children
// run 0-30, 35-65 and 70-101. m_rcItem must be set before the call.
void CContainerUI::LayOutLine(bool vertical) {
    const Rect inner = InnerRect();
    const Size available{inner.Width(), inner.Height()};
    const auto along = [vertical](Size s) { return vertical ? s.cy : s.cx; };
    const auto margins = [vertical](const Rect& pad) { return vertical ? pad.top + pad.bottom : pad.left + pad.right; };

    int fixed = 0;
    int sharing = 0;
    int placed = 0;
    for (const auto& item : m_items) {
        // Has to skip the same children as PlaceChildren does, or the counts would not match the
        // second pass.
        if (!item->IsOwnVisible() || item->IsFloat()) continue;
        const int length = along(item->EstimateSize(available));
        if (length > 0)
            fixed += length;
        else
            ++sharing;
        fixed += margins(item->GetPadding());
        ++placed;
    }
    if (placed > 1) fixed += GetChildPadding() * (placed - 1);
    // When the fixed sizes don't fit, the sharing children get no length and the fixed ones run
    // past the inner edge.
    const int free = std::max(0, (vertical ? inner.Height() : inner.Width()) - fixed);
    const int share = sharing > 0 ? free / sharing : 0;
    const int remainder = sharing > 0 ? free - share * sharing : 0;

    int cursor = vertical ? inner.top : inner.left;
    int shared = 0;
    PlaceChildren([&](CControlUI* child) {
        const Rect pad = child->GetPadding();
        const Size size = child->EstimateSize(available);
        int length = along(size);
        if (length <= 0) {
            length = share;
            // The division's remainder goes to the last sharing child, so the line ends exactly at
            // the inner edge.
            if (++shared == sharing) length += remainder;
        }
        const int across = vertical ? size.cx : size.cy;
        Rect rc;
        if (vertical) {
            cursor += pad.top;
            rc.left = inner.left + pad.left;
            // Across the line a fixed size is not cut to the area, and the far padding counts only
            // when the child fills it.
            rc.right = across > 0 ? rc.left + across : inner.right - pad.right;
            rc.top = cursor;
            rc.bottom = cursor + length;
            cursor = rc.bottom + pad.bottom + GetChildPadding();
        } else {
            cursor += pad.left;
            rc.top = inner.top + pad.top;
            rc.bottom = across > 0 ? rc.top + across : inner.bottom - pad.bottom;
            rc.left = cursor;
            rc.right = cursor + length;
            cursor = rc.right + pad.right + GetChildPadding();
        }
        child->SetPos(rc, false);
    });
}

void CContainerUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"inset"))
        SetInset(ParseRect(value));
    else if (EqualsNoCase(name, L"childpadding"))
        SetChildPadding(ParseInt(value));
    else
        CControlUI::SetAttribute(name, value);
}

CControlUI* CContainerUI::FindControl(const FindPredicate& match) {
    // Tests itself first, then each child's subtree in turn. Hidden controls are searched as well.
    if (match(this)) return this;
    for (const auto& item : m_items)
        if (CControlUI* found = item->FindControl(match)) return found;
    return nullptr;
}

void CContainerUI::DoPaint(Canvas& canvas, const Rect& dirty) {
    const Rect paint = dirty.Intersect(m_rcItem);
    if (paint.IsEmpty()) return;
    const Canvas::Clip clip(canvas, paint);
    m_rcPaint = paint;
    PaintStages(canvas);
    for (const auto& item : m_items)
        if (item->IsOwnVisible()) item->DoPaint(canvas, paint);
    // Set again so that the border uses this pass's rectangle whatever the stages and children
    // did.
    m_rcPaint = paint;
    PaintBorder(canvas);
}

CControlUI* CContainerUI::FindControlAt(Point point) {
    if (!m_bVisible || !m_rcItem.Contains(point)) return nullptr;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (CControlUI* found = (*it)->FindControlAt(point)) return found;
    // With the mouse disabled the container lets points through itself, though its children can
    // still be hit.
    return m_bMouseEnabled ? this : nullptr;
}

}  // namespace toolkit
