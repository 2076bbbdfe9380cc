#include "platform/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::InvokeOnWindowThread;
using platform::PostMessage;
using platform::RunMessageLoop;

constexpr UINT kMsgRecord = WM_USER + 1;
constexpr UINT kMsgStop = WM_USER + 2;

// A window that records what it receives and can run a hook per message.
class RecordingWindow final : public platform::MessageHandler {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    RecordingWindow() : hwnd_(platform::RegisterWindow(*this)) {}
    ~RecordingWindow() { Destroy(); }

    HWND hwnd() const { return hwnd_; }
    void Destroy() {
        if (hwnd_) platform::UnregisterWindow(std::exchange(hwnd_, HWND()));
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        if (onMessage) onMessage(message, wParam, lParam);
        return static_cast<LRESULT>(wParam) * 2;
    }

    std::vector<Received> received;
    std::function<void(UINT, WPARAM, LPARAM)> onMessage;

private:
    HWND hwnd_;
};

// Counts live records so that a test sees every payload freed.
struct CountedRecord {
    static inline std::atomic<int> alive{0};
    int value = 0;
    explicit CountedRecord(int v) : value(v) { ++alive; }
    ~CountedRecord() { --alive; }
};

struct ProducerCase {
    int threads;
    int perThread;
};

TEST(MessageQueue, PostsFromSeveralThreadsKeepEachPostersOrder) {
    const ProducerCase cases[] = {{1, 1000}, {2, 500}, {4, 500}, {8, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads x " << c.perThread);
        RecordingWindow window;
        std::vector<std::thread> producers;
        for (int t = 0; t < c.threads; ++t)
            producers.emplace_back([&, t] {
                for (int i = 0; i < c.perThread; ++i) ASSERT_TRUE(PostMessage(window.hwnd(), kMsgRecord, t, i));
            });
        // The loop runs while the producers post.
        std::thread stopper([&] {
            for (auto& p : producers) p.join();
            PostMessage(window.hwnd(), kMsgStop);
        });
        window.onMessage = [](UINT m, WPARAM, LPARAM) {
            if (m == kMsgStop) platform::PostQuitMessage(0);
        };
        RunMessageLoop();
        stopper.join();

        std::map<WPARAM, LPARAM> next;
        int records = 0;
        for (const auto& r : window.received) {
            if (r.message != kMsgRecord) continue;
            EXPECT_EQ(r.lParam, next[r.wParam]++) << "producer " << r.wParam;
            ++records;
        }
        EXPECT_EQ(records, c.threads * c.perThread);
        EXPECT_EQ(window.received.back().message, kMsgStop);
    }
}

TEST(MessageQueue, ParametersArePointerSizedAndKeepTheirSign) {
    RecordingWindow window;
    PostMessage(window.hwnd(), kMsgRecord, static_cast<WPARAM>(-2), -123456789012LL);
    platform::DispatchPendingMessages();
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(static_cast<int>(window.received[0].wParam), -2);
    EXPECT_EQ(window.received[0].lParam, -123456789012LL);
}

struct PayloadCase {
    const char* name;
    std::function<bool(RecordingWindow&, std::unique_ptr<CountedRecord>)> post;
    bool accepted;
};

TEST(MessageQueue, EveryPayloadIsFreedExactlyOnce) {
    const std::vector<PayloadCase> cases = {
        {"empty handle",
         [](RecordingWindow&, auto r) { return platform::PostRecord(HWND(), kMsgRecord, 0, std::move(r)); }, false},
        {"destroyed handle",
         [](RecordingWindow& w, auto r) {
             const HWND h = w.hwnd();
             w.Destroy();
             return platform::PostRecord(h, kMsgRecord, 0, std::move(r));
         },
         false},
        {"destroyed with the message queued",
         [](RecordingWindow& w, auto r) {
             const bool ok = platform::PostRecord(w.hwnd(), kMsgRecord, 0, std::move(r));
             w.Destroy();
             return ok;
         },
         true},
        {"handled",
         [](RecordingWindow& w, auto r) { return platform::PostRecord(w.hwnd(), kMsgRecord, 0, std::move(r)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RecordingWindow window;
            int seen = 0;
            window.onMessage = [&](UINT, WPARAM, LPARAM l) { seen = reinterpret_cast<CountedRecord*>(l)->value; };
            EXPECT_EQ(c.post(window, std::make_unique<CountedRecord>(7)), c.accepted);
            platform::DispatchPendingMessages();
            EXPECT_EQ(CountedRecord::alive, 0);
            if (window.hwnd() && c.accepted) {
                EXPECT_EQ(seen, 7);
            }
        }
        EXPECT_EQ(CountedRecord::alive, 0);
    }
}

// The loop takes everything queued at once and runs it without the lock; a nested pass started by one
// of those messages must still run the rest of them first, in order, and what was posted meanwhile
// after them.
TEST(MessageQueue, ANestedPassRunsTheOlderMessagesFirst) {
    RecordingWindow window;
    window.onMessage = [&](UINT, WPARAM w, LPARAM) {
        if (w != 0) return;
        PostMessage(window.hwnd(), kMsgRecord, 3);
        platform::DispatchPendingMessages();
    };
    for (WPARAM w : {0, 1, 2}) PostMessage(window.hwnd(), kMsgRecord, w);
    platform::DispatchPendingMessages();
    std::vector<WPARAM> order;
    for (const auto& r : window.received) order.push_back(r.wParam);
    EXPECT_EQ(order, (std::vector<WPARAM>{0, 1, 2, 3}));
}

// A window destroyed by one of the messages being run loses the rest of its own, payloads freed, while
// the other windows' messages keep their order.
TEST(MessageQueue, AWindowDestroyedMidwayLosesTheRestOfItsMessages) {
    auto doomed = std::make_unique<RecordingWindow>();
    RecordingWindow other;
    doomed->onMessage = [&](UINT, WPARAM, LPARAM) { doomed.reset(); };
    const HWND doomedHwnd = doomed->hwnd();
    for (int i = 0; i < 3; ++i) {
        platform::PostRecord(doomedHwnd, kMsgRecord, i, std::make_unique<CountedRecord>(i));
        platform::PostRecord(other.hwnd(), kMsgRecord, i, std::make_unique<CountedRecord>(i));
    }
    platform::DispatchPendingMessages();
    EXPECT_EQ(doomed, nullptr);
    ASSERT_EQ(other.received.size(), 3u);
    for (WPARAM i = 0; i < 3; ++i) EXPECT_EQ(other.received[i].wParam, i);
    EXPECT_EQ(CountedRecord::alive, 0);
}

// Unregistering belongs on the window's thread. Done from another while the window's thread is running
// its messages, the handle still dies at once: none of the window's remaining messages reaches it, and
// their payloads are freed (the posting thread has ended, so no thread but the queue remembers the
// window).
TEST(MessageQueue, AWindowUnregisteredFromAnotherThreadGetsNoMoreMessages) {
    RecordingWindow window;
    const HWND hwnd = window.hwnd();
    std::thread([&] {
        for (int i = 0; i < 3; ++i) platform::PostRecord(hwnd, kMsgRecord, i, std::make_unique<CountedRecord>(i));
    }).join();
    window.onMessage = [&](UINT, WPARAM, LPARAM) { std::thread([&] { window.Destroy(); }).join(); };
    platform::DispatchPendingMessages();
    EXPECT_EQ(window.received.size(), 1u);
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_EQ(CountedRecord::alive, 0);
    platform::DispatchPendingMessages();  // and the queue carries on
}

// A pass that meets a quit request leaves it, and what follows it, for the next loop.
TEST(MessageQueue, APassLeavesAQuitRequestAndWhatFollowsIt) {
    RecordingWindow window;
    PostMessage(window.hwnd(), kMsgRecord, 1);
    platform::PostQuitMessage(4);
    PostMessage(window.hwnd(), kMsgRecord, 2);
    platform::DispatchPendingMessages();
    ASSERT_EQ(window.received.size(), 1u);
    const auto result = RunMessageLoop();
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(window.received.size(), 1u);
    platform::DispatchPendingMessages();
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[1].wParam, 2u);
}

// A loop waiting with no timer and nothing queued wakes for a timer another thread sets.
TEST(MessageQueue, ATimerSetFromAnotherThreadWakesAWaitingLoop) {
    RecordingWindow window;
    window.onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m == WM_TIMER) platform::PostQuitMessage(0);
    };
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the loop is waiting by now
        platform::SetTimer(window.hwnd(), 1, 1);
    });
    const auto result = RunMessageLoop();
    setter.join();
    EXPECT_TRUE(result.quit);
}

