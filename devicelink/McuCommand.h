// One queued device command.
#pragma once

#include <memory>

#include "platform/WinTypes.h"

struct McuCommand {
    BYTE mcmd = 0;                     // command group
    BYTE subcmd = 0;                   // sub-command
    BYTE optype = 0;                   // OP_SET or OP_GET
    std::unique_ptr<BYTE[]> cmd_data;  // the payload; the queue owns it once enqueued
    BYTE len = 0;                      // payload length, 0 to 57
};
