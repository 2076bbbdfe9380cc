#include "platform/WideFormat.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace platform {

std::wstring FormatWide(const wchar_t* format, va_list args, std::size_t maxChars) {
    va_list again;
    va_copy(again, args);
    std::array<wchar_t, 1024> buffer{};
    std::wstring text;
    const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
    if (n >= 0) {
        text.assign(buffer.data(), static_cast<std::size_t>(n));
    } else {
        // vswprintf gives only -1 for a text that does not fit and for a failed conversion, and its
        // buffer is then not terminated: format the whole text into a memory stream instead.
        wchar_t* whole = nullptr;
        std::size_t size = 0;
        if (FILE* stream = open_wmemstream(&whole, &size)) {
            std::vfwprintf(stream, format, again);
            std::fclose(stream);
            text.assign(whole, size);
        }
        std::free(whole);
    }
    va_end(again);
    if (text.size() > maxChars) text.resize(maxChars);
    return text;
}

}  // namespace platform
