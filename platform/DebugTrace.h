// Debugger output: short trace lines on stderr, only when KORVANE_TRACE is set.
#pragma once

namespace platform {

bool DebugTraceEnabled();

[[gnu::format(printf, 1, 2)]] void DebugTrace(const char* format, ...);
// Wide arguments are passed with %ls; the text goes out as UTF-8, cut at 1023 characters.
void DebugTraceW(const wchar_t* format, ...);

}  // namespace platform
