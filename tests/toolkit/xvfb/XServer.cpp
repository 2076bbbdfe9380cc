/*
 * Drives and observes a display from a test over one Xlib connection, opened in the constructor
 * and closed when the object is destroyed. Check ok() first, because the other methods pass the
 * display on without testing it. Screenshots are copied pixel by pixel into a cairo surface, and
 * input goes out as XTest events. FindWindow and CloseWindow both start from FindTopLevel, which
 * looks the title up afresh, so no window id is kept between calls.
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <string>

namespace testing_support {

struct XServer::Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

XServer::XServer() : x_(std::make_unique<Connection>()) {}
// Defaulted here, where Connection is complete, since unique_ptr needs the full type to delete it.
XServer::~XServer() = default;

bool XServer::ok() const { return x_->display != nullptr; }

toolkit::Image XServer::Screenshot(const toolkit::Rect& area) {
    toolkit::Image image = toolkit::Image::Create(area.Width(), area.Height());
    // The area must lie within the screen: otherwise the server answers BadMatch, which Xlib's
    // default handler turns into the end of the process.
    XImage* shot =
        XGetImage(x_->display, DefaultRootWindow(x_->display), area.left, area.top, static_cast<unsigned>(area.Width()),
                  static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    if (!shot || image.IsEmpty()) {
        if (shot) XDestroyImage(shot);
        return {};
    }
    cairo_surface_t* surface = image.Surface();
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(surface);
    for (int y = 0; y < area.Height(); ++y) {
        // The stride counts bytes and may include padding, so the row is found in bytes before the
        // cast to pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface));
        // The low 24 bits are kept and alpha is forced to full: 0x123456 is stored as 0xFF123456.
        for (int x = 0; x < area.Width(); ++x)
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF);
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(shot);
    return image;
}

void XServer::Click(toolkit::Point at) {
    XTestFakeMotionEvent(x_->display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
    // Xlib buffers requests. The flush sends them but does not wait for the program to handle the
    // click.
    XFlush(x_->display);
}

void XServer::MoveTo(toolkit::Point at) {
    XTestFakeMotionEvent(x_->display, -1, at.x, at.y, CurrentTime);
    XFlush(x_->display);
}

toolkit::Size XServer::ScreenSize() {
    Screen* screen = DefaultScreenOfDisplay(x_->display);
    return {WidthOfScreen(screen), HeightOfScreen(screen)};
}

namespace {

// The program's windows come and go while the test reads the window tree: a window gone between the
// query and a read of its properties is skipped, where Xlib's default handler would end the test.
class SkippingGoneWindows {
public:
    explicit SkippingGoneWindows(Display* display) : display_(display) {
        // Errors of earlier requests are delivered to the previous handler before this one takes
        // over.
        XSync(display_, False);
        previous_ = XSetErrorHandler(&Handle);
    }
    ~SkippingGoneWindows() {
        // Errors arrive asynchronously, so wait for those of this scope while Handle is still
        // installed.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    SkippingGoneWindows(const SkippingGoneWindows&) = delete;
    SkippingGoneWindows& operator=(const SkippingGoneWindows&) = delete;

private:
    static int Handle(Display* display, XErrorEvent* error) {
        if (error->error_code == BadWindow) return 0;
        return previous_ ? previous_(display, error) : 0;
    }

    Display* display_;
    // Static because Xlib's handler is a plain function. Guards must not nest: an inner one would
    // save Handle as previous_, and any error but BadWindow would then recurse.
    static inline XErrorHandler previous_ = nullptr;
};

// The shown child of the root window with that title; without a window manager the top-level windows
// are the root's own children.
::Window FindTopLevel(Display* display, const std::string& title) {
    const SkippingGoneWindows skipping(display);
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    // XQueryTree lists children from bottom to top, so of several shown windows with the same
    // title the lowest is found.
    for (unsigned i = 0; i < count && !found; ++i) {
        // SDL writes the title as UTF-8, which XFetchName does not return: take the property's bytes.
        XTextProperty name{};
        XWindowAttributes attributes{};
        if (XGetWMName(display, children[i], &name) && name.value &&
            title == std::string(reinterpret_cast<const char*>(name.value), name.nitems) &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        if (name.value) XFree(name.value);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

std::optional<toolkit::Rect> XServer::FindWindow(const std::string& title) {
    const ::Window window = FindTopLevel(x_->display, title);
    if (!window) return std::nullopt;
    const SkippingGoneWindows skipping(x_->display);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_->display, window, &attributes)) return std::nullopt;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    // The window's own corner (0, 0) is translated to root coordinates: a 300 by 200 window at
    // (100, 50) gives {100, 50, 400, 250}.
    XTranslateCoordinates(x_->display, window, DefaultRootWindow(x_->display), 0, 0, &x, &y, &child);
    return toolkit::Rect{x, y, x + attributes.width, y + attributes.height};
}

bool XServer::CloseWindow(const std::string& title) {
    const ::Window window = FindTopLevel(x_->display, title);
    if (!window) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. Returning
    // true means the request was sent, not that the window has closed.
    XSendEvent(x_->display, window, False, NoEventMask, &event);
    XFlush(x_->display);
    return true;
}

}  // namespace testing_support
