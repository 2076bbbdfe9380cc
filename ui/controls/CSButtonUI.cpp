/*
 * Gives a button a second, selected look that is stored apart from the normal one and used while
 * painting. Layout attributes and setters fill the fields, and the paint methods read them back,
 * handing over to CButtonUI when the button is not selected. The selected state is held twice, as
 * m_bSelected and as a bit of m_uButtonState; the background and images test the first and the
 * text tests the second, so SetSelected and SetEnabled write both in step. A combined state image
 * is cut up at the first selected paint that can measure it.
 */
#include "ui/controls/CSButtonUI.h"

#include <cwchar>

#include "toolkit/AttributeParse.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Canvas.h"
#include "toolkit/ImageDescription.h"

using toolkit::ARGB;
using toolkit::EqualsNoCase;

namespace {

void Store(std::wstring& member, std::wstring_view value, toolkit::CControlUI& control) {
    member = value;
    control.Invalidate();
}

}  // namespace

std::wstring_view CSButtonUI::GetClass() const { return L"SButtonUI"; }

// The pointer comes back untyped and points to a CSButtonUI, so a caller must cast it to exactly
// that type. The name asked for here differs from the one GetClass returns.
void* CSButtonUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"SButton")) return this;
    return CButtonUI::GetInterface(name);
}

void CSButtonUI::SetEnabled(bool enabled) {
    // The base call goes first because the state rebuilt below takes the disabled bit from
    // m_uButtonState as that call leaves it. Hot and pushed bits are dropped.
    CButtonUI::SetEnabled(enabled);
    if (!enabled)
        SetButtonState((m_bSelected ? toolkit::UISTATE_SELECTED : 0) | (m_uButtonState & toolkit::UISTATE_DISABLED));
}

void CSButtonUI::SetSelectedStateImage(std::wstring_view image) { Store(m_sSelectedStateImage, image, *this); }

void CSButtonUI::SetSelected(bool selected) {
    m_bSelected = selected;
    // Only the selected bit changes, so a button selected under the mouse keeps its hot or pushed
    // bit.
    SetButtonState(selected ? m_uButtonState | toolkit::UISTATE_SELECTED : m_uButtonState & ~toolkit::UISTATE_SELECTED);
}

void CSButtonUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (EqualsNoCase(name, L"selected")) {
        // Any value other than "true", in whatever case, deselects: "TRUE" selects, "1" does not.
        SetSelected(EqualsNoCase(value, L"true"));
    } else if (EqualsNoCase(name, L"selectedimage")) {
        Store(m_sSelectedImage, value, *this);
    } else if (EqualsNoCase(name, L"selectedhotimage")) {
        Store(m_sSelectedHotImage, value, *this);
    } else if (EqualsNoCase(name, L"selectedpushedimage")) {
        Store(m_sSelectedPushedImage, value, *this);
    } else if (EqualsNoCase(name, L"selectedforeimage")) {
        Store(m_sSelectedForeImage, value, *this);
    } else if (EqualsNoCase(name, L"selectedstateimage")) {
        SetSelectedStateImage(value);
    } else if (EqualsNoCase(name, L"selectedstatecount")) {
        m_iSelectedStateCount = toolkit::ParseInt(value);
        Invalidate();
    } else if (EqualsNoCase(name, L"selectedbkcolor")) {
        m_dwSelectedBkColor = toolkit::ParseColor(value);
        Invalidate();
    } else if (EqualsNoCase(name, L"selectedtextcolor")) {
        m_dwSelectedTextColor = toolkit::ParseColor(value);
        Invalidate();
    } else if (EqualsNoCase(name, L"selectedhottextcolor")) {
        m_dwSelectedHotTextColor = toolkit::ParseColor(value);
        Invalidate();
    } else if (EqualsNoCase(name, L"selectedfont")) {
        // -1 is the value PaintText takes as no font of its own, and it then uses the button's
        // normal font.
        m_iSelectedFont = toolkit::ParseInt(value, -1);
        Invalidate();
    } else {
        CButtonUI::SetAttribute(name, value);
    }
}

void CSButtonUI::PaintBkColor(toolkit::Canvas& canvas) {
    if (!m_bSelected) return CButtonUI::PaintBkColor(canvas);
    // Selected without a colour of its own: no background colour at all, not the normal one.
    if (m_dwSelectedBkColor != 0)
        canvas.FillRect(m_rcItem, m_pManager ? m_pManager->AdjustColor(m_dwSelectedBkColor) : m_dwSelectedBkColor);
}

