// Device-interface notifications: registration, what a registered window receives, who owns the record,
// the HID path the main window's filter reads, and the udev monitor's own life.
#include "platform/DeviceNotifications.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/UdevHidMonitor.h"

namespace {

using platform::AnnounceDeviceInterface;
using platform::DeviceNotification;
using platform::HidInterfacePath;
using platform::UsbIds;

constexpr GUID kOtherClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

DEV_BROADCAST_DEVICEINTERFACE Filter(const GUID& classGuid = GUID_DEVINTERFACE_HID) {
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbch_size = sizeof filter;
    filter.dbch_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = classGuid;
    return filter;
}

// A window that writes down each device change it gets: the event, and the interface path or "-".
class DeviceWindow final : public platform::MessageHandler {
public:
    DeviceWindow() : hwnd(platform::RegisterWindow(*this)) {}
    ~DeviceWindow() { Destroy(); }
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;
    void Destroy() {
        if (hwnd) platform::UnregisterWindow(std::exchange(hwnd, HWND()));
    }

    LRESULT HandleMessage(UINT message, WPARAM event, LPARAM lParam) override {
        if (message != WM_DEVICECHANGE) return 0;
        std::wstring line = std::to_wstring(event) + L" ";
        if (const DEV_BROADCAST_DEVICEINTERFACE* record = platform::DeviceInterfaceBroadcast(event, lParam)) {
            EXPECT_EQ(record->dbch_size, sizeof(DEV_BROADCAST_DEVICEINTERFACE));
            EXPECT_EQ(record->dbcc_classguid, GUID_DEVINTERFACE_HID);
            line += record->dbcc_name;
        } else {
            EXPECT_EQ(lParam, 0);
            line += L"-";
        }
        lines.push_back(line);
        return 0;
    }
    std::vector<std::wstring> Take() {
        platform::DispatchPendingMessages();
        return std::exchange(lines, {});
    }

    HWND hwnd;
    std::vector<std::wstring> lines;
};

class DeviceNotifications : public ::testing::Test {
protected:
    DeviceNotifications() { platform::WatchSystemDevices(false); }  // no real devices in these cases
    ~DeviceNotifications() override { platform::WatchSystemDevices(true); }

    const std::wstring ours = HidInterfacePath(UsbIds{0x0483, 0x5750});
    const std::wstring arrival = std::to_wstring(DBT_DEVICEARRIVAL) + L" ";
    const std::wstring removal = std::to_wstring(DBT_DEVICEREMOVECOMPLETE) + L" ";
    const std::wstring nodes = std::to_wstring(DBT_DEVNODES_CHANGED) + L" -";
};

TEST_F(DeviceNotifications, RegisteredWindowsGetArrivalAndRemovalOfTheirClass) {
    DeviceWindow hid, other, unregistered;
    DeviceNotification hidRegistration = platform::RegisterDeviceNotification(hid.hwnd, Filter(), 0);
    const DeviceNotification otherRegistration =
        platform::RegisterDeviceNotification(other.hwnd, Filter(kOtherClass), DEVICE_NOTIFY_WINDOW_HANDLE);
    ASSERT_TRUE(hidRegistration);
    ASSERT_TRUE(otherRegistration);

    AnnounceDeviceInterface(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID, ours);
    AnnounceDeviceInterface(DBT_DEVICEREMOVECOMPLETE, GUID_DEVINTERFACE_HID, ours);
    EXPECT_EQ(hid.Take(), (std::vector<std::wstring>{arrival + ours, nodes, removal + ours, nodes}));
    EXPECT_TRUE(other.Take().empty());
    EXPECT_TRUE(unregistered.Take().empty());

    // A moved registration still holds; once it goes, nothing more arrives.
    DeviceNotification moved = std::move(hidRegistration);
    EXPECT_FALSE(hidRegistration);
    AnnounceDeviceInterface(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID, L"HID");
    EXPECT_EQ(hid.Take().size(), 2u);
    moved.reset();
    AnnounceDeviceInterface(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID, ours);
    EXPECT_TRUE(hid.Take().empty());
}

TEST_F(DeviceNotifications, RegistrationNeedsAWindowAndADeviceInterfaceFilter) {
    DeviceWindow window;
    DEV_BROADCAST_DEVICEINTERFACE wrongType = Filter();
    wrongType.dbch_devicetype = 2;
    DEV_BROADCAST_DEVICEINTERFACE noSize = Filter();
    noSize.dbch_size = 0;
    EXPECT_FALSE(platform::RegisterDeviceNotification(HWND(), Filter(), 0));
    EXPECT_FALSE(platform::RegisterDeviceNotification(window.hwnd, Filter(), 1));
    EXPECT_FALSE(platform::RegisterDeviceNotification(window.hwnd, wrongType, 0));
    EXPECT_FALSE(platform::RegisterDeviceNotification(window.hwnd, noSize, 0));
    const HWND gone = window.hwnd;
    window.Destroy();
    EXPECT_FALSE(platform::RegisterDeviceNotification(gone, Filter(), 0));
}

// The record belongs to the message: freed after the handler, with a window destroyed while it is
// queued, and when the window went before the announcement (LeakSanitizer checks all three).
TEST_F(DeviceNotifications, TheMessageOwnsItsRecord) {
    DeviceWindow handled, destroyedQueued, destroyedBefore;
    const DeviceNotification a = platform::RegisterDeviceNotification(handled.hwnd, Filter(), 0);
    const DeviceNotification b = platform::RegisterDeviceNotification(destroyedQueued.hwnd, Filter(), 0);
    const DeviceNotification c = platform::RegisterDeviceNotification(destroyedBefore.hwnd, Filter(), 0);
    destroyedBefore.Destroy();
    AnnounceDeviceInterface(DBT_DEVICEARRIVAL, GUID_DEVINTERFACE_HID, std::wstring(500, L'x'));
    destroyedQueued.Destroy();
    const std::vector<std::wstring> lines = handled.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], arrival + std::wstring(DEVICE_INTERFACE_NAME_CAPACITY - 1, L'x')) << "cut to fit";
}

