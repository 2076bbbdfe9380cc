// Preconditions that a comment states ("UI thread only") are checked in the sanitizer builds, which
// define KORVANE_CHECKED; elsewhere the check costs nothing.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

[[noreturn]] inline void PreconditionFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace platform

#ifdef KORVANE_CHECKED
#define KORVANE_PRECONDITION(condition, what) \
    ((condition) ? static_cast<void>(0) : ::platform::PreconditionFailed(what, __FILE__, __LINE__))
#else
#define KORVANE_PRECONDITION(condition, what) static_cast<void>(0)
#endif
