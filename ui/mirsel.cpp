#include "ui/mirsel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "devicelink/Log.h"
#include "embedded/skin.h"
#include "engine/MessageBoxSeam.h"
#include "platform/DeviceNotifications.h"
#include "platform/Files.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinResources.h"
#include "toolkit/sdl/SdlBackend.h"
#include "ui/AppIcon.h"
#include "ui/MainWnd.h"
#include "ui/WindowClasses.h"
#include "ui/dialogs/CMsgWnd.h"

namespace {

// KORVANE_DEVICE=simulated runs the program against the simulated device instead of hidapi's. Chosen
// once, before anything opens a device.
std::unique_ptr<simulator::SimulatedDevice> ChooseHidBackend() {
    const char* device = std::getenv("KORVANE_DEVICE");
    if (!device || std::strcmp(device, "simulated") != 0) return nullptr;
    auto simulated = std::make_unique<simulator::SimulatedDevice>();
    platform::SetHidBackend(simulated.get());
    // Its plugging is announced by the simulated device itself; the system's devices are not watched.
    platform::WatchSystemDevices(false);
    return simulated;
}

// Windows of a real run go through SDL2, and only when there is a display (or SDL_VIDEODRIVER names
// a driver): SDL is not even asked otherwise, so that its probing prints nothing.
std::unique_ptr<toolkit::sdl::SdlBackend> ChooseWindowBackend() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return nullptr;
    auto backend = std::make_unique<toolkit::sdl::SdlBackend>();
    if (!backend->ok()) return nullptr;
    backend->SetWindowIcon(LoadAppIcon());
    backend->Install();
    return backend;
}

// What the toolkit holds for the run goes in the reverse order of its set-up.
void ShutDownToolkit() {
    engine::SetMessageBoxFunction({});
    toolkit::language::Reset();
    toolkit::skin::Reset();
}

}  // namespace

void SetupSkinResources() {
    // The archive is linked in, so there is no resource folder or archive file to name.
    const std::span<const std::uint8_t> archive = embedded::skin::Bytes();
    if (archive.empty()) return;
    if (toolkit::skin::SetArchive(archive, embedded::skin::Password())) toolkit::skin::LoadIndex(L"xml\\res.xml");
}

int WinMain() {
    platform::InitProcessLocale();
    const std::unique_ptr<simulator::SimulatedDevice> simulatedDevice = ChooseHidBackend();
    const std::string cwd = platform::CurrentDirectory();
    if (platform::FileExists(platform::JoinPath(cwd, "savelog.ini")))
        InitConsoleWindow(platform::Utf8ToWide(platform::JoinPath(cwd, "save.log")).c_str());

    // No COM or OLE here: the toolkit needs neither. Its set-up is the skin (the window icon comes from
    // it), the window backend and the box the engine shows through its seam.
    SetupSkinResources();
    const std::unique_ptr<toolkit::sdl::SdlBackend> windows = ChooseWindowBackend();
    if (!windows) {
        std::fputs("korvane-dsp: no display to show the window on (set DISPLAY or WAYLAND_DISPLAY)\n", stderr);
        ShutDownToolkit();
        platform::SetHidBackend(nullptr);
        return 0;
    }
    engine::SetMessageBoxFunction(ShowMsgWndRequest);

    auto* mainWnd = new CMainWnd;
    // Without its window (a skin without the main layout) nothing could ever end the loop.
    if (mainWnd->Create(HWND(), WindowClassOf(WindowKind::Main).creationTitle,
                        toolkit::WS_VISIBLE | toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 1230, 650)) {
        mainWnd->CenterWindow();
        platform::RunMessageLoop();
    } else {
        std::fputs("korvane-dsp: the main window could not be made from the skin\n", stderr);
    }
    delete mainWnd;

    ShutDownToolkit();
    toolkit::SetWindowBackend(nullptr);
    platform::SetHidBackend(nullptr);
    return 0;
}
