// The connection's life: opening the device, reading its state back on a worker, the checks after it,
// plug events, closing, the factory reset and the reads of a scene slot and of the password.
//
// Workers never touch controls or the model: they exchange with the device (bound to the connection
// they were started for, so a worker of a closed connection talks to no later one), post to the main
// window, and hand whatever needs the model or the controls to the UI thread as a synchronous call.
// The UI thread never waits for a worker.
#include <algorithm>

#include "devicelink/AppMessages.h"
#include "devicelink/Log.h"
#include "engine/ModelCapabilities.h"
#include "platform/MessageQueue.h"
#include "ui/controller/EqualizerManager.h"
#include "ui/dialogs/CMsgWnd.h"
#include "ui/dialogs/OpenWindows.h"

namespace {

constexpr int kInputSources = 7;

bool UpgradeFreezesConnection(const McuLink& link) {
    const int state = link.upgradeState.load();
    return state == UPG_ENTER || state == UPG_START;
}

bool IsListedModel(int model) {
    return std::ranges::find(ModelCapabilities::modelIds, model) != ModelCapabilities::modelIds.end();
}

bool IsOutdated(const FirmwareVersion& expected, int mcu, int dsp) {
    return expected.mcu > mcu || (expected.mcu == mcu && expected.dsp > dsp);
}

struct LookInfo {
    const wchar_t* key;
    toolkit::ARGB colour;
    bool selected;
};

constexpr LookInfo LookOf(ConnectionLook look) {
    switch (look) {
        case ConnectionLook::Connecting:
            return {L"${btn_connecting}", 0xFFFF0000, false};
        case ConnectionLook::Connected:
            return {L"${btn_connected}", 0xFF00FF00, true};
        case ConnectionLook::Disconnected:
            break;
    }
    return {L"${btn_disconnected}", 0xFFFF0000, false};
}

// What the reads after the handshake need of the model, taken on the UI thread once the handshake reply
// has been applied.
struct ReadPlan {
    int outputs = 0;
    std::array<int, MAX_OUTPUT_CHANNELS> bands{};
    std::array<int, kInputSources> inputsOfSource{};
    bool inputMix = false;
    bool inputThreshold = false;
    bool powerOffDelay = false;
};

ReadPlan PlanOf(const EqualizerManager& m) {
    const ModelCapabilities& caps = ModelCapabilities::Current();
    ReadPlan plan;
    plan.outputs = EqualizerManager::OutputCount();
    for (int c = 0; c < plan.outputs; ++c)
        plan.bands[static_cast<std::size_t>(c)] = std::min(m.Live().GetEqSize(c), m.Live().GetBandCapacity(c));
    for (int s = 0; s < kInputSources; ++s)
        plan.inputsOfSource[static_cast<std::size_t>(s)] = std::clamp(GetSourceInputCount(s), 0, MAX_SOURCE_INPUTS);
    plan.inputMix = caps.hasInputMix != 0;
    plan.inputThreshold = caps.hasInputThreshold != 0;
    plan.powerOffDelay = caps.hasPowerOffDelay != 0;
    return plan;
}

// Steps 6 to 12 of a read-back, for scene 0 (the live state) or a scene slot.
void ReadChannelSettings(McuLink& link, int scene, const ReadPlan& plan, bool inputMixTrims) {
    const int last = plan.outputs - 1;
    link.Get_CH_Type(scene, 0, 0, last);
    link.Get_CH_Link(scene);
    link.Get_CH_Lock(scene);
    link.Get_Filter(scene, 0, 0, 3);
    link.Get_Filter(scene, 0, 4, 7);  // also on six outputs
    link.Get_PEQ_Bypass(scene, 0, 0, last);
    for (int c = 0; c < plan.outputs; ++c) {
        const int bands = plan.bands[static_cast<std::size_t>(c)];
        for (int s = 0; s < bands; s += 8) link.Get_EQ(scene, 0, c, s, std::min(s + 7, bands - 1));
    }
    link.Get_Delay(scene, 0, 0, last);
    link.Get_Trim(scene, 0, 0, last);
    link.Get_Mute_Ch(scene, 0, 0, last);
    link.Get_Phase(scene, 0, 0, last);
    for (int source = 0; source < kInputSources; ++source) link.Get_Mix_Ch(scene, source, 0, last);
    if (!inputMixTrims) return;
    for (int source = 0; source < kInputSources; ++source)
        for (int input = 0; input < plan.inputsOfSource[static_cast<std::size_t>(source)]; ++input)
            link.Get_Input_Mix_CH_Trim(scene, source, input, 0, last);
}

void ClearSceneNames(EqualizerManager& m) {
    for (auto& name : m.sceneNames) name.fill(L'\0');
}

void ReadSceneNames(McuLink& link) {
    for (int k = 1; k <= SCENE_COUNT; ++k) link.Get_Scene_Name(k);
}

}  // namespace

