// The scene-file reader on arbitrary file contents.
#include <memory>

#include "engine/ProfileFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_support::MemoryFile file;
    static const auto profile = std::make_unique<Profile>();
    // Must come before Hold: it takes the model byte off the front, so data and size then describe
    // only the file's contents.
    fuzz_support::ChooseModel(data, size);
    const bool read = ProfileFile().LoadScene(file.Hold(data, size), *profile);
    fuzz_support::CheckRecord(*profile, read);
    return 0;
}