// The main window's filter: three case-sensitive substring tests on the path.
bool PassesTheMainWindowsFilter(const std::wstring& path) {
    return path.find(L"HID") != std::wstring::npos && path.find(L"5750") != std::wstring::npos &&
           path.find(L"0483") != std::wstring::npos;
}

TEST(HidInterfacePath, CarriesTheIdsExactlyWhenTheParentHasThem) {
    struct Case {
        const char* hidId;
        const wchar_t* path;
        bool ours;
    };
    const Case cases[] = {
        {"0003:00000483:00005750", L"HID#VID_0483&PID_5750", true},
        {"0005:00000483:00005750", L"HID#VID_0483&PID_5750", true},  // the same device over Bluetooth
        {"0003:0000046D:0000C52B", L"HID#VID_046d&PID_c52b", false},
        {"0003:00000483:0000DF11", L"HID#VID_0483&PID_df11", false},
        {"0003:00005750:00000483", L"HID#VID_5750&PID_0483", true},  // the filter cannot tell these apart
        {"0003:00010483:00005750", L"HID", false},                   // a vendor id beyond 16 bits
        {"0003:00000483", L"HID", false},
        {"0003:00000483:00005750:1", L"HID", false},
        {"0003:-0000483:00005750", L"HID", false},
        {"0003::00005750", L"HID", false},
        {"", L"HID", false},
        {"0003:000000483:00005750", L"HID", false},  // nine digits
        {"0003:00000483:0x5750", L"HID", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidId);
        const std::wstring path = HidInterfacePath(platform::ParseHidId(c.hidId));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(PassesTheMainWindowsFilter(path), c.ours);
    }
}

// Containers and CI have no udev events: the monitor must still start where netlink is there, wait
// without polling, and end promptly, alone and as the first and last registration for HID interfaces
// start and stop it.
TEST(UdevHidMonitor, StartsAndStopsWithoutEvents) {
    for (int round = 0; round < 3; ++round) {
        DeviceWindow window;
        DeviceNotification registration = platform::RegisterDeviceNotification(window.hwnd, Filter(), 0);
        EXPECT_TRUE(registration);
        registration.reset();
    }
    const auto monitor = platform::UdevHidMonitor::Start([](WPARAM, const std::wstring&) {});
    if (!monitor) GTEST_SKIP() << "udev cannot be reached here";
}

}  // namespace
