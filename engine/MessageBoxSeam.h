// The skinned message box is a window of the ui layer, above this one. The engine shows it through
// this seam, into which the ui plugs its box at start-up; until then no box is shown and every box
// answers 0 (closed). Any thread may show a box: it runs on the calling thread's behalf and returns
// the close code (0 close or cancel, 1 confirm, 2 third button).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/WinTypes.h"

namespace engine {

struct MessageBoxRequest {
    HWND parent;
    std::wstring title;  // language keys such as "${tips}", or text already looked up
    std::wstring text;
    std::array<std::wstring, 3> captions;  // confirm, cancel, third; empty when not given
    int buttonCount;                       // 1 to 3; 0 keeps the layout's own buttons
};

using MessageBoxFunction = std::function<int(const MessageBoxRequest&)>;

// Plugs a box in (an empty function unplugs it). Thread-safe.
void SetMessageBoxFunction(MessageBoxFunction function);

int ShowMsgWnd(HWND parent, const wchar_t* title, const wchar_t* text);
int ShowMsgWndWithButtons(HWND parent, const wchar_t* title, const wchar_t* text, const wchar_t* confirm,
                          const wchar_t* cancel, const wchar_t* third, int buttonCount);

}  // namespace engine
