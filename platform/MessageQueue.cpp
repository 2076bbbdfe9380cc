#include "platform/MessageQueue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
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

struct ThreadQueue;

// A registered window. A handle is never reused, so the entry found for a handle stays its entry for
// good; `alive` tells whether the window still exists.
struct WindowEntry {
    WindowEntry(HWND h, MessageHandler& m, std::shared_ptr<ThreadQueue> q)
        : hwnd(h), handler(&m), queue(std::move(q)) {}
    const HWND hwnd;
    MessageHandler* const handler;
    const std::shared_ptr<ThreadQueue> queue;
    // Cleared under queue->mutex when the window is unregistered: a post that still finds it set under
    // that mutex is queued before the window's items are taken out.
    std::atomic<bool> alive{true};
};

// One queued entry: a posted message, a synchronous call or a quit request.
struct Item {
    enum class Kind { Posted, Sync, Quit };
    Kind kind = Kind::Posted;
    // A window's items leave the queue when it is unregistered, and its entry outlives them (see
    // ThreadQueue::retired), so this stays valid while the item is queued. Null for a quit request.
    WindowEntry* window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Payload payload;
    std::shared_ptr<SyncCall> call;
    int exitCode = 0;
};

struct Timer {
    WindowEntry* window;  // timers go with their window
    UINT_PTR id;
    Clock::duration interval;
    Clock::time_point due;
};

// One thread's queue. Any thread appends to `inbox` under the mutex; the owner thread moves the whole
// inbox into `front` at once and takes front's items without the lock, so a message costs its poster
// one lock and its dispatch a share of one. Front's items are older than the inbox's.
struct ThreadQueue {
    const std::thread::id owner = std::this_thread::get_id();

    std::mutex mutex;
    // Under mutex:
    std::vector<Item> inbox;
    std::vector<Timer> timers;
    CondVarSource defaultSource;
    EventSource* source = &defaultSource;  // written by the owner thread
    bool sleeping = false;                 // the loop waits, or is about to, until something wakes it
    int depth = 0;                         // running loops on this thread
    bool ended = false;                    // the outermost loop has ended and none runs now
    int refusing = 0;                      // RefuseSynchronousCalls objects alive on this thread
    // Entries of windows unregistered from another thread, which front may still name: freed when the
    // owner next starts front over.
    std::vector<std::shared_ptr<WindowEntry>> retired;

    // Wakes of `source` decided under the mutex and not yet made (see PendingWake).
    std::atomic<int> wakesInFlight{0};

    // The owner thread only: front[next] is the oldest item not yet taken.
    std::vector<Item> front;
    std::size_t next = 0;

    // Under mutex.
    bool ServesCalls() const { return !ended && refusing == 0; }
};

// Wakes a waiting loop once the queue's mutex is released, so that the loop does not wake to find the
// lock still held. A loop that is busy looks at the inbox before it waits, so only a waiting one is
// woken. Declare it before the lock; SetEventSource waits for the wakes in flight before an old source
// may go.
class PendingWake {
public:
    PendingWake() = default;
    PendingWake(const PendingWake&) = delete;
    PendingWake& operator=(const PendingWake&) = delete;
    ~PendingWake() {
        if (!queue_) return;
        source_->Wake();
        queue_->wakesInFlight.fetch_sub(1, std::memory_order_release);
    }

    // Under the queue's mutex.
    void IfWaiting(ThreadQueue& queue) {
        if (!queue.sleeping || queue_) return;
        queue.sleeping = false;
        queue.wakesInFlight.fetch_add(1, std::memory_order_relaxed);
        queue_ = &queue;
        source_ = queue.source;
    }

private:
    ThreadQueue* queue_ = nullptr;
    EventSource* source_ = nullptr;
};

// Under the queue's mutex, with `wake` declared before it.
void Push(ThreadQueue& queue, Item item, PendingWake& wake) {
    queue.inbox.push_back(std::move(item));
    wake.IfWaiting(queue);
}

// The process-wide handle registry. Its lock is never held with a queue's.
class Registry {
public:
    static Registry& Get() {
        static Registry registry;
        return registry;
    }

    HWND Add(MessageHandler& handler, std::shared_ptr<ThreadQueue> queue) {
        const HWND hwnd(nextValue_.fetch_add(1));
        auto entry = std::make_shared<WindowEntry>(hwnd, handler, std::move(queue));
        std::lock_guard lock(mutex_);
        windows_.emplace(hwnd, std::move(entry));
        return hwnd;
    }

