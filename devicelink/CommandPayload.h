// A command builder's payload, filled in a heap buffer of the builder's fixed capacity (never more than
// the 57 bytes a frame can carry). Writing past the capacity is recorded, not performed: the builder
// then refuses the command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "devicelink/Protocol.h"
#include "platform/WinTypes.h"

class CommandPayload {
public:
    explicit CommandPayload(std::size_t capacity = 0)
        : capacity_(capacity < MAX_PAYLOAD ? capacity : MAX_PAYLOAD),
          bytes_(capacity_ ? std::make_unique<BYTE[]>(capacity_) : nullptr) {}

    CommandPayload& Put(BYTE value) {
        if (wanted_ < capacity_) bytes_[wanted_] = value;
        ++wanted_;
        return *this;
    }
    // Big-endian.
    CommandPayload& Put16(std::uint16_t value) { return Put(static_cast<BYTE>(value >> 8)).Put(value & 0xFF); }
    CommandPayload& Put32(std::uint32_t value) {
        return Put16(static_cast<std::uint16_t>(value >> 16)).Put16(value & 0xFFFF);
    }
    CommandPayload& PutBytes(const BYTE* data, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(data[i]);
        return *this;
    }

    bool Fits() const { return wanted_ <= capacity_; }
    // The bytes asked for, also when they did not fit.
    std::size_t wanted() const { return wanted_; }
    BYTE size() const { return static_cast<BYTE>(Fits() ? wanted_ : capacity_); }
    const BYTE* data() const { return bytes_.get(); }
    std::unique_ptr<BYTE[]> Release() { return std::move(bytes_); }

private:
    std::size_t capacity_;
    std::unique_ptr<BYTE[]> bytes_;
    std::size_t wanted_ = 0;
};
