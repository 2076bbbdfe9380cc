// Post and dispatch throughput between a worker thread and the UI thread's loop.
#include <benchmark/benchmark.h>

#include <thread>

#include "platform/MessageQueue.h"

namespace {

constexpr UINT kMsgItem = WM_USER + 1;
constexpr UINT kMsgLast = WM_USER + 2;

class Sink : public platform::MessageHandler {
public:
    Sink() : hwnd(platform::RegisterWindow(*this)) {}
    ~Sink() { platform::UnregisterWindow(hwnd); }
    LRESULT HandleMessage(UINT message, WPARAM, LPARAM) override {
        ++count;
        if (message == kMsgLast) platform::PostQuitMessage(0);
        return 0;
    }
    HWND hwnd;
    long count = 0;
};

void BM_PostAndDispatchAcrossThreads(benchmark::State& state) {
    const auto messages = static_cast<int>(state.range(0));
    Sink sink;
    for (auto _ : state) {
        std::thread worker([&] {
            for (int i = 0; i < messages; ++i) platform::PostMessage(sink.hwnd, kMsgItem, i);
            platform::PostMessage(sink.hwnd, kMsgLast);
        });
        platform::RunMessageLoop();
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * (messages + 1));
}
BENCHMARK(BM_PostAndDispatchAcrossThreads)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SynchronousCallRoundTrip(benchmark::State& state) {
    Sink sink;
    constexpr int kCalls = 1000;
    for (auto _ : state) {
        std::thread worker([&] {
            for (int i = 0; i < kCalls; ++i) platform::InvokeOnWindowThread(sink.hwnd, [] {});
            platform::PostMessage(sink.hwnd, kMsgLast);
        });
        platform::RunMessageLoop();
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SynchronousCallRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
