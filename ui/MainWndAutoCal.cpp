// The advanced menu's calibration item.
#include "devicelink/Log.h"
#include "engine/ModelCapabilities.h"
#include "ui/MainWnd.h"
#include "ui/dialogs/CAutoCalWnd.h"

int RunAutoCalibrationItem(HWND mainWindow, EqualizerManager& manager) {
    if (!ModelCapabilities::Current().hasAutoCalibration) return 0;
    const int code = ShowAutoCalWnd(mainWindow, manager);
    if (code != 1) return code;
    // The calibration changed the device's settings: read them again, quietly.
    LogPrintW(L"Auto cal finished, need to sync data from dsp again!\n");
    manager.Disconnect();
    manager.Connect(false);
    return code;
}
