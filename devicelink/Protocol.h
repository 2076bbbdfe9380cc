// The device protocol's fixed numbers: USB ids, report sizes, frame bytes, operation types and groups.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

inline constexpr std::uint16_t HID_VENDOR_ID = 0x0483;
inline constexpr std::uint16_t HID_PRODUCT_ID = 0x5750;

// SendCtrlCommandOn writes the full size whatever the payload length.
inline constexpr std::size_t OUTPUT_REPORT_SIZE = 65;  // report id 0, then the frame, zero-filled
inline constexpr std::size_t INPUT_REPORT_SIZE = 64;   // the library drops the report id
// 65 less eight bytes: report id, two head bytes, length, group, sub-command, operation type and
// checksum. It must change together with OUTPUT_REPORT_SIZE, because the send check relies on it.
inline constexpr std::size_t MAX_PAYLOAD = 57;         // what fits in an output report after the frame head
// A reply that fills one 64-byte report has 59 such bytes: 64 less two head bytes, length, group
// and checksum.
inline constexpr std::size_t FRAME_BUFFER_SIZE = 60;   // sub-command, operation type and payload of a reply
// One slot stays free to tell a full ring from an empty one, so 1023 bytes are usable.
inline constexpr std::size_t RX_RING_SIZE = 1024;

// The two head bytes are sent in this order and are not part of the checksum.
inline constexpr BYTE FRAME_HEAD_0 = 0xAA;
inline constexpr BYTE FRAME_HEAD_1 = 0x55;

// Operation types.
inline constexpr BYTE OP_SET = 0xBB;
// The operation type follows the sub-command directly and is covered by the checksum.
inline constexpr BYTE OP_GET = 0x66;
inline constexpr BYTE OP_DATA = 0xDD;
inline constexpr BYTE OP_ACK = 0xEE;

// First payload byte of an acknowledgement.
inline constexpr BYTE ACK_READY = 0x0A;
inline constexpr BYTE NOT_READY = 0x60;

// Command groups.
inline constexpr BYTE MCMD_DSP = 1;
// DispatchReply has one case per group and ignores other values, so a new group needs a case
// there.
inline constexpr BYTE MCMD_SCENE = 2;
inline constexpr BYTE MCMD_MCU = 3;
inline constexpr BYTE MCMD_KTV = 7;

