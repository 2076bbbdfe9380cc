// Narrow copies of wide text in a code page.
#pragma once

#include <memory>

#include "platform/WinTypes.h"

inline constexpr UINT CP_ACP = 0;  // the system's ANSI code page (936)
inline constexpr UINT CP_UTF8 = 65001;

// A NUL-terminated copy of the text in the code page (CP_UTF8, else the ANSI code page); null for a
// null text or when memory is exhausted.
std::unique_ptr<char[]> WideToMultiByte(const wchar_t* text, UINT codePage);
