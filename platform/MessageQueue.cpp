#include "platform/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Used when no window backend is plugged in. Wakes are sticky, so none is lost between the queue
// check and the wait.
class CondVarSource final : public EventSource {
public:
    void Wait(std::optional<Clock::time_point> deadline) override {
        std::unique_lock lock(mutex_);
        if (deadline)
            woken_.wait_until(lock, *deadline, [this] { return wake_; });
        else
            woken_.wait(lock, [this] { return wake_; });
        wake_ = false;
    }
    void Wake() override {
        {
            std::lock_guard lock(mutex_);
            wake_ = true;
        }
        woken_.notify_one();
    }
    void DispatchReady() override {}

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool wake_ = false;
};

struct SyncCall {
    enum class State { Pending, Done, Failed };
    std::function<void()> fn;
    std::mutex mutex;
    std::condition_variable finished;
    State state = State::Pending;

    void Finish(State s) {
        {
            std::lock_guard lock(mutex);
            state = s;
        }
        finished.notify_all();
    }
};

// One queued entry: a posted message, a synchronous call or a quit request.
struct Item {
    enum class Kind { Posted, Sync, Quit };
    Kind kind = Kind::Posted;
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Payload payload;
    std::shared_ptr<SyncCall> call;
    int exitCode = 0;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    Clock::duration interval;
    Clock::time_point due;
};

struct ThreadQueue {
    std::thread::id owner = std::this_thread::get_id();
    std::mutex mutex;
    std::deque<Item> items;
    std::vector<Timer> timers;
    CondVarSource defaultSource;
    EventSource* source = &defaultSource;
    int depth = 0;       // running loops on this thread
    bool ended = false;  // the outermost loop has ended and none runs now
    int refusing = 0;    // RefuseSynchronousCalls objects alive on this thread

    // Under mutex.
    bool ServesCalls() const { return !ended && refusing == 0; }

    // Under mutex.
    void Push(Item item) {
        items.push_back(std::move(item));
        source->Wake();
    }
};

struct WindowEntry {
    MessageHandler* handler;
    std::shared_ptr<ThreadQueue> queue;
};

// The process-wide handle registry. Lock order: registry, then a queue.
class Registry {
public:
    static Registry& Get() {
        static Registry registry;
        return registry;
    }

    HWND Add(MessageHandler& handler, std::shared_ptr<ThreadQueue> queue) {
        std::lock_guard lock(mutex_);
        const HWND hwnd(nextValue_++);
        windows_.emplace(hwnd, WindowEntry{&handler, std::move(queue)});
        return hwnd;
    }

