/*
 * Keeps one shared set of dialog references and closes windows through them.
 */
#include "ui/dialogs/OpenWindows.h"

#include "toolkit/CWindowWnd.h"

OpenWindows& TheOpenWindows() {
    static OpenWindows windows;
    return windows;
}

void CloseOpenWindow(toolkit::CWindowWnd* window, unsigned code) {
    if (window) window->Close(code);
}
