// Text conversions: the ANSI code page (936), UTF-8 for paths and the console, UTF-16LE for bytes that
// must be UTF-16. wchar_t is UTF-32 here.
//
// Every conversion into a caller's fixed buffer stores at most capacity - 1 units, never half a
// character, and a terminating zero; it returns the units stored without the zero. Characters that the
// target cannot hold become '?'. Thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The system's ANSI code page (936, simplified Chinese GBK), as iconv names it.
inline constexpr const char* ANSI_CODE_PAGE = "CP936";

std::size_t WideToCodePage(std::wstring_view text, char* dst, std::size_t capacity);
std::size_t CodePageToWide(std::string_view text, wchar_t* dst, std::size_t capacity);
std::string WideToCodePage(std::wstring_view text);
std::wstring CodePageToWide(std::string_view text);

// Length of the longest prefix of code-page text, at most maxBytes long, that ends on a character.
std::size_t CodePageBoundary(std::string_view text, std::size_t maxBytes);

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view text);
// Appends the UTF-16LE bytes of text (low byte first, no byte-order mark).
void AppendUtf16Le(std::wstring_view text, std::string& bytes);

// At start: LC_CTYPE C.UTF-8 (device strings come through mbstowcs), LC_NUMERIC stays C.
void InitProcessLocale();

}  // namespace platform
