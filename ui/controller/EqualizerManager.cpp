#include "ui/controller/EqualizerManager.h"

#include <algorithm>

#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"

// The Profiles, names and the link are built by their declarations, in the order they are declared.
EqualizerManager::EqualizerManager(const LinkTimings& timings, const ConnectionWaits& connectionWaits)
    : link(timings), waits(connectionWaits) {
    SetModelCapabilities(0x24);
    Live().Reset();
    const ModelCapabilities& model = ModelCapabilities::Current();
    link.SetDeviceInfo(static_cast<BYTE>(model.currentModel), model.outputCount, model.inputCount, 0);
    if (model.outputCount == 6) Live().SetOutputCount(true);
    InitOutputNameMap();
}

// The link then goes (its worker is stopped and joined), then the scene Profiles and the live one.
EqualizerManager::~EqualizerManager() {
    workers.StopAndJoin();
    ClearOutputNameMap();
}

int EqualizerManager::OutputCount() {
    return std::clamp(ModelCapabilities::Current().outputCount, 0, MAX_OUTPUT_CHANNELS);
}
