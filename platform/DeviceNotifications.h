// Device-interface notifications for windows: a window registers for a class of device interfaces and
// receives WM_DEVICECHANGE with DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE (lParam: a
// DEV_BROADCAST_DEVICEINTERFACE that the message owns and frees after the handler returns), each
// followed by DBT_DEVNODES_CHANGED (lParam 0).
//
// The notifications come from sources that announce to this hub: the system's HID devices (a libudev
// monitor on "hidraw", running while a window is registered for GUID_DEVINTERFACE_HID) and the simulated
// device (its plugging and unplugging), so that both reach the windows through the same registration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// A registration; the window gets no more notifications once it goes. Movable.
class DeviceNotification {
public:
    DeviceNotification() = default;
    ~DeviceNotification() { reset(); }
    DeviceNotification(DeviceNotification&& other) noexcept;
    DeviceNotification& operator=(DeviceNotification&& other) noexcept;
    DeviceNotification(const DeviceNotification&) = delete;
    DeviceNotification& operator=(const DeviceNotification&) = delete;

    explicit operator bool() const { return id_ != 0; }
    void reset();

private:
    friend DeviceNotification RegisterDeviceNotification(HWND, const DEV_BROADCAST_DEVICEINTERFACE&, DWORD);
    explicit DeviceNotification(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

// Registers the window for the interfaces of the filter's class. Fails (an empty registration) unless
// flags is DEVICE_NOTIFY_WINDOW_HANDLE, the window exists and the filter is a device-interface record.
DeviceNotification RegisterDeviceNotification(HWND recipient, const DEV_BROADCAST_DEVICEINTERFACE& filter, DWORD flags);

// The interface record of a WM_DEVICECHANGE arrival or removal; null for other events and device types.
const DEV_BROADCAST_DEVICEINTERFACE* DeviceInterfaceBroadcast(WPARAM event, LPARAM lParam);

// Sources. Any thread. Announces an interface's arrival or removal to every window registered for its
// class; the path is cut to fit the record.
void AnnounceDeviceInterface(WPARAM event, const GUID& classGuid, std::wstring_view path);

struct UsbIds {
    std::uint16_t vendor;
    std::uint16_t product;
};

// The path of a HID interface: "HID#VID_vvvv&PID_pppp" with the ids as four lower-case hexadecimal
// digits, or "HID" alone when the ids are not known.
std::wstring HidInterfacePath(std::optional<UsbIds> ids);

// The vendor and product of a HID_ID property ("0003:00000483:00005750": bus, vendor, product in
// hexadecimal); empty when it is malformed or an id does not fit 16 bits.
std::optional<UsbIds> ParseHidId(std::string_view hidId);

// Whether the system's devices are watched while a window is registered for HID interfaces (default
// yes). A run on the simulated device, or a test, switches it off; it applies from the next first
// registration.
void WatchSystemDevices(bool watch);

}  // namespace platform
