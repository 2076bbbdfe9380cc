// A verified reply frame as the decoders see it: [sub-command, operation type, payload ...], the
// length - 1 bytes the frame carried. A payload byte the frame does not carry reads as 0.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

class FrameView {
public:
    FrameView(BYTE length, const BYTE* frame) : frame_(frame), size_(length > 0 ? length - 1u : 0u) {}

    BYTE sub() const { return At(0); }
    BYTE op() const { return At(1); }
    // Payload byte i (P0, P1, ...).
    BYTE P(std::size_t i) const { return At(i + 2); }
    // Payload bytes the frame carries.
    std::size_t payloadSize() const { return size_ > 2 ? size_ - 2 : 0; }
    // True when payload bytes [offset, offset + count) all lie in the frame.
    bool Carries(std::size_t offset, std::size_t count) const { return offset + count <= payloadSize(); }

private:
    BYTE At(std::size_t i) const { return i < size_ ? frame_[i] : BYTE{0}; }

    const BYTE* frame_;
    std::size_t size_;
};
