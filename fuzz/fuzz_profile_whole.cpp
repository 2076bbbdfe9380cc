// The whole-device-file reader on arbitrary file contents.
#include <array>
#include <memory>

#include "engine/ProfileFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_support::MemoryFile file;
    // LoadWhole takes element 0 by itself and the SCENE_COUNT elements after it as a span, hence
    // the extra one.
    static const auto profiles = std::make_unique<Profile[]>(SCENE_COUNT + 1);
    static std::array<SceneName, SCENE_COUNT> names;
    fuzz_support::ChooseModel(data, size);
    const bool read = ProfileFile().LoadWhole(file.Hold(data, size), profiles[0],
                                              std::span<Profile, SCENE_COUNT>(&profiles[1], SCENE_COUNT), names);
    fuzz_support::CheckRecord(profiles[0], read);
    // False keeps to the checks that hold even after a failed read; the index ranges are tested on
    // element 0 alone.
    for (int k = 1; k <= SCENE_COUNT; ++k) fuzz_support::CheckRecord(profiles[k], false);
    for (const SceneName& name : names) {
        if (name.units[SceneName::UNITS - 1] != 0) std::abort();
    }
    return 0;
}
