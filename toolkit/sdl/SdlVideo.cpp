#include "toolkit/sdl/SdlVideo.h"

#include <SDL.h>

#include "platform/DebugTrace.h"

namespace toolkit::sdl {

SdlVideo::SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (!ok_) platform::DebugTrace("SDL video: %s\n", SDL_GetError());
}

SdlVideo::~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace toolkit::sdl
