// A first-in first-out queue of McuCommand records for several producer threads and one consumer.
//
// Records live in a ring of segments, each an array of slots with a front and a tail index (a segment of
// n slots holds n - 1 records). A full ring grows by one segment inserted after the tail; drained
// segments are reused, so a queue that has grown allocates nothing more.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <vector>

#include "devicelink/McuCommand.h"

class CommandQueue {
public:
    // Up to 1023: one segment of capacity + 1 slots rounded up to a power of two; above: segments of 512.
    explicit CommandQueue(std::size_t capacity);
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Any thread. Moves the command in; false (the command left untouched) when memory runs out.
    bool Enqueue(McuCommand&& command);
    // The consumer. Moves the oldest record out; false when the queue is empty. Never waits for records.
    bool TryDequeue(McuCommand& out);

    bool IsEmpty() const;
    std::size_t SegmentCount() const;
    std::size_t LargestSegmentSize() const;

private:
    static constexpr std::size_t kMaxSegmentSize = 512;

    struct Segment {
        explicit Segment(std::size_t size) : slots(size) {}
        std::vector<McuCommand> slots;
        std::size_t front = 0;
        std::size_t tail = 0;

        bool HasRecord() const { return front != tail; }
        bool HasRoom() const { return (tail + 1) % slots.size() != front; }
        void Push(McuCommand&& command) {
            slots[tail] = std::move(command);
            tail = (tail + 1) % slots.size();
        }
        void Pop(McuCommand& out) {
            out = std::move(slots[front]);
            front = (front + 1) % slots.size();
        }
    };
    using Ring = std::list<Segment>;

    Ring::iterator Next(Ring::iterator it);

    mutable std::mutex lock_;  // guards the ring and its indexes
    Ring ring_;
    Ring::iterator front_;
    Ring::iterator tail_;
    std::size_t largest_ = 0;
};
