// The DPI every window takes from the widest screen when its layout loads.
#pragma once

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/Geometry.h"

enum class DpiRule {
    Standard,
    Karaoke,  // the karaoke window first takes 77 dpi on a screen narrower than 1280 or lower than 720
};

// The dpi for a screen of that size, or 0 when the window keeps its 96 dpi.
int ChooseDpi(int width, int height, DpiRule rule = DpiRule::Standard);

// Builds the monitor list, logs "screen size %d x %d\n" with the widest screen's width and height and
// sets the chosen dpi on the window's paint manager. Returns the dpi set, or 0.
int ApplyDpiRule(toolkit::CPaintManagerUI& pm, DpiRule rule = DpiRule::Standard);
