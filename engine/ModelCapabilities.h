// The values that differ between the device models, derived from the model id in one place. The rest
// of the program reads these and never tests the model id itself.
//
// The values in force are one immutable record, published whole behind one atomic pointer: a reader
// takes ModelCapabilities::Current() once per task and reads every value from that record, so a worker
// never mixes one model's output count with another model's input table. Records are kept for the
// program's life, so a reference from Current() stays valid after a later change.
//
// Before the first change the record is a constant: 0x24 with 8 outputs, every other value 0 or empty,
// so records built before the first SetModelCapabilities see a known model.
#pragma once

#include <array>
#include <functional>

#include "engine/SettingsConstants.h"

struct ModelCapabilities {
    static constexpr std::array<int, 2> modelIds = {0x24, 0x25};

    int currentModel = 0x24;
    int outputCount = 8;
    const wchar_t* modelName = L"";
    // Inputs of each source, in InputSource order (opt, coax, bt, aux, low, hi, dmp).
    std::array<int, INPUT_SOURCE_COUNT> inputsPerSource{};
    int inputCount = 0;  // input channels the device link is told about
    int modelIndex = 0;  // position of the connected model in modelIds

    int hasInputMix = 0;
    int hasInputThreshold = 0;
    int hasAutoCalibration = 0;
    int hasKtv = 0;
    int hasPowerOffDelay = 0;
    int linkBySelection = 0;
    int linkKeepsOffset = 0;

    // Any thread. The record in force.
    static const ModelCapabilities& Current();
    // Publishes a copy of the record in force with change applied, as one step: readers see the old
    // record or the new one, never a mixture. Changes are serialised among themselves.
    static void Update(const std::function<void(ModelCapabilities&)>& change);

    friend bool operator==(const ModelCapabilities&, const ModelCapabilities&) = default;
};

// The values for a model id, starting from the record before: every value is the model's; an unknown id
// gets the values of 0x24 but keeps currentModel, and modelIndex is kept (the handshake sets it).
ModelCapabilities ModelCapabilitiesFor(int modelId, const ModelCapabilities& before);

// Publishes ModelCapabilitiesFor(modelId, Current()).
void SetModelCapabilities(int modelId);

// The number of inputs of an InputSource index in the record in force; 0 outside 0..6.
int GetSourceInputCount(int source);
