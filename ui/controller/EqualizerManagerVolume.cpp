#include "devicelink/Log.h"
#include "ui/controller/ControlText.h"
#include "ui/controller/EqualizerManager.h"

void EqualizerManager::SetMainVolume() {
    // Without the slider there is no value to take, and the model keeps its own.
    if (!mainVolumeSlider) return;
    const int volume = mainVolumeSlider.GetValue();
    LogPrintW(L"on main volume change to %d dB\n", volume);
    mainVolumeEdit.SetText(VolumeText(volume, mainVolumeSlider.IsAtMinimum()));
    mainVolumeEdit.SetFocus();
    mainVolumeEdit.SetSelAll();
    Live().mainVolume = volume;
    link.Main_Volume_Ctrl(6 - volume, false);
}
