// The one plain message box the program uses: a text, a caption (its window title, which is how it
// is found) and one OK button, run modally over its owner. Called off the owner's thread, it runs on
// that thread while the caller waits.
#pragma once

#include <string_view>

#include "platform/WinTypes.h"
#include "toolkit/WindowConstants.h"

namespace toolkit {

// IDOK when the OK button, Return or Escape ends it; the code given to EndDialog when the program
// ends it; 0 when it could not be shown.
int MessageBox(HWND owner, std::wstring_view text, std::wstring_view caption, UINT type = MB_OK);

}  // namespace toolkit
