// One native window through SDL, painted in software: the canvas draws straight into the window's
// surface, which is then shown. UI thread only; needs SDL's video subsystem (SdlVideo) while it lives.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "toolkit/Geometry.h"
#include "toolkit/Image.h"

typedef struct SDL_Window SDL_Window;

namespace toolkit::sdl {

struct WindowOptions {
    std::string title;  // UTF-8
    Rect frame;         // position and size in desktop pixels
    bool borderless = true;
    bool toolWindow = false;  // a dialog: no task bar entry
    bool popupMenu = false;   // a menu: no decoration, no task bar entry
    bool hidden = true;       // created hidden; Show() shows it
};

class SdlWindow {
public:
    // Says whether a point (window pixels) of a borderless window is its caption, where a press drags
    // the window.
    using CaptionTest = std::function<bool(Point)>;

    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False when SDL could not create the window.
    bool ok() const { return window_ != nullptr; }
    // The id SDL's events carry (InputEvent::windowId).
    std::uint32_t Id() const;
    SDL_Window* Native() const { return window_; }

    void Show();
    void Hide();
    void Minimize();
    void Restore();
    void Raise();
    bool IsMinimized() const;
    void SetTitle(const std::string& utf8);
    void SetFrame(const Rect& frame);
    // Position and size in desktop pixels.
    Rect Frame() const;
    // Keeps this window above owner, as a dialog of it.
    void SetOwner(const SdlWindow& owner);
    // Premultiplied images are fine; empty removes nothing.
    void SetIcon(const Image& icon);
    void SetCaptionTest(CaptionTest test);
    // Input method text entry while a text field has the focus; `caret` places the candidate window.
    void StartTextInput(const Rect& caret);
    void StopTextInput();

    // The image to paint the next frame into: the window's own pixels when their layout is cairo's,
    // else a buffer that Update converts. Valid until Update or a change of the window's size.
    Image& BeginPaint();
    // Shows what was painted: the given rectangles, or the whole window when none are given.
    bool Update(std::span<const Rect> dirty = {});

private:
    SDL_Window* window_ = nullptr;
    CaptionTest captionTest_;
    Image target_;
    bool converting_ = false;  // target_ is a buffer of our own
    bool locked_ = false;
};

}  // namespace toolkit::sdl
