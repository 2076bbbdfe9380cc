// Picture decoding from arbitrary bytes: never a crash, and a decoded image is whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "toolkit/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = toolkit::Image::Decode(std::span(data, size));
    if (image) {
        if (image->Width() <= 0 || image->Height() <= 0) std::abort();
        // Touch the corners: the pixels must be there.
        (void)image->PixelAt(0, 0);
        (void)image->PixelAt(image->Width() - 1, image->Height() - 1);
    }
    return 0;
}
