/*
 * Sizes the file by seeking to its end, then rewinds and reads it in one call; the unique_ptr
 * closes it on every return.
 */
#include "engine/WholeFile.h"

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/TextCodec.h"

namespace {

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> ReadWholeFile(const wchar_t* path) {
    if (!path) return std::nullopt;
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(platform::WideToUtf8(path).c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;

    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        // Memory that cannot be had, or a size beyond what a string can hold, becomes an empty
        // result, not an exception.
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    // An empty file passes: 0 bytes asked, 0 read.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}
