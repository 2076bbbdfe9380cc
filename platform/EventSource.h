// What the UI thread's message loop waits on besides its own queue: the window backend's events.
#pragma once

#include <chrono>
#include <optional>

namespace platform {

using Clock = std::chrono::steady_clock;

class EventSource {
public:
    virtual ~EventSource() = default;

    // UI thread. Blocks until an event is ready, Wake() has been called since the last Wait, or the
    // deadline passes (no deadline: no time limit).
    virtual void Wait(std::optional<Clock::time_point> deadline) = 0;

    // Any thread. Makes the current Wait return, or the next one if none is in progress.
    virtual void Wake() = 0;

    // UI thread. Handles every event that is ready, without blocking.
    virtual void DispatchReady() = 0;
};

}  // namespace platform
