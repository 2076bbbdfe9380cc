#include "engine/ModelCapabilities.h"

namespace {

enum Source { OPT, COAX, BT, AUX, LOW, HI, DMP };

void SetInputs(Source source, int count) { ModelCapabilities::inputsPerSource[source] = count; }

}  // namespace

void SetModelCapabilities(int modelId) {
    namespace caps = ModelCapabilities;
    caps::hasInputMix = 1;
    caps::hasInputThreshold = 1;
    caps::hasAutoCalibration = 1;
    caps::linkBySelection = 1;
    caps::linkKeepsOffset = 1;
    SetInputs(BT, 2);
    SetInputs(AUX, 0);
    SetInputs(DMP, 0);

    if (modelId == 0x25) {
        caps::currentModel = 0x25;
        caps::outputCount = 6;
        SetInputs(OPT, 0);
        SetInputs(COAX, 0);
        SetInputs(LOW, 0);
        SetInputs(HI, 4);
        caps::modelName = L"DSP-K7";
        caps::inputCount = 4;
        return;
    }
    if (modelId == 0x24) caps::currentModel = 0x24;
    SetInputs(OPT, 2);
    SetInputs(COAX, 2);
    SetInputs(LOW, 6);
    SetInputs(HI, 6);
    caps::outputCount = 8;
    caps::modelName = L"DSP6.420";
    caps::inputCount = 6;
}

int GetSourceInputCount(int source) {
    if (source < 0 || source >= INPUT_SOURCE_COUNT) return 0;
    return ModelCapabilities::inputsPerSource[static_cast<std::size_t>(source)];
}