void EqualizerManager::ShowConnectionLook(ConnectionLook look) {
    const LookInfo info = LookOf(look);
    connectButton.SetText(info.key);
    connectButton.SetTextColor(info.colour);
    connectButton.SetSelected(info.selected);
}

void EqualizerManager::Connect(bool reportFailure) {
    if (UpgradeFreezesConnection(link)) return;
    if (link.IsHidOpen()) {
        Disconnect();  // a click on "btnConnect" toggles
        return;
    }
    link.OpenHIDDevice();
    if (!link.IsHidOpen()) {
        LogPrintW(L"Can not conect usb devices, please connect devices again!\n");
        if (reportFailure)
            ShowMsgWndWithButtons(mainWnd, L"${tips}", L"${device_connect_fail}", L"${confirm}", nullptr, nullptr, 1);
        ShowConnectionLook(ConnectionLook::Disconnected);
        return;
    }
    OpenWindows& open = TheOpenWindows();
    CloseOpenWindow(open.updateFw, 1);
    CloseOpenWindow(open.mixer, 1);
    LogPrintW(L"Connect OK！\n");
    ShowConnectionLook(ConnectionLook::Connecting);

    if (updateRunning == 1 && open.forceUpdate) {
        // The device came back during a forced update. Handing it to the forced update window
        // (CForceUpdateWnd::ContinueUpdate) comes with that window; no read-back runs.
        ShowConnectionLook(ConnectionLook::Connected);
        return;
    }
    StartReadBack();
}

void EqualizerManager::StartReadBack() {
    link.DisableCmdQueue();
    ReadBackTicket ticket;
    {
        std::lock_guard lock(readBackLock);
        ticket = {++readBackGeneration, link.ConnectionEpoch()};
        readBackOpen = true;
    }
    platform::PostMessage(mainWnd, MSG_SHOW_LOADING);
    if (!workers.Start("ReadMcuValueThread", [this, ticket] { RunReadBack(ticket); })) EndReadBack();
}

bool EqualizerManager::IsCurrentReadBack(const ReadBackTicket& ticket) {
    std::lock_guard lock(readBackLock);
    return readBackOpen && ticket.generation == readBackGeneration;
}

bool EqualizerManager::PostForReadBack(const ReadBackTicket& ticket, UINT message, bool last) {
    std::lock_guard lock(readBackLock);
    if (!readBackOpen || ticket.generation != readBackGeneration) return false;
    if (last) readBackOpen = false;
    return platform::PostMessage(mainWnd, message);
}

void EqualizerManager::EndReadBack() {
    std::lock_guard lock(readBackLock);
    if (!readBackOpen) return;
    readBackOpen = false;
    // Its worker will post nothing more: the busy window it would have closed is closed here.
    platform::PostMessage(mainWnd, MSG_HIDE_LOADING);
}

ReadBackTicket EqualizerManager::LatestReadBack() {
    std::lock_guard lock(readBackLock);
    return {readBackGeneration, link.ConnectionEpoch()};
}

// The read-back StartReadBack started last, as a thread function of its own.
void ReadMcuValueThread(EqualizerManager* manager) { manager->RunReadBack(manager->LatestReadBack()); }

