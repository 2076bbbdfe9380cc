// printf-style formatting of wide text into a string of bounded length.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace platform {

// Formats like vswprintf and keeps at most maxChars characters. Unlike vswprintf, a text too long for
// a buffer is not lost: it is cut. When a conversion fails (a narrow argument that is not valid text)
// the text formatted before it is kept. Wide arguments are passed with %ls.
std::wstring FormatWide(const wchar_t* format, va_list args, std::size_t maxChars);

}  // namespace platform
