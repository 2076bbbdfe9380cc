// SDL's input events turned into the toolkit's InputEvent.
#pragma once

#include <SDL_events.h>

#include <optional>

#include "toolkit/InputEvent.h"

namespace toolkit::sdl {

// Empty for events that are not input (window, display and user events, ...).
std::optional<InputEvent> TranslateInput(const SDL_Event& event);

// The virtual-key code of an SDL key; 0 for keys without one.
std::uint32_t VirtualKey(SDL_Keycode key);

}  // namespace toolkit::sdl
