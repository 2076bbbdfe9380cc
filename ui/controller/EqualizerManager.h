// EqualizerManager: the tuning controller. It owns the settings model (the live Profile and the ten
// scene Profiles), the scene names, the device link, and a reference to every control of the main
// window that the tuning operations read or write. The main window holds exactly one, by value.
//
// The class is declared whole here; its definitions are split by concern:
//   EqualizerManager.cpp            construction, destruction
//   EqualizerManagerBinding.cpp     Init (binding the controls), UpdateControlsByModel
//   EqualizerManagerRefresh.cpp     SetReadCurProfileToUI, UpdateAllVolumeEdit, UpdateEqEdits,
//                                   UpdateEqualizer, CalcChannelCurves
//   EqualizerManagerConnection.cpp  Connect, Disconnect, CheckConnected, plug events, read-back,
//                                   ReadSceneProfile, factory reset, password read, their threads
//   EqualizerManagerReplies.cpp     ReadDspValueCallback, ReadMcuValueCallback, ReadSenceValueCallback
//   EqualizerManagerEqualiser.cpp   band edits, sliders, steps, curve editor callback, bypass, EQ mode,
//                                   EQ reset, curve shown, StepFrequency
//   EqualizerManagerCrossover.cpp   SetFreqDivider, corner frequencies, filter types and slopes
//   EqualizerManagerVolume.cpp      channel and main volume, mute, phase
//   EqualizerManagerDelay.cpp       delays and the delay unit
//   EqualizerManagerOutputs.cpp     current channel, speaker marks, output menu and types, link, lock,
//                                   output reset, input source
//   EqualizerManagerScenes.cpp      scene buttons, scene window launchers, scene threads
//   EqualizerManagerFiles.cpp       scene and whole-device files, writing profiles to the device
//   EqualizerManagerMenus.cpp       scene, option and advanced menus, mixer, password
//   EqualizerManagerForceUpdate.cpp ForceUpdateFirmware
//
// Threads: construction, destruction and every member operation run on the UI thread, except
// PC_UI_Status_Init, ReadSceneProfile, ReadPassword, SetReadCurProfileToMCU and
// SetReadWholeProfileToMCU, which run on worker threads. Workers read the model and use the link; they
// leave the bound controls to the UI thread and hand every refresh to it.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "devicelink/McuLink.h"
#include "engine/Profile.h"
#include "platform/DetachedThreads.h"
#include "platform/WinTypes.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"
#include "ui/controller/ControlRef.h"
#include "ui/controls/CSButtonUI.h"
#include "ui/controls/UIEqualizer.h"

namespace toolkit {
class CMenuElementUI;
class CMenuWnd;
class CPaintManagerUI;
}  // namespace toolkit

inline constexpr int PROFILE_COUNT = 11;  // 0 live, 1..10 the scene slots
inline constexpr int SCENE_COUNT = 10;    // scene buttons and names, index k-1 for scene k
inline constexpr int SPEAKER_MARKS = 24;  // "speaker_%d" 1..24, one per output type
inline constexpr int SOURCE_BUTTONS = 5;  // spdif, coax, bt, low, hi
inline constexpr int BAND_ROWS = 31;      // "eq_*_%d" 0..30

// The InputSource index of each source button, in the order of EqualizerManager::sourceButtons.
inline constexpr std::array<int, SOURCE_BUTTONS> SOURCE_BUTTON_INDEX = {0, 1, 2, 4, 5};

// The firmware the application expects, by ModelCapabilities::modelIndex; older is outdated.
struct FirmwareVersion {
    int mcu;
    int dsp;
};
inline constexpr std::array<FirmwareVersion, 2> EXPECTED_FIRMWARE = {{{15, 6}, {15, 6}}};

// The main window's menu check-state table, which it passes to the menu launchers.
using MenuCheckTable = std::unordered_map<std::wstring, bool>;

// The fixed waits of the connection's workers; tests and the benchmark shorten them.
struct ConnectionWaits {
    unsigned readBackLeadMs = 500;     // before the read-back of the live state
    unsigned readBackSettleMs = 1000;  // after it, before the refresh
    unsigned sceneSettleMs = 1000;     // after making a scene the one later reads address
    unsigned passwordSettleMs = 1000;  // after the password read
};

// The connect button's looks.
enum class ConnectionLook { Disconnected, Connecting, Connected };

// One read-back: the Connect that started it and the device connection it reads.
struct ReadBackTicket {
    unsigned generation = 0;  // EqualizerManager's read-back number when it started
    unsigned epoch = 0;       // McuLink::ConnectionEpoch of the device it reads
};