    // Removes the window and takes its queued items and timers out of its queue.
    std::vector<Item> Remove(HWND hwnd) {
        std::vector<Item> removed;
        std::lock_guard lock(mutex_);
        const auto it = windows_.find(hwnd);
        if (it == windows_.end()) return removed;
        ThreadQueue& queue = *it->second.queue;
        {
            std::lock_guard queueLock(queue.mutex);
            auto& items = queue.items;
            for (auto item = items.begin(); item != items.end();) {
                if (item->kind != Item::Kind::Quit && item->hwnd == hwnd) {
                    removed.push_back(std::move(*item));
                    item = items.erase(item);
                } else {
                    ++item;
                }
            }
            std::erase_if(queue.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
        }
        windows_.erase(it);
        return removed;
    }

    std::optional<WindowEntry> Find(HWND hwnd) {
        std::lock_guard lock(mutex_);
        const auto it = windows_.find(hwnd);
        if (it == windows_.end()) return std::nullopt;
        return it->second;
    }

    // Pushes onto the window's queue while the registry still holds the window, so a concurrent
    // Remove either sees the item or the push fails.
    template <class MakeItem>
    bool PushTo(HWND hwnd, MakeItem&& make) {
        std::lock_guard lock(mutex_);
        const auto it = windows_.find(hwnd);
        if (it == windows_.end()) return false;
        ThreadQueue& queue = *it->second.queue;
        std::lock_guard queueLock(queue.mutex);
        return make(queue);
    }

private:
    std::mutex mutex_;
    std::unordered_map<HWND, WindowEntry> windows_;
    std::uintptr_t nextValue_ = 0x10000;
};

std::shared_ptr<ThreadQueue>& CurrentQueue() {
    thread_local std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
    return queue;
}

void FailCall(Item& item) {
    if (item.kind == Item::Kind::Sync) item.call->Finish(SyncCall::State::Failed);
}

// Runs a posted message or a synchronous call. A posted payload is freed with the item, whether or
// not the window still exists.
void Dispatch(Item& item) {
    const auto entry = Registry::Get().Find(item.hwnd);
    if (item.kind == Item::Kind::Posted) {
        if (entry) entry->handler->HandleMessage(item.message, item.wParam, item.lParam);
        return;
    }
    if (!entry) {
        item.call->Finish(SyncCall::State::Failed);
        return;
    }
    item.call->fn();
    item.call->Finish(SyncCall::State::Done);
}

// Takes the front item; false when the queue is empty, or when it starts with a quit request that
// the caller does not take.
bool PopItem(ThreadQueue& queue, bool takeQuit, Item& out) {
    std::lock_guard lock(queue.mutex);
    if (queue.items.empty()) return false;
    if (!takeQuit && queue.items.front().kind == Item::Kind::Quit) return false;
    out = std::move(queue.items.front());
    queue.items.pop_front();
    return true;
}

// Fires the earliest timer due by dueBy; false when none is. A fired timer is re-armed from now, so it
// is not due by dueBy again and a pass that passes one dueBy fires each timer at most once.
bool FireDueTimer(ThreadQueue& queue, Clock::time_point dueBy) {
    HWND hwnd;
    UINT_PTR id = 0;
    {
        std::lock_guard lock(queue.mutex);
        auto due = std::min_element(queue.timers.begin(), queue.timers.end(),
                                    [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (due == queue.timers.end() || due->due > dueBy) return false;
        hwnd = due->hwnd;
        id = due->id;
        due->due = Clock::now() + due->interval;
    }
    if (const auto entry = Registry::Get().Find(hwnd)) entry->handler->HandleMessage(WM_TIMER, id, 0);
    return true;
}

std::optional<Clock::time_point> NextTimerDue(ThreadQueue& queue) {
    std::lock_guard lock(queue.mutex);
    std::optional<Clock::time_point> next;
    for (const Timer& t : queue.timers)
        if (!next || t.due < *next) next = t.due;
    return next;
}

void EnterLoop(ThreadQueue& queue) {
    std::lock_guard lock(queue.mutex);
    ++queue.depth;
    queue.ended = false;
}

// Under the queue's mutex: takes the queued synchronous calls out, for the caller to fail unlocked.
std::vector<Item> TakeSyncCalls(ThreadQueue& queue) {
    std::vector<Item> taken;
    for (auto item = queue.items.begin(); item != queue.items.end();) {
        if (item->kind == Item::Kind::Sync) {
            taken.push_back(std::move(*item));
            item = queue.items.erase(item);
        } else {
            ++item;
        }
    }
    return taken;
}

// When the outermost loop ends, every synchronous call still queued fails, and later ones fail at once.
void LeaveLoop(ThreadQueue& queue) {
    std::vector<Item> failed;
    {
        std::lock_guard lock(queue.mutex);
        if (--queue.depth > 0) return;
        queue.ended = true;
        failed = TakeSyncCalls(queue);
    }
    for (Item& item : failed) FailCall(item);
}

}  // namespace

HWND RegisterWindow(MessageHandler& handler) { return Registry::Get().Add(handler, CurrentQueue()); }

void UnregisterWindow(HWND hwnd) {
    std::vector<Item> removed = Registry::Get().Remove(hwnd);
    for (Item& item : removed) FailCall(item);
    // The removed posts free their payloads here.
}

bool IsWindow(HWND hwnd) { return hwnd && Registry::Get().Find(hwnd).has_value(); }

bool IsWindowThread(HWND hwnd) {
    const auto entry = Registry::Get().Find(hwnd);
    return entry && entry->queue->owner == std::this_thread::get_id();
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Payload payload) {
    if (!hwnd) return false;
    return Registry::Get().PushTo(hwnd, [&](ThreadQueue& queue) {
        queue.Push(Item{Item::Kind::Posted, hwnd, message, wParam, lParam, std::move(payload), {}, 0});
        return true;
    });
}

bool InvokeOnWindowThread(HWND hwnd, const std::function<void()>& fn) {
    if (!hwnd) return false;
    if (IsWindowThread(hwnd)) {
        fn();
        return true;
    }
    auto call = std::make_shared<SyncCall>();
    call->fn = fn;
    const bool queued = Registry::Get().PushTo(hwnd, [&](ThreadQueue& queue) {
        if (!queue.ServesCalls()) return false;
        queue.Push(Item{Item::Kind::Sync, hwnd, 0, 0, 0, {}, call, 0});
        return true;
    });
    if (!queued) return false;
    std::unique_lock lock(call->mutex);
    call->finished.wait(lock, [&] { return call->state != SyncCall::State::Pending; });
    return call->state == SyncCall::State::Done;
}

std::optional<LRESULT> SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<LRESULT> result;
    InvokeOnWindowThread(hwnd, [&] {
        if (const auto entry = Registry::Get().Find(hwnd))
            result = entry->handler->HandleMessage(message, wParam, lParam);
    });
    return result;
}

RefuseSynchronousCalls::RefuseSynchronousCalls() {
    ThreadQueue& queue = *CurrentQueue();
    std::vector<Item> failed;
    {
        std::lock_guard lock(queue.mutex);
        ++queue.refusing;
        failed = TakeSyncCalls(queue);
    }
    for (Item& item : failed) FailCall(item);
}

RefuseSynchronousCalls::~RefuseSynchronousCalls() {
    ThreadQueue& queue = *CurrentQueue();
    std::lock_guard lock(queue.mutex);
    --queue.refusing;
}

void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = *CurrentQueue();
    std::lock_guard lock(queue.mutex);
    queue.Push(Item{Item::Kind::Quit, HWND(), 0, 0, 0, {}, {}, exitCode});
}