    std::shared_ptr<WindowEntry> Find(HWND hwnd) {
        std::lock_guard lock(mutex_);
        const auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : it->second;
    }

    std::shared_ptr<WindowEntry> Take(HWND hwnd) {
        std::lock_guard lock(mutex_);
        const auto it = windows_.find(hwnd);
        if (it == windows_.end()) return nullptr;
        std::shared_ptr<WindowEntry> entry = std::move(it->second);
        windows_.erase(it);
        return entry;
    }

private:
    std::mutex mutex_;
    std::unordered_map<HWND, std::shared_ptr<WindowEntry>> windows_;
    std::atomic<std::uintptr_t> nextValue_{0x10000};
};

// The window's entry, or nullptr when the handle was never registered or its window is gone from the
// registry (a remembered entry may be one whose window has gone: see `alive`). Each thread remembers
// the entries it used last, so posting to the same few windows takes no process-wide lock. The
// pointer is valid until the calling thread's next FindWindow.
WindowEntry* FindWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    thread_local std::array<std::shared_ptr<WindowEntry>, 8> recent;
    std::shared_ptr<WindowEntry>& slot = recent[hwnd.value() % recent.size()];
    if (slot && slot->hwnd == hwnd) return slot.get();
    std::shared_ptr<WindowEntry> found = Registry::Get().Find(hwnd);
    if (!found) return nullptr;
    slot = std::move(found);
    return slot.get();
}

std::shared_ptr<ThreadQueue>& CurrentQueue() {
    thread_local std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
    return queue;
}

void FailCall(Item& item) {
    if (item.kind == Item::Kind::Sync) item.call->Finish(SyncCall::State::Failed);
}

// Moves the items of items[first..] that `take` picks into `taken`, keeping the others in order.
template <class Pick>
void TakeItemsIf(std::vector<Item>& items, std::size_t first, Pick take, std::vector<Item>& taken) {
    auto kept = items.begin() + static_cast<std::ptrdiff_t>(first);
    for (auto item = kept; item != items.end(); ++item) {
        if (take(*item))
            taken.push_back(std::move(*item));
        else
            *kept++ = std::move(*item);
    }
    items.erase(kept, items.end());
}

// Runs fn(queue, window, wake) under the window's queue mutex if the window is alive, and gives its
// result; false for a handle that is empty or gone. A post that finds the window alive here is queued
// before UnregisterWindow takes the window's items out.
template <class Fn>
bool WithLiveWindow(HWND hwnd, Fn&& fn) {
    WindowEntry* window = FindWindow(hwnd);
    if (!window) return false;
    ThreadQueue& queue = *window->queue;
    PendingWake wake;
    std::lock_guard lock(queue.mutex);
    return window->alive && fn(queue, window, wake);
}

// Owner thread, under the mutex: once front is run through, it starts over with the whole inbox.
// Retired entries are no longer named by any item; they go into `freed`, for after the lock.
void RefillFront(ThreadQueue& queue, std::vector<std::shared_ptr<WindowEntry>>& freed) {
    if (queue.next != queue.front.size()) return;
    queue.front.clear();
    queue.next = 0;
    std::swap(queue.front, queue.inbox);  // the two buffers keep their capacity: no allocation
    freed.swap(queue.retired);
}

// Owner thread: the oldest item of front; false when front is run through, or when it starts with a
// quit request that the caller does not take (the request stays queued).
bool TakeFront(ThreadQueue& queue, bool takeQuit, Item& out) {
    if (queue.next == queue.front.size()) return false;
    if (!takeQuit && queue.front[queue.next].kind == Item::Kind::Quit) return false;
    // Taken out of front: a nested loop inside the handler may start front over.
    out = std::move(queue.front[queue.next++]);
    return true;
}

// Owner thread: the oldest queued item, as TakeFront, refilling front when it is run through.
bool TakeItem(ThreadQueue& queue, bool takeQuit, Item& out) {
    if (queue.next == queue.front.size()) {
        std::vector<std::shared_ptr<WindowEntry>> freed;
        std::lock_guard lock(queue.mutex);
        RefillFront(queue, freed);
    }
    return TakeFront(queue, takeQuit, out);
}

// Runs a posted message or a synchronous call. A posted payload is freed with the item, whether or
// not the window still exists (one unregistered from another thread may still have items in front).
void Dispatch(Item& item) {
    const bool alive = item.window->alive.load();
    if (item.kind == Item::Kind::Posted) {
        if (alive) item.window->handler->HandleMessage(item.message, item.wParam, item.lParam);
        return;
    }
    if (!alive) {
        item.call->Finish(SyncCall::State::Failed);
        return;
    }
    item.call->fn();
    item.call->Finish(SyncCall::State::Done);
}