class EqualizerManager {
public:
    // The eleven Profiles with the defaults of model 0x24, the device link (its queue disabled, its
    // worker running), the capabilities of model 0x24 and the output-name map.
    explicit EqualizerManager(const LinkTimings& timings = {}, const ConnectionWaits& connectionWaits = {});
    // Ends and joins the connection's workers, clears the output-name map, stops the link's worker;
    // the device was closed by the main window.
    ~EqualizerManager();
    EqualizerManager(const EqualizerManager&) = delete;
    EqualizerManager& operator=(const EqualizerManager&) = delete;

    Profile& Live() { return profiles[0]; }
    const Profile& Live() const { return profiles[0]; }
    // The model's output channels, ModelCapabilities::outputCount held to the Profile's eight.
    static int OutputCount();

    // Binding and model-dependent controls (EqualizerManagerBinding.cpp).
    // Binds the main window's controls; once, when its layout has loaded, before the first Connect.
    void Init(toolkit::CPaintManagerUI* pm, HWND hwnd);
    // Channel columns, speaker marks and source buttons the connected model has.
    void UpdateControlsByModel();

    // Refresh from the model (EqualizerManagerRefresh.cpp).
    void SetReadCurProfileToUI();
    void UpdateAllVolumeEdit();
    void UpdateEqEdits(int channel);
    void UpdateEqualizer(int selectedBand);
    void CalcChannelCurves(int channel, bool eqBypassed, unsigned points);

    // Connection (EqualizerManagerConnection.cpp).
    void Connect(bool reportFailure);
    void Disconnect();
    void CheckConnected();
    void DevicePlugin();
    void DevicePlugOut(const wchar_t* interfacePath);
    int PC_UI_Status_Init();           // worker thread: 0 done, -1 the handshake got no reply
    void ReadSceneProfile(int scene);  // worker thread
    int ResetMcuFactoryDefault();
    int ReadPassword();  // worker thread; unreachable
    // UI thread, with the device open: disables the queue, posts MSG_SHOW_LOADING and starts
    // ReadMcuValueThread for the connection now open. A read-back still running becomes stale.
    void StartReadBack();
    void ShowConnectionLook(ConnectionLook look);
    // The connection's workers (read-back, factory reset, plug-out box, password) still running.
    int RunningWorkers() const { return workers.Running(); }

    // Device replies (EqualizerManagerReplies.cpp), UI thread. The record belongs to the message and
    // is freed after the handler returns; the handlers read it through the reply table.
    void ReadDspValueCallback(int subCommand, LPARAM recordOrValue);
    void ReadDspValueCallback(int subCommand, int value);  // karaoke values
    void ReadMcuValueCallback(int subCommand, LPARAM recordOrValue);
    void ReadSenceValueCallback(int subCommand, LPARAM recordOrValue);

    // Equaliser (EqualizerManagerEqualiser.cpp).
    void SetChEqEdit(int band);
    void SetChEqSlider(int band);
    void SetEqFreqUp(int band, bool up);
    void SetEqGainUp(int band, bool up);
    void SetEqQUp(int band, bool up);
    // cmd 0 a band, 1 the high-pass marker, 2 the low-pass marker.
    void EqualizerCallback(int index, int cmd);
    void SetChEqShow(int channel);
    void SetOutputBypass();
    void SetOutputBypassText(bool active);
    void SetOutputEqMode();
    void SetOutputEqRest();

    // Crossover (EqualizerManagerCrossover.cpp).
    void SetFreqDivider(int channel);
    void SetHpFreq();
    void SetLpFreq();
    void SetHpFreqUp(bool up);
    void SetLpFreqUp(bool up);
    void SetHpType();
    void SetLpType();
    void SetHpSlope();
    void SetLpSlope();

    // Volume, mute and phase (EqualizerManagerVolume.cpp).
    void SetChVolume(int channel);
    void SetChVolumeEdit(int channel);
    void SetChVolumeUp(int channel, bool up);
    void SetChMute(int channel);
    void SetChPhase(int channel);
    void SetMainVolume();
    void SetMainVolumeEdit();
    void SetMainVolumeUp(bool up);
    void SetMainMute();

    // Delay (EqualizerManagerDelay.cpp).
    void SetChDelayEdit(int channel);
    void SetChDelaySlider(int channel);
    void SetChDelayUp(int channel, bool up);
    void SetDelayUnit();

