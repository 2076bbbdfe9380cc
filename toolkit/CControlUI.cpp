/*
 * Gives controls their shared behaviour: state, event routing, attributes, hit testing and
 * painting. Setters that change the look store the value, then ask the paint manager to repaint
 * the control's rectangle or to redo the layout. With no manager those requests go nowhere, so a
 * control can be set up before it joins a window. Events a control does not use climb the parent
 * chain through DoEvent, while DoPaint runs a fixed series of stages inside a clip, with sizes
 * scaled by the window's DPI.
 */
#include "toolkit/CControlUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/ImageDescription.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/SkinResources.h"

namespace toolkit {

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // Derived parts are already destroyed here, so a virtual call on this control from within
    // ReapObjects reaches the base versions.
    if (m_pManager) m_pManager->ReapObjects(this);
}

std::wstring_view CControlUI::GetClass() const { return L"ControlUI"; }

// The pointer leaves as void*, so the caller must cast it back to the very class that answers to
// that name; no other cast is adjusted for it.
void* CControlUI::GetInterface(std::wstring_view name) { return EqualsNoCase(name, L"Control") ? this : nullptr; }

UINT CControlUI::GetControlFlags() const { return 0; }

void CControlUI::SetName(std::wstring_view name) {
    if (m_sName == name) return;
    m_sName = name;
    if (m_pManager) m_pManager->ControlNamesChanged();
}

int CControlUI::GetUserDataIndex() const { return ParseInt(m_sUserData, 0); }

std::wstring CControlUI::GetText() const { return m_sText; }

void CControlUI::SetText(std::wstring_view text) {
    if (m_sText == text) return;
    m_sText = text;
    Invalidate();
}

std::wstring CControlUI::GetDisplayText() const { return ResolveText(GetText()); }

std::wstring CControlUI::ResolveText(std::wstring_view text) const {
    return m_pManager ? m_pManager->ResolveText(text) : language::Resolve(text);
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    // The old manager has to hear of the change before m_pManager is overwritten, as nothing here
    // remembers it afterwards.
    if (m_pManager && m_pManager != manager) m_pManager->ControlNamesChanged();
    m_pManager = manager;
    m_pParent = parent;
    if (manager) manager->ControlNamesChanged();
}

std::wstring CControlUI::GetVirtualWnd() const {
    for (const CControlUI* c = this; c; c = c->m_pParent)
        if (!c->m_sVirtualWnd.empty()) return c->m_sVirtualWnd;
    return {};
}

bool CControlUI::IsVisible() const {
    for (const CControlUI* c = this; c; c = c->m_pParent)
        if (!c->m_bVisible) return false;
    return true;
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    m_bVisible = visible;
    // Asks for a layout rather than a repaint: when hiding, Invalidate would do nothing, because
    // IsVisible already gives false by now.
    NeedUpdate();
    if (!visible && m_pManager) m_pManager->ReleaseInputFrom(this, true);
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    m_bEnabled = enabled;
    Invalidate();
    if (!enabled && m_pManager) m_pManager->ReleaseInputFrom(this, false);
}

bool CControlUI::IsFocused() const { return m_pManager && m_pManager->GetFocus() == this; }

void CControlUI::SetFocus() {
    if (m_pManager) m_pManager->SetFocus(this);
}

void CControlUI::SetFloat(bool floating) {
    if (m_bFloat == floating) return;
    m_bFloat = floating;
    NeedUpdate();
}

void CControlUI::SetPos(const Rect& rc, bool needInvalidate) {
    // Invalidate uses m_rcItem, so the old rectangle must be marked before the assignment and the
    // new one after it. A move from 0..10 to 20..30 repaints both places; an unchanged rectangle
    // is marked just once.
    if (needInvalidate && !(rc == m_rcItem)) Invalidate();
    m_rcItem = rc;
    if (needInvalidate) Invalidate();
}

void CControlUI::SetFixedWidth(int cx) {
    // A negative width is ignored and the earlier one stays. The comparison is in layout units,
    // while GetFixedWidth scales: 50 set here reads back as 75 at 150 per cent.
    if (cx < 0 || m_cxyFixed.cx == cx) return;
    m_cxyFixed.cx = cx;
    NeedUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0 || m_cxyFixed.cy == cy) return;
    m_cxyFixed.cy = cy;
    NeedUpdate();
}

Rect CControlUI::GetPadding() const { return ScaleRect(m_rcPadding); }

