// A progress indicator drawn as a ring (layout tag "CircleProgress"): a disc in the background
// colour, a pie in the fore colour from the bottom (90 degrees, clockwise) sweeping the value's share
// of the range, and a white centre 10 pixels in from every side.
#pragma once

#include "toolkit/CProgressUI.h"

class CCircleProgressUI : public toolkit::CProgressUI {
public:
    // Pixels of ring left around the white centre, whatever the scale.
    static constexpr int kRingWidth = 10;

    std::wstring_view GetClass() const override;
    void PaintBkColor(toolkit::Canvas& canvas) override;
    void PaintForeColor(toolkit::Canvas& canvas) override;
    // The ring has no fore image.
    void PaintForeImage(toolkit::Canvas& canvas) override;

    // Degrees of the fore pie: the value's share of min ... max, within 0 ... 360; 0 for an empty range.
    double SweepDegrees() const;
};
