/*
 * Passes device arrivals and removals on to the windows registered for the device's interface
 * class. Registrations live in one process-wide Hub; the first for the HID class starts a udev
 * monitor and the removal of the last one stops it. The monitor's events and those given to
 * AnnounceDeviceInterface take the same path through Announce, which posts messages to the
 * recipients. A DeviceNotification owns one registration by its id and removes it on reset.
 */
#include "platform/DeviceNotifications.h"

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/UdevHidMonitor.h"

namespace platform {
namespace {

struct Registration {
    std::uint64_t id;
    HWND recipient;
    GUID classGuid;
};

class Hub {
public:
    static Hub& Get() {
        static Hub hub;
        return hub;
    }

    std::uint64_t Add(HWND recipient, const GUID& classGuid) {
        // Held for the whole call, as in Remove, so that one thread cannot start the monitor while
        // another is still joining it.
        std::lock_guard lifecycle(monitorMutex_);
        bool startMonitor = false;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            id = nextId_++;
            registrations_.push_back({id, recipient, classGuid});
            // The count already includes the new entry, so the first HID registration gives 1;
            // with only other classes registered it is 0 and no monitor starts.
            startMonitor = watchSystem_ && !monitor_ && HidRegistrations() == 1;
        }
        // Started outside mutex_: its thread announces through it.
        if (startMonitor) {
            monitor_ = UdevHidMonitor::Start(
                [](WPARAM event, const std::wstring& path) { Get().Announce(event, GUID_DEVINTERFACE_HID, path); });
        }
        return id;
    }

    void Remove(std::uint64_t id) {
        std::lock_guard lifecycle(monitorMutex_);
        std::unique_ptr<UdevHidMonitor> stopped;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(registrations_, [id](const Registration& r) { return r.id == id; });
            // Moves out null when no monitor was running, and the reset below then does nothing.
            if (HidRegistrations() == 0) stopped = std::move(monitor_);
        }
        // Joined outside mutex_, for the same reason.
        stopped.reset();
    }

    void Announce(WPARAM event, const GUID& classGuid, std::wstring_view path) {
        // Recipients are copied under the lock and posted to after its release. A window
        // registered twice for the class is listed twice and gets the messages twice.
        std::vector<HWND> recipients;
        {
            std::lock_guard lock(mutex_);
            for (const Registration& r : registrations_)
                if (r.classGuid == classGuid) recipients.push_back(r.recipient);
        }
        for (HWND hwnd : recipients) {
            // Each recipient gets a record of its own, because PostRecord takes over ownership.
            auto record = std::make_unique<DEV_BROADCAST_DEVICEINTERFACE>();
            record->dbch_size = sizeof(DEV_BROADCAST_DEVICEINTERFACE);
            record->dbch_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            record->dbch_reserved = 0;
            record->dbcc_classguid = classGuid;
            // One character is kept back for the terminator, so a longer path is cut to the
            // capacity less one.
            const std::size_t n = std::min(path.size(), DEVICE_INTERFACE_NAME_CAPACITY - 1);
            std::wmemcpy(record->dbcc_name, path.data(), n);
            record->dbcc_name[n] = L'\0';
            PostRecord(hwnd, WM_DEVICECHANGE, event, std::move(record));
            PostMessage(hwnd, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        }
    }

    void WatchSystem(bool watch) {
        // Only sets the flag, which Add reads; a monitor already running goes on until the last
        // HID registration is removed.
        std::lock_guard lock(mutex_);
        watchSystem_ = watch;
    }

private:
    // Under mutex_.
    std::size_t HidRegistrations() const {
        return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(), [](const auto& r) {
            return r.classGuid == GUID_DEVINTERFACE_HID;
        }));
    }

    std::mutex monitorMutex_;  // starting and stopping the monitor; taken before mutex_
    std::unique_ptr<UdevHidMonitor> monitor_;
    std::mutex mutex_;  // guards the registrations and watchSystem_
    std::vector<Registration> registrations_;
    // Starts at 1 because an id of 0 marks a DeviceNotification that holds no registration.
    std::uint64_t nextId_ = 1;
    bool watchSystem_ = true;
};

}  // namespace

DeviceNotification::DeviceNotification(DeviceNotification&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

DeviceNotification& DeviceNotification::operator=(DeviceNotification&& other) noexcept {
    // Without this test a self-move would remove the registration it should keep.
    if (this != &other) {
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void DeviceNotification::reset() {
    // The id is cleared as it is handed over, so a second reset does nothing.
    if (id_ != 0) Hub::Get().Remove(std::exchange(id_, 0));
}

DeviceNotification RegisterDeviceNotification(HWND recipient, const DEV_BROADCAST_DEVICEINTERFACE& filter,
                                              DWORD flags) {
    if (flags != DEVICE_NOTIFY_WINDOW_HANDLE || !IsWindow(recipient)) return {};
    if (filter.dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE || filter.dbch_size < sizeof(DEV_BROADCAST_HDR)) return {};
    return DeviceNotification(Hub::Get().Add(recipient, filter.dbcc_classguid));
}

const DEV_BROADCAST_DEVICEINTERFACE* DeviceInterfaceBroadcast(WPARAM event, LPARAM lParam) {
    // Other events are turned away before lParam is read as a pointer; DBT_DEVNODES_CHANGED, for
    // one, is posted with 0 there.
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return nullptr;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return nullptr;
    // The downcast relies on the device type tested above: the header is then the start of the
    // larger interface record.
    return static_cast<const DEV_BROADCAST_DEVICEINTERFACE*>(header);
}

void AnnounceDeviceInterface(WPARAM event, const GUID& classGuid, std::wstring_view path) {
    Hub::Get().Announce(event, classGuid, path);
}

std::wstring HidInterfacePath(std::optional<UsbIds> ids) {
    if (!ids) return L"HID";
    // The longest text is 21 characters and a terminator, as each 16-bit id prints as four digits.
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"HID#VID_%04x&PID_%04x", ids->vendor, ids->product);
    return text;
}

// Reads three hexadecimal fields separated by colons and returns the last two. For
// "0003:00001234:0000ABCD" the first colon is at 4, so 5 characters go; the next is at 8, so 9 go;
// the remaining 8 are the last field, giving vendor 0x1234 and product 0xABCD.
std::optional<UsbIds> ParseHidId(std::string_view hidId) {
    std::uint32_t parts[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? hidId.find(':') : hidId.size();
        // Rejects a missing colon and an empty field; at most 8 hexadecimal digits always fit the
        // 32-bit value.
        if (end == std::string_view::npos || end == 0 || end > 8) return std::nullopt;
        const std::string_view digits = hidId.substr(0, end);
        const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parts[i], 16);
        // from_chars stops at the first character that is no digit, so a field read only in part,
        // such as "12x4" or one with a further colon, is refused.
        if (error != std::errc() || last != digits.data() + digits.size()) return std::nullopt;
        hidId.remove_prefix(i < 2 ? end + 1 : end);
    }
    // Checked before the casts, which would otherwise drop the high bits: 0x11234 would pass for
    // 0x1234.
    if (parts[1] > 0xFFFF || parts[2] > 0xFFFF) return std::nullopt;
    return UsbIds{static_cast<std::uint16_t>(parts[1]), static_cast<std::uint16_t>(parts[2])};
}

void WatchSystemDevices(bool watch) { Hub::Get().WatchSystem(watch); }

}  // namespace platform