void CControlUI::SetPadding(const Rect& padding) {
    m_rcPadding = padding;
    NeedUpdate();
}

Size CControlUI::EstimateSize(Size) { return {GetFixedWidth(), GetFixedHeight()}; }

void CControlUI::SetBkColor(ARGB colour) {
    if (m_dwBackColor == colour) return;
    m_dwBackColor = colour;
    Invalidate();
}

void CControlUI::SetBkImage(std::wstring_view image) {
    if (m_sBkImage == image) return;
    m_sBkImage = image;
    Invalidate();
}

void CControlUI::SetBorderColor(ARGB colour) {
    m_dwBorderColor = colour;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(ARGB colour) {
    m_dwFocusBorderColor = colour;
    Invalidate();
}

void CControlUI::SetBorderSize(int size) {
    m_nBorderSize = size;
    Invalidate();
}

bool CControlUI::Activate() {
    if (!IsVisible() || !IsEnabled()) return false;
    // Without a manager no notification goes out, yet the result is still true.
    if (m_pManager) m_pManager->SendNotify(this, notify::kClick);
    return true;
}

void CControlUI::Invalidate() {
    // A control under a hidden container is skipped too, since IsVisible checks the whole parent
    // chain.
    if (m_pManager && IsVisible()) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_SETCURSOR:
            if (m_pManager) m_pManager->SetCursor(CursorKind::Arrow);
            return;
        // These events concern this control alone, so they end here even though the base does
        // nothing with them. Passing them up would make a container react to a child's focus,
        // hover or timer.
        case UIEVENT_SETFOCUS:
        case UIEVENT_KILLFOCUS:
        case UIEVENT_MOUSEENTER:
        case UIEVENT_MOUSELEAVE:
        case UIEVENT_TIMER:
        case UIEVENT_CAPTURELOST:
            return;
        default:
            if (m_pParent)
                m_pParent->DoEvent(event);
            else
                event.bUnhandled = true;
    }
}

// Names match in any case, and a name not found here is dropped without a sign. Derived classes
// test their own names first and pass the rest down, as CEditUI does.
void CControlUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"name")) {
        SetName(value);
    } else if (EqualsNoCase(name, L"text")) {
        SetText(value);
    } else if (EqualsNoCase(name, L"tooltip")) {
        SetToolTip(value);
    } else if (EqualsNoCase(name, L"userdata")) {
        SetUserData(value);
    } else if (EqualsNoCase(name, L"virtualwnd")) {
        SetVirtualWnd(value);
    } else if (EqualsNoCase(name, L"visible")) {
        SetVisible(ParseBool(value));
    } else if (EqualsNoCase(name, L"enabled")) {
        SetEnabled(ParseBool(value));
    } else if (EqualsNoCase(name, L"mouse")) {
        SetMouseEnabled(ParseBool(value));
    } else if (EqualsNoCase(name, L"keyboard")) {
        SetKeyboardEnabled(ParseBool(value));
    } else if (EqualsNoCase(name, L"float")) {
        SetFloat(ParseBool(value));
    } else if (EqualsNoCase(name, L"pos")) {
        const Rect pos = ParseRect(value);
        m_ptFixed = {pos.left, pos.top};
        // The sizes go through the setters, so a negative extent changes nothing: "30,10,0,40" has
        // a width of -30, which leaves the earlier width in place and sets the height to 30.
        SetFixedWidth(pos.Width());
        SetFixedHeight(pos.Height());
        // Needed for a change of corner alone, as both setters return early when the size stays
        // the same.
        NeedUpdate();
    } else if (EqualsNoCase(name, L"padding")) {
        SetPadding(ParseRect(value));
    } else if (EqualsNoCase(name, L"width")) {
        SetFixedWidth(ParseInt(value));
    } else if (EqualsNoCase(name, L"height")) {
        SetFixedHeight(ParseInt(value));
    } else if (EqualsNoCase(name, L"bkcolor")) {
        SetBkColor(ParseColor(value));
    } else if (EqualsNoCase(name, L"bkimage")) {
        SetBkImage(value);
    } else if (EqualsNoCase(name, L"bordercolor")) {
        SetBorderColor(ParseColor(value));
    } else if (EqualsNoCase(name, L"bordersize")) {
        SetBorderSize(ParseInt(value));
    } else if (EqualsNoCase(name, L"focusbordercolor")) {
        SetFocusBorderColor(ParseColor(value));
    }
}

