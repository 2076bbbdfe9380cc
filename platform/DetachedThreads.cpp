/*
 * Keeps one list node per started thread, under one mutex. A worker marks its node when its work
 * returns, and the next Start takes the marked nodes out and joins them, so finished threads do
 * not pile up. StopAndJoin sets the flag that the other methods test, then empties the list and
 * joins what it held.
 */
#include "platform/DetachedThreads.h"

#include <chrono>

#include "platform/DebugTrace.h"
#include "platform/MessageQueue.h"

namespace platform {

DetachedThreads::~DetachedThreads() { StopAndJoin(); }

std::list<DetachedThreads::Worker> DetachedThreads::TakeFinished() {
    std::list<Worker> finished;
    for (auto it = workers_.begin(); it != workers_.end();) {
        // Taken before the splice, after which `it` belongs to the other list.
        const auto next = std::next(it);
        if (it->finished) finished.splice(finished.end(), workers_, it);
        it = next;
    }
    return finished;
}

bool DetachedThreads::Start(const char* name, std::function<void()> work) {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        if (stop_) {
            DebugTrace("worker %s not started: stopping\n", name);
            return false;
        }
        finished = TakeFinished();
        Worker& worker = workers_.emplace_back(Worker{name, {}, false});
        // The new thread marks itself finished under the lock, so not before this assignment.
        worker.thread = std::thread([this, &worker, work = std::move(work)] {
            work();
            std::lock_guard done(mutex_);
            worker.finished = true;
        });
    }
    for (Worker& w : finished) w.thread.join();
    return true;
}

bool DetachedThreads::StopRequested() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

bool DetachedThreads::SleepMs(unsigned ms) const {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so a time-out without a stop gives true.
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
}

int DetachedThreads::Running() const {
    std::lock_guard lock(mutex_);
    int running = 0;
    for (const Worker& w : workers_) running += w.finished ? 0 : 1;
    return running;
}

void DetachedThreads::StopAndJoin() {
    std::list<Worker> all;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Splicing moves the nodes without relocating them, so the reference each running thread
        // holds to its Worker stays valid.
        all.splice(all.end(), workers_);
    }
    stopped_.notify_all();
    const RefuseSynchronousCalls refuse;
    for (Worker& w : all) {
        DebugTrace("joining worker %s\n", w.name);
        w.thread.join();
    }
}

}  // namespace platform
