// Hands a fuzz input to a reader that takes a path: the bytes go into an anonymous memory file,
// opened again through /proc/self/fd.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "engine/Profile.h"

namespace fuzz_support {

class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("fuzz-input", 0)) {
        if (fd_ < 0) std::abort();
        path_ = L"/proc/self/fd/" + std::to_wstring(fd_);
    }
    const wchar_t* Hold(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(fd_, 0) != 0) std::abort();
        if (size > 0 && pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
        return path_.c_str();
    }

private:
    int fd_;
    std::wstring path_;
};

// The first input byte chooses the model, as a handshake would; the rest is the file.
inline void ChooseModel(const std::uint8_t*& data, std::size_t& size) {
    static const bool mapped = (InitOutputNameMap(), true);
    (void)mapped;
    const int model = size > 0 && (data[0] & 1) ? 0x25 : 0x24;
    if (size > 0) {
        ++data;
        --size;
    }
    SetModelCapabilities(model);
}

// What a read must leave, successful or not: band counts within their storage. After a successful
// read the values used as indexes must be in range too.
inline void CheckRecord(Profile& p, bool read) {
    for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) {
        const int eqSize = p.channels[c].eqSize;
        if (eqSize < 0 || eqSize > (c < WIDE_BAND_CHANNELS ? WIDE_BAND_COUNT : NARROW_BAND_COUNT)) std::abort();
        if (eqSize > 0 && !p.channels[c].bands) std::abort();
    }
    const int n = ModelCapabilities::Current().outputCount;
    if (read) {
        if (p.currChannel < 0 || p.currChannel >= n) std::abort();
        for (int c = 0; c < n; ++c) {
            if (p.outputs[c] < 0 || p.outputs[c] >= OUTPUT_TYPE_COUNT) std::abort();
            if (p.linkOutputs[c] < -1 || p.linkOutputs[c] >= n) std::abort();
        }
    }
    // The operations that follow a read walk the bands and tables.
    p.CopyOutConfig(0, 6);
    p.CopyOutConfig(7, 1);
    (void)p.HasLinkablePair();
    (void)p.IsOutputTypeFree(p.outputs[0], 0);
}

}  // namespace fuzz_support
