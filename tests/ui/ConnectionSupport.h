// What the connection's tests share: the main window over the simulated device with short waits, a
// pump that serves the UI thread (the busy window's modal run included) until a condition holds, and
// the read-back a connect must send, written out from the protocol's order.
#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devicelink/Protocol.h"
#include "simulator/FrameCodec.h"
#include "tests/ui/MainWndFixture.h"

namespace connection_test {

using simulator::Frame;

// Wakes the test thread's loop every few milliseconds, so that its condition is looked at.
class Ticker final : public platform::MessageHandler {
public:
    Ticker() : hwnd_(platform::RegisterWindow(*this)) { platform::SetTimer(hwnd_, 1, 2); }
    ~Ticker() { platform::UnregisterWindow(hwnd_); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }

private:
    HWND hwnd_;
};

// Runs the UI thread's loop, as the program does, until done holds; false after the limit. The modal
// runs inside it (the busy window's) serve the thread meanwhile, and done is looked at between
// messages of this loop only.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const Ticker ticker;
    const auto end = std::chrono::steady_clock::now() + limit;
    bool held = false;
    platform::RunMessageLoop([&] {
        held = done();
        return !held && std::chrono::steady_clock::now() < end;
    });
    return held || done();
}

inline Frame Get(BYTE group, BYTE sub, simulator::Bytes payload = {}) {
    return Frame{group, sub, OP_GET, std::move(payload)};
}

struct ModelPlan {
    BYTE model;
    int outputs;
    std::array<int, 8> bands;
    std::array<int, 7> inputsOfSource;
};

inline const ModelPlan kModel24{0x24, 8, {31, 31, 31, 31, 31, 31, 11, 11}, {2, 2, 2, 0, 6, 6, 0}};
inline const ModelPlan kModel25{0x25, 6, {31, 31, 31, 31, 31, 31, 0, 0}, {0, 0, 2, 0, 0, 4, 0}};

// Every command of a connect's read-back, in order: PC_Connect(1), the handshake, the main values,
// the channel settings of scene 0, the input-mix trims, the input threshold, the ten scene names and
// the current scene. Both known models have the input mix and the threshold, not the power-off time.
inline std::vector<Frame> ExpectedReadBack(const ModelPlan& m) {
    const BYTE last = static_cast<BYTE>(m.outputs - 1);
    std::vector<Frame> f;
    f.push_back({MCMD_MCU, MCU_PC_CONNECT, OP_SET, {1}});
    f.push_back({MCMD_MCU, MCU_HANDSHAKE, OP_SET, {}});
    for (BYTE sub : {DSP_SOURCE_SWITCH, DSP_VOLUME, DSP_SUBWOOFER_VOLUME, DSP_MUTE}) f.push_back(Get(MCMD_DSP, sub));
    f.push_back(Get(MCMD_DSP, DSP_CH_TYPE, {0, 0, 0, last}));
    f.push_back(Get(MCMD_DSP, DSP_CH_LINK, {0}));
    f.push_back(Get(MCMD_DSP, DSP_CH_LOCK, {0}));
    f.push_back(Get(MCMD_DSP, DSP_FILTER_GET, {0, 0, 0, 3}));
    f.push_back(Get(MCMD_DSP, DSP_FILTER_GET, {0, 0, 4, 7}));
    f.push_back(Get(MCMD_DSP, DSP_EQ_BYPASS, {0, 0, 0, last}));
    for (int c = 0; c < m.outputs; ++c)
        for (int s = 0; s < m.bands[c]; s += 8)
            f.push_back(Get(MCMD_DSP, DSP_EQ_CH,
                            {0, 0, BYTE(c), BYTE(s), BYTE(std::min(s + 7, m.bands[static_cast<std::size_t>(c)] - 1))}));
    for (BYTE sub : {DSP_DELAY_CH, DSP_TRIM_CH, DSP_MUTE_CH, DSP_PHASE_CH})
        f.push_back(Get(MCMD_DSP, sub, {0, 0, 0, last}));
    for (BYTE source = 0; source < 7; ++source) f.push_back(Get(MCMD_DSP, DSP_MIX_CH, {0, source, 0, last}));
    for (BYTE source = 0; source < 7; ++source)
        for (BYTE input = 0; input < m.inputsOfSource[source]; ++input)
            f.push_back(Get(MCMD_DSP, DSP_INPUT_MIX_CH_TRIM, {0, source, input, 0, last}));
    f.push_back(Get(MCMD_DSP, DSP_INPUT_THRESHOLD, {0, 0}));
    for (BYTE k = 1; k <= 10; ++k) f.push_back(Get(MCMD_SCENE, SCENE_NAME, {k}));
    f.push_back(Get(MCMD_SCENE, SCENE_CURRENT));
    return f;
}

class ConnectionTest : public main_wnd_test::MainWndTest {
protected:
    void SetUp() override {
        MainWndTest::SetUp();
        linkTimings.replyTimeoutMs = 400;
        linkTimings.sceneTimeoutMs = 400;
        linkTimings.shortTimeoutMs = 200;
        linkTimings.factoryResetTimeoutMs = 400;
        connectionWaits = {5, 5, 5, 5};
        // Workers open boxes too (the plug-out box): the script runs on their threads.
        SetPromptScript([this](const PromptCall& call) { return RecordPrompt(call); });
    }
    PromptAnswer RecordPrompt(const PromptCall& call, int code = 1) {
        std::lock_guard lock(promptsLock);
        prompts.push_back(call);
        return PromptAnswer{code, {}};
    }
    void TearDown() override {
        if (window) {
            EXPECT_TRUE(PumpUntil([&] { return Manager().RunningWorkers() == 0; })) << "a worker went on";
            EXPECT_EQ(window->BusyWindow(), nullptr) << "the busy window was left up";
        }
        MainWndTest::TearDown();
        EXPECT_THAT(device.Violations(), ::testing::IsEmpty());
    }

    EqualizerManager& Manager() { return window->Manager(); }
    void UseModel(const ModelPlan& m) {
        device.WithProtocol([&](simulator::DeviceProtocol& p) { p.handshake.model = m.model; });
    }
    bool Connected() {
        EqualizerManager& m = Manager();
        return m.connectButton.GetSelected() && m.link.queueEnabled.load() == 1 && !window->BusyWindow() &&
               m.RunningWorkers() == 0;
    }
    bool Disconnected() {
        EqualizerManager& m = Manager();
        return !m.link.IsHidOpen() && !m.connectButton.GetSelected() &&
               m.connectButton.GetText() == L"${btn_disconnected}" && !window->BusyWindow() && m.RunningWorkers() == 0;
    }
    // Plugs the device in (its arrival reaches the window) and waits for the read-back to end.
    void PlugAndWait() {
        device.Plug();
        ASSERT_TRUE(PumpUntil([&] { return Connected(); })) << "not connected";
    }
    std::vector<Frame> CommandsSince(std::size_t from) const {
        const std::vector<Frame> all = device.ReceivedCommands();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    bool Prompted(std::wstring_view text) {
        std::lock_guard lock(promptsLock);
        for (const PromptCall& call : prompts)
            if (call.text == text) return true;
        return false;
    }

    std::mutex promptsLock;  // guards prompts while workers may add to it
};

}  // namespace connection_test