void CSButtonUI::SliceSelectedStateImage() {
    // A selected image that is already set stops the slicing, whether it came from the layout or
    // from an earlier cut.
    if (m_sSelectedStateImage.empty() || m_iSelectedStateCount <= 0 || !m_sSelectedImage.empty() || !m_pManager) return;
    const toolkit::ImageDescription state = toolkit::ParseImageDescription(m_sSelectedStateImage);
    const toolkit::Size size = m_pManager->GetImageSize(state.file);
    // Nothing has been stored yet, so an image without a size is tried again at the next selected
    // paint.
    if (size.cx <= 0 || size.cy <= 0) return;
    // Whole pixels only: an image 100 wide with 3 states gives slices 33 wide, from 0, 33 and 66,
    // and the last column is left out.
    const int width = size.cx / m_iSelectedStateCount;
    const auto slice = [&](int k) {
        wchar_t text[512];
        std::swprintf(text, std::size(text), L"res='%ls' restype='%ls' dest='%d,%d,%d,%d' source='%d,%d,%d,%d'",
                      state.file.c_str(), state.resType.c_str(), state.dest.left, state.dest.top, state.dest.right,
                      state.dest.bottom, k * width, 0, (k + 1) * width, size.cy);
        return std::wstring(text);
    };
    m_sSelectedImage = slice(0);
    // With two states the second slice serves both hot and pushed; a third replaces the pushed
    // one. Slices beyond the third are not used.
    if (m_iSelectedStateCount > 1) m_sSelectedHotImage = m_sSelectedPushedImage = slice(1);
    if (m_iSelectedStateCount > 2) m_sSelectedPushedImage = slice(2);
}

void CSButtonUI::PaintStatusImage(toolkit::Canvas& canvas) {
    if (!m_bSelected) return CButtonUI::PaintStatusImage(canvas);
    // Done before the images are tested, since it may fill all three of them.
    SliceSelectedStateImage();
    // Pushed is tested before hot, so it wins when both bits are set. A pushed button without a
    // pushed image can still show the hot one, and a failed draw ends at the plain selected image.
    if ((m_uButtonState & toolkit::UISTATE_PUSHED) && !m_sSelectedPushedImage.empty()) {
        if (DrawImage(canvas, m_sSelectedPushedImage)) return;
    } else if ((m_uButtonState & toolkit::UISTATE_HOT) && !m_sSelectedHotImage.empty()) {
        if (DrawImage(canvas, m_sSelectedHotImage)) return;
    }
    DrawImage(canvas, m_sSelectedImage);
}

void CSButtonUI::PaintForeImage(toolkit::Canvas& canvas) {
    if (m_bSelected && DrawImage(canvas, m_sSelectedForeImage)) return;
    CButtonUI::PaintForeImage(canvas);
}

void CSButtonUI::PaintText(toolkit::Canvas& canvas) {
    if (!(m_uButtonState & toolkit::UISTATE_SELECTED)) return CButtonUI::PaintText(canvas);
    const std::wstring text = GetDisplayText();
    if (text.empty()) return;
    // Zero means not set. The colour falls back from selected to normal text colour, a set hot
    // colour overrides either, and the manager's default is used only if the result is still zero.
    ARGB colour = m_dwSelectedTextColor != 0 ? m_dwSelectedTextColor : m_dwTextColor;
    if ((m_uButtonState & toolkit::UISTATE_HOT) && m_dwSelectedHotTextColor != 0) colour = m_dwSelectedHotTextColor;
    if (colour == 0 && m_pManager) colour = m_pManager->GetDefaultFontColor();
    ARGB disabledColour = m_dwDisabledTextColor;
    if (disabledColour == 0 && m_pManager) disabledColour = m_pManager->GetDefaultDisabledColor();
    const toolkit::Rect padding = GetTextPadding();
    const toolkit::Rect rc{m_rcItem.left + padding.left, m_rcItem.top + padding.top, m_rcItem.right - padding.right,
                           m_rcItem.bottom - padding.bottom};
    // The toolkit draws no markup; a label that shows HTML gets its text as it is.
    canvas.DrawText(text, rc, m_iSelectedFont != -1 ? m_iSelectedFont : m_iFont, IsEnabled() ? colour : disabledColour,
                    m_uTextStyle);
}