// Group 1 sub-commands.
inline constexpr BYTE DSP_SOURCE_CONFIG = 0x00;
// Sub-command values repeat between groups: 0x0B is DSP_MIX_CH, SCENE_NAME and
// MCU_GET_DSPFLASH_VER. The reply table therefore looks them up together with the message.
inline constexpr BYTE DSP_SOURCE_SWITCH = 0x01;
inline constexpr BYTE DSP_VOLUME = 0x02;
inline constexpr BYTE DSP_SUBWOOFER_VOLUME = 0x03;
inline constexpr BYTE DSP_MUTE = 0x04;
inline constexpr BYTE DSP_FILTER_GET = 0x05;
// Replies to this and to DSP_INPUT_EQ_CH both carry a DspEqReply, so only the sub-command tells
// output from input.
inline constexpr BYTE DSP_EQ_CH = 0x06;
inline constexpr BYTE DSP_DELAY_CH = 0x07;
inline constexpr BYTE DSP_TRIM_CH = 0x08;
inline constexpr BYTE DSP_MUTE_CH = 0x09;
inline constexpr BYTE DSP_PHASE_CH = 0x0A;
inline constexpr BYTE DSP_MIX_CH = 0x0B;
inline constexpr BYTE DSP_REMAP_CH = 0x0C;
inline constexpr BYTE DSP_CH_TYPE = 0x0D;
inline constexpr BYTE DSP_CH_LINK = 0x0E;
inline constexpr BYTE DSP_CH_LOCK = 0x0F;
inline constexpr BYTE DSP_BYPASS = 0x10;
inline constexpr BYTE DSP_EQ_RESET = 0x11;
inline constexpr BYTE DSP_EQ_BYPASS = 0x12;
inline constexpr BYTE DSP_IRC_CTRL = 0x13;
// MSG_IRC_VALUE also carries the calibration statuses 0 to 12 in wParam. The sub-commands listed
// for that message start here at 20, so the two ranges do not collide; an overlap would fail the
// table's static_assert.
inline constexpr BYTE DSP_IRC_DISTANCE = 0x14;
inline constexpr BYTE IRC_CH_TRIM = 0x15;
inline constexpr BYTE DSP_IRC_EQ = 0x16;
inline constexpr BYTE DSP_IRC_SPK_SIZE = 0x17;
inline constexpr BYTE DSP_IRC_SPK_PHASE = 0x18;
inline constexpr BYTE DSP_IRC_SPK_LEVEL = 0x19;
inline constexpr BYTE DSP_IRC_SPECTRUM = 0x1A;
inline constexpr BYTE DSP_IRC_NOISE_LEVEL = 0x1B;
inline constexpr BYTE DSP_IRC_RTA = 0x1C;
inline constexpr BYTE DSP_IRC_TEST_MIC = 0x1D;
inline constexpr BYTE DSP_IRC_TEST_MODULE = 0x1E;
inline constexpr BYTE DSP_INPUT_TRIM_CH = 0x20;
inline constexpr BYTE DSP_INPUT_CH_MUTE = 0x21;
inline constexpr BYTE INPUT_CH_PHASE = 0x22;
inline constexpr BYTE DSP_INPUT_EQ_CH = 0x23;
inline constexpr BYTE DSP_INPUT_MIX_CH_TRIM = 0x24;
inline constexpr BYTE DSP_INPUT_THRESHOLD = 0x26;
inline constexpr BYTE INPUT_NOISE = 0x27;
inline constexpr BYTE DSP_INPUT_MIX_TO_OUTPUT = 0x28;
inline constexpr BYTE DSP_CH_TRIM_LINK = 0x30;
inline constexpr BYTE DSP_CH_DELAY_LINK = 0x31;
inline constexpr BYTE DSP_REMOTE_CH = 0x32;
// The reply table has no row for this value under MSG_DSP_VALUE, so PostReply and PostReplyValue
// refuse it.
inline constexpr BYTE DSP_SUB33 = 0x33;

// Group 2 sub-commands.
inline constexpr BYTE FLASH_UPG_START = 0x03;
inline constexpr BYTE FLASH_UPG_DATA = 0x04;
inline constexpr BYTE FLASH_UPG_FINISH = 0x05;
inline constexpr BYTE SCENE_SAVE = 0x08;
inline constexpr BYTE SCENE_READ = 0x09;
inline constexpr BYTE SCENE_DELETE = 0x0A;
inline constexpr BYTE SCENE_NAME = 0x0B;
inline constexpr BYTE SCENE_PROFILE = 0x0C;
inline constexpr BYTE SCENE_INFO = 0x0D;
// Its reply is posted as a plain value, whereas SCENE_NAME posts a record.
inline constexpr BYTE SCENE_CURRENT = 0x0E;

// Group 3 sub-commands.
inline constexpr BYTE MCU_UPG_ENTER = 0x01;
inline constexpr BYTE MCU_UPG_START = 0x02;
inline constexpr BYTE MCU_UPG_DATA = 0x03;
inline constexpr BYTE MCU_UPG_FINISH = 0x04;
inline constexpr BYTE MCU_HANDSHAKE = 0x08;
inline constexpr BYTE MCU_GET_DSPFLASH_VER = 0x0B;
inline constexpr BYTE MCU_BOOTLOADER_VER = 0x0C;
inline constexpr BYTE MCU_PASSWORD = 0x0D;  // its payload is secret
inline constexpr BYTE MCU_PC_CONNECT = 0x1F;
inline constexpr BYTE MCU_INIT = 0x60;
inline constexpr BYTE MCU_REBOOT = 0x8F;
inline constexpr BYTE MCU_FACTORY_DEFAULT = 0x90;
inline constexpr BYTE MCU_POWER_OFF_DELAY = 0x91;
// Enter, start, data and finish have their own values here because MCU_UPG_ENTER to MCU_UPG_FINISH
// already use 0x01 to 0x04 in the same group.
inline constexpr BYTE BL_UPG_ENTER = 0xA0;
inline constexpr BYTE BL_UPG_START = 0xA1;
inline constexpr BYTE BL_UPG_DATA = 0xA2;
inline constexpr BYTE BL_UPG_FINISH = 0xA3;
