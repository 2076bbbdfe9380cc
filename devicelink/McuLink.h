// McuLink: the one object through which the application talks to the device. It owns the HID
// connection, frames commands into output reports, reassembles and verifies reply frames, hands them to
// the reply decoders (which post records to the registered windows), and runs the command queue.
//
// One exchange with the device at a time: a command's write and the timed read that follows it run
// under exchangeLock, whichever thread sends them; the decoders run under it and only allocate, log
// and post. Fields other threads read are atomic.
//
// Closing never waits for another thread's exchange: the handle is taken away at once (IsHidOpen is
// false from then on, a read in progress stops retrying, later exchanges fail without I/O), and when an
// exchange is in progress its thread closes the device, still under the lock, as the exchange ends.
// An exchange uses the handle it began with, so a device opened meanwhile is not touched by it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devicelink/CommandQueue.h"
#include "devicelink/HexDump.h"
#include "devicelink/LinkTimings.h"
#include "devicelink/Protocol.h"
#include "devicelink/WorkerThread.h"
#include "platform/Hid.h"
#include "platform/Time.h"
#include "platform/WinTypes.h"

class CommandPayload;
class McuLink;

// Firmware upgrade states.
inline constexpr int UPG_IDLE = 0;
inline constexpr int UPG_ENTER = 16;
inline constexpr int UPG_START = 32;
inline constexpr int UPG_SEND_BIN_DATA = 48;
inline constexpr int UPG_WAITING_BIN_DATA_ACK = 49;
inline constexpr int UPG_FINISH = 64;
inline constexpr int UPG_ERROR = 80;

// Upgrade targets.
inline constexpr BYTE UPG_TARGET_DSP_FLASH = 1;
inline constexpr BYTE UPG_TARGET_MCU = 2;
inline constexpr BYTE UPG_TARGET_BOOTLOADER = 3;

// UpgradeProcess results beyond the progress 0 to 100.
inline constexpr BYTE UPGRADE_DONE = 101;
inline constexpr BYTE UPGRADE_FAILED = 255;

// The byte that makes length + mcmd + the first length - 1 bytes of frame sum to 0 modulo 256.
BYTE CalcFrameChecksum(BYTE length, BYTE mcmd, const BYTE* frame);

// Converts with the system's ANSI code page.
std::string WideToAnsiString(const wchar_t* text);

// The command worker: sends queued commands one after another until the link stops running.
void McuCmdThread(McuLink* link);

class McuLink {
public:
    explicit McuLink(const LinkTimings& timings = {});
    // Stops and joins the command worker (queued commands are freed unsent). The owner closes the
    // device first.
    ~McuLink();
    McuLink(const McuLink&) = delete;
    McuLink& operator=(const McuLink&) = delete;

    // Connection. Any thread, but not while holding exchangeLock.
    void OpenHIDDevice();
    // With sayGoodbye the device is told that the application leaves (written, not awaited) before it
    // is closed. Returns at once when another thread's exchange is in progress (see above).
    void CloseHIDDevice(bool sayGoodbye);
    bool IsHidOpen() const { return mHidHandle.load() != nullptr; }
    bool IsConnected() const { return IsHidOpen(); }
    int IsReading() const { return reading.load(); }
    // Changes with every open and close: a number for the connection now open.
    unsigned ConnectionEpoch() const { return connectionEpoch.load(); }

    // Binds the calling thread's exchanges to one connection (an epoch read after the open): once that
    // connection has been closed they fail at once without I/O, also when another has been opened
    // since, so a worker of an old connection never talks to a new one. For the life of the object.
    class ConnectionBinding {
    public:
        ConnectionBinding(const McuLink& link, unsigned epoch);
        ~ConnectionBinding();
        ConnectionBinding(const ConnectionBinding&) = delete;
        ConnectionBinding& operator=(const ConnectionBinding&) = delete;

    private:
        const McuLink* previousLink_;
        unsigned previousEpoch_;
    };

    // Transport. Call with exchangeLock held.
    bool SendCtrlCommand(BYTE mcmd, BYTE subcmd, BYTE optype, const BYTE* data, BYTE len);
    bool ReadHIDData(BYTE* buffer, unsigned timeoutMs);
    void PushRxByte(BYTE byte);
    void ParseRxRing();
    // One step of the frame parser; dispatches a frame whose checksum holds.
    BYTE ParseRxByte(BYTE state, BYTE byte, BYTE& length, BYTE& group, BYTE* frame);
    void DispatchReply(BYTE length, BYTE mcmd, const BYTE* frame);

