/*
 * Keeps the selected state of a check box or radio button, tells the window about changes and
 * paints the result. The paint manager holds the group lists; an option joins or leaves them as
 * its manager, group name or life changes. A click passes through Activate to Selected, which
 * turns off the other members before it reports its own change. Handlers run in the middle of both
 * and may delete the option, so its life is checked after them.
 */
#include "toolkit/COptionUI.h"

#include <algorithm>

#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"
#include "toolkit/NotifyTypes.h"

namespace toolkit {

// DT_LEFT is zero, so clearing the centre flag is enough to align left.
COptionUI::COptionUI() { m_uTextStyle &= ~DT_CENTER; }

COptionUI::~COptionUI() {
    // The group list holds plain pointers, so the option must leave it before it is gone.
    if (m_pManager && !m_sGroupName.empty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

std::wstring_view COptionUI::GetClass() const { return L"OptionUI"; }

void* COptionUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"Option")) return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    // The old manager is still in m_pManager here; after the base call its group list could no
    // longer be reached.
    if (m_pManager && m_pManager != manager && !m_sGroupName.empty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    CButtonUI::SetManager(manager, parent);
    if (m_pManager && !m_sGroupName.empty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(std::wstring_view group) {
    if (m_sGroupName == group) return;
    // Leaving needs the old name, so it comes before the assignment.
    if (m_pManager && !m_sGroupName.empty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
    m_sGroupName = group;
    if (m_pManager && !m_sGroupName.empty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::Selected(bool selected, bool notify) {
    // An unchanged state sends nothing, which also ends the recursion when members deselect one
    // another.
    if (m_bSelected == selected) return;
    // The state changes before any handler runs, so a handler of a deselected member already sees
    // this option as selected.
    m_bSelected = selected;
    SetButtonState(selected ? m_uButtonState | UISTATE_SELECTED : m_uButtonState & ~UISTATE_SELECTED);
    if (!m_pManager) return;
    const auto self = Observe();
    if (selected && !m_sGroupName.empty()) {
        // A copy, because a handler may change this option's group during the loop.
        const std::wstring group = m_sGroupName;
        for (CControlUI* member : m_pManager->GetOptionGroup(group)) {
            // A handler of an earlier member may have removed this one; the group list is current.
            const std::vector<CControlUI*> current = m_pManager->GetOptionGroup(group);
            if (member == this || std::find(current.begin(), current.end(), member) == current.end()) continue;
            auto* option = static_cast<COptionUI*>(member->GetInterface(L"Option"));
            if (!option || !option->IsSelected()) continue;
            // The member reports its own change inside this call, ahead of this option. With A
            // selected and B clicked, the order is click from B, then selectchanged from A, then
            // from B.
            option->Selected(false, notify);
            if (!self.Alive()) return;
        }
    }
    if (notify) m_pManager->SendNotify(this, notify::kSelectChanged);
}

bool COptionUI::Activate() {
    // A hidden or disabled option refuses the click; the other paths count it as taken, even when
    // nothing changes.
    if (!IsVisible() || !IsEnabled()) return false;
    if (!m_sGroupName.empty() && m_bSelected) return true;
    const auto self = Observe();
    // The click handler still sees the old state.
    if (m_pManager) m_pManager->SendNotify(this, notify::kClick);
    if (!self.Alive()) return true;
    // A check box toggles from its state after the click handler; a group member can only be
    // switched on by a click.
    Selected(m_sGroupName.empty() ? !m_bSelected : true);
    return true;
}

void COptionUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"group")) {
        SetGroup(value);
    } else if (EqualsNoCase(name, L"selected")) {
        // The initial state from a layout is applied silently.
        Selected(ParseBool(value), false);
    } else if (EqualsNoCase(name, L"selectedimage")) {
        m_sSelectedImage = value;
    } else if (EqualsNoCase(name, L"selectedhotimage")) {
        m_sSelectedHotImage = value;
    } else if (EqualsNoCase(name, L"selectedtextcolor")) {
        m_dwSelectedTextColor = ParseColor(value);
    } else if (EqualsNoCase(name, L"selectedbkcolor")) {
        m_dwSelectedBkColor = ParseColor(value);
    } else {
        CButtonUI::SetAttribute(name, value);
    }
    Invalidate();
}

void COptionUI::PaintBkColor(Canvas& canvas) {
    if (m_bSelected && m_dwSelectedBkColor)
        canvas.FillRect(m_rcPaint, AdjustColor(m_dwSelectedBkColor));
    else
        CButtonUI::PaintBkColor(canvas);
}

// The images are tried from the most specific down: selected hot, then selected, then the flat box
// or the button's own images. A DrawImage that returns false passes on to the next.
void COptionUI::PaintStatusImage(Canvas& canvas) {
    if (m_bSelected) {
        if (IsEnabled() && IsHotState() && DrawImage(canvas, m_sSelectedHotImage)) return;
        if (DrawImage(canvas, m_sSelectedImage, IsEnabled() ? 255 : flat::kDisabledImageAlpha)) return;
    }
    if (HasFlatIndicator())
        PaintIndicator(canvas);
    else
        CButtonUI::PaintStatusImage(canvas);
}

void COptionUI::PaintText(Canvas& canvas) {
    Rect rect = GetTextRect();
    // The text starts at least 6 units after the box, or further right if its own rectangle
    // already does.
    if (HasFlatIndicator()) rect.left = std::max(rect.left, IndicatorRect().right + Scale(6));
    const ARGB colour =
        m_bSelected && m_dwSelectedTextColor && IsEnabled() ? m_dwSelectedTextColor : GetStateTextColor();
    DrawLabelText(canvas, rect, colour);
}

// One image of any kind, the background included, or a selected background colour turns the flat
// box off.
bool COptionUI::HasFlatIndicator() const {
    for (const std::wstring* image : {&m_sNormalImage, &m_sHotImage, &m_sPushedImage, &m_sDisabledImage,
                                      &m_sSelectedImage, &m_sSelectedHotImage, &m_sBkImage})
        if (!image->empty()) return false;
    return m_dwSelectedBkColor == 0;
}

Rect COptionUI::IndicatorRect() const {
    // The box shrinks to fit a low row and is centred vertically: at scale 1, a height of 20 gives
    // a box of 14 placed 3 below the top, and a height of 10 a box of 10.
    const int side = std::min(Scale(14), m_rcItem.Height());
    const int left = m_rcItem.left + Scale(2);
    const int top = m_rcItem.top + (m_rcItem.Height() - side) / 2;
    return {left, top, left + side, top + side};
}

void COptionUI::PaintIndicator(Canvas& canvas) {
    const Rect box = IndicatorRect();
    const bool enabled = IsEnabled();
    const int pen = std::max(1, Scale(1));
    const ARGB border = !enabled ? flat::kBorderDisabled : IsHotState() ? flat::kBorderHot : flat::kBorder;
    const ARGB face = enabled ? (IsHotState() ? flat::kFieldHot : flat::kField) : flat::kFieldDisabled;
    const ARGB accent = enabled ? flat::kAccent : flat::kAccentDisabled;
    const Rect inner{box.left + pen, box.top + pen, box.right - pen, box.bottom - pen};
    if (m_sGroupName.empty()) {
        // The border is the outer fill left showing around the inner one; a selected check box
        // fills both with the accent.
        canvas.FillRect(box, m_bSelected ? accent : border);
        canvas.FillRect(inner, m_bSelected ? accent : face);
        // Scaling 18 and dividing by 10 keeps a fraction of a pixel: 1.8 at scale 1, and never
        // below 1.5.
        if (m_bSelected) flat::DrawCheckMark(canvas, box, std::max(1.5, Scale(18) / 10.0), flat::kMark);
        return;
    }
    canvas.FillEllipse(box, m_bSelected ? accent : border);
    // A radio button keeps its plain face when selected, so the dot stands out inside the ring.
    canvas.FillEllipse(inner, face);
    if (m_bSelected) {
        // For a box of 14 the margin is 14 * 3 / 10 = 4, which leaves a dot 6 wide.
        const int dot = box.Width() * 3 / 10;
        canvas.FillEllipse({box.left + dot, box.top + dot, box.right - dot, box.bottom - dot}, accent);
    }
}

}  // namespace toolkit
