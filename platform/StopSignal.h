// A stop request that one thread makes and a worker waits on: the worker tests it between its steps
// and sleeps on it, so that a request ends a sleep at once instead of after it. Any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

class StopSignal {
public:
    void Request();
    // Back to no request, for the next worker.
    void Clear();
    bool Requested() const;
    // Sleeps up to ms; false when a stop was requested before or during the sleep.
    bool SleepMs(unsigned ms) const;

private:
    mutable std::mutex mutex_;  // guards requested_
    mutable std::condition_variable changed_;
    bool requested_ = false;
};

}  // namespace platform
