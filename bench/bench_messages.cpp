// Post and dispatch throughput between a worker thread and the UI thread's loop.
#include <benchmark/benchmark.h>

#include <functional>
#include <thread>

#include "platform/MessageQueue.h"

namespace {

constexpr UINT kMsgItem = WM_USER + 1;
constexpr UINT kMsgLast = WM_USER + 2;
constexpr UINT kMsgFirst = WM_USER + 3;

class Sink : public platform::MessageHandler {
public:
    Sink() : hwnd(platform::RegisterWindow(*this)) {}
    ~Sink() { platform::UnregisterWindow(hwnd); }
    LRESULT HandleMessage(UINT message, WPARAM, LPARAM) override {
        ++count;
        if (message == kMsgFirst && onFirst) onFirst();
        if (message == kMsgLast) platform::PostQuitMessage(0);
        return 0;
    }
    HWND hwnd;
    long count = 0;
    std::function<void()> onFirst;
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

// The worker starts from inside the loop: a call made after a loop has ended and before the next one
// starts fails at once, and would measure nothing.
void BM_SynchronousCallRoundTrip(benchmark::State& state) {
    Sink sink;
    constexpr int kCalls = 1000;
    int failed = 0;
    for (auto _ : state) {
        std::thread worker;
        sink.onFirst = [&] {
            worker = std::thread([&] {
                for (int i = 0; i < kCalls; ++i)
                    if (!platform::InvokeOnWindowThread(sink.hwnd, [] {})) ++failed;
                platform::PostMessage(sink.hwnd, kMsgLast);
            });
        };
        platform::PostMessage(sink.hwnd, kMsgFirst);
        platform::RunMessageLoop();
        worker.join();
    }
    if (failed > 0) state.SkipWithError("synchronous calls failed");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SynchronousCallRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
