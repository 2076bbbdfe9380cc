/*
 * Turns the widest monitor's size into a dpi and sets it on one paint manager.
 */
#include "ui/DpiChoice.h"

#include "devicelink/Log.h"
#include "ui/ScreenInfo.h"

int ChooseDpi(int width, int height, DpiRule rule) {
    // Tested first, and one short side is enough: 1920 x 700 gives 77, not 144.
    if (rule == DpiRule::Karaoke && (width < 1280 || height < 720)) return 77;
    // Descending, as the first match returns: 2560 gives 192.
    if (width >= 3690) return 288;
    if (width >= 2460) return 192;
    if (width >= 1900) return 144;
    return 0;
}

int ApplyDpiRule(toolkit::CPaintManagerUI& pm, DpiRule rule) {
    const toolkit::Rect widest = CScreenInfo().GetWidestScreen();
    const int width = widest.Width();
    const int height = widest.Height();
    LogPrintW(L"screen size %d x %d\n", width, height);
    const int dpi = ChooseDpi(width, height, rule);
    if (dpi != 0) pm.SetDPI(dpi);
    return dpi;
}
