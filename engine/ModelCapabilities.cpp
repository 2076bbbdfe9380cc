/*
 * Publishes the current model's capabilities as records that are not changed once published,
 * reached through one atomic pointer. Readers load the pointer without a lock; Update copies the
 * current record, changes the copy, finds or stores an equal record and swaps the pointer, all
 * under one mutex so that no change is lost. The release store pairs with the acquire load, so a
 * reader that sees a new pointer also sees its record filled in.
 */
#include "engine/ModelCapabilities.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

constexpr ModelCapabilities kFirst{};

// Initialised at compile time, so Current works even during the dynamic initialisation of other
// statics.
constinit std::atomic<const ModelCapabilities*> g_current{&kFirst};

// Every record ever published, so that references handed out stay valid; the distinct records are few
// (a handful of models and flag combinations).
struct Published {
    std::mutex mutex;  // serialises changes and guards records
    // A deque, because emplace_back leaves existing elements in place; a growing vector would move
    // records that readers still refer to.
    std::deque<ModelCapabilities> records;

    const ModelCapabilities* Intern(const ModelCapabilities& values) {
        if (values == kFirst) return &kFirst;
        for (const ModelCapabilities& record : records)
            if (record == values) return &record;
        return &records.emplace_back(values);
    }
};

Published& ThePublished() {
    static auto* published = new Published;  // never destroyed: workers may read during exit
    return *published;
}

// The values are indices into inputsPerSource, so their order decides which count
// GetSourceInputCount returns for a number.
enum Source { OPT, COAX, BT, AUX, LOW, HI, DMP };

}  // namespace

const ModelCapabilities& ModelCapabilities::Current() { return *g_current.load(std::memory_order_acquire); }

void ModelCapabilities::Update(const std::function<void(ModelCapabilities&)>& change) {
    Published& published = ThePublished();
    std::lock_guard lock(published.mutex);
    ModelCapabilities values = Current();
    // Runs with the mutex held, so change must not call Update itself; if it throws, the current
    // record stays.
    change(values);
    g_current.store(published.Intern(values), std::memory_order_release);
}

ModelCapabilities ModelCapabilitiesFor(int modelId, const ModelCapabilities& before) {
    ModelCapabilities c;
    c.modelIndex = before.modelIndex;
    c.hasInputMix = 1;
    c.hasInputThreshold = 1;
    c.hasAutoCalibration = 1;
    c.hasKtv = 0;
    c.hasPowerOffDelay = 0;
    c.linkBySelection = 1;
    c.linkKeepsOffset = 1;
    c.inputsPerSource[BT] = 2;
    c.inputsPerSource[AUX] = 0;
    c.inputsPerSource[DMP] = 0;

    if (modelId == 0x25) {
        c.currentModel = 0x25;
        c.outputCount = 6;
        c.inputsPerSource[OPT] = 0;
        c.inputsPerSource[COAX] = 0;
        c.inputsPerSource[LOW] = 0;
        c.inputsPerSource[HI] = 4;
        c.modelName = L"DSP-K7";
        c.inputCount = 4;
        return c;
    }
    // An id other than 0x24 and 0x25 gets the eight-output layout but keeps the currentModel it
    // had before.
    c.currentModel = modelId == 0x24 ? 0x24 : before.currentModel;
    c.outputCount = 8;
    c.inputsPerSource[OPT] = 2;
    c.inputsPerSource[COAX] = 2;
    c.inputsPerSource[LOW] = 6;
    c.inputsPerSource[HI] = 6;
    c.modelName = L"DSP6.420";
    c.inputCount = 6;
    return c;
}

void SetModelCapabilities(int modelId) {
    ModelCapabilities::Update([modelId](ModelCapabilities& c) { c = ModelCapabilitiesFor(modelId, c); });
}

int GetSourceInputCount(int source) {
    // Checked while still an int: a negative source would become a huge index in the cast.
    if (source < 0 || source >= INPUT_SOURCE_COUNT) return 0;
    return ModelCapabilities::Current().inputsPerSource[static_cast<std::size_t>(source)];
}
