// The device protocol's fixed numbers: USB ids, report sizes, frame bytes, operation types and groups.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

inline constexpr std::uint16_t HID_VENDOR_ID = 0x0483;
inline constexpr std::uint16_t HID_PRODUCT_ID = 0x5750;

inline constexpr std::size_t OUTPUT_REPORT_SIZE = 65;  // report id 0, then the frame, zero-filled
inline constexpr std::size_t INPUT_REPORT_SIZE = 64;   // the library drops the report id
inline constexpr std::size_t MAX_PAYLOAD = 57;         // what fits in an output report after the frame head
inline constexpr std::size_t FRAME_BUFFER_SIZE = 60;   // sub-command, operation type and payload of a reply
inline constexpr std::size_t RX_RING_SIZE = 1024;

inline constexpr BYTE FRAME_HEAD_0 = 0xAA;
inline constexpr BYTE FRAME_HEAD_1 = 0x55;

// Operation types.
inline constexpr BYTE OP_SET = 0xBB;
inline constexpr BYTE OP_GET = 0x66;
inline constexpr BYTE OP_DATA = 0xDD;
inline constexpr BYTE OP_ACK = 0xEE;

// First payload byte of an acknowledgement.
inline constexpr BYTE ACK_READY = 0x0A;
inline constexpr BYTE NOT_READY = 0x60;

// Command groups.
inline constexpr BYTE MCMD_DSP = 1;
inline constexpr BYTE MCMD_SCENE = 2;
inline constexpr BYTE MCMD_MCU = 3;
inline constexpr BYTE MCMD_KTV = 7;

// The one group 3 sub-command whose payload is secret: the device password.
inline constexpr BYTE MCU_PASSWORD = 0x0D;
