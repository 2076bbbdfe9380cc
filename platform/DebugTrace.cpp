#include "platform/DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/TextCodec.h"

namespace platform {

bool DebugTraceEnabled() {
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
    wchar_t buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer, sizeof buffer / sizeof buffer[0], format, args);
    va_end(args);
    if (n < 0) buffer[sizeof buffer / sizeof buffer[0] - 1] = L'\0';
    const std::string text = WideToUtf8(buffer);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace platform
