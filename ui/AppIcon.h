// The program's window icon, drawn rather than stored: a dark rounded tile with equaliser bars and a
// response curve over them.
#pragma once

#include "toolkit/Image.h"

// A square icon `size` pixels wide; transparent outside the tile's rounded corners.
toolkit::Image DrawAppIcon(int size);