bool SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    const auto interval = std::chrono::milliseconds(std::max<UINT>(elapseMs, 1));
    return Registry::Get().PushTo(hwnd, [&](ThreadQueue& queue) {
        std::erase_if(queue.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        queue.timers.push_back(Timer{hwnd, id, interval, Clock::now() + interval});
        queue.source->Wake();
        return true;
    });
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
    return Registry::Get().PushTo(hwnd, [&](ThreadQueue& queue) {
        return std::erase_if(queue.timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
    });
}

namespace {

LoopResult RunLoop(const std::function<bool()>& keepRunning, bool modal) {
    const std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    EnterLoop(*queue);
    LoopResult result;
    for (;;) {
        if (keepRunning && !keepRunning()) break;
        queue->source->DispatchReady();
        if (keepRunning && !keepRunning()) break;
        if (Item item; PopItem(*queue, true, item)) {
            if (item.kind == Item::Kind::Quit) {
                result = {true, item.exitCode};
                break;
            }
            Dispatch(item);
            continue;
        }
        if (FireDueTimer(*queue, Clock::now())) continue;
        queue->source->Wait(NextTimerDue(*queue));
    }
    bool enclosed;
    {
        std::lock_guard lock(queue->mutex);
        enclosed = queue->depth > 1;
    }
    if (result.quit && (enclosed || modal)) PostQuitMessage(result.exitCode);
    LeaveLoop(*queue);
    return result;
}

}  // namespace

LoopResult RunMessageLoop(const std::function<bool()>& keepRunning) { return RunLoop(keepRunning, false); }

LoopResult RunModalLoop(const std::function<bool()>& keepRunning) { return RunLoop(keepRunning, true); }

void DispatchPendingMessages() {
    const std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    queue->source->DispatchReady();
    for (Item item; PopItem(*queue, false, item);) Dispatch(item);
    // Each timer due now fires once, even when its handler takes longer than its period.
    const Clock::time_point passStart = Clock::now();
    while (FireDueTimer(*queue, passStart)) {
    }
}

void SetEventSource(EventSource* source) {
    ThreadQueue& queue = *CurrentQueue();
    std::lock_guard lock(queue.mutex);
    queue.source = source ? source : &queue.defaultSource;
    queue.source->Wake();
}

}  // namespace platform