// Under the mutex: the earliest timer due by dueBy, or nullptr.
Timer* DueTimer(ThreadQueue& queue, Clock::time_point dueBy) {
    const auto due = std::min_element(queue.timers.begin(), queue.timers.end(),
                                      [](const Timer& a, const Timer& b) { return a.due < b.due; });
    return due == queue.timers.end() || due->due > dueBy ? nullptr : &*due;
}

// A timer taken to fire, re-armed from now: it is not due by the same time again, so a pass that fires
// the timers due by one time fires each at most once.
struct TimerFiring {
    MessageHandler* handler = nullptr;
    UINT_PTR id = 0;

    explicit TimerFiring(Timer& timer) : handler(timer.window->handler), id(timer.id) {
        timer.due = Clock::now() + timer.interval;
    }
    void Fire() const { handler->HandleMessage(WM_TIMER, id, 0); }
};

// Fires the earliest timer due by dueBy; false when none is.
bool FireDueTimer(ThreadQueue& queue, Clock::time_point dueBy) {
    std::optional<TimerFiring> firing;
    {
        std::lock_guard lock(queue.mutex);
        if (Timer* due = DueTimer(queue, dueBy)) firing.emplace(*due);
    }
    if (!firing) return false;
    firing->Fire();
    return true;
}

// What the loop does once front is run through, decided under one lock: run the items posted since,
// else fire a due timer, else wait for a post or the next timer (the loop is marked as waiting, so
// that a post wakes it).
struct IdleStep {
    enum class Kind { Run, FireTimer, Wait };
    Kind kind = Kind::Run;
    std::optional<TimerFiring> firing;
    std::optional<Clock::time_point> deadline;
};

IdleStep NextIdleStep(ThreadQueue& queue) {
    const Clock::time_point now = Clock::now();
    std::vector<std::shared_ptr<WindowEntry>> freed;
    std::lock_guard lock(queue.mutex);
    queue.sleeping = false;
    RefillFront(queue, freed);
    IdleStep step;
    if (!queue.front.empty()) return step;
    if (Timer* due = DueTimer(queue, now)) {
        step.kind = IdleStep::Kind::FireTimer;
        step.firing.emplace(*due);
        return step;
    }
    step.kind = IdleStep::Kind::Wait;
    for (const Timer& t : queue.timers)
        if (!step.deadline || t.due < *step.deadline) step.deadline = t.due;
    queue.sleeping = true;
    return step;
}

void EnterLoop(ThreadQueue& queue) {
    std::lock_guard lock(queue.mutex);
    ++queue.depth;
    queue.ended = false;
}

// Owner thread: fails every queued synchronous call, once `stop` has made the queue refuse new ones
// (it runs under the mutex, and false leaves everything as it is).
template <class Stop>
void FailSyncCalls(ThreadQueue& queue, Stop&& stop) {
    std::vector<Item> failed;
    const auto isCall = [](const Item& item) { return item.kind == Item::Kind::Sync; };
    {
        std::lock_guard lock(queue.mutex);
        if (!stop()) return;
        TakeItemsIf(queue.inbox, 0, isCall, failed);
    }
    TakeItemsIf(queue.front, queue.next, isCall, failed);
    for (Item& item : failed) FailCall(item);
}

// When the outermost loop ends, every synchronous call still queued fails, and later ones fail at once.
void LeaveLoop(ThreadQueue& queue) {
    FailSyncCalls(queue, [&queue] {
        if (--queue.depth > 0) return false;
        queue.ended = true;
        return true;
    });
}

}  // namespace

HWND RegisterWindow(MessageHandler& handler) { return Registry::Get().Add(handler, CurrentQueue()); }

void UnregisterWindow(HWND hwnd) {
    const std::shared_ptr<WindowEntry> entry = Registry::Get().Take(hwnd);
    if (!entry) return;
    ThreadQueue& queue = *entry->queue;
    const bool onOwner = queue.owner == std::this_thread::get_id();
    const auto isOfWindow = [&entry](const Item& item) { return item.window == entry.get(); };
    std::vector<Item> removed;
    {
        std::lock_guard lock(queue.mutex);
        entry->alive = false;
        TakeItemsIf(queue.inbox, 0, isOfWindow, removed);
        std::erase_if(queue.timers, [&](const Timer& t) { return t.window == entry.get(); });
        if (!onOwner) queue.retired.push_back(entry);
    }
    // Front belongs to the owner thread; from another, its items of the window are dropped when reached.
    if (onOwner) TakeItemsIf(queue.front, queue.next, isOfWindow, removed);
    for (Item& item : removed) FailCall(item);
    // The removed posts free their payloads here.
}

