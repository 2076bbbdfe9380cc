#include "ui/controls/CCircleProgressUI.h"

#include <algorithm>

#include "toolkit/Canvas.h"

namespace {

constexpr double kStartDegrees = 90;  // the bottom, as angles run clockwise with y down
constexpr toolkit::ARGB kCentreColour = 0xffffffff;

}  // namespace

std::wstring_view CCircleProgressUI::GetClass() const { return L"CircleProgress"; }

double CCircleProgressUI::SweepDegrees() const {
    if (m_nMax == m_nMin) return 0;
    const double share = (static_cast<double>(m_nValue) - m_nMin) / (static_cast<double>(m_nMax) - m_nMin);
    return std::clamp(share * 360.0, 0.0, 360.0);
}

void CCircleProgressUI::PaintBkColor(toolkit::Canvas& canvas) { canvas.FillPie(m_rcItem, 0, 360, m_dwBackColor); }

void CCircleProgressUI::PaintForeColor(toolkit::Canvas& canvas) {
    // An empty range has no share to show: the ring stays as the value 0 leaves it.
    canvas.FillPie(m_rcItem, kStartDegrees, SweepDegrees(), m_dwForeColor);
    const toolkit::Rect centre{m_rcItem.left + kRingWidth, m_rcItem.top + kRingWidth, m_rcItem.right - kRingWidth,
                               m_rcItem.bottom - kRingWidth};
    canvas.FillEllipse(centre, kCentreColour);
}

void CCircleProgressUI::PaintForeImage(toolkit::Canvas&) {}
