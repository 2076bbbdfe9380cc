// The monitors SDL sees, with their work areas.
#pragma once

#include <vector>

#include "toolkit/Display.h"

namespace toolkit::sdl {

// Needs SDL's video subsystem. Empty when SDL knows no display.
std::vector<DisplayInfo> ListDisplays();

}  // namespace toolkit::sdl