TEST(MessageQueue, SynchronousCallRunsAfterEverythingPostedBeforeIt) {
    for (const int posts : {0, 1, 50, 1000}) {
        SCOPED_TRACE(testing::Message() << posts << " posts ahead");
        RecordingWindow window;
        std::atomic<int> seenAtCall{-1};
        std::atomic<bool> ok{false};
        // The worker starts from inside the loop, so its call never meets a loop that has ended.
        std::thread worker;
        window.onMessage = [&](UINT m, WPARAM, LPARAM) {
            if (m != kMsgStop) return;
            worker = std::thread([&] {
                for (int i = 0; i < posts; ++i) PostMessage(window.hwnd(), kMsgRecord, i);
                ok = InvokeOnWindowThread(window.hwnd(), [&] {
                    seenAtCall = static_cast<int>(window.received.size()) - 1;  // without the start message
                    platform::PostQuitMessage(0);
                });
            });
        };
        PostMessage(window.hwnd(), kMsgStop);
        RunMessageLoop();
        worker.join();
        EXPECT_TRUE(ok);
        EXPECT_EQ(seenAtCall, posts);
    }
}

TEST(MessageQueue, SynchronousCallIsServedInsideANestedLoop) {
    RecordingWindow window;
    std::atomic<bool> served{false};
    std::thread worker;
    window.onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m != kMsgRecord) return;
        // A modal run: the nested loop serves the worker's call and ends when it is done.
        worker = std::thread([&] {
            served = InvokeOnWindowThread(window.hwnd(), [] {});
            PostMessage(window.hwnd(), kMsgStop);
        });
        bool stop = false;
        window.onMessage = [&](UINT inner, WPARAM, LPARAM) { stop = stop || inner == kMsgStop; };
        const auto result = RunMessageLoop([&] { return !stop; });
        EXPECT_FALSE(result.quit);
        platform::PostQuitMessage(0);
    };
    PostMessage(window.hwnd(), kMsgRecord);
    RunMessageLoop();
    worker.join();
    EXPECT_TRUE(served);
}

