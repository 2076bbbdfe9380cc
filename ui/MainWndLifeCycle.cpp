#include "devicelink/Log.h"
#include "engine/ModelCapabilities.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "toolkit/CMenuWnd.h"
#include "toolkit/LanguageTables.h"
#include "ui/DpiChoice.h"
#include "ui/MainWnd.h"
#include "ui/ScreenInfo.h"
#include "ui/WindowClasses.h"
#include "ui/controller/ControlText.h"
#include "ui/controls/CustomControls.h"
#include "ui/dialogs/CMsgWnd.h"

std::wstring SingleInstanceName() { return FormatText(L"RAZEDUVEVE_%ls", ModelCapabilities::Current().modelName); }

// The controller (with the settings model and the device link and its worker) is built with the
// window. The process's DPI awareness needs no setting here: the window takes its scale itself.
CMainWnd::CMainWnd(const LinkTimings& timings, const ConnectionWaits& waits)
    : m_EqualizerManager(timings, waits), m_MenuCheckInfo(83) {
    m_MainPage.SetPaintMagager(&m_pm);
    AddVirtualWnd(L"mainpage", &m_MainPage);
}

CMainWnd::~CMainWnd() {
    if (m_pMenu) {
        m_MenuCheckInfo.clear();
        delete m_pMenu;
        m_pMenu = nullptr;
    }
    m_MenuCheckInfo.clear();
    m_EqualizerManager.link.CloseHIDDevice(true);
    RemoveVirtualWnd(L"mainpage");
    // The controller goes with the members, then the receiver leaves its observers, then the base.
}

std::wstring CMainWnd::GetNativeClassName() const {
    return std::wstring(WindowClassOf(WindowKind::Main).nativeClassName);
}

std::wstring CMainWnd::GetLayoutId() const { return std::wstring(WindowClassOf(WindowKind::Main).layoutKey); }

void CMainWnd::OnLayoutLoaded() {
    SetStyle(GetStyle() & ~(toolkit::WS_MAXIMIZEBOX | toolkit::WS_THICKFRAME));
    toolkit::language::SetTextQuery(this);

    toolkit::language::Register(L"cn_zh", L"lan/lan_cn.xml");
    toolkit::language::Register(L"en", L"lan/lan_en.xml");
    const std::string config = platform::JoinPath(platform::CurrentDirectory(), "config.ini");
    toolkit::language::Select(platform::GetPrivateProfileInt("config", "lan", 0, config) != 0 ? L"cn_zh" : L"en");

    ProgramSkinObserver().RegisterReceiver(this);

    // A developer's aid that layouts may leave out: not a binding the window relies on.
    m_pEdtDpi.Reset(m_pm.FindControl(L"edt_dpi"));

    ApplyDpiRule(m_pm);
    const toolkit::Rect widest = CScreenInfo().GetWidestScreen();
    const toolkit::Size init = m_pm.GetInitSize();
    const int scale = m_pm.GetScale();
    SetWindowRect({widest.left, widest.top, widest.left + init.cx * scale / 100, widest.top + init.cy * scale / 100});

    m_EqualizerManager.Init(&m_pm, GetHWND());

    m_hMutex.emplace(platform::WideToUtf8(SingleInstanceName()));
    if (m_hMutex->alreadyRunning()) {
        m_hMutex.reset();
        ShowMsgWndWithButtons(GetHWND(), L"${tips}", L"${mutex_tips}", L"${confirm}", nullptr, nullptr, 1);
        PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        return;
    }
    // Not held and not already running: no lock could be made, and the program goes on unguarded.
    if (!m_hMutex->held()) m_hMutex.reset();
    m_EqualizerManager.Connect(false);
    RegisterHidNotification(GUID_DEVINTERFACE_HID, GetHWND(), m_hDevNotify);
}

toolkit::CControlUI* CMainWnd::CreateControl(std::wstring_view tag) { return CreateCustomControl(tag); }

std::optional<std::wstring> CMainWnd::LookUpControlText(std::wstring_view) { return std::nullopt; }

LRESULT CMainWnd::HandleDestroy(UINT, WPARAM, LPARAM, bool& handled) {
    m_hMutex.reset();
    handled = true;
    return 0;
}

LRESULT CMainWnd::HandleGetMinMaxInfo(UINT, WPARAM, LPARAM, bool& handled) {
    handled = false;
    return 0;
}

LRESULT CMainWnd::HandleKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) {
    LogPrintW(L"on CMainWnd DUI_MSGTYPE_KILLFOCUS\n");
    return WindowImplBase::HandleKillFocus(uMsg, wParam, lParam, handled);
}

// The filter is a device-interface record of the class with an empty name. Arrivals and removals then
// come as WM_DEVICECHANGE; without the registration the connect button still serves.
int CMainWnd::RegisterHidNotification(const GUID& classGuid, HWND hwnd, platform::DeviceNotification& handle) {
    DEV_BROADCAST_DEVICEINTERFACE filter{};
    filter.dbch_size = sizeof filter;
    filter.dbch_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbch_reserved = 0;
    filter.dbcc_classguid = classGuid;
    handle = platform::RegisterDeviceNotification(hwnd, filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (handle) return 1;
    LogPrintW(L"RegisterDeviceNotification");
    return 0;
}
