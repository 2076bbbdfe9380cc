// What the curve editor and the calibration view share as controls: the interface "Curve", a tab
// stop while enabled, the base control's size estimate, and the label's text attributes, which they
// keep for the toolkit (the calibration view never draws text).
#pragma once

#include "toolkit/CLabelUI.h"

class CurveView : public toolkit::CLabelUI {
public:
    CurveView() { m_dwTextColor = 0xff444444; }

    // "Curve", compared without regard to case, else the base control's answer.
    void* GetInterface(std::wstring_view name) override;
    UINT GetControlFlags() const override;
    toolkit::Size EstimateSize(toolkit::Size available) override;
};
