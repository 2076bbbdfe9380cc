// The test's own connection to the X server, kept apart from the tests (Xlib's macros clash with
// GoogleTest's names): screenshots and input injected through XTest.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/Geometry.h"
#include "toolkit/Image.h"

namespace testing_support {

class XServer {
public:
    XServer();  // connects to $DISPLAY
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const;
    // What the screen shows in area (desktop pixels), opaque.
    toolkit::Image Screenshot(const toolkit::Rect& area);
    // Moves the pointer to the desktop point and clicks the left button, as a user would.
    void Click(toolkit::Point at);
    // Moves the pointer to the desktop point, no button held.
    void MoveTo(toolkit::Point at);
    toolkit::Size ScreenSize();
    // Where the shown top-level window with that title is (desktop pixels), if there is one.
    std::optional<toolkit::Rect> FindWindow(const std::string& title);
    // Asks the window to close, as a window manager's close button does; false when there is none.
    bool CloseWindow(const std::string& title);

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace testing_support
