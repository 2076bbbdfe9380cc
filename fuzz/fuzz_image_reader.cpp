// Feeds arbitrary files to the firmware image readers: the single-image readers (the DSP-flash one with
// the simulated device open) and the merged-file reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "devicelink/McuLink.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "simulator/SimulatedDevice.h"

namespace {

struct Setup {
    Setup() {
        platform::SetHidBackend(&device);
        link.OpenHIDDevice();
        link.SetDeviceInfo(0x24, 8, 6, 0);
    }
    ~Setup() { std::remove(path.c_str()); }
    simulator::SimulatedDevice device;
    McuLink link;
    std::string path = platform::JoinPath(platform::TempDirectory(), "fuzz_image_" + std::to_string(getpid()) + ".bin");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (std::FILE* f = std::fopen(setup.path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::wstring path = platform::Utf8ToWide(setup.path);
    setup.link.SetIgnoreModel(size % 2);
    setup.link.ParseMcuUpgFile(path.c_str());
    setup.link.FlashUpgParsingFile(path.c_str());
    setup.link.ParseMergedUpgFile(path.c_str());
    setup.link.AbortUpgrade();
    return 0;
}
