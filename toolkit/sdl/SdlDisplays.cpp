/*
 * Lists SDL's displays as screen rectangles with their work areas, leaving out those whose bounds
 * SDL cannot report.
 */
#include "toolkit/sdl/SdlDisplays.h"

#include <SDL.h>

namespace toolkit::sdl {
namespace {

// SDL gives origin and size, Rect holds edges: x 1920 and w 1280 become left 1920 and right 3200.
Rect ToRect(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

}  // namespace

std::vector<DisplayInfo> ListDisplays() {
    std::vector<DisplayInfo> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        SDL_Rect usable = bounds;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        displays.push_back({ToRect(bounds), ToRect(usable), bounds.x == 0 && bounds.y == 0});
    }
    return displays;
}

}  // namespace toolkit::sdl
