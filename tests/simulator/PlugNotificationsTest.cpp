// The simulated device's coming and going reaches a window registered for HID interfaces as the same
// notifications a real device gives, with a path the main window's filter accepts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/DeviceNotifications.h"
#include "platform/Hid.h"
#include "platform/MessageQueue.h"
#include "simulator/SimulatedDevice.h"

namespace simulator {
namespace {

class PlugWindow final : public platform::MessageHandler {
public:
    // Notifications are addressed to the window, so it is registered first and its handle passed
    // on.
    PlugWindow() : hwnd(platform::RegisterWindow(*this)) {
        DEV_BROADCAST_DEVICEINTERFACE filter{};
        filter.dbch_size = sizeof filter;
        filter.dbch_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = GUID_DEVINTERFACE_HID;
        registration = platform::RegisterDeviceNotification(hwnd, filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    ~PlugWindow() {
        // The registration refers to the window's handle, so it ends before the window does.
        registration.reset();
        platform::UnregisterWindow(hwnd);
    }
    PlugWindow(const PlugWindow&) = delete;
    PlugWindow& operator=(const PlugWindow&) = delete;

    // "arrival <path>" or "removal <path>"; the DBT_DEVNODES_CHANGED that follows each is left out.
    LRESULT HandleMessage(UINT message, WPARAM event, LPARAM lParam) override {
        if (message != WM_DEVICECHANGE) return 0;
        if (const DEV_BROADCAST_DEVICEINTERFACE* record = platform::DeviceInterfaceBroadcast(event, lParam))
            events.push_back((event == DBT_DEVICEARRIVAL ? L"arrival " : L"removal ") +
                             std::wstring(record->dbcc_name));
        return 0;
    }
    // Events reach this object when the queue is dispatched. The exchange also empties the list,
    // so each call returns just what came since the last one.
    std::vector<std::wstring> Take() {
        platform::DispatchPendingMessages();
        return std::exchange(events, {});
    }

    // Declared first and const: the handle is set in the initializer list, before the
    // constructor's body uses it for the registration.
    const HWND hwnd;
    platform::DeviceNotification registration;
    std::vector<std::wstring> events;
};

class PlugNotifications : public ::testing::Test {
protected:
    PlugNotifications() { platform::WatchSystemDevices(false); }
    ~PlugNotifications() override { platform::WatchSystemDevices(true); }

    // Members are destroyed in reverse order: the window goes first, then the backend that refers
    // to sim, then sim itself.
    SimulatedDevice sim;
    ScopedHidBackend backend{sim};
    PlugWindow window;
    const std::wstring path = L"HID#VID_0483&PID_5750";
};

// The second Unplug and the second Plug change nothing and must add no event, so four calls give
// two events.
TEST_F(PlugNotifications, UnplugAndPlugAnnounceEachChangeOnce) {
    ASSERT_TRUE(window.registration);
    sim.Unplug();
    sim.Unplug();
    sim.Plug();
    sim.Plug();
    EXPECT_EQ(window.Take(), (std::vector<std::wstring>{L"removal " + path, L"arrival " + path}));
}

// A reboot makes the device go; it comes back when the host opens it again.
TEST_F(PlugNotifications, ARestartGoesAndComesBack) {
    platform::HidDevice* handle = platform::HidOpen(kVendorId, kProductId);
    ASSERT_NE(handle, nullptr);
    // An output report starts with the report ID 0x00, followed by the frame and zeros up to the
    // fixed size.
    Bytes report = {0x00};
    const Bytes frame = EncodeFrame(Frame{kGroupMcu, 0x8F, kOpSet, {}});
    report.insert(report.end(), frame.begin(), frame.end());
    report.resize(kOutputReportSize, 0);
    ASSERT_EQ(platform::HidWrite(handle, report.data(), report.size()), static_cast<int>(report.size()));
    Bytes reply(kInputReportSize);
    // The result is left unchecked: this test is about the restart count and the notifications,
    // not about what is read while the device goes.
    platform::HidReadTimeout(handle, reply.data(), reply.size(), 1000);
    platform::HidClose(handle);
    EXPECT_EQ(sim.Restarts(), 1);
    // The list holds the removal alone, which shows that the device has not come back by itself
    // before the open below.
    EXPECT_EQ(window.Take(), std::vector<std::wstring>{L"removal " + path});

    handle = platform::HidOpen(kVendorId, kProductId);
    EXPECT_NE(handle, nullptr);
    platform::HidClose(handle);
    EXPECT_EQ(window.Take(), std::vector<std::wstring>{L"arrival " + path});
}

}  // namespace
}  // namespace simulator
