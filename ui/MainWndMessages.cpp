// The window messages the base leaves to the main window, and every application message: device
// replies, the workers' reports, the busy window, device arrival and removal.
#include <wchar.h>
#include <array>
#include <cwchar>

#include "devicelink/AppMessages.h"
#include "devicelink/Log.h"
#include "devicelink/ReplyTable.h"
#include "platform/DeviceNotifications.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/MessageQueue.h"
#include "platform/Restart.h"
#include "toolkit/LanguageTables.h"
#include "toolkit/WindowList.h"
#include "ui/MainWnd.h"
#include "ui/dialogs/CMsgWnd.h"

namespace {

// The device's interface path carries these, as the system formats them.
constexpr const wchar_t* kInterfaceMarks[] = {L"HID", L"5750", L"0483"};

bool IsChinese(const std::wstring& language) { return ::wcscasecmp(language.c_str(), L"cn_zh") == 0; }

bool IsOurDeviceInterface(const wchar_t* path) {
    for (const wchar_t* mark : kInterfaceMarks)
        if (!std::wcsstr(path, mark)) return false;
    return true;
}

}  // namespace

LRESULT CMainWnd::HandleOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    struct Row {
        UINT message;
        void (*run)(CMainWnd&, WPARAM, LPARAM, bool& handled);
    };
    static constexpr std::array kRows = {
        Row{WM_CLOSE,
            [](CMainWnd& w, WPARAM, LPARAM, bool&) {
                w.EndProcessMessageBox();
                platform::PostQuitMessage(0);  // the default handling then destroys the window
            }},
        Row{WM_SHOWWINDOW, [](CMainWnd& w, WPARAM, LPARAM, bool&) { w.m_pm.Invalidate(); }},
        Row{WM_DISPLAYCHANGE,
            [](CMainWnd& w, WPARAM, LPARAM, bool&) {
                // The new process starts when this one has ended its run: the single-instance lock is
                // released and the device closed by then.
                w.PostMessage(WM_SYSCOMMAND, SC_CLOSE);
                platform::RequestRestart();
            }},
        Row{WM_DEVICECHANGE, [](CMainWnd& w, WPARAM wp, LPARAM lp, bool& h) { w.OnDeviceChange(wp, lp, h); }},
        Row{MSG_DSP_VALUE,
            [](CMainWnd& w, WPARAM wp, LPARAM lp, bool&) {
                w.m_EqualizerManager.ReadDspValueCallback(static_cast<int>(wp), lp);
            }},
        Row{MSG_MCU_VALUE,
            [](CMainWnd& w, WPARAM wp, LPARAM lp, bool&) {
                w.m_EqualizerManager.ReadMcuValueCallback(static_cast<int>(wp), lp);
            }},
        Row{MSG_SCENE_VALUE,
            [](CMainWnd& w, WPARAM wp, LPARAM lp, bool&) {
                w.m_EqualizerManager.ReadSenceValueCallback(static_cast<int>(wp), lp);
            }},
        Row{MSG_KTV_VALUE,
            [](CMainWnd& w, WPARAM wp, LPARAM lp, bool&) {
                if (const std::optional<int> value = ReplyValue(MSG_KTV_VALUE, wp, lp))
                    w.m_EqualizerManager.ReadDspValueCallback(static_cast<int>(wp), *value);
            }},
        Row{MSG_DEVICE_ABNORMAL,
            [](CMainWnd& w, WPARAM, LPARAM, bool&) {
                ShowMsgWndWithButtons(w.GetHWND(), L"${tips}", L"${device_status_unnormal}", L"${confirm}", nullptr,
                                      nullptr, 1);
                // Then the firmware update window (ShowUpdateFwWnd), which comes with the firmware work.
            }},
        Row{MSG_FACTORY_RESET_DONE,
            [](CMainWnd& w, WPARAM, LPARAM, bool&) {
                w.m_pLoadingWnd.Hide();
                ShowMsgWndWithButtons(w.GetHWND(), L"${tips}", L"${device_reboot}", L"${confirm}", nullptr, nullptr, 1);
            }},
        Row{MSG_CONNECT_FAILED,
            [](CMainWnd& w, WPARAM, LPARAM, bool&) {
                ShowMsgWndWithButtons(w.GetHWND(), L"${tips}", L"${device_connect_fail}", L"${confirm}", nullptr,
                                      nullptr, 1);
            }},
        Row{MSG_CONNECTED, [](CMainWnd& w, WPARAM, LPARAM, bool&) { w.m_EqualizerManager.CheckConnected(); }},
        Row{MSG_DISCONNECTED, [](CMainWnd& w, WPARAM, LPARAM, bool&) { w.m_EqualizerManager.Disconnect(); }},
        Row{MSG_FIRMWARE_OUTDATED,
            [](CMainWnd&, WPARAM, LPARAM, bool&) {
                // The forced update (EqualizerManager::ForceUpdateFirmware) comes with the firmware work;
                // until then the request is only received.
                LogPrintW(L"firmware outdated: forced update requested\n");
            }},
        Row{MSG_SHOW_LOADING, [](CMainWnd& w, WPARAM, LPARAM, bool&) { w.m_pLoadingWnd.Show(w.GetHWND()); }},
        Row{MSG_HIDE_LOADING,
            [](CMainWnd& w, WPARAM, LPARAM, bool& h) {
                w.m_pLoadingWnd.Hide();
                h = true;
            }},
        Row{MSG_MENU_COMMAND,
            [](CMainWnd&, WPARAM, LPARAM, bool& h) {
                // The menu commands come with the scenes and menus work; the record is the message's.
                h = true;
            }},
    };
    for (const Row& row : kRows)
        if (row.message == uMsg) {
            row.run(*this, wParam, lParam, handled);
            break;
        }
    return 0;
}

