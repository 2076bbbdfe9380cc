/*
 * Maps each cursor kind to one of SDL's system cursors, creating it on first use and freeing them
 * all with the object.
 */
#include "toolkit/sdl/SdlCursors.h"

#include <SDL.h>

namespace toolkit::sdl {
namespace {

SDL_SystemCursor SystemCursor(CursorKind kind) {
    switch (kind) {
        case CursorKind::Hand:
            return SDL_SYSTEM_CURSOR_HAND;
        case CursorKind::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorKind::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorKind::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorKind::Arrow:
            break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

SdlCursors::~SdlCursors() {
    for (SDL_Cursor* cursor : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
}

void SdlCursors::Set(CursorKind kind) {
    // The kind's value is the index, so the array needs a slot for each enumerator. A failed
    // creation leaves null and is tried again on the next call.
    SDL_Cursor*& cursor = cursors_[static_cast<std::size_t>(kind)];
    if (!cursor) cursor = SDL_CreateSystemCursor(SystemCursor(kind));
    current_ = kind;
    if (cursor) SDL_SetCursor(cursor);
}

}  // namespace toolkit::sdl
