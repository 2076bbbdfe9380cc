// McuLink: the one object through which the application talks to the device. It owns the HID
// connection, frames commands into output reports, reassembles and verifies reply frames, hands them to
// the reply decoders (which post records to the registered windows), and runs the command queue.
//
// One exchange with the device at a time: a command's write and the timed read that follows it run
// under exchangeLock, whichever thread sends them; the decoders run under it and only allocate, log
// and post. Fields other threads read are atomic.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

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

    // Connection. Any thread.
    void OpenHIDDevice();
    void CloseHIDDevice(bool sayGoodbye);
    bool IsHidOpen() const { return mHidHandle.load() != nullptr; }
    bool IsConnected() const { return IsHidOpen(); }
    int IsReading() const { return reading.load(); }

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

    // System commands (group 3).
    void PC_Connect(BYTE connected);
    bool Hand_Connect();
    void Set_Power_Off_Time(int ms, BYTE syncMode);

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

    std::mutex exchangeLock;
    const LinkTimings timings;

    // Every timed read fills it (at most 64 bytes). Under exchangeLock.
    std::array<BYTE, OUTPUT_REPORT_SIZE> readBuffer{};

private:
    friend void McuCmdThread(McuLink* link);

    // Writes one command and, when a time-out is given, makes one timed read; all under exchangeLock.
    // The read's result, or the write's when nothing is read.
    bool Exchange(BYTE mcmd, BYTE subcmd, BYTE optype, const CommandPayload& payload,
                  std::optional<unsigned> timeoutMs);
    // The syncMode rule: written and awaited at once when set; queued while the queue is enabled, else
    // dropped.
    void SendOrQueue(BYTE mcmd, BYTE subcmd, BYTE optype, CommandPayload&& payload, BYTE syncMode);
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

    std::mutex timeStampLock;  // guards timeStamp
    platform::LocalTime timeStamp;

    std::atomic<platform::HidDevice*> mHidHandle{nullptr};  // set and cleared under exchangeLock
    std::atomic<int> writing{0};
    std::atomic<int> reading{0};

    WorkerThread cmdThread;  // last: it starts once everything above is built
};
