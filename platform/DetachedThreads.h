// The worker threads a program starts and never waits for ("detached"), tracked so that they can be
// ended and joined before the objects they use are destroyed.
//
// Ending a worker: a stop is requested (StopRequested turns true, SleepMs returns at once), no new
// worker starts, and while StopAndJoin waits, synchronous calls to the joining thread's windows fail at
// once (platform::InvokeOnWindowThread, SendMessage, a message box run on that thread), also those a
// worker is already waiting in. A worker tests StopRequested between its steps and ends early.
//
// The order at exit, for the owner of workers that talk to the device:
//   1. the UI thread's outermost message loop has ended (synchronous calls to it fail from then on);
//   2. close the device: this waits for the exchange in progress, at most its reply time-out, and every
//      later exchange of a worker fails at once;
//   3. StopAndJoin (or destroy this object): the workers run to their end without waiting;
//   4. destroy what the workers used.
// Declare the registry after the members its workers use, so that it goes first.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace platform {

class DetachedThreads {
public:
    DetachedThreads() = default;
    // StopAndJoin.
    ~DetachedThreads();
    DetachedThreads(const DetachedThreads&) = delete;
    DetachedThreads& operator=(const DetachedThreads&) = delete;

    // Any thread. Runs work on a new thread; false, without running it, once a stop was requested. The
    // name shows in trace lines.
    bool Start(const char* name, std::function<void()> work);

    // Any thread.
    bool StopRequested() const;
    // Sleeps up to ms; false when a stop was requested before or during the sleep.
    bool SleepMs(unsigned ms) const;
    // Workers started and not yet finished.
    int Running() const;

    // Requests the stop and joins every worker. Not from one of the workers. Returns at once the
    // second time.
    void StopAndJoin();

private:
    struct Worker {
        const char* name;
        std::thread thread;
        bool finished = false;
    };

    // Under mutex_: takes the finished workers out, for the caller to join unlocked.
    std::list<Worker> TakeFinished();

    mutable std::mutex mutex_;  // guards everything below
    mutable std::condition_variable stopped_;
    bool stop_ = false;
    std::list<Worker> workers_;
};

}  // namespace platform
