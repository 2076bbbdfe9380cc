// One exchange against the zero-latency simulated device: build the frame, write it, read the reply,
// parse it and post its record, as a synchronous command does. What remains is the link's own cost per
// exchange, to compare with the 1 ms a USB full-speed HID device takes per report.
#include <benchmark/benchmark.h>

#include "devicelink/McuLink.h"
#include "platform/MessageQueue.h"
#include "simulator/SimulatedDevice.h"

namespace {

class Sink : public platform::MessageHandler {
public:
    Sink() : hwnd(platform::RegisterWindow(*this)) {}
    ~Sink() { platform::UnregisterWindow(hwnd); }
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override {
        ++count;
        return 0;
    }
    HWND hwnd;
    long count = 0;
};

void BM_HandshakeExchange(benchmark::State& state) {
    simulator::SimulatedDevice sim;
    simulator::ScopedHidBackend backend(sim);
    Sink sink;
    McuLink link;
    link.SetMsgWnd(sink.hwnd);
    link.OpenHIDDevice();
    if (!link.IsHidOpen()) {
        state.SkipWithError("the simulated device did not open");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.Hand_Connect());
        platform::DispatchPendingMessages();
    }
    link.CloseHIDDevice(false);
    state.SetItemsProcessed(state.iterations());
    if (sink.count != static_cast<long>(state.iterations())) state.SkipWithError("a reply was lost");
}
BENCHMARK(BM_HandshakeExchange)->Unit(benchmark::kMicrosecond);

}  // namespace
