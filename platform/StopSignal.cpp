/*
 * Keeps the stop flag under a mutex and wakes sleepers through a condition variable; the flag
 * stays set until it is cleared.
 */
#include "platform/StopSignal.h"

#include <chrono>

namespace platform {

void StopSignal::Request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    changed_.notify_all();
}

void StopSignal::Clear() {
    std::lock_guard lock(mutex_);
    requested_ = false;
}

bool StopSignal::Requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

bool StopSignal::SleepMs(unsigned ms) const {
    std::unique_lock lock(mutex_);
    // The predicate makes a spurious wakeup sleep on.
    return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return requested_; });
}

}  // namespace platform
