// Post and dispatch throughput between a worker thread and the UI thread's loop, next to a plain
// mutex-and-condition-variable queue doing the same work in the same run, and the synchronous call's
// round trip. Wall-clock time: the loop thread sleeps whenever it waits, so CPU time would overstate
// the throughput.
#include <benchmark/benchmark.h>

#include <functional>
#include <thread>

#include "bench/PlainMessageQueue.h"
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
        if (message == kMsgLast) {
            last = true;
            if (quitOnLast) platform::PostQuitMessage(0);
        }
        return 0;
    }
    HWND hwnd;
    long count = 0;
    bool last = false;
    bool quitOnLast = true;  // ends the platform's loop; the plain queue's consumer looks at `last`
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
BENCHMARK(BM_PostAndDispatchAcrossThreads)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same traffic through the plain queue: the throughput the platform's queue must reach.
void BM_PlainQueueAcrossThreads(benchmark::State& state) {
    const auto messages = static_cast<int>(state.range(0));
    Sink sink;
    sink.quitOnLast = false;
    PlainMessageQueue queue;
    for (auto _ : state) {
        std::thread worker([&] {
            for (int i = 0; i < messages; ++i) queue.Post({&sink, kMsgItem, static_cast<WPARAM>(i), 0});
            queue.Post({&sink, kMsgLast, 0, 0});
        });
        for (sink.last = false; !sink.last;) {
            const PlainMessageQueue::Message m = queue.Take();
            m.handler->HandleMessage(m.message, m.wParam, m.lParam);
        }
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * (messages + 1));
}
BENCHMARK(BM_PlainQueueAcrossThreads)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_SynchronousCallRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
