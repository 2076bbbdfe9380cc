#include "platform/MessageQueue.h"
#include "ui/MainWnd.h"

// The application messages, menu commands and device changes come with the connection work; the
// window's life needs WM_CLOSE now: it ends the start-up's message loop, and the default handling
// then destroys the window.
LRESULT CMainWnd::HandleOtherMessage(UINT uMsg, WPARAM, LPARAM, bool& handled) {
    handled = false;
    if (uMsg == WM_CLOSE) platform::PostQuitMessage(0);
    return 0;
}