void CControlUI::ApplyAttributeList(std::wstring_view list) {
    for (const auto& [name, value] : ParseAttributeList(list)) SetAttribute(name, value);
}

CControlUI* CControlUI::FindControl(const FindPredicate& match) { return match(this) ? this : nullptr; }

CControlUI* CControlUI::FindControlAt(Point point) {
    // Looks at the control's own flag, not at its containers, so whoever walks down the tree has
    // to have ruled out hidden containers already.
    if (!m_bVisible || !m_rcItem.Contains(point)) return nullptr;
    return m_bMouseEnabled ? this : nullptr;
}

void CControlUI::DoPaint(Canvas& canvas, const Rect& dirty) {
    // The stages read m_rcPaint, so it is set before they run. An item at 0,0,100,50 with dirty
    // 80,0,200,50 paints 80,0,100,50.
    m_rcPaint = dirty.Intersect(m_rcItem);
    if (m_rcPaint.IsEmpty()) return;
    const Canvas::Clip clip(canvas, m_rcPaint);
    PaintStages(canvas);
    PaintBorder(canvas);
}

void CControlUI::PaintStages(Canvas& canvas) {
    PaintBkColor(canvas);
    PaintBkImage(canvas);
    PaintStatusImage(canvas);
    PaintForeColor(canvas);
    PaintForeImage(canvas);
    PaintText(canvas);
}

// A plain fill can be limited to the dirty part. Images and borders are laid out over the whole of
// m_rcItem instead, so that they look the same whichever part is repainted, and the clip cuts off
// the rest.
void CControlUI::PaintBkColor(Canvas& canvas) { canvas.FillRect(m_rcPaint, AdjustColor(m_dwBackColor)); }

void CControlUI::PaintBkImage(Canvas& canvas) { DrawImage(canvas, m_sBkImage); }

// Empty stages for derived controls to fill in; PaintStages calls them whether or not they draw.
void CControlUI::PaintStatusImage(Canvas&) {}
void CControlUI::PaintForeColor(Canvas&) {}
void CControlUI::PaintForeImage(Canvas&) {}
void CControlUI::PaintText(Canvas&) {}

void CControlUI::PaintBorder(Canvas& canvas) {
    // The focus colour, when set, replaces the ordinary border instead of being drawn over it.
    if (m_dwFocusBorderColor && IsFocused())
        canvas.DrawRect(m_rcItem, std::max(GetBorderSize(), Scale(1)), AdjustColor(m_dwFocusBorderColor));
    else if (m_nBorderSize > 0)
        canvas.DrawRect(m_rcItem, GetBorderSize(), AdjustColor(m_dwBorderColor));
}

ARGB CControlUI::AdjustColor(ARGB colour) const { return m_pManager ? m_pManager->AdjustColor(colour) : colour; }

bool CControlUI::DrawImage(Canvas& canvas, std::wstring_view description, std::uint8_t alpha) {
    return DrawImageIn(canvas, description, m_rcItem, alpha);
}

bool CControlUI::DrawImageIn(Canvas& canvas, std::wstring_view description, const Rect& area, std::uint8_t alpha) {
    if (description.empty()) return false;
    const ImageDescription image = ParseImageDescription(description);
    if (image.file.empty()) return false;
    // The manager may map the name to another file for its window; a control without one uses the
    // name as written.
    const Image* picture = skin::DecodedImage(m_pManager ? m_pManager->FindImageFile(image.file) : image.file);
    if (!picture) return false;
    Rect dest = area;
    if (!image.dest.IsEmpty()) {
        const Rect offset = ScaleRect(image.dest);
        // The scaled dest is an offset from the area's top-left corner. At 150 per cent,
        // "2,2,18,18" becomes 3,3,27,27, so in an area starting at 100,50 the image goes to
        // 103,53,127,77.
        dest = {area.left + offset.left, area.top + offset.top, area.left + offset.right, area.top + offset.bottom};
    }
    canvas.DrawImage(*picture, dest, image.source, alpha);
    return true;
}

int CControlUI::Scale(int value) const { return m_pManager ? m_pManager->GetDPIObj()->Scale(value) : value; }

// Each edge is scaled and cut by itself, so the width can differ from the scaled width: at 150 per
// cent edges 1 and 2 become 1 and 3, two pixels apart, while Scale(1) is 1.
Rect CControlUI::ScaleRect(const Rect& rect) const {
    return {Scale(rect.left), Scale(rect.top), Scale(rect.right), Scale(rect.bottom)};
}

}  // namespace toolkit
