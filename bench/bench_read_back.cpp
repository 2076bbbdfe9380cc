// A whole connect read-back of the first model (81 exchanges) through the real main window, headless,
// against the zero-latency simulated device with the read-back's fixed waits set to zero: the arrival,
// Connect, the worker's exchanges, every reply applied to the model and the controls, the refresh and
// the connected check. What remains is the program's own time (goal: at most 5 ms). Each iteration
// ends with an unplug, outside the timing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/DeviceNotifications.h"
#include "platform/Hid.h"
#include "platform/MessageQueue.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/SkinResources.h"
#include "ui/MainWnd.h"
#include "ui/dialogs/PromptScript.h"
#include "ui/mirsel.h"

namespace {

// Keeps the loop's condition looked at while nothing else arrives.
class Ticker final : public platform::MessageHandler {
public:
    Ticker() : hwnd_(platform::RegisterWindow(*this)) { platform::SetTimer(hwnd_, 1, 1); }
    ~Ticker() { platform::UnregisterWindow(hwnd_); }
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }

private:
    HWND hwnd_;
};

bool RunUntil(const std::function<bool()>& done) {
    const Ticker ticker;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    platform::RunMessageLoop([&] { return !done() && std::chrono::steady_clock::now() < end; });
    return done();
}

void BM_ConnectReadBack(benchmark::State& state) {
    char pattern[] = "/tmp/korvane-bench-XXXXXX";
    const std::string lockFolder = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", lockFolder.c_str(), 1);
    toolkit::HeadlessBackend backend;
    toolkit::SetWindowBackend(&backend);
    simulator::SimulatedDevice device;
    platform::SetHidBackend(&device);
    platform::WatchSystemDevices(false);
    device.Unplug();
    SetupSkinResources();
    // The plug-out box of each unplug is answered at once.
    SetPromptScript([](const PromptCall&) { return PromptAnswer{1, {}}; });
    {
        auto window = std::make_unique<CMainWnd>(LinkTimings{}, ConnectionWaits{0, 0, 0, 0});
        window->Create(HWND(), L"Korvane DSP Audio", toolkit::WS_VISIBLE | toolkit::WS_OVERLAPPEDWINDOW, 0, 0, 0, 1230,
                       650);
        EqualizerManager& m = window->Manager();
        const auto connected = [&] {
            return m.link.queueEnabled.load() == 1 && !window->BusyWindow() && m.RunningWorkers() == 0;
        };
        const auto disconnected = [&] {
            return !m.link.IsHidOpen() && !window->BusyWindow() && m.RunningWorkers() == 0;
        };
        for (auto _ : state) {
            device.Plug();
            if (!RunUntil(connected)) {
                state.SkipWithError("not connected");
                break;
            }
            state.PauseTiming();
            device.Unplug();
            RunUntil(disconnected);
            state.ResumeTiming();
        }
        state.counters["exchanges"] = static_cast<double>(device.ReceivedCommands().size()) /
                                      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        window->DestroyWindow();
    }
    SetPromptScript({});
    toolkit::skin::Reset();
    toolkit::language::Reset();
    platform::SetHidBackend(nullptr);
    toolkit::SetWindowBackend(nullptr);
}
BENCHMARK(BM_ConnectReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
