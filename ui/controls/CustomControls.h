// The program's own controls for the layout tags the toolkit does not know, for the windows'
// CreateControl.
#pragma once

#include <string_view>

#include "toolkit/CControlUI.h"

// "CircleProgress", "Curve", "CurveAc" and "SButton" (any case) make a new control the caller
// takes; any other tag gives nullptr.
toolkit::CControlUI* CreateCustomControl(std::wstring_view tag);