    // Outputs and input source (EqualizerManagerOutputs.cpp).
    void SetCurChannelChange(int channel);
    void SetSpeakerFocus(int type);
    void ShowOutputMenu(HWND parent, toolkit::CControlUI* sender, MenuCheckTable& checkInfo, toolkit::CMenuWnd*& menu,
                        toolkit::CPaintManagerUI* pm, int channel);
    void SetSubMenu(toolkit::CMenuElementUI* item, const wchar_t* name, int channel);
    void SetOutputValue(int channel, const wchar_t* itemName);
    void SetOutpuLock();
    void SetOutputLink();
    void SetOutputReset();
    void SetInputSourceIndex(int index);
    void SetInputSource();
    void EnableInputSourceItems(toolkit::CComboUI* combo);  // unreachable

    // Scenes in the device (EqualizerManagerScenes.cpp).
    void SetProfilePos(int index);
    void LoadSence(int scene);
    void LoadSenceConfigFromDSP(HWND mainWindow);
    void SaveSenceConfigToDSP(HWND mainWindow);
    void DeleteDSPSenceConfig(HWND mainWindow);
    void OnSaveClick();
    void OnResetClick();
    void SetChannelToDevice(int channel);  // unreachable

    // Profile files (EqualizerManagerFiles.cpp).
    void SaveSenceConfigToFile();
    void LoadSenceConfigFromFile();
    void SaveWholeConfigToFile();
    void LoadWholeConfigFromFile();
    void SetReadCurProfileToMCU(Profile& profile);  // worker thread
    void SetReadWholeProfileToMCU();                // worker thread

    // Menus (EqualizerManagerMenus.cpp).
    int ShowSceneMenu(HWND parent, toolkit::CControlUI* sender, MenuCheckTable& checkInfo, toolkit::CMenuWnd*& menu,
                      toolkit::CPaintManagerUI* pm);
    int ShowOptionMenu(HWND parent, toolkit::CControlUI* sender, MenuCheckTable& checkInfo, toolkit::CMenuWnd*& menu,
                       toolkit::CPaintManagerUI* pm);
    int ShowAdvanceMenu(HWND parent, toolkit::CControlUI* sender, MenuCheckTable& checkInfo, toolkit::CMenuWnd*& menu,
                        toolkit::CPaintManagerUI* pm);
    int ShowMixer();
    int SetPassword();  // unreachable

    // Forced firmware update (EqualizerManagerForceUpdate.cpp).
    void ForceUpdateFirmware();

    // Members, in this order.
    HWND mainWnd;
    toolkit::CPaintManagerUI* paintManager = nullptr;
    int threadSlot = 0;  // scene 1..10 a scene worker works on
    std::array<wchar_t, 260> wpfPath{};
    std::array<BYTE, 16> sceneNameBytes{};  // ANSI, zero padded
    std::array<Profile, PROFILE_COUNT> profiles;
    std::array<std::array<wchar_t, 8>, SCENE_COUNT> sceneNames{};  // at most 7 characters; empty: no name
    int currentScene = 0;                                          // 1..10, 0 none
    int delayUnit = 0;                                             // 0 ms, 1 cm, 2 inch
    ControlRef<UIEqualizer> equalizer;                             // "equalizer"
    ControlRef<CSButtonUI> connectButton;                          // "btnConnect"