bool IsWindow(HWND hwnd) {
    const WindowEntry* window = FindWindow(hwnd);
    return window && window->alive;
}

bool IsWindowThread(HWND hwnd) {
    const WindowEntry* window = FindWindow(hwnd);
    return window && window->alive && window->queue->owner == std::this_thread::get_id();
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Payload payload) {
    return WithLiveWindow(hwnd, [&](ThreadQueue& queue, WindowEntry* window, PendingWake& wake) {
        Push(queue, Item{Item::Kind::Posted, window, message, wParam, lParam, std::move(payload), {}, 0}, wake);
        return true;
    });
}

bool InvokeOnWindowThread(HWND hwnd, const std::function<void()>& fn) {
    WindowEntry* window = FindWindow(hwnd);
    if (!window || !window->alive) return false;
    ThreadQueue& queue = *window->queue;
    if (queue.owner == std::this_thread::get_id()) {
        fn();
        return true;
    }
    auto call = std::make_shared<SyncCall>();
    call->fn = fn;
    const bool queued = WithLiveWindow(hwnd, [&](ThreadQueue& q, WindowEntry* w, PendingWake& wake) {
        if (!q.ServesCalls()) return false;
        Push(q, Item{Item::Kind::Sync, w, 0, 0, 0, {}, call, 0}, wake);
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
        const WindowEntry* window = FindWindow(hwnd);
        if (window && window->alive) result = window->handler->HandleMessage(message, wParam, lParam);
    });
    return result;
}

RefuseSynchronousCalls::RefuseSynchronousCalls() {
    ThreadQueue& queue = *CurrentQueue();
    FailSyncCalls(queue, [&queue] {
        ++queue.refusing;
        return true;
    });
}

RefuseSynchronousCalls::~RefuseSynchronousCalls() {
    ThreadQueue& queue = *CurrentQueue();
    std::lock_guard lock(queue.mutex);
    --queue.refusing;
}

void PostQuitMessage(int exitCode) {
    ThreadQueue& queue = *CurrentQueue();
    PendingWake wake;
    std::lock_guard lock(queue.mutex);
    Push(queue, Item{Item::Kind::Quit, nullptr, 0, 0, 0, {}, {}, exitCode}, wake);
}

bool SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    const auto interval = std::chrono::milliseconds(std::max<UINT>(elapseMs, 1));
    return WithLiveWindow(hwnd, [&](ThreadQueue& queue, WindowEntry* window, PendingWake& wake) {
        std::erase_if(queue.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
        queue.timers.push_back(Timer{window, id, interval, Clock::now() + interval});
        wake.IfWaiting(queue);  // a waiting loop has its deadline from the timers it knew
        return true;
    });
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
    return WithLiveWindow(hwnd, [&](ThreadQueue& queue, WindowEntry* window, PendingWake&) {
        return std::erase_if(queue.timers, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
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
        if (Item item; TakeFront(*queue, true, item)) {
            if (item.kind == Item::Kind::Quit) {
                result = {true, item.exitCode};
                break;
            }
            Dispatch(item);
            continue;
        }
        IdleStep step = NextIdleStep(*queue);
        if (step.kind == IdleStep::Kind::FireTimer) step.firing->Fire();
        if (step.kind == IdleStep::Kind::Wait) queue->source->Wait(step.deadline);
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
    ThreadQueue& queue = *CurrentQueue();
    queue.source->DispatchReady();
    for (Item item; TakeItem(queue, false, item);) Dispatch(item);
    // Each timer due now fires once, even when its handler takes longer than its period.
    const Clock::time_point passStart = Clock::now();
    while (FireDueTimer(queue, passStart)) {
    }
}

void SetEventSource(EventSource* source) {
    ThreadQueue& queue = *CurrentQueue();
    {
        std::lock_guard lock(queue.mutex);
        queue.source = source ? source : &queue.defaultSource;
        queue.source->Wake();
    }
    // A poster may still be waking the old source; the caller may destroy it once that is done.
    while (queue.wakesInFlight.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

}  // namespace platform
