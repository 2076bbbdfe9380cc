// The system's HID devices as they come and go: a libudev monitor on "hidraw" whose thread blocks in
// poll() on the monitor and a wake pipe, never polling by time. Each event is handed to the sink with
// the interface's path (HidInterfacePath of the parent HID device's ids).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/WinTypes.h"

namespace platform {

class UdevHidMonitor {
public:
    // Runs on the monitor's thread: DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE, and the path.
    using Sink = std::function<void(WPARAM event, const std::wstring& path)>;

    // Null when udev cannot be reached (a trace line says why).
    static std::unique_ptr<UdevHidMonitor> Start(Sink sink);
    // Wakes the thread and joins it.
    ~UdevHidMonitor();
    UdevHidMonitor(const UdevHidMonitor&) = delete;
    UdevHidMonitor& operator=(const UdevHidMonitor&) = delete;

    struct State;

private:
    explicit UdevHidMonitor(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
