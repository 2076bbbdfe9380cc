/*
 * Maps a layout tag to a newly allocated control by comparing it with four names in turn; a null
 * result tells the caller the tag was not recognised.
 */
#include "ui/controls/CustomControls.h"

#include "toolkit/AttributeParse.h"
#include "ui/controls/CCircleProgressUI.h"
#include "ui/controls/CSButtonUI.h"
#include "ui/controls/UIEqualizer.h"
#include "ui/controls/UIEqualizerAc.h"

toolkit::CControlUI* CreateCustomControl(std::wstring_view tag) {
    if (toolkit::EqualsNoCase(tag, L"CircleProgress")) return new CCircleProgressUI;
    if (toolkit::EqualsNoCase(tag, L"Curve")) return new UIEqualizer;
    if (toolkit::EqualsNoCase(tag, L"CurveAc")) return new UIEqualizerAc;
    if (toolkit::EqualsNoCase(tag, L"SButton")) return new CSButtonUI;
    return nullptr;
}
