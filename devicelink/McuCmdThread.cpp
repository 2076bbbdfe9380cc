/*
 * Runs the worker thread that sends queued commands to the device, one at a time. Each command is
 * taken from the queue, logged, written and followed by one timed read, whose reply reaches the
 * decoders from there. When the link stops running, the commands left are logged and freed unsent.
 */
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"

namespace {

constexpr unsigned kIdlePollMs = 5;

}  // namespace

void McuLink::LogQueuedCommand(const McuCommand& command) {
    LogPrintW(L"get mcmd 0x%02x subcmd 0x%02x optype 0x%02x len 0x%02x ", command.mcmd, command.subcmd, command.optype,
              command.len);
    for (int i = 0; i < command.len; ++i) LogPrintW(L"cmd_data[i](0x%02x) ", command.cmd_data[i]);
    LogPrintW(L"\n");
}

void McuCmdThread(McuLink* link) {
    LogPrintW(L"McuCmdThread start\n");
    // Tested between commands only, so a stop waits for the exchange in progress, including its
    // read.
    while (link->running.load() == 1) {
        McuCommand command;
        link->commandInFlight.store(true);  // before taking it, so that an idle queue is never misread
        if (!link->queue.TryDequeue(command)) {
            link->commandInFlight.store(false);
            platform::SleepMs(kIdlePollMs);
            continue;
        }
        McuLink::LogQueuedCommand(command);
        // Held to the end of the iteration. The handle is loaded under it, so a command queued
        // before a reconnect goes to the device open now.
        const McuLink::ExchangeScope scope(*link);
        // A failed write is still followed by the read, which returns at once without a device.
        platform::HidDevice* device = link->mHidHandle.load();
        link->SendCtrlCommandOn(device, command.mcmd, command.subcmd, command.optype, command.cmd_data.get(),
                                command.len);
        command.cmd_data.reset();
        link->ReadHIDDataOn(device, link->readBuffer.data(), link->timings.replyTimeoutMs);
        link->commandInFlight.store(false);
    }
    for (McuCommand command; link->queue.TryDequeue(command);) {
        McuLink::LogQueuedCommand(command);
        command.cmd_data.reset();
    }
    LogPrintW(L"McuCmdThread end\n");
}
