// Prompts opened off the UI thread: the window that owns a prompt runs it on its own thread.
#pragma once

#include <functional>

#include "platform/WinTypes.h"

// Runs show on the parent's thread and waits for its result when called from another thread, else
// runs it here. 0 when the parent's thread no longer serves calls (its window or its loop is gone).
int RunOnParentThread(HWND parent, const std::function<int()>& show);
