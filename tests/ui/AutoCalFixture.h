// What the calibration window's tests share: the program's skin on the headless backend, a tuning
// controller whose link is connected to the simulated device through the HID wrapper (opened, with
// the handshake done), the device's calibration script, the window run modally by ShowAutoCalWnd
// with a test script inside its loop, and the commands the device received, read back as frames.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "devicelink/Protocol.h"
#include "engine/ModelCapabilities.h"
#include "platform/MessageQueue.h"
#include "simulator/SimulatedDevice.h"
#include "tests/devicelink/LinkTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controller/EqualizerManager.h"
#include "ui/dialogs/CAutoCalWnd.h"
#include "ui/dialogs/OpenWindows.h"
#include "ui/dialogs/PromptScript.h"

namespace autocal_test {

using simulator::Bytes;
using simulator::CalibrationStatus;
using simulator::Frame;

// Sleeps short enough for many runs, long enough for the UI thread to take each reply first.
inline constexpr AutoCalTimings kShortSleeps{40};
inline constexpr const wchar_t* kTitle = L"updatefwwnd";

inline bool IsIrc(const Frame& f, std::uint8_t sub) { return f.group == MCMD_DSP && f.sub == sub; }
inline bool IsStatusRead(const Frame& f) { return IsIrc(f, DSP_IRC_CTRL) && f.op == OP_GET; }
inline bool IsControl(const Frame& f) { return IsIrc(f, DSP_IRC_CTRL) && f.op == OP_SET; }
inline bool IsSpectrumRead(const Frame& f) { return IsIrc(f, DSP_IRC_SPECTRUM); }
inline bool IsEqRead(const Frame& f) { return IsIrc(f, DSP_IRC_EQ); }
inline bool IsModuleSelect(const Frame& f) { return IsIrc(f, DSP_IRC_TEST_MODULE); }
// IRC_Ctrl's payload: operation, channel mask (big-endian), options.
inline Bytes ControlPayload(int operation, int mask, int options) {
    return {static_cast<std::uint8_t>(operation), static_cast<std::uint8_t>(mask >> 8),
            static_cast<std::uint8_t>(mask & 0xFF), static_cast<std::uint8_t>(options)};
}

// Pumps the thread's queue (the modal loop's messages, timers) until a condition holds.
using link_test::PumpUntil;

inline toolkit::CControlUI* ControlOf(CAutoCalWnd& window, std::wstring_view name) {
    return ui_test::ControlOf(window, name);
}
template <class T>
T* ControlOf(CAutoCalWnd& window, std::wstring_view name) {
    return dynamic_cast<T*>(ui_test::ControlOf(window, name));
}
inline std::wstring Tips(CAutoCalWnd& window) { return ControlOf(window, L"tips")->GetText(); }
inline void Click(CAutoCalWnd& window, std::wstring_view name) { ui_test::ClickControl(window, name); }

class AutoCalTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::SetHidBackend(&device);
        SetPromptScript([this](const PromptCall& call) {
            prompts.push_back(call);
            return PromptAnswer{promptAnswer, {}};
        });
        manager = std::make_unique<EqualizerManager>();
        manager->link.OpenHIDDevice();
        ASSERT_TRUE(manager->link.IsHidOpen());
        ASSERT_TRUE(manager->link.Hand_Connect());
        handshakeFrames = device.ReceivedCommands().size();
    }
    void TearDown() override {
        if (manager) manager->link.CloseHIDDevice(false);
        manager.reset();
        SetPromptScript({});
        platform::SetHidBackend(nullptr);
        SetModelCapabilities(0x24);
        EXPECT_THAT(device.Violations(), ::testing::IsEmpty());
        UiTest::TearDown();
    }

    // The six-output model, on the device and in the program, with its default outputs.
    void UseSixOutputModel() {
        device.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.model = 0x25; });
        SetModelCapabilities(0x25);
        manager->Live().SetOutputCount(true);
    }
    // The statuses the next calibration reports, one per status read; the last one repeats.
    void Script(std::vector<CalibrationStatus> statuses) {
        device.WithProtocol([&](simulator::DeviceProtocol& p) { p.state.calibration.script = std::move(statuses); });
    }

    // Runs the window modally as the menu does; script runs inside its loop once it is up. A window
    // the script leaves open is closed with 99, so that a failing script cannot hang the test.
    int Run(const std::function<void(CAutoCalWnd&)>& script, AutoCalTimings timings = kShortSleeps) {
        PostStep([this, script] {
            auto* window = dynamic_cast<CAutoCalWnd*>(ui_test::WindowTitled(kTitle));
            ASSERT_TRUE(window) << "no calibration window";
            const auto alive = window->ObserveWindow();
            script(*window);
            if (alive.Alive()) window->Close(99);
        });
        return ShowAutoCalWnd(owner, *manager, timings);
    }

    // What the device received since the handshake.
    std::vector<Frame> Commands() const {
        std::vector<Frame> all = device.ReceivedCommands();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), handshakeFrames)));
        return all;
    }
    template <class Pred>
    std::size_t CountCommands(Pred&& pred) const {
        const std::vector<Frame> all = Commands();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), pred));
    }
    bool ReceivedControl(int operation, int mask = 0, int options = 0) const {
        for (const Frame& f : Commands())
            if (IsControl(f) && f.payload == ControlPayload(operation, mask, options)) return true;
        return false;
    }

    simulator::SimulatedDevice device;
    std::unique_ptr<EqualizerManager> manager;
    std::vector<PromptCall> prompts;
    int promptAnswer = 1;
    std::size_t handshakeFrames = 0;
};

}  // namespace autocal_test
