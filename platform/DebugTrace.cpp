/*
 * Formats trace lines and writes them to stderr unless tracing is off, which both functions test
 * before touching their arguments. Neither adds a newline.
 */
#include "platform/DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/TextCodec.h"
#include "platform/WideFormat.h"

namespace platform {
namespace {

constexpr std::size_t kTraceLineChars = 1023;

}  // namespace

bool DebugTraceEnabled() {
    // Read once, at the first call; changing the variable later has no effect.
    static const bool enabled = std::getenv("KORVANE_TRACE") != nullptr;
    return enabled;
}

void DebugTrace(const char* format, ...) {
    if (!DebugTraceEnabled()) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void DebugTraceW(const wchar_t* format, ...) {
    if (!DebugTraceEnabled()) return;
    va_list args;
    va_start(args, format);
    const std::wstring line = FormatWide(format, args, kTraceLineChars);
    va_end(args);
    const std::string text = WideToUtf8(line);
    // Written by length, so a % in the finished text is not interpreted again.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace platform
