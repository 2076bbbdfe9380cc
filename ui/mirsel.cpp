#include "ui/mirsel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "devicelink/Log.h"
#include "embedded/skin.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/SkinResources.h"
#include "toolkit/sdl/SdlBackend.h"
#include "ui/AppIcon.h"

namespace {

// KORVANE_DEVICE=simulated runs the program against the simulated device instead of hidapi's. Chosen
// once, before anything opens a device.
std::unique_ptr<simulator::SimulatedDevice> ChooseHidBackend() {
    const char* device = std::getenv("KORVANE_DEVICE");
    if (!device || std::strcmp(device, "simulated") != 0) return nullptr;
    auto simulated = std::make_unique<simulator::SimulatedDevice>();
    platform::SetHidBackend(simulated.get());
    return simulated;
}

// The skin archive linked into the program goes to the toolkit, with its layout index. An archive that
// is missing or empty is not handed over, and nothing is reported.
void SetupSkinResources() {
    const std::span<const std::uint8_t> archive = embedded::skin::Bytes();
    if (archive.empty() || !toolkit::skin::SetArchive(archive, embedded::skin::Password())) return;
    toolkit::skin::LoadIndex(L"xml\\res.xml");
}

// Windows of a real run go through SDL2. Without a display (and without SDL_VIDEODRIVER naming a
// driver) there is no video: the toolkit's headless backend stays, and the program still runs its
// course and ends cleanly. SDL is not even asked then, so that its probing prints nothing.
std::unique_ptr<toolkit::sdl::SdlBackend> ChooseWindowBackend() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return nullptr;
    auto backend = std::make_unique<toolkit::sdl::SdlBackend>();
    if (!backend->ok()) return nullptr;
    backend->SetWindowIcon(LoadAppIcon());
    backend->Install();
    return backend;
}

}  // namespace

int WinMain() {
    platform::InitProcessLocale();
    const std::unique_ptr<simulator::SimulatedDevice> simulatedDevice = ChooseHidBackend();
    const std::string cwd = platform::CurrentDirectory();
    if (platform::FileExists(platform::JoinPath(cwd, "savelog.ini")))
        InitConsoleWindow(platform::Utf8ToWide(platform::JoinPath(cwd, "save.log")).c_str());

    SetupSkinResources();
    const std::unique_ptr<toolkit::sdl::SdlBackend> windows = ChooseWindowBackend();

    std::fputs("korvane-dsp: this build has no windows yet; it only opens its log and exits.\n", stderr);
    toolkit::skin::Reset();
    platform::SetHidBackend(nullptr);
    return 0;
}
