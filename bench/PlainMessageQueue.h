// The yardstick bench_messages times the platform's queue against: one mutex, one condition variable
// and a deque of messages, each taken under the lock and handed to its handler.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/MessageQueue.h"

class PlainMessageQueue {
public:
    struct Message {
        platform::MessageHandler* handler;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    void Post(const Message& m) {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
        }
        posted_.notify_one();
    }

    // Blocks until a message is queued and returns the oldest.
    Message Take() {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [this] { return !messages_.empty(); });
        const Message m = messages_.front();
        messages_.pop_front();
        return m;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Message> messages_;
};
