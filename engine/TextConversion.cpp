/*
 * Converts through a std::string and returns an array the caller owns.
 */
#include "engine/TextConversion.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/TextCodec.h"

std::unique_ptr<char[]> WideToMultiByte(const wchar_t* text, UINT codePage) {
    if (!text) return nullptr;
    const std::string narrow = codePage == CP_UTF8 ? platform::WideToUtf8(text) : platform::WideToCodePage(text);
    std::unique_ptr<char[]> copy(new (std::nothrow) char[narrow.size() + 1]);
    if (!copy) return nullptr;
    // The + 1 takes the terminator along: "ab" copies three bytes.
    std::memcpy(copy.get(), narrow.c_str(), narrow.size() + 1);
    return copy;
}
