/*
 * Wraps one SDL window and lends its pixels to cairo for painting. BeginPaint hands out an image,
 * laid directly over SDL's window surface when cairo can draw in that pixel format and a separate
 * buffer otherwise; Update converts the buffer if there is one and shows the dirty parts. The two
 * share target_, converting_ and locked_, so a BeginPaint that got an image needs its Update
 * before the next one. If SDL could not create the window, BeginPaint returns an empty image and
 * Update false.
 */
#include "toolkit/sdl/SdlWindow.h"

#include <SDL.h>
#include <cairo.h>

#include <vector>

#include "platform/DebugTrace.h"

namespace toolkit::sdl {
namespace {

// The data pointer is the window's own captionTest_ member. A draggable answer lets the platform
// move the window on a press there; without a test the press stays ordinary input.
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* area, void* data) {
    const auto& test = *static_cast<const SdlWindow::CaptionTest*>(data);
    return test && test({area->x, area->y}) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// The two 32-bit layouts cairo can draw in directly; in RGB888 the top byte is unused instead of
// alpha.
bool CairoLayout(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    std::uint32_t flags = 0;
    if (options.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (options.toolWindow) flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
    if (options.popupMenu) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const Rect& f = options.frame;
    // An empty frame still asks for a window of 1 by 1.
    window_ =
        SDL_CreateWindow(options.title.c_str(), f.left, f.top, std::max(f.Width(), 1), std::max(f.Height(), 1), flags);
    if (!window_) platform::DebugTrace("SDL_CreateWindow: %s\n", SDL_GetError());
}

SdlWindow::~SdlWindow() {
    // The image may point into the window's surface, which SDL frees along with the window, so it
    // has to go first.
    target_ = Image();
    if (window_) SDL_DestroyWindow(window_);
}

// SDL does not give 0 to a window, so it can stand for none.
std::uint32_t SdlWindow::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlWindow::Show() { SDL_ShowWindow(window_); }
void SdlWindow::Hide() { SDL_HideWindow(window_); }
void SdlWindow::Minimize() { SDL_MinimizeWindow(window_); }
void SdlWindow::Restore() { SDL_RestoreWindow(window_); }
void SdlWindow::Raise() { SDL_RaiseWindow(window_); }
bool SdlWindow::IsMinimized() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }
void SdlWindow::SetTitle(const std::string& utf8) { SDL_SetWindowTitle(window_, utf8.c_str()); }

void SdlWindow::SetFrame(const Rect& frame) {
    SDL_SetWindowPosition(window_, frame.left, frame.top);
    SDL_SetWindowSize(window_, std::max(frame.Width(), 1), std::max(frame.Height(), 1));
}

Rect SdlWindow::Frame() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {x, y, x + w, y + h};
}

void SdlWindow::SetOwner(const SdlWindow& owner) { SDL_SetWindowModalFor(window_, owner.window_); }

void SdlWindow::SetIcon(const Image& icon) {
    if (icon.IsEmpty() || !window_) return;
    // SDL wants straight alpha.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.Width(), icon.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    for (int y = 0; y < icon.Height(); ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
        // before the cast to pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < icon.Width(); ++x) row[x] = icon.ColourAt(x, y);
    }
    SDL_SetWindowIcon(window_, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
}

void SdlWindow::SetCaptionTest(CaptionTest test) {
    captionTest_ = std::move(test);
    // The callback reads the member, so replacing the test later needs no new registration.
    if (window_) SDL_SetWindowHitTest(window_, captionTest_ ? HitTest : nullptr, &captionTest_);
}

void SdlWindow::StartTextInput(const Rect& caret) {
    SDL_Rect r{caret.left, caret.top, caret.Width(), caret.Height()};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlWindow::StopTextInput() { SDL_StopTextInput(); }

Image& SdlWindow::BeginPaint() {
    // Asked for on each paint, because a resize makes SDL replace the surface and an old pointer
    // would dangle.
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface) {
        target_ = Image();
        return target_;
    }
    converting_ = !CairoLayout(surface->format->format);
    if (converting_) {
        // The buffer is kept while the size stays the same: Update converts all of it, so the
        // parts not repainted must still hold their earlier pixels.
        if (target_.Width() != surface->w || target_.Height() != surface->h)
            target_ = Image::Create(surface->w, surface->h);
        return target_;
    }
    // Remembers whether Update owes an unlock; a surface that needs no lock, or whose lock failed,
    // must not be unlocked.
    locked_ = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    target_ = Image::Wrap(surface->pixels, surface->w, surface->h, surface->pitch,
                          surface->format->format == SDL_PIXELFORMAT_RGB888);
    return target_;
}

bool SdlWindow::Update(std::span<const Rect> dirty) {
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface || target_.IsEmpty()) return false;
    // Cairo may hold back drawing, which has to reach the pixels before they are converted or
    // shown.
    cairo_surface_flush(target_.Surface());
    if (converting_) {
        cairo_surface_t* own = target_.Surface();
        SDL_ConvertPixels(target_.Width(), target_.Height(), SDL_PIXELFORMAT_ARGB8888,
                          cairo_image_surface_get_data(own), cairo_image_surface_get_stride(own),
                          surface->format->format, surface->pixels, surface->pitch);
    } else {
        target_ = Image();  // the window's pixels are SDL's again
        if (locked_) SDL_UnlockSurface(surface);
        locked_ = false;
    }
    std::vector<SDL_Rect> rects;
    const Rect whole{0, 0, surface->w, surface->h};
    // Clipped to the surface: in a window 300 wide, a rectangle from 280 to 320 becomes x 280,
    // width 20. What lies wholly outside is dropped.
    for (const Rect& r : dirty)
        if (const Rect c = r.Intersect(whole); !c.IsEmpty()) rects.push_back({c.left, c.top, c.Width(), c.Height()});
    // An empty list means the whole window, and so does one with nothing left after clipping.
    if (dirty.empty() || rects.empty()) return SDL_UpdateWindowSurface(window_) == 0;
    return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

}  // namespace toolkit::sdl
