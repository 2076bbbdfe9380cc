/*
 * Turns udev's hidraw events into sink calls on a thread of its own. Start subscribes, records the
 * devices already present and only then starts the thread; Run waits in poll and has Receive
 * handle one event at a time. The path kept for each syspath lets a removal be reported under the
 * same path as the arrival. The destructor signals an eventfd to end the thread and joins it
 * before the state is freed.
 */
#include "platform/UdevHidMonitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <thread>

#include "platform/DebugTrace.h"
#include "platform/DeviceNotifications.h"
#include "platform/UniqueFd.h"

namespace platform {
namespace {

struct UdevDelete {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
template <class T>
using UdevPtr = std::unique_ptr<T, UdevDelete>;

// The path of a hidraw device from its parent HID device's HID_ID; a removed device's parent is gone
// from sysfs by then, so removals use the path noted at its arrival.
std::wstring PathOf(udev_device* hidraw) {
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);  // owned by hidraw
    const char* hidId = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
    return HidInterfacePath(hidId ? ParseHidId(hidId) : std::nullopt);
}

}  // namespace

// Lives on the heap, so the thread's pointer to it stays good while the unique_ptr moves. No lock
// is needed: paths is filled before the thread starts and is touched by that thread alone
// afterwards.
struct UdevHidMonitor::State {
    UdevPtr<udev> context;
    UdevPtr<udev_monitor> monitor;
    UniqueFd wake;
    Sink sink;
    std::map<std::string, std::wstring> paths;  // by syspath, of the devices present; monitor thread only
    std::thread thread;

    void NoteExisting() {
        UdevPtr<udev_enumerate> list(udev_enumerate_new(context.get()));
        if (!list || udev_enumerate_add_match_subsystem(list.get(), "hidraw") < 0 ||
            udev_enumerate_scan_devices(list.get()) < 0)
            return;
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get())) {
            const char* syspath = udev_list_entry_get_name(entry);
            UdevPtr<udev_device> device(udev_device_new_from_syspath(context.get(), syspath));
            if (device) paths[syspath] = PathOf(device.get());
        }
    }

    void Receive() {
        UdevPtr<udev_device> device(udev_monitor_receive_device(monitor.get()));
        if (!device) return;
        const char* action = udev_device_get_action(device.get());
        const char* syspath = udev_device_get_syspath(device.get());
        if (!action || !syspath) return;
        // Actions other than "add" and "remove" are ignored.
        if (std::strcmp(action, "add") == 0) {
            const std::wstring path = PathOf(device.get());
            paths[syspath] = path;
            sink(DBT_DEVICEARRIVAL, path);
        } else if (std::strcmp(action, "remove") == 0) {
            const auto known = paths.find(syspath);
            // A copy, because the erase below destroys the string in the map before the sink is
            // called.
            const std::wstring path = known != paths.end() ? known->second : PathOf(device.get());
            if (known != paths.end()) paths.erase(known);
            sink(DBT_DEVICEREMOVECOMPLETE, path);
        }
    }

    void Run() {
        pollfd fds[2] = {{udev_monitor_get_fd(monitor.get()), POLLIN, 0}, {wake.get(), POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                DebugTrace("udev monitor: poll failed (%s)\n", std::strerror(errno));
                return;
            }
            // Tested first, so that a stop wins over waiting device events.
            if (fds[1].revents) return;
            if (fds[0].revents & POLLIN) Receive();
        }
    }
};

std::unique_ptr<UdevHidMonitor> UdevHidMonitor::Start(Sink sink) {
    auto state = std::make_unique<State>();
    state->sink = std::move(sink);
    state->context.reset(udev_new());
    if (state->context) state->monitor.reset(udev_monitor_new_from_netlink(state->context.get(), "udev"));
    // The filter goes in before receiving is enabled, so that events of other subsystems are not
    // queued.
    if (!state->monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(state->monitor.get(), "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(state->monitor.get()) < 0) {
        DebugTrace("udev monitor: cannot watch hidraw devices\n");
        return nullptr;
    }
    state->wake = UniqueFd(eventfd(0, EFD_CLOEXEC));
    if (!state->wake) {
        DebugTrace("udev monitor: no wake descriptor (%s)\n", std::strerror(errno));
        return nullptr;
    }
    // Must follow the enabling above: a device plugged in around the scan is then found by the
    // scan, queued as an event, or both, in which case the event just overwrites its entry.
    // Scanning first would leave a gap in which an arrival is missed.
    state->NoteExisting();
    State* running = state.get();
    state->thread = std::thread([running] { running->Run(); });
    return std::unique_ptr<UdevHidMonitor>(new UdevHidMonitor(std::move(state)));
}

UdevHidMonitor::UdevHidMonitor(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Must not run on the monitor's own thread, that is, from within the sink: the thread would have
// to join itself.
UdevHidMonitor::~UdevHidMonitor() {
    const std::uint64_t one = 1;
    // An eventfd takes writes of eight bytes, and a nonzero count makes it readable, which ends
    // the poll.
    if (::write(state_->wake.get(), &one, sizeof one) != sizeof one)
        DebugTrace("udev monitor: wake failed (%s)\n", std::strerror(errno));
    state_->thread.join();
}

}  // namespace platform