    // Reply decoders, one per command group; frame is [sub-command, operation type, payload ...].
    void ParseDspReply(BYTE length, const BYTE* frame);
    void ParseSceneReply(BYTE length, const BYTE* frame);
    void ParseMcuReply(BYTE length, const BYTE* frame);
    void ParseKtvReply(BYTE length, const BYTE* frame);

    void SetMsgWnd(HWND hwnd) { mainWnd.store(hwnd); }
    void SetDeviceInfo(BYTE model, int outputs, int inputs, int hundredths);
    void SetIgnoreModel(BYTE ignore) { ignoreModel.store(ignore); }
    void PrintTimestamp();

    void EnableCmdQueue() { queueEnabled.store(1); }
    void DisableCmdQueue() { queueEnabled.store(0); }

    // DSP commands (group 1). Setters follow the syncMode rule; getters write at once and read the reply.
    void Source_Switch_Ctrl(int sourceCode, bool syncMode);
    void Main_Volume_Ctrl(int volume, bool syncMode);
    void Subwoofer_Volume_Ctrl(int volume, bool syncMode);
    void Mute_Ctrl(int mute, bool syncMode);
    // filter 2 high-pass, 1 low-pass.
    void Filter_Ctrl(int scene, int source, int channel, int filter, int freq, int slope, int type, bool syncMode);
    void EQ_Ctrl(int scene, int source, int channel, int band, int freq, float q, float gain, bool syncMode);
    // Range setters: channels first..last, values[0] for the first; last < first sends the range alone.
    void Delay_Ctrl(int scene, int source, int first, int last, const float* delaysMs, bool syncMode);
    void Trim_Ctrl(int scene, int source, int first, int last, const float* trimsDb, bool syncMode);
    void Mute_Ch_Ctrl(int scene, int source, int first, int last, const BYTE* mutes, bool syncMode);
    void Phase_Ctrl(int scene, int source, int first, int last, const BYTE* phases, bool syncMode);
    void Mix_Ch_Ctrl(int scene, int source, int first, int last, const int* masks, bool syncMode);
    void Remap_Ch_Ctrl(int scene, int source, int output, const BYTE* inputs, int count, bool syncMode);
    void CH_Type_Ctrl(int scene, int source, int first, int last, const BYTE* types, bool syncMode);
    void CH_Link_Ctrl(int scene, int link, int count, const BYTE* pairs, bool syncMode);
    void CH_Lock_Ctrl(int scene, int lock, bool syncMode);
    void DSP_Bypass_Ctrl(int scene, int source, int channel, int bypass, bool syncMode);
    void PEQ_Reset_Ctrl(int scene, int source, int count, const BYTE* channels, bool syncMode);
    void PEQ_Bypass_Ctrl(int scene, int source, int first, int last, const BYTE* bypass, bool syncMode);
    void IRC_Ctrl(int operation, int channelMask, int options, bool syncMode);
    void IRC_Set_Test_Mic(int on, bool syncMode);
    void IRC_Sel_Test_Module(int module, bool syncMode);
    void Input_Trim_Ctrl(int scene, int source, int first, int last, const BYTE* gains, bool syncMode);
    void Mute_Input_Ch_Ctrl(int scene, int source, int first, int last, const BYTE* mutes, bool syncMode);
    void Input_Phase_Ctrl(int scene, int source, int first, int last, const BYTE* phases, bool syncMode);
    void Input_EQ_Ctrl(int scene, int source, int channel, int firstBand, int lastBand, const int* freqs,
                       const float* qs, const float* gains, bool syncMode);
    // Sub-command 0x24: one input's trims into outputs firstOutput..lastOutput.
    void Input_Mix_Trim_Ctrl(int scene, int source, int input, int firstOutput, int lastOutput, const BYTE* trims,
                             bool syncMode);
    // Sub-command 0x28: the trims of inputs firstInput..lastInput into one output.
    void Input_Mix_Trim_To_Output_Ctrl(int scene, int source, int firstInput, int lastInput, int output,
                                       const BYTE* trims, bool syncMode);
    void Input_Ch_Threshold_Ctrl(int threshold, bool syncMode);
    void CH_Trim_Link_Ctrl(int scene, int link, int count, const BYTE* pairs, bool syncMode);
    void CH_Delay_Link_Ctrl(int scene, int link, int count, const BYTE* pairs, bool syncMode);
    void Sel_Remote_CH_Ctrl(int channel, bool syncMode);
    void Dsp_Sub33_Ctrl(int value, bool syncMode);

    // DSP reads: true when a reply report was read.
    bool Get_Source_Config();
    bool Get_Source();
    bool Get_Main_Volume();
    bool Get_Subwoofer_Volume();
    bool Get_Mute();
    bool Get_Filter(int scene, int source, int first, int last);
    bool Get_EQ(int scene, int source, int channel, int firstBand, int lastBand);
    bool Get_Delay(int scene, int source, int first, int last);
    bool Get_Trim(int scene, int source, int first, int last);
    bool Get_Mute_Ch(int scene, int source, int first, int last);
    bool Get_Phase(int scene, int source, int first, int last);
    bool Get_Mix_Ch(int scene, int source, int first, int last);
    bool Get_Remap_Ch(int scene, int source, int first, int last);
    bool Get_CH_Type(int scene, int source, int first, int last);
    bool Get_CH_Link(int scene);
    bool Get_CH_Lock(int scene);
    bool Get_All_Bypass(int scene, int source, int first, int last);
    bool Get_PEQ_Reset(int scene, int source, int first, int last);
    bool Get_PEQ_Bypass(int scene, int source, int first, int last);
    bool IRC_Get();
    bool IRC_Get_Distance(int first, int last);
    bool IRC_Get_Trim(int first, int last);
    bool IRC_Get_EQ(int channel, int firstBand, int lastBand);
    bool IRC_Get_Spk_Size(int first, int last);
    bool IRC_Get_Spk_Phase(int first, int last);
    bool IRC_Get_Spk_Level(int first, int last);
    bool IRC_Get_Spectrum(int channel, int firstPoint, int lastPoint);
    bool IRC_Get_Noise_Level(int first, int last);
    bool IRC_Get_RTA();
    bool Get_Input_Trim(int scene, int source, int first, int last);
    bool Get_Mute_Input_Ch(int scene, int source, int first, int last);
    bool Get_Input_Phase(int scene, int source, int first, int last);
    bool Get_Input_EQ(int scene, int source, int channel, int firstBand, int lastBand);
    bool Get_Input_Mix_CH_Trim(int scene, int source, int input, int firstOutput, int lastOutput);
    bool Get_CH_Trim_Link(int scene);
    bool Get_CH_Delay_Link(int scene);
    bool Get_Remote_CH();
    // These two follow the syncMode rule (queued as reads when it is clear).
    void Get_Input_Threshold(int scene, int source, bool syncMode);
    void Get_Input_Noise(int first, int last, bool syncMode);

    // Scene commands (group 2): written at once; true when a reply report was read.
    bool SaveScene(int scene, int immediately);
    // to 0 loads scene from into the live settings; to 255 makes it the scene later reads address.
    bool ReadScene(int from, int to);
    bool DeleteScene(int scene);
    bool SetSceneName(int scene, const BYTE* name, int length);
    bool Get_Scene_Name(int scene);
    bool SetSceneProfile(int scene, int start, const BYTE* data, int length);
    bool GetSceneProfile(int scene, int start, int length);
    bool GetSceneInfo(int scene);
    bool Get_Cur_Scene();

    // System commands (group 3).
    void PC_Connect(BYTE connected);
    bool Hand_Connect();
    bool Get_Flash_Version();
    bool Get_Bootloader_Version();
    bool SetPWD(const char* password, int len, const char* remark, int remarkLen);
    bool Get_PWD();
    bool MCU_Reboot_Ctrl();
    bool Factory_Default_Ctrl();
    void Set_Power_Off_Time(int ms, bool syncMode);
    bool Get_Delay_Power_Off_Time();

    // Karaoke values (group 7).
    void KTV_Mic_Vol_Ctrl(int value, bool syncMode);
    void KTV_Music_Vol_Ctrl(int value, bool syncMode);
    void KTV_Howling_Ctrl(int value, bool syncMode);
    void KTV_Echo_Level_Ctrl(int value, bool syncMode);
    void KTV_Echo_Delay_Ctrl(int value, bool syncMode);
    void KTV_Reverb_Level_Ctrl(int value, bool syncMode);
    void KTV_Reverb_Time_Ctrl(int value, bool syncMode);
    void KTV_Voice_Changer_Ctrl(int value, bool syncMode);
    void KTV_Bass_Gain_Ctrl(int value, bool syncMode);
    void KTV_Treble_Gain_Ctrl(int value, bool syncMode);
    bool Get_KTV_Mic_Vol();
    bool Get_KTV_Music_Vol();
    bool Get_KTV_Howling();
    bool Get_KTV_Echo_Level();
    bool Get_KTV_Echo_Delay();
    bool Get_KTV_Reverb_Level();
    bool Get_KTV_Reverb_Time();
    bool Get_KTV_Voice_Changer();
    bool Get_KTV_Bass_Gain();
    bool Get_KTV_Treble_Gain();

    // Firmware image files: 0 accepted; 1 the file cannot be opened; 2 too large, too small or not valid;
    // 3 no device open. The MCU and bootloader readers set the target and UPG_ENTER first; the DSP-flash
    // reader sets them only once a device is open.
    int MCUUpgBLParsingFile(const wchar_t* path);
    int MCUUpgParsingFile(const wchar_t* path);
    int ParseMcuUpgFile(const wchar_t* path);
    int FlashUpgParsingFile(const wchar_t* path);
    // A merged MCU and DSP-flash file: 0 accepted, 2 otherwise.
    int ParseMergedUpgFile(const wchar_t* path);

    // The upgrade engine, driven by one worker thread: UpgradeStart (0 started, else a failure code 1 to 4,
    // 4 also while another upgrade runs), then UpgradeProcess without pause until it returns more than
    // 100; AbortUpgrade when giving up before that. The caller disables the command queue first.
    int UpgradeStart(const wchar_t* path);
    BYTE UpgradeProcess();
    void AbortUpgrade();
    int StartMcuUpgrade();
    int StartBootloaderUpgrade();
    int StartFlashUpgrade();
    int IsMcuUpgrade() const { return upgradeTarget.load() == UPG_TARGET_MCU; }
    int IsBootloaderUpgrade() const { return upgradeTarget.load() == UPG_TARGET_BOOTLOADER; }

    // Upgrade commands, written at once; the enter and start commands read their acknowledgement.
    bool MCU_Enter_Upg_Mode();
    bool MCU_Upg_Start_Ctrl();
    bool BL_Enter_Upg_Mode();
    bool BL_Upg_Start_Ctrl();
    bool Flash_Upg_Start_Ctrl();
    bool Flash_Upg_Data_Ctrl(std::uint32_t offset, BYTE length, const BYTE* data);

    // Reply windows: the main window's is set by SetMsgWnd, the others by the windows themselves.
    std::atomic<HWND> mainWnd{};
    std::atomic<HWND> sceneWnd{};
    std::atomic<HWND> ircWnd{};
    std::atomic<HWND> noiseWnd{};

    std::atomic<BYTE> running{1};       // the command worker keeps running while 1
    std::atomic<BYTE> queueEnabled{0};  // asynchronous commands are queued while 1, dropped while 0
    std::atomic<int> deviceModel{-1};   // model of the last accepted handshake
    std::atomic<int> outputCount{0};
    std::atomic<int> inputCount{0};
    std::atomic<int> trimHundredths{0};
    std::atomic<BYTE> deviceModelByte{0};  // the model the tuning engine gave last, for the image check
    std::atomic<BYTE> ignoreModel{0};
    std::atomic<BYTE> handshakeOk{0};
    std::atomic<BYTE> bootloaderVersion{0};
    std::atomic<int> upgradeState{UPG_IDLE};
    std::atomic<BYTE> upgradeTarget{0};
    // 0 act on the state; 1 let one call pass, then read; 2 read at the next call; 3 a finish or error
    // step has been taken.
    std::atomic<std::uint16_t> ackWait{0};

    std::mutex exchangeLock;
    const LinkTimings timings;

    // Every timed read fills it (at most 64 bytes). Under exchangeLock.
    std::array<BYTE, OUTPUT_REPORT_SIZE> readBuffer{};

private:
    friend void McuCmdThread(McuLink* link);

    // Holds exchangeLock for one exchange; as it ends, closes the handles taken away meanwhile.
    class ExchangeScope {
    public:
        explicit ExchangeScope(McuLink& link) : link_(link), lock_(link.exchangeLock) {}
        ~ExchangeScope();
        ExchangeScope(const ExchangeScope&) = delete;
        ExchangeScope& operator=(const ExchangeScope&) = delete;

    private:
        McuLink& link_;
        std::unique_lock<std::mutex> lock_;
    };

    struct DetachedHandle {
        platform::HidDevice* device;
        bool sayGoodbye;
    };
    // With exchangeLock held: says goodbye if asked, closes the device and logs it.
    void CloseHandle(const DetachedHandle& handle);
    // With exchangeLock and closingLock held: closes every handle waiting for it.
    void CloseDetachedLocked();
    // False when the calling thread is bound to a connection that has been closed.
    bool ExchangeAllowed() const;
    bool SendCtrlCommandOn(platform::HidDevice* device, BYTE mcmd, BYTE subcmd, BYTE optype, const BYTE* data,
                           BYTE len);
    bool ReadHIDDataOn(platform::HidDevice* device, BYTE* buffer, unsigned timeoutMs);

    // Writes one command and, when a time-out is given, makes one timed read; all under exchangeLock.
    // The read's result, or the write's when nothing is read. A payload that did not fit is refused.
    bool Exchange(BYTE mcmd, BYTE subcmd, BYTE optype, const CommandPayload& payload,
                  std::optional<unsigned> timeoutMs);
    // The syncMode rule: written and awaited at once when set; queued while the queue is enabled, else
    // dropped. A payload that did not fit is refused.
    void SendOrQueue(BYTE mcmd, BYTE subcmd, BYTE optype, CommandPayload&& payload, bool syncMode);
    // True (and logged) when the payload did not fit its buffer: the command is not sent.
    static bool Refused(const CommandPayload& payload);

    // The range setters' common shape: [scene, source, first, last], then each channel's bytes.
    template <class Value, class PutOne>
    void RangeSet(const wchar_t* name, BYTE subcmd, int scene, int source, int first, int last, const Value* values,
                  bool syncMode, PutOne&& putOne);
    // The range form of the reads, [scene, source, first, last], at once.
    bool RangeGet(const wchar_t* name, BYTE subcmd, int scene, int source, int first, int last);
    void LinkSet(const wchar_t* name, BYTE subcmd, int scene, int link, int count, const BYTE* pairs, bool syncMode);
    void KtvSet(BYTE subcmd, int value, bool syncMode);
    bool KtvGet(BYTE subcmd);

    // The readers and the engine's steps; with upgradeLock held.
    int ReadMcuImageFile(const wchar_t* path);
    int ReadUpgradeMcuImage(const wchar_t* path, BYTE target, const wchar_t* logLine);
    int ReadFlashImageFile(const wchar_t* path);
    int ReadMergedImageFile(const wchar_t* path);
    int StartUpgrade(BYTE target);
    BYTE SendNextMcuBlock();
    BYTE SendNextFlashBlock();
    void ReadBlockAcknowledgement();
    BYTE Progress() const;
    // Frees the images and ends the upgrade with state UPG_IDLE; returns code.
    int EndUpgrade(int code);
    // Waits until no queued command is waiting or being sent.
    void WaitForIdleQueue() const;
    void ResetRxRing();

    // Upgrade acknowledgements, from the group 3 and group 2 decoders.
    void OnMcuUpgradeAck(BYTE subcmd, BYTE status);
    void OnFlashUpgradeAck(BYTE subcmd, BYTE status);

    // Group decoders' parts.
    void ParseIrcStatus(BYTE length, const BYTE* frame);
    void ParsePasswordReply(BYTE length, const BYTE* frame);
    void ParseSceneName(BYTE length, const BYTE* frame);
    // Logs a queued command, as the worker does before sending or dropping it.
    static void LogQueuedCommand(const McuCommand& command);

    CommandQueue queue{256};

    // Receive path; under exchangeLock.
    int rxWriteIndex = 0;
    int rxReadIndex = 0;
    std::array<BYTE, RX_RING_SIZE> rxRing{};
    BYTE lastByte = 0;
    BYTE parserState = 0;
    BYTE frameLength = 0;
    BYTE frameGroup = 0;
    std::array<BYTE, FRAME_BUFFER_SIZE> frameBuffer{};
    int lastReadCount = 0;
    HexDump readDump;

    // The upgrade block: the images and how far they have been sent. Lock order: upgradeLock, then
    // exchangeLock; the decoders touch only the atomics above.
    std::mutex upgradeLock;
    std::atomic<bool> upgradeClaimed{false};
    BYTE imageType = 0;
    BYTE imageModel = 0;
    std::vector<BYTE> mcuImage;
    std::uint32_t mcuImageSize = 0;
    std::uint32_t mcuBytesLeft = 0;
    std::array<BYTE, 4> mcuHeader{};
    std::vector<BYTE> dspImage;
    std::uint32_t dspImageSize = 0;
    std::uint32_t dspBytesSent = 0;
    std::array<BYTE, 4> dspHeader{};
    std::array<BYTE, 2> mergedHead{};

    std::atomic<bool> commandInFlight{false};  // the worker has taken a command and not finished it

    std::mutex timeStampLock;  // guards timeStamp
    platform::LocalTime timeStamp;

    std::atomic<platform::HidDevice*> mHidHandle{nullptr};  // the open device; an exchange keeps its own copy
    std::atomic<unsigned> connectionEpoch{0};
    std::mutex closingLock;                // guards detached; taken after exchangeLock, or with a try_lock of it
    std::vector<DetachedHandle> detached;  // taken away during another thread's exchange, not yet closed
    std::atomic<int> writing{0};
    std::atomic<int> reading{0};

    WorkerThread cmdThread;  // last: it starts once everything above is built
};