    // Bound controls.
    ControlRef<toolkit::CControlUI> advanceButton;  // "btn_advance"
    ControlRef<toolkit::CEditUI> mainVolumeEdit;    // "edit_main_volume"
    ControlRef<toolkit::CSliderUI> mainVolumeSlider;
    ControlRef<toolkit::COptionUI> mainMute;
    ControlRef<toolkit::CComboUI> hpType;
    ControlRef<toolkit::CComboUI> lpType;
    ControlRef<toolkit::CComboUI> hpSlope;  // "hp_slop"
    ControlRef<toolkit::CComboUI> lpSlope;  // "lp_slop"
    ControlRef<toolkit::CEditUI> hpFreq;
    ControlRef<toolkit::CEditUI> lpFreq;
    std::array<ControlRef<toolkit::CEditUI>, BAND_ROWS> eqFreq;  // "eq_freq_%d"
    std::array<ControlRef<toolkit::CEditUI>, BAND_ROWS> eqQ;     // "eq_q_%d"
    std::array<ControlRef<toolkit::CEditUI>, BAND_ROWS> eqGain;  // "eq_gain_%d"
    std::array<ControlRef<toolkit::CSliderUI>, BAND_ROWS> eqSlider;
    std::array<ControlRef<toolkit::COptionUI>, MAX_OUTPUT_CHANNELS> chShow;
    std::array<ControlRef<toolkit::COptionUI>, MAX_OUTPUT_CHANNELS> chMute;
    std::array<ControlRef<toolkit::COptionUI>, MAX_OUTPUT_CHANNELS> chPhase;
    std::array<ControlRef<CSButtonUI>, MAX_OUTPUT_CHANNELS> chEnable;
    std::array<ControlRef<toolkit::CControlUI>, MAX_OUTPUT_CHANNELS> chOutputButton;
    std::array<ControlRef<toolkit::CControlUI>, MAX_OUTPUT_CHANNELS> chSettings;  // a channel's column
    std::array<ControlRef<toolkit::CSliderUI>, MAX_OUTPUT_CHANNELS> chVolumeSlider;
    std::array<ControlRef<toolkit::CSliderUI>, MAX_OUTPUT_CHANNELS> chDelaySlider;
    std::array<ControlRef<toolkit::CEditUI>, MAX_OUTPUT_CHANNELS> chVolumeEdit;
    std::array<ControlRef<toolkit::CEditUI>, MAX_OUTPUT_CHANNELS> chDelayEdit;
    std::array<ControlRef<toolkit::CControlUI>, MAX_OUTPUT_CHANNELS> chUnit;  // shows the unit's key
    // Input sources 0, 1, 2, 4, 5 (3 and 6 have no button).
    std::array<ControlRef<toolkit::COptionUI>, SOURCE_BUTTONS> sourceButtons;
    std::array<ControlRef<toolkit::COptionUI>, SCENE_COUNT> profileButtons;  // "btn_profile_%d"
    ControlRef<toolkit::CControlUI> resetEqButton;                           // "btn_reset_eq"
    ControlRef<toolkit::CControlUI> bypassButton;                            // "btn_bypass"
    ControlRef<CSButtonUI> eqModeButton;                                     // "btn_arg_eq": parametric
    ControlRef<toolkit::CControlUI> resetOutputButton;                       // "btn_reset_output"
    ControlRef<CSButtonUI> lockButton;                                       // "btn_lock_output"
    ControlRef<CSButtonUI> linkButton;                                       // "btn_link_output"
    std::array<ControlRef<CSButtonUI>, SPEAKER_MARKS> speakers;              // "speaker_%d", type t at t - 1

    std::array<BYTE, 12> passwordBytes{};
    std::array<BYTE, 20> noteBytes{};
    BYTE updateRunning = 0;  // 1 while the forced update window is open
    std::array<wchar_t, 512> mcuImagePath{};
    std::array<wchar_t, 512> flashImagePath{};
    McuLink link;

    // The speaker mark of output type t (1..24); an empty reference for any other code.
    const ControlRef<CSButtonUI>& Speaker(int type) const;
    // Hides every speaker mark and shows those of the output types of channels 0..n-1.
    void ShowSpeakerMarksOfOutputs(int outputCount);
    // "ch_output_btn_%d" of channels 0..n-1 show their output types' label keys.
    void ShowOutputLabels(int outputCount);

    // The read-back's side (EqualizerManagerConnection.cpp). Any thread.
    // True while the ticket's read-back is the latest one and has not ended.
    bool IsCurrentReadBack(const ReadBackTicket& ticket);
    // Posts to the main window only while the ticket is current; with last set the read-back ends.
    bool PostForReadBack(const ReadBackTicket& ticket, UINT message, bool last = false);
    // ReadMcuValueThread's work for one read-back.
    void RunReadBack(const ReadBackTicket& ticket);
    // The read-back StartReadBack started last, for the connection now open.
    ReadBackTicket LatestReadBack();

    const ConnectionWaits waits;

private:
    // The latest read-back: a worker of an older one is stale and posts nothing. readBackLock makes a
    // post of a worker and the UI thread's end of its read-back one step or the other.
    std::mutex readBackLock;
    unsigned readBackGeneration = 0;  // guarded by readBackLock
    bool readBackOpen = false;        // guarded by readBackLock: the latest read-back has not ended

    // Ends the latest read-back if it still runs; its busy window is closed. UI thread.
    void EndReadBack();

    // Declared last: its workers are ended and joined before anything they use goes.
    platform::DetachedThreads workers;
};

// Worker threads; each receives the controller and ends by itself.
void ReadMcuValueThread(EqualizerManager* manager);
void FactoryDefaultThread(EqualizerManager* manager);
void DisconnectMsgThread(EqualizerManager* manager);
void ReadPasswordThread(EqualizerManager* manager);
void LoadSenceThread(EqualizerManager* manager);
void SaveSenceThread(EqualizerManager* manager);
void DeleteSenceThread(EqualizerManager* manager);
void SetCurSceneThread(EqualizerManager* manager);
void SetWholeProfileThread(EqualizerManager* manager);
void SaveWholeSceneThread(EqualizerManager* manager);

// One step up or down on the logarithmic grid of 200 steps from MIN_FREQ to MAX_FREQ.
int StepFrequency(int freq, bool up);
