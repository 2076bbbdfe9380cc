/*
 * Hands commands from producer threads to the consumer through a ring with a front and a tail
 * cursor, both used under one mutex. Producers fill the tail segment, then step to the next one
 * unless the front is still there. The consumer drains the front segment and follows. Order holds
 * because the tail leaves a segment only when it is full.
 */
#include "devicelink/CommandQueue.h"

#include <bit>
#include <new>

CommandQueue::CommandQueue(std::size_t capacity) {
    if (capacity <= 1023) {
        ring_.emplace_back(std::bit_ceil(capacity + 1));
    } else {
        // One segment more than the capacity needs: 1024 gives 2045 / 511 = 4, each holding 511
        // records.
        for (std::size_t i = 0; i < (capacity + 1021) / 511; ++i) ring_.emplace_back(kMaxSegmentSize);
    }
    largest_ = ring_.front().slots.size();
    front_ = tail_ = ring_.begin();
}

CommandQueue::Ring::iterator CommandQueue::Next(Ring::iterator it) {
    ++it;
    return it == ring_.end() ? ring_.begin() : it;
}

bool CommandQueue::Enqueue(McuCommand&& command) {
    std::lock_guard lock(lock_);
    if (tail_->HasRoom()) {
        tail_->Push(std::move(command));
        return true;
    }
    if (const auto next = Next(tail_); next != front_) {
        tail_ = next;
        tail_->Push(std::move(command));
        return true;
    }
    try {
        const std::size_t size = largest_ < kMaxSegmentSize ? largest_ * 2 : largest_;
        tail_ = ring_.emplace(std::next(tail_), size);
        largest_ = size;
    } catch (const std::bad_alloc&) {
        return false;
    }
    tail_->Push(std::move(command));
    return true;
}

bool CommandQueue::TryDequeue(McuCommand& out) {
    std::lock_guard lock(lock_);
    if (!front_->HasRecord()) {
        if (front_ == tail_) return false;
        // The tail moves on only to push, so the segment after a drained front holds a record and
        // Pop needs no second check.
        front_ = Next(front_);
    }
    front_->Pop(out);
    return true;
}

bool CommandQueue::IsEmpty() const {
    std::lock_guard lock(lock_);
    return front_ == tail_ && !front_->HasRecord();
}

std::size_t CommandQueue::SegmentCount() const {
    std::lock_guard lock(lock_);
    return ring_.size();
}

std::size_t CommandQueue::LargestSegmentSize() const {
    std::lock_guard lock(lock_);
    return largest_;
}
