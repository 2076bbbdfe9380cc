/*
 * Converts text between wide strings, the ANSI code page, UTF-8 and UTF-16. The code-page
 * directions go through iconv, with one converter per thread and direction, whose Convert loop
 * puts a replacement wherever iconv refuses the input. The string overloads call the fixed-buffer
 * ones with room for the longest possible result. The UTF-8 and UTF-16 directions are coded by
 * hand and need neither iconv nor the locale.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Owns one iconv descriptor. It carries state between calls, so two threads must not share an
// instance; hence the thread_local ones below.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as -1, not as null, and that value must not be closed.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + inBytes) as fits into [out, out + outBytes); unconvertible or
    // malformed input units (of inUnit bytes) become the replacement. Returns the bytes written.
    std::size_t Convert(const char* in, std::size_t inBytes, std::size_t inUnit, char* out, std::size_t outBytes,
                        std::string_view replacement) {
        // Back to the initial state, since the call before may have stopped in the middle of its
        // input.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        std::size_t outLeft = outBytes;
        while (inBytes > 0) {
            // iconv moves the pointers and counts past what it converted, so after an error inPtr
            // stands at the unit it refused.
            if (iconv(cd_, &inPtr, &inBytes, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
            // The output is full; iconv stops before a character that does not fit, so none is
            // written by half.
            if (errno == E2BIG) break;
            // EILSEQ or EINVAL: replace one input unit.
            if (outLeft < replacement.size()) break;
            std::memcpy(outPtr, replacement.data(), replacement.size());
            outPtr += replacement.size();
            outLeft -= replacement.size();
            const std::size_t skip = std::min(inUnit, inBytes);
            inPtr += skip;
            inBytes -= skip;
        }
        return outBytes - outLeft;
    }

private:
    iconv_t cd_;
};

Converter& ToCodePage() {
    thread_local Converter converter(ANSI_CODE_PAGE, "WCHAR_T");
    return converter;
}
Converter& FromCodePage() {
    thread_local Converter converter("WCHAR_T", ANSI_CODE_PAGE);
    return converter;
}

constexpr wchar_t kReplacementWide = L'?';

}  // namespace

// A capacity of 0 leaves dst untouched, without even the zero. When the converter could not be
// opened, the result is empty.
std::size_t WideToCodePage(std::wstring_view text, char* dst, std::size_t capacity) {
    if (capacity == 0) return 0;
    std::size_t n = 0;
    if (ToCodePage().ok())
        n = ToCodePage().Convert(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                                 sizeof(wchar_t), dst, capacity - 1, "?");
    dst[n] = '\0';
    return n;
}

std::size_t CodePageToWide(std::string_view text, wchar_t* dst, std::size_t capacity) {
    if (capacity == 0) return 0;
    std::size_t n = 0;
    if (FromCodePage().ok()) {
        const wchar_t replacement[] = {kReplacementWide};
        // Convert counts in bytes: with capacity 10 and a four-byte wchar_t there are 36 bytes of
        // room, and 12 bytes written come back as 3 characters.
        n = FromCodePage().Convert(text.data(), text.size(), 1, reinterpret_cast<char*>(dst),
                                   (capacity - 1) * sizeof(wchar_t),
                                   std::string_view(reinterpret_cast<const char*>(replacement), sizeof(wchar_t))) /
            sizeof(wchar_t);
    }
    dst[n] = L'\0';
    return n;
}

std::string WideToCodePage(std::wstring_view text) {
    std::vector<char> buffer(text.size() * 2 + 1);  // a code-page character takes at most two bytes
    const std::size_t n = WideToCodePage(text, buffer.data(), buffer.size());
    return std::string(buffer.data(), n);
}

std::wstring CodePageToWide(std::string_view text) {
    std::vector<wchar_t> buffer(text.size() + 1);
    const std::size_t n = CodePageToWide(text, buffer.data(), buffer.size());
    return std::wstring(buffer.data(), n);
}

// Walks from the start, because a second byte can have the value of a lead byte, so looking back
// from the cut would be ambiguous. For D6 D0 CE C4 and maxBytes 3, i reaches 2, the next step
// would reach 4, and 2 is returned.
std::size_t CodePageBoundary(std::string_view text, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) ? 2 : 1;
        if (i + len > maxBytes) break;
        i += len;
    }
    return i;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+4E2D gives E4 B8 AD: the top 4 bits, then 6 and 6.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        char32_t c = 0;
        if (b < 0x80) {
            len = 1, c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, c = b & 0x07;
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end is not
        // read past it. A len of 0 marks a byte that cannot start a sequence.
        bool valid = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            valid = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // The smallest value that needs each length. Longer spellings are refused: C0 80 decodes
        // to 0, which is below 0x80.
        static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < kMinForLength[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
        if (!valid) {
            out += static_cast<wchar_t>(0xFFFD);
            // Steps over one byte only, so that a valid character right after a broken lead byte
            // is still found.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += len;
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
            // give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A half without its partner becomes
        // U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += static_cast<wchar_t>(0xFFFD);
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

void AppendUtf16Le(std::wstring_view text, std::string& bytes) {
    for (char16_t u : WideToUtf16(text)) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
}

// setlocale changes the whole process and can race with threads that use the locale, so call this
// before starting any.
void InitProcessLocale() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform
