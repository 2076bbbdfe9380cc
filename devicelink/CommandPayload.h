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
    // builder names the command in the refusal's log line.
    explicit CommandPayload(const wchar_t* builder = L"", std::size_t capacity = 0)
        : builder_(builder),
          capacity_(capacity < MAX_PAYLOAD ? capacity : MAX_PAYLOAD),
          bytes_(capacity_ ? std::make_unique<BYTE[]>(capacity_) : nullptr) {}

    // The value's low byte.
    CommandPayload& Put(int value) {
        if (wanted_ < capacity_) bytes_[wanted_] = static_cast<BYTE>(value);
        ++wanted_;
        return *this;
    }
    // The value's low 16 bits, big-endian.
    CommandPayload& Put16(int value) { return Put(value >> 8).Put(value); }
    CommandPayload& Put32(std::uint32_t value) {
        return Put16(static_cast<int>(value >> 16)).Put16(static_cast<int>(value & 0xFFFF));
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
    const wchar_t* builder() const { return builder_; }
    std::unique_ptr<BYTE[]> Release() { return std::move(bytes_); }

private:
    const wchar_t* builder_;
    std::size_t capacity_;
    std::unique_ptr<BYTE[]> bytes_;
    std::size_t wanted_ = 0;
};