TEST(MessageQueue, SynchronousCallFailsOnceTheLoopHasEnded) {
    RecordingWindow window;
    std::atomic<bool> queuedResult{true};
    std::thread worker;
    // The quit is queued ahead of the worker's call, so the loop ends with the call still queued (or
    // the call comes after the end): either way it fails and never runs.
    window.onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m != kMsgRecord) return;
        worker = std::thread(
            [&] { queuedResult = InvokeOnWindowThread(window.hwnd(), [] { ADD_FAILURE() << "must not run"; }); });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    PostMessage(window.hwnd(), kMsgRecord);
    platform::PostQuitMessage(0);
    RunMessageLoop();
    worker.join();
    EXPECT_FALSE(queuedResult);

    std::atomic<bool> lateResult{true};
    std::thread late([&] { lateResult = InvokeOnWindowThread(window.hwnd(), [] {}); });
    late.join();  // returns at once instead of hanging
    EXPECT_FALSE(lateResult);
}

TEST(MessageQueue, SynchronousCallToAWindowDestroyedMeanwhileFails) {
    auto window = std::make_unique<RecordingWindow>();
    const HWND hwnd = window->hwnd();
    std::atomic<bool> result{true};
    std::atomic<bool> started{false};
    std::thread worker([&] {
        started = true;
        result = InvokeOnWindowThread(hwnd, [] {});
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    window.reset();
    worker.join();
    EXPECT_FALSE(result);
}

TEST(MessageQueue, QuitInsideTwoNestedLoopsUnwindsBoth) {
    RecordingWindow window;
    std::vector<std::string> trace;
    window.onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m != kMsgRecord) return;
        trace.push_back("outer modal");
        window.onMessage = [&](UINT m2, WPARAM, LPARAM) {
            if (m2 != kMsgRecord) return;
            trace.push_back("inner modal");
            window.onMessage = nullptr;
            platform::PostQuitMessage(3);
            const auto inner = RunMessageLoop([] { return true; });
            trace.push_back(inner.quit ? "inner quit" : "inner ended");
        };
        PostMessage(window.hwnd(), kMsgRecord);
        const auto middle = RunMessageLoop([] { return true; });
        trace.push_back(middle.quit ? "middle quit" : "middle ended");
    };
    PostMessage(window.hwnd(), kMsgRecord);
    const auto outer = RunMessageLoop();
    EXPECT_TRUE(outer.quit);
    EXPECT_EQ(outer.exitCode, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer modal", "inner modal", "inner quit", "middle quit"}));
}

TEST(MessageQueue, TimersFireAndDieWithTheirWindow) {
    auto window = std::make_unique<RecordingWindow>();
    RecordingWindow other;
    int ticks = 0;
    const HWND hwnd = window->hwnd();
    window->onMessage = [&](UINT m, WPARAM id, LPARAM) {
        if (m != WM_TIMER) return;
        EXPECT_EQ(id, 7u);
        if (++ticks == 3) window.reset();  // destroyed inside its own timer message
    };
    int otherTicks = 0;
    other.onMessage = [&](UINT m, WPARAM id, LPARAM) {
        if (m != WM_TIMER) return;
        if (id == 1) ++otherTicks;
        if (otherTicks == 10) platform::PostQuitMessage(0);
    };
    ASSERT_TRUE(platform::SetTimer(hwnd, 7, 1));
    ASSERT_TRUE(platform::SetTimer(other.hwnd(), 1, 1));
    ASSERT_TRUE(platform::SetTimer(other.hwnd(), 2, 1));
    ASSERT_TRUE(platform::KillTimer(other.hwnd(), 2));
    RunMessageLoop();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(platform::SetTimer(hwnd, 7, 1));
    EXPECT_FALSE(platform::KillTimer(hwnd, 7));
    EXPECT_FALSE(platform::KillTimer(other.hwnd(), 2));
}

struct DueTimerCase {
    const char* name;
    std::vector<std::pair<UINT_PTR, UINT>> timers;  // id, period in ms
    std::map<UINT_PTR, int> fires;                  // expected WM_TIMERs per id in one pass
};

// A handler slower than its timer's period must not keep one pass firing the same timer.
TEST(MessageQueue, DispatchPendingFiresEachDueTimerOnce) {
    const DueTimerCase cases[] = {
        {"one due timer", {{1, 1}}, {{1, 1}}},
        {"two due timers", {{1, 1}, {2, 1}}, {{1, 1}, {2, 1}}},
        {"one due, one not yet", {{1, 1}, {2, 600000}}, {{1, 1}}},
        {"none due", {{3, 600000}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        std::map<UINT_PTR, int> fires;
        window.onMessage = [&](UINT m, WPARAM id, LPARAM) {
            if (m != WM_TIMER) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));      // longer than the period
            if (++fires[id] == 20) platform::KillTimer(window.hwnd(), id);  // ends a runaway pass
        };
        for (const auto& [id, period] : c.timers) ASSERT_TRUE(platform::SetTimer(window.hwnd(), id, period));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the short timers are due now
        platform::DispatchPendingMessages();
        EXPECT_EQ(fires, c.fires);
    }
}

TEST(MessageQueue, ATimerThatIsAlwaysDueDoesNotStarvePostedMessages) {
    RecordingWindow window;
    int ticks = 0;
    window.onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m == WM_TIMER) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (++ticks == 5000) platform::PostQuitMessage(1);  // a starved post would end here
        }
        if (m == kMsgStop) platform::PostQuitMessage(0);
    };
    ASSERT_TRUE(platform::SetTimer(window.hwnd(), 1, 1));
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(window.hwnd(), kMsgStop);
    });
    const auto result = RunMessageLoop();
    poster.join();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(MessageQueue, HandlesAreNeverReused) {
    std::vector<HWND> seen;
    for (int i = 0; i < 100; ++i) {
        RecordingWindow w;
        seen.push_back(w.hwnd());
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FALSE(platform::IsWindow(seen[i]));
        for (std::size_t j = i + 1; j < seen.size(); ++j) ASSERT_NE(seen[i], seen[j]);
    }
    EXPECT_FALSE(platform::IsWindow(HWND()));
}

TEST(MessageQueue, SendMessageOnTheWindowThreadCallsTheHandlerAtOnce) {
    RecordingWindow window;
    EXPECT_EQ(platform::SendMessage(window.hwnd(), kMsgRecord, 21), 42);
    EXPECT_EQ(window.received.size(), 1u);
    EXPECT_EQ(platform::SendMessage(HWND(), kMsgRecord, 21), std::nullopt);
}

}  // namespace
