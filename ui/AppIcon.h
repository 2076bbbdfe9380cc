// The program's window icon: the logo of the skin ("logo.png", drawn from skin/pictures/logo.svg),
// taken at its largest scale so the window system has enough pixels for every size it shows.
#pragma once

#include "toolkit/Image.h"

// The icon from the skin the toolkit holds; an empty image when the skin has no logo.
toolkit::Image LoadAppIcon();
