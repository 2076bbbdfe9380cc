// How every dialog is shown: created on the heap by its show function, given its native window
// owned by the parent (popup, clipped children, tool window, default position, the layout's size),
// centred over the parent and run modally. The dialog deletes itself when its window is destroyed
// (the scene window excepted), so the function never touches it after the run.
#pragma once

#include <functional>
#include <string_view>

#include "toolkit/WindowImplBase.h"

// The close code: 0 closed or cancelled, 1 confirmed, 2 the third choice; 0 too when the window
// could not be created (the dialog has then run its final clean-up). beforeRun, when given, runs
// once the window is centred and before the modal run (a prompt sets its texts and focus there).
int ShowModalDialog(toolkit::WindowImplBase* dialog, HWND parent, std::wstring_view creationTitle,
                    const std::function<void()>& beforeRun = {});
