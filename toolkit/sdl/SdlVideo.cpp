#include "toolkit/sdl/SdlVideo.h"

#include <SDL.h>

#include "platform/DebugTrace.h"

namespace toolkit::sdl {

namespace {

bool InitVideo() {
    // A click that activates a window also reaches what it clicks, as users of this kind of tool expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A desktop tool: the screen saver may run, and Ctrl+C in a terminal ends the program as usual
    // instead of becoming an event nobody handles.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

SdlVideo::SdlVideo() : ok_(InitVideo()) {
    if (!ok_) platform::DebugTrace("SDL video: %s\n", SDL_GetError());
}

SdlVideo::~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace toolkit::sdl