void EqualizerManager::RunReadBack(const ReadBackTicket& ticket) {
    const McuLink::ConnectionBinding binding(link, ticket.epoch);
    LogPrintW(L"Read mcu value thread start!\n");
    if (!workers.SleepMs(waits.readBackLeadMs) || !IsCurrentReadBack(ticket)) return;

    if (PC_UI_Status_Init() == -1) {
        PostForReadBack(ticket, MSG_HIDE_LOADING);
        PostForReadBack(ticket, MSG_CONNECT_FAILED);
        PostForReadBack(ticket, MSG_DISCONNECTED, true);  // Disconnect also sets the live model to -1
        return;
    }
    if (!workers.SleepMs(waits.readBackSettleMs)) return;

    // Every reply of the read-back was posted before this call, so it has been applied when it runs.
    struct Outcome {
        bool ran = false;
        int mcu = 0, dsp = 0, modelIndex = 0;
    } outcome;
    platform::InvokeOnWindowThread(mainWnd, [&] {
        if (!IsCurrentReadBack(ticket)) return;
        const int outputs = OutputCount();
        for (int c = 0; c < outputs; ++c)
            CalcChannelCurves(c, Live().channels[static_cast<std::size_t>(c)].bypass == 1, CURVE_POINTS);
        UpdateEqualizer(-1);
        UpdateControlsByModel();
        outcome = {true, Live().mcuVersion, Live().dspVersion, ModelCapabilities::Current().modelIndex};
    });
    if (!outcome.ran) return;

    PostForReadBack(ticket, MSG_CONNECTED);
    const bool unlisted = !IsListedModel(link.deviceModel.load()) && link.handshakeOk.load() == 1;
    const bool outdated =
        !unlisted && IsOutdated(EXPECTED_FIRMWARE[static_cast<std::size_t>(std::clamp(outcome.modelIndex, 0, 1))],
                                outcome.mcu, outcome.dsp);
    PostForReadBack(ticket, MSG_HIDE_LOADING, !unlisted && !outdated);
    LogPrintW(L"Read mcu value thread end!\n");
    link.PrintTimestamp();

    if (unlisted) {
        // The "${device_not_match}" box has been shown with the handshake reply.
        PostForReadBack(ticket, MSG_HIDE_LOADING);
        PostForReadBack(ticket, MSG_DISCONNECTED, true);
        return;
    }
    if (outdated) PostForReadBack(ticket, MSG_FIRMWARE_OUTDATED, true);
}

int EqualizerManager::PC_UI_Status_Init() {
    link.PrintTimestamp();
    LogPrintW(L"PC_UI_Status_Init\n");
    link.PC_Connect(1);
    if (!link.Hand_Connect()) return -1;
    if (!IsListedModel(link.deviceModel.load()) || link.handshakeOk.load() == 0) return 0;

    // The handshake reply sets the model and the channel counts on the UI thread: read them there, once
    // it has been applied. The scene names are cleared there too, before they are asked for.
    ReadPlan plan;
    bool planned = false;
    platform::InvokeOnWindowThread(mainWnd, [&] {
        plan = PlanOf(*this);
        ClearSceneNames(*this);
        planned = true;
    });
    if (!planned) return -1;  // the window or its loop has gone

    link.Get_Source();
    link.Get_Main_Volume();
    link.Get_Subwoofer_Volume();
    link.Get_Mute();
    ReadChannelSettings(link, 0, plan, plan.inputMix);
    if (plan.inputThreshold) link.Get_Input_Threshold(0, 0, true);
    if (plan.powerOffDelay) link.Get_Delay_Power_Off_Time();
    ReadSceneNames(link);
    link.Get_Cur_Scene();
    LogPrintW(L"PC_UI_Status_Init done\n");
    link.PrintTimestamp();
    return 0;
}

