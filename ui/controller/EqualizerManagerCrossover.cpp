#include "devicelink/Log.h"
#include "ui/controller/ControlText.h"
#include "ui/controller/EqualizerManager.h"

// Selecting a combo item sends "itemselect" at once; the type and slope handlers then find the item
// equal to the stored value and change nothing.
void EqualizerManager::SetFreqDivider(int channel) {
    if (channel < 0 || channel >= MAX_OUTPUT_CHANNELS) return;
    const Crossover& x = Live().channels[static_cast<std::size_t>(channel)].crossover;
    LogPrintW(L"on SetFreqDivider getHPType %d\n", x.GetHpType());
    hpType.SelectItem(x.GetHpType());
    LogPrintW(L"on SetFreqDivider getLPType %d\n", x.GetLpType());
    lpType.SelectItem(x.GetLpType());
    LogPrintW(L"on SetFreqDivider getHPFs %d\n", x.GetHpFs());
    LogPrintW(L"on SetFreqDivider getLPFs %d\n", x.GetLpFs());
    hpFreq.SetText(FormatText(L"%dHz", x.GetHpFs()));
    lpFreq.SetText(FormatText(L"%dHz", x.GetLpFs()));
    LogPrintW(L"on SetFreqDivider getHPSlope %d\n", x.GetHpSlope());
    LogPrintW(L"on SetFreqDivider getLPSlope %d\n", x.GetLpSlope());
    hpSlope.SelectItem(x.GetHpSlope());
    lpSlope.SelectItem(x.GetLpSlope());
}
