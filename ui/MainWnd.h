// CMainWnd: the application's one main window, the owner of the tuning controller. Every control
// notification, device reply, worker report, menu command and device arrival or removal enters the
// program's own logic through its handlers, on the UI thread.
//
// Its definitions are split by concern:
//   MainWndLifeCycle.cpp  construction, OnLayoutLoaded, CreateControl, LookUpControlText, the small
//                         window-message overrides, destruction, RegisterHidNotification
//   MainWndMessages.cpp   HandleOtherMessage: window and application messages, menu commands, device
//                         arrival and removal, the busy window, the language switch
//   MainWndNotify.cpp     Notify and OnButtonClick: control notifications and the focus order
//   MainWndSkin.cpp       OnSkinChanged
//   MainWndAutoCal.cpp    the calibration menu item
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/DeviceNotifications.h"
#include "platform/SingleInstance.h"
#include "toolkit/WindowImplBase.h"
#include "ui/MainPage.h"
#include "ui/SkinChange.h"
#include "ui/controller/EqualizerManager.h"
#include "ui/dialogs/CLoadingWnd.h"

// The single-instance guard's name: "RAZEDUVEVE_" and the first model's name.
std::wstring SingleInstanceName();

// The advanced menu's "advance_item_autocal" while the model offers calibration: runs the calibration
// window over the main window; when it closes with 1 the controller disconnects and connects again
// quietly, so that the device's new settings are read back (MainWndAutoCal.cpp). Returns the close
// code, 0 when the model has no calibration.
int RunAutoCalibrationItem(HWND mainWindow, EqualizerManager& manager);

class CMainWnd : public toolkit::WindowImplBase, public SkinChangeReceiver {
public:
    // The controller's link waits with the given timings, its workers with the given waits (tests and
    // the benchmark shorten them).
    explicit CMainWnd(const LinkTimings& timings = {}, const ConnectionWaits& waits = {});
    ~CMainWnd() override;

    EqualizerManager& Manager() { return m_EqualizerManager; }
    // The busy window while one runs.
    CLoadingWnd* BusyWindow() const { return m_pLoadingWnd.Get(); }
    // The language switch of the option menu: English and Chinese in turn, remembered in "config.ini".
    void SwitchLanguage();
    toolkit::CMenuWnd* OpenMenu() const { return m_pMenu; }
    // The single-instance lock while this window holds it.
    const platform::SingleInstanceLock* InstanceLock() const { return m_hMutex ? &*m_hMutex : nullptr; }
    bool HasDeviceNotification() const { return static_cast<bool>(m_hDevNotify); }

    // Custom controls of the layout: "CircleProgress", "Curve", "CurveAc", "SButton" (any case).
    toolkit::CControlUI* CreateControl(std::wstring_view tag) override;
    // A key the current language table lacks is shown as written.
    std::optional<std::wstring> LookUpControlText(std::wstring_view key) override;

    // Control notifications (MainWndNotify.cpp).
    void Notify(toolkit::TNotifyUI& msg) override;
    void OnButtonClick(toolkit::CControlUI* sender);

    // The skin-change receiver: recolours "root" (MainWndSkin.cpp). Answers 1.
    int Receive(SkinChangedParam param) override { return OnSkinChanged(std::move(param)); }
    int OnSkinChanged(SkinChangedParam param);

    // Registers the window for device-interface notifications of the class; 1 on success, 0 on failure
    // (logged "RegisterDeviceNotification").
    int RegisterHidNotification(const GUID& classGuid, HWND hwnd, platform::DeviceNotification& handle);

protected:
    std::wstring GetNativeClassName() const override;
    std::wstring GetLayoutId() const override;
    void OnLayoutLoaded() override;

    LRESULT HandleDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // Window and application messages (MainWndMessages.cpp).
    LRESULT HandleOtherMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    // The parts of HandleOtherMessage (MainWndMessages.cpp).
    void OnMenuCommand(const std::wstring& itemName);
    void OnDeviceChange(WPARAM wParam, LPARAM lParam, bool& handled);
    // Ends this program's plain message box titled with the "${tips}" text.
    void EndProcessMessageBox();
    // That box, then the open "msgwnd" prompt.
    void CloseProcessMessageBoxes();

    ControlRef<toolkit::CControlUI> m_pEdtDpi;  // "edt_dpi", a developer's aid; may be absent
    EqualizerManager m_EqualizerManager;
    int m_OutputMenuChannel = 0;           // the channel whose output menu was opened last
    toolkit::CMenuWnd* m_pMenu = nullptr;  // owned: the open popup menu
    MenuCheckTable m_MenuCheckInfo;
    platform::DeviceNotification m_hDevNotify;  // device arrival and removal
    CMainPage m_MainPage;
    LoadingWndRef m_pLoadingWnd;  // while a busy window runs
    std::optional<platform::SingleInstanceLock> m_hMutex;
};