void EqualizerManager::ReadSceneProfile(int scene) {
    LogPrintW(L"read scene sceneId(%d)\n", scene);
    link.ReadScene(scene, 255);
    if (!workers.SleepMs(waits.sceneSettleMs)) return;
    ReadPlan plan;
    bool planned = false;
    platform::InvokeOnWindowThread(mainWnd, [&] {
        plan = PlanOf(*this);
        ClearSceneNames(*this);
        planned = true;
    });
    if (!planned) return;
    ReadChannelSettings(link, scene, plan, true);
    ReadSceneNames(link);
}

void EqualizerManager::CheckConnected() {
    if (UpgradeFreezesConnection(link) || link.handshakeOk.load() == 0) return;
    if (!link.IsHidOpen() || Live().model == -1) {
        Disconnect();
        return;
    }
    ShowConnectionLook(ConnectionLook::Connected);
    link.EnableCmdQueue();
    UpdateEqualizer(-1);
}

void EqualizerManager::Disconnect() {
    if (UpgradeFreezesConnection(link)) return;
    OpenWindows& open = TheOpenWindows();
    CloseOpenWindow(open.mixer, 1);
    CloseOpenWindow(open.autoCal, 1);
    link.DisableCmdQueue();
    link.CloseHIDDevice(true);  // returns at once, also during a worker's exchange
    EndReadBack();
    ShowConnectionLook(ConnectionLook::Disconnected);
    Live().model = -1;
}

void EqualizerManager::DevicePlugin() {
    LogPrintW(L"DevicePlugin\n");
    if (UpgradeFreezesConnection(link)) {
        LogPrintW(L"sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    // Another interface of the device, or the same arrival twice: an open device is left alone.
    if (link.IsHidOpen()) return;
    Connect(false);
}

void EqualizerManager::DevicePlugOut(const wchar_t* /*interfacePath*/) {
    LogPrintW(L"DevicePlugOut\n");
    if (UpgradeFreezesConnection(link)) {
        LogPrintW(L"sys_upg_status UPG_ENTER or UPG_START\n");
        return;
    }
    Disconnect();
    if (updateRunning != 1) workers.Start("DisconnectMsgThread", [this] { DisconnectMsgThread(this); });
}

void DisconnectMsgThread(EqualizerManager* manager) {
    LogPrintW(L"DisconnectMsgThread start!\n");
    ShowMsgWndWithButtons(manager->mainWnd, L"${tips}", L"${device_plugout}", L"${confirm}", nullptr, nullptr, 1);
    LogPrintW(L"DisconnectMsgThread end!\n");
}

int EqualizerManager::ResetMcuFactoryDefault() {
    LogPrintW(L"EqualizerManager::ResetMcuFactoryDefault");
    const int answer = ShowMsgWnd(mainWnd, L"${tips}", L"${factory_default_tips}");
    if (answer != 1) return answer;
    platform::PostMessage(mainWnd, MSG_SHOW_LOADING);
    const unsigned epoch = link.ConnectionEpoch();
    if (!workers.Start("FactoryDefaultThread", [this, epoch] {
            const McuLink::ConnectionBinding binding(link, epoch);
            FactoryDefaultThread(this);
        }))
        platform::PostMessage(mainWnd, MSG_HIDE_LOADING);
    return answer;
}

void FactoryDefaultThread(EqualizerManager* manager) {
    LogPrintW(L"Factory default thread start!\n");
    manager->link.Factory_Default_Ctrl();
    platform::PostMessage(manager->mainWnd, MSG_FACTORY_RESET_DONE);
    LogPrintW(L"Factory default thread end!\n");
}

int EqualizerManager::ReadPassword() {
    passwordBytes.fill(0);
    noteBytes.fill(0);
    link.PC_Connect(1);
    if (!link.Hand_Connect()) return -1;
    link.Get_PWD();
    return 0;
}

void ReadPasswordThread(EqualizerManager* manager) {
    LogPrintW(L"Read mcu value thread start!\n");
    manager->ReadPassword();
    platform::SleepMs(manager->waits.passwordSettleMs);
    platform::PostMessage(manager->mainWnd, MSG_PASSWORD_READ);
}
