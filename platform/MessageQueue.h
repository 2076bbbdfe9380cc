// Window handles, the per-thread message queue, posting, cross-thread synchronous calls, timers and the
// message loop.
//
// A window handle belongs to the thread that registered it; that thread runs its messages. Posting is
// allowed from any thread. A posted message owns its payload: the payload is freed after the handler
// returns, when the post fails (empty or destroyed handle), or when the window is destroyed with the
// message still queued. A synchronous call from another thread is queued behind everything posted
// before it, is served by every loop (nested ones too), and fails at once when the handle is gone or
// the thread's outermost loop has ended.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/EventSource.h"
#include "platform/WinTypes.h"

namespace platform {

class MessageHandler {
public:
    // Runs on the window's thread. The handler may destroy its window, and itself, before returning.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~MessageHandler() = default;
};

// Owns the heap record a posted message carries.
class Payload {
public:
    Payload() = default;
    template <class T>
    explicit Payload(std::unique_ptr<T> record) : ptr_(record.release(), [](void* p) { delete static_cast<T*>(p); }) {}

    void* get() const { return ptr_.get(); }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    std::unique_ptr<void, void (*)(void*)> ptr_{nullptr, [](void*) {}};
};

// Registers a window on the calling thread; the handle is never reused.
HWND RegisterWindow(MessageHandler& handler);
// Invalidates the handle: its queued messages are freed, its pending synchronous calls fail, its
// timers die. Call on the window's thread.
void UnregisterWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
// True when the calling thread is the one the window belongs to.
bool IsWindowThread(HWND hwnd);

// Queues a message; false (payload freed) when the handle is empty or destroyed.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, Payload payload = {});

// Posts a record in lParam; the receiver reads it during dispatch, and it is freed afterwards.
template <class T>
bool PostRecord(HWND hwnd, UINT message, WPARAM wParam, std::unique_ptr<T> record) {
    const auto lParam = reinterpret_cast<LPARAM>(record.get());
    return PostMessage(hwnd, message, wParam, lParam, Payload(std::move(record)));
}

// On the window's thread: calls the handler at once. From another thread: a synchronous call through
// the queue. Empty when the handle is gone or the loop has ended.
std::optional<LRESULT> SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs fn on the window's thread and waits for it; false when it could not run (see above).
bool InvokeOnWindowThread(HWND hwnd, const std::function<void()>& fn);

// While one lives, synchronous calls to the windows of the thread that made it fail at once, and those
// already queued fail when it is made; posts are unaffected. A thread that waits for workers holds one,
// so that no worker waits for it in turn.
class RefuseSynchronousCalls {
public:
    RefuseSynchronousCalls();
    ~RefuseSynchronousCalls();
    RefuseSynchronousCalls(const RefuseSynchronousCalls&) = delete;
    RefuseSynchronousCalls& operator=(const RefuseSynchronousCalls&) = delete;
};

// Asks the calling thread's innermost loop to end; an enclosing loop then ends too.
void PostQuitMessage(int exitCode);

// WM_TIMER with wParam = id every elapseMs (at least 1 ms); setting an existing id restarts it.
bool SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
bool KillTimer(HWND hwnd, UINT_PTR id);

struct LoopResult {
    bool quit = false;  // ended by a quit request
    int exitCode = 0;   // the quit request's code
};

// Runs the calling thread's loop until a quit request, or until keepRunning returns false (checked
// before each message). It blocks on the queue and the event source together, never polling. A quit
// that ends a loop running inside another is posted again for that one.
LoopResult RunMessageLoop(const std::function<bool()>& keepRunning = {});
// The same for a modal run, whose quit is always posted again: for the enclosing loop, or, when the
// run came before any loop, for the next loop that starts (a quit inside a box shown before the
// program's loop still ends that loop).
LoopResult RunModalLoop(const std::function<bool()>& keepRunning);

// Dispatches what is queued and due without blocking; stops at a quit request, leaving it queued.
// Each timer due at the start of the pass fires once.
void DispatchPendingMessages();

// The window backend's events for the calling thread's loop; nullptr goes back to the queue alone.
void SetEventSource(EventSource* source);

}  // namespace platform
