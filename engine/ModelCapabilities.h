// The values that differ between the device models, derived from the model id in one place. The rest
// of the program reads these and never tests the model id itself.
//
// Set on the UI thread (at start and after each accepted handshake) and read by worker threads too,
// hence atomics. Their first values are constants, so records built before the first
// SetModelCapabilities see a known model: 0x24 with 8 outputs, every other value 0 or empty.
#pragma once

#include <array>
#include <atomic>

#include "engine/SettingsConstants.h"

namespace ModelCapabilities {

inline constexpr std::array<int, 2> modelIds = {0x24, 0x25};

inline constinit std::atomic<int> currentModel{0x24};
inline constinit std::atomic<int> outputCount{8};
inline constinit std::atomic<const wchar_t*> modelName{L""};
// Inputs of each source, in InputSource order (opt, coax, bt, aux, low, hi, dmp).
inline constinit std::array<std::atomic<int>, INPUT_SOURCE_COUNT> inputsPerSource{};
inline constinit std::atomic<int> inputCount{0};  // input channels the device link is told about
inline constinit std::atomic<int> modelIndex{0};  // position of the connected model in modelIds

inline constinit std::atomic<int> hasInputMix{0};
inline constinit std::atomic<int> hasInputThreshold{0};
inline constinit std::atomic<int> hasAutoCalibration{0};
inline constinit std::atomic<int> hasKtv{0};
inline constinit std::atomic<int> hasPowerOffDelay{0};
inline constinit std::atomic<int> linkBySelection{0};
inline constinit std::atomic<int> linkKeepsOffset{0};

}  // namespace ModelCapabilities

// Sets every capability for the model id. An unknown id gets the values of 0x24 but keeps
// currentModel as it was.
void SetModelCapabilities(int modelId);

// The number of inputs of an InputSource index; 0 outside 0..6.
int GetSourceInputCount(int source);