void CMainWnd::OnDeviceChange(WPARAM wParam, LPARAM lParam, bool& handled) {
    switch (wParam) {
        case DBT_DEVNODES_CHANGED:
            LogPrintW(L"Message DBT_DEVNODES_CHANGED\n");
            handled = true;
            return;
        case DBT_DEVICEARRIVAL:
            LogPrintW(L"Message DBT_DEVICEARRIVAL\n");
            break;
        case DBT_DEVICEREMOVECOMPLETE:
            LogPrintW(L"Message DBT_DEVICEREMOVECOMPLETE\n");
            break;
        default:
            LogPrintW(L"Message %d\n", static_cast<int>(wParam));
            return;
    }
    const DEV_BROADCAST_DEVICEINTERFACE* device = platform::DeviceInterfaceBroadcast(wParam, lParam);
    if (!device) return;  // another device type
    handled = true;
    if (!IsOurDeviceInterface(device->dbcc_name)) return;
    CloseProcessMessageBoxes();
    if (wParam == DBT_DEVICEARRIVAL)
        m_EqualizerManager.DevicePlugin();
    else
        m_EqualizerManager.DevicePlugOut(device->dbcc_name);
}

// The plain message box some tuning operations show has the "${tips}" text as its title. The title
// search covers this program's windows only.
void CMainWnd::EndProcessMessageBox() {
    if (const HWND box = toolkit::FindWindowByTitle(toolkit::language::Text(L"${tips}", this)))
        toolkit::EndDialog(box, 0);
}

// The box, then the open prompt ("msgwnd": a message box, the about, noise-threshold, karaoke or
// power-off window); the scene, update, calibration and busy windows have other titles and stay.
void CMainWnd::CloseProcessMessageBoxes() {
    EndProcessMessageBox();
    if (const HWND prompt = toolkit::FindWindowByTitle(L"MsgWnd")) platform::PostMessage(prompt, WM_CLOSE);
}

void CMainWnd::SwitchLanguage() {
    const bool chinese = IsChinese(toolkit::language::CurrentName());
    if (chinese) {
        LogPrintW(L"change language to en\n");
        toolkit::language::Select(L"en");
    } else {
        LogPrintW(L"change language to cn\n");
        toolkit::language::Select(L"cn_zh");
    }
    const std::string config = platform::JoinPath(platform::CurrentDirectory(), "config.ini");
    platform::WritePrivateProfileString("config", "lan", chinese ? "0" : "1", config);
    m_pm.Invalidate();
    m_pm.NeedUpdate();
    LogPrintW(L"change language finish\n");
    m_EqualizerManager.UpdateAllVolumeEdit();
}
