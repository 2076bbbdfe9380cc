// Tracked detached workers with real threads: they are reaped when they finish, stopped and joined at
// exit, and a worker waiting for the joining thread's loop is let go rather than deadlocking.
#include "platform/DetachedThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/MessageQueue.h"

namespace {

using namespace std::chrono_literals;

class Window final : public platform::MessageHandler {
public:
    Window() : hwnd(platform::RegisterWindow(*this)) {}
    ~Window() { platform::UnregisterWindow(hwnd); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
    const HWND hwnd;
};

bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(DetachedThreads, FinishedWorkersAreReapedAndTheRestJoined) {
    platform::DetachedThreads workers;
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(workers.Start("short", [&] { ++ran; }));
    EXPECT_TRUE(WaitFor([&] { return workers.Running() == 0; }));
    EXPECT_EQ(ran.load(), 20);

    std::atomic<bool> release{false};
    ASSERT_TRUE(workers.Start("long", [&] {
        while (!release.load() && !workers.StopRequested()) std::this_thread::sleep_for(1ms);
    }));
    EXPECT_EQ(workers.Running(), 1);
    workers.StopAndJoin();
    EXPECT_EQ(workers.Running(), 0);
    workers.StopAndJoin();  // a second time returns at once
}

TEST(DetachedThreads, AStopEndsSleepsAndRefusesNewWorkers) {
    platform::DetachedThreads workers;
    std::atomic<int> sleepResult{-1};
    std::atomic<bool> sleeping{false};
    ASSERT_TRUE(workers.Start("sleeper", [&] {
        sleeping = true;
        sleepResult = workers.SleepMs(3'600'000) ? 1 : 0;  // an hour, unless stopped
    }));
    ASSERT_TRUE(WaitFor([&] { return sleeping.load(); }));
    EXPECT_TRUE(workers.SleepMs(1)) << "a short sleep without a stop runs out";
    workers.StopAndJoin();
    EXPECT_EQ(sleepResult.load(), 0);
    EXPECT_FALSE(workers.SleepMs(3'600'000));

    bool ran = false;
    EXPECT_FALSE(workers.Start("late", [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// A worker waiting in a synchronous call to a thread that joins it, before that thread ever ran a
// loop (where calls would otherwise wait): the call fails, the worker ends, the join returns.
TEST(DetachedThreads, AWorkerWaitingForTheJoiningThreadIsLetGo) {
    Window window;
    std::atomic<bool> calling{false};
    std::atomic<int> callResult{-1};
    std::atomic<bool> ranOnWindowThread{false};
    {
        platform::DetachedThreads workers;
        ASSERT_TRUE(workers.Start("refresh", [&] {
            calling = true;
            callResult = platform::InvokeOnWindowThread(window.hwnd, [&] { ranOnWindowThread = true; }) ? 1 : 0;
            // Later calls fail at once too, while the join goes on.
            if (platform::SendMessage(window.hwnd, WM_USER).has_value()) callResult = 2;
        }));
        ASSERT_TRUE(WaitFor([&] { return calling.load(); }));
        std::this_thread::sleep_for(20ms);  // let the call reach the queue; either way it must fail
    }
    EXPECT_EQ(callResult.load(), 0);
    EXPECT_FALSE(ranOnWindowThread.load());

    // The refusal lasts only while joining: the window thread serves calls again in its next loop.
    std::atomic<bool> served{false};
    std::thread later([&] {
        served = platform::InvokeOnWindowThread(window.hwnd, [] {});
        platform::PostMessage(window.hwnd, WM_NULL);
    });
    platform::RunMessageLoop([&] { return !served.load(); });
    later.join();
    EXPECT_TRUE(served.load());
}

// After the outermost loop has ended, pending and later calls fail at once (before the join).
TEST(DetachedThreads, CallsFailOnceTheOutermostLoopHasEnded) {
    Window window;
    platform::DetachedThreads workers;
    std::atomic<int> results{0};
    std::atomic<bool> go{false};
    ASSERT_TRUE(workers.Start("late caller", [&] {
        while (!go.load()) std::this_thread::sleep_for(1ms);
        for (int i = 0; i < 3; ++i) results += platform::InvokeOnWindowThread(window.hwnd, [] {}) ? 1 : 0;
    }));
    platform::PostQuitMessage(0);
    platform::RunMessageLoop();
    go = true;
    EXPECT_TRUE(WaitFor([&] { return workers.Running() == 0; })) << "the calls did not wait for a loop";
    workers.StopAndJoin();
    EXPECT_EQ(results.load(), 0);
}

}  // namespace
