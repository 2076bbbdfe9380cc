// The system cursors by kind, made once and kept. UI thread.
#pragma once

#include <array>

#include "toolkit/Cursor.h"

typedef struct SDL_Cursor SDL_Cursor;

namespace toolkit::sdl {

class SdlCursors {
public:
    SdlCursors() = default;
    ~SdlCursors();
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;

    // Shows the cursor of this kind (SDL has one cursor for all its windows).
    void Set(CursorKind kind);
    CursorKind Current() const { return current_; }

private:
    std::array<SDL_Cursor*, 5> cursors_{};
    CursorKind current_ = CursorKind::Arrow;
};

}  // namespace toolkit::sdl
