#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

namespace testing_support {

struct XServer::Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

XServer::XServer() : x_(std::make_unique<Connection>()) {}
XServer::~XServer() = default;

bool XServer::ok() const { return x_->display != nullptr; }

toolkit::Image XServer::Screenshot(const toolkit::Rect& area) {
    toolkit::Image image = toolkit::Image::Create(area.Width(), area.Height());
    XImage* shot =
        XGetImage(x_->display, DefaultRootWindow(x_->display), area.left, area.top, static_cast<unsigned>(area.Width()),
                  static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    if (!shot || image.IsEmpty()) {
        if (shot) XDestroyImage(shot);
        return {};
    }
    cairo_surface_t* surface = image.Surface();
    cairo_surface_flush(surface);
    for (int y = 0; y < area.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface));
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
    XFlush(x_->display);
}

}  // namespace testing_support
