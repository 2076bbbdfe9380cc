/*
 * Runs a prompt on its parent's thread while the caller waits.
 */
#include "ui/dialogs/OwnerThread.h"

#include "platform/MessageQueue.h"

int RunOnParentThread(HWND parent, const std::function<int()>& show) {
    if (!parent || platform::IsWindowThread(parent)) return show();
    int result = 0;
    // The lambda writes to this frame's result by reference.
    if (!platform::InvokeOnWindowThread(parent, [&] { result = show(); })) return 0;
    return result;
}
