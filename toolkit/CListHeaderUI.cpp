/*
 * Paints the header through the base layout when it has a frame of its own, else as a flat band
 * with a bottom line. Both paint methods ask HasOwnFrame, so the two looks do not mix.
 */
#include "toolkit/CListHeaderUI.h"

#include "toolkit/AttributeParse.h"
#include "toolkit/Canvas.h"
#include "toolkit/FlatLook.h"

namespace toolkit {

std::wstring_view CListHeaderUI::GetClass() const { return L"ListHeaderUI"; }

void* CListHeaderUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"ListHeader")) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CListHeaderUI::PaintBkColor(Canvas& canvas) {
    if (HasOwnFrame())
        CHorizontalLayoutUI::PaintBkColor(canvas);
    else
        canvas.FillRect(m_rcPaint, flat::kHeader);
}

void CListHeaderUI::PaintBorder(Canvas& canvas) {
    if (HasOwnFrame()) {
        CHorizontalLayoutUI::PaintBorder(canvas);
        return;
    }
    // At least one pixel, so the line survives a scale below one.
    const int pen = std::max(1, Scale(1));
    canvas.FillRect({m_rcItem.left, m_rcItem.bottom - pen, m_rcItem.right, m_rcItem.bottom}, flat::kHeaderLine);
}

}  // namespace toolkit
