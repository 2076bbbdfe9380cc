// The frame parser's state table, one byte at a time. State 0 waits for 0xAA, 1 for 0x55 (other bytes
// keep it waiting), 2 takes the length, 3 the command group; from 4 on each byte is a frame byte
// (sub-command, operation type, payload) stored at index state - 4, until the byte at state length + 3,
// the checksum. A frame whose checksum would lie beyond state 63 (length 0 or above 61) is dropped at
// state 64.
#pragma once

#include "platform/WinTypes.h"

struct ParserStep {
    enum class Role { Outside, Length, Group, FrameByte, Checksum, Dropped };
    Role role;
    BYTE next;  // the state after this byte
};

constexpr ParserStep StepFrameParser(BYTE state, BYTE byte, BYTE length) {
    using Role = ParserStep::Role;
    switch (state) {
        case 0:
            return {Role::Outside, static_cast<BYTE>(byte == 0xAA ? 1 : 0)};
        case 1:
            return {Role::Outside, static_cast<BYTE>(byte == 0x55 ? 2 : 1)};
        case 2:
            return {Role::Length, 3};
        case 3:
            return {Role::Group, 4};
        default:
            break;
    }
    if (state == length + 3) return {Role::Checksum, 0};
    if (state < 64) return {Role::FrameByte, static_cast<BYTE>(state + 1)};
    return {Role::Dropped, 0};
}
