/*
 * Keeps one replaceable function behind a mutex; both public calls pack their arguments into a
 * request that owns its strings and pass it to Show.
 */
#include "engine/MessageBoxSeam.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex functionLock;  // guards plugged
MessageBoxFunction plugged;

// Building a std::wstring from a null pointer is undefined, so null becomes empty text.
std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

int Show(const MessageBoxRequest& request) {
    MessageBoxFunction function;
    {
        std::lock_guard lock(functionLock);
        // Taken as a copy, so a box that is already running keeps its function alive when another
        // thread replaces or unplugs it.
        function = plugged;
    }
    // Called outside the lock: the box runs a nested loop that may show another box.
    return function ? function(request) : 0;
}

}  // namespace

void SetMessageBoxFunction(MessageBoxFunction function) {
    std::lock_guard lock(functionLock);
    plugged = std::move(function);
}

int ShowMsgWnd(HWND parent, const wchar_t* title, const wchar_t* text) {
    return Show({parent, Text(title), Text(text), {}, 0});
}

int ShowMsgWndWithButtons(HWND parent, const wchar_t* title, const wchar_t* text, const wchar_t* confirm,
                          const wchar_t* cancel, const wchar_t* third, int buttonCount) {
    return Show({parent, Text(title), Text(text), {Text(confirm), Text(cancel), Text(third)}, buttonCount});
}

}  // namespace engine
