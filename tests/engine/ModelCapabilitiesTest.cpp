/*
 * Checks the capability record that the rest of the engine reads for the connected model: which
 * values each model id gives, and how a new record replaces the one in force. SetModelCapabilities
 * and ModelCapabilities::Update publish a record for the whole process, and Current hands out a
 * reference to it. Because that state outlives a test, the tests that change it end on model 0x24.
 * The values in force before any setting can only be seen in a process that has set nothing, so a
 * death test checks them in a child process.
 */
#include "engine/ModelCapabilities.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Profile.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

struct Capabilities {
    int currentModel;
    int outputCount;
    std::wstring modelName;
    std::array<int, 7> inputs;  // opt, coax, bt, aux, low, hi, dmp
    int inputCount;
};

// Reads the per-source counts through GetSourceInputCount instead of the record's own array, so
// each comparison covers that lookup as well.
Capabilities Current() {
    const ModelCapabilities& caps = ModelCapabilities::Current();
    Capabilities c{caps.currentModel, caps.outputCount, caps.modelName, {}, caps.inputCount};
    for (int s = 0; s < 7; ++s) c.inputs[s] = GetSourceInputCount(s);
    return c;
}

void ExpectCapabilities(const Capabilities& actual, const Capabilities& expected) {
    EXPECT_EQ(actual.currentModel, expected.currentModel);
    EXPECT_EQ(actual.outputCount, expected.outputCount);
    EXPECT_EQ(actual.modelName, expected.modelName);
    EXPECT_EQ(actual.inputs, expected.inputs);
    EXPECT_EQ(actual.inputCount, expected.inputCount);
}

TEST(ModelCapabilities, ValuesForEachModelId) {
    // The last number is the largest count of a single source, not the sum: 6 here, where the
    // sources add up to 18, and 4 for 0x25, where they add up to 6.
    const Capabilities model24{0x24, 8, L"DSP6.420", {2, 2, 2, 0, 6, 6, 0}, 6};
    const Capabilities model25{0x25, 6, L"DSP-K7", {0, 0, 2, 0, 0, 4, 0}, 4};
    // An unknown id takes every value of 0x24 except currentModel, which stays at the model set
    // before. After 0x25 and then 0x30 the record has 8 outputs but still says 0x25.
    Capabilities unknownAfter25 = model24;
    unknownAfter25.currentModel = 0x25;
    struct Case {
        const char* name;
        std::vector<int> ids;  // given in turn
        Capabilities expected;
    };
    const std::vector<Case> cases = {
        {"0x24", {0x24}, model24},
        {"0x25", {0x25}, model25},
        {"0x25 after 0x24", {0x24, 0x25}, model25},
        {"0x24 after 0x25", {0x25, 0x24}, model24},
        {"unknown id after 0x25 keeps the current model", {0x25, 0x30}, unknownAfter25},
        {"unknown id after 0x24", {0x24, -1}, model24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is reset between rows, so a row whose result depends on the previous model has
        // to set that model itself first.
        for (int id : c.ids) SetModelCapabilities(id);
        ExpectCapabilities(Current(), c.expected);
        const ModelCapabilities& caps = ModelCapabilities::Current();
        EXPECT_EQ(caps.hasInputMix, 1);
        EXPECT_EQ(caps.hasInputThreshold, 1);
        EXPECT_EQ(caps.hasAutoCalibration, 1);
        EXPECT_EQ(caps.linkBySelection, 1);
        EXPECT_EQ(caps.linkKeepsOffset, 1);
        EXPECT_EQ(caps.hasKtv, 0);
        EXPECT_EQ(caps.hasPowerOffDelay, 0);
    }
    SetModelCapabilities(0x24);
}

TEST(ModelCapabilities, SourceInputCountOutsideTheSources) {
    for (int id : {0x24, 0x25}) {
        SetModelCapabilities(id);
        // Source 3 lies inside the table but has no inputs on either model; 7 and -1 are the first
        // indexes outside it.
        EXPECT_EQ(GetSourceInputCount(3), 0);
        EXPECT_EQ(GetSourceInputCount(7), 0);
        EXPECT_EQ(GetSourceInputCount(-1), 0);
    }
    EXPECT_EQ(ModelCapabilities::modelIds, (std::array<int, 2>{0x24, 0x25}));
    SetModelCapabilities(0x24);
}

// A flag set by hand is a change of its own; the next model sets every value, the flags included, and
// the handshake's index survives it.
TEST(ModelCapabilities, UpdatesPublishWholeRecords) {
    SetModelCapabilities(0x24);
    ModelCapabilities::Update([](ModelCapabilities& c) {
        c.modelIndex = 1;
        c.hasPowerOffDelay = 1;
    });
    EXPECT_EQ(ModelCapabilities::Current().hasPowerOffDelay, 1);
    SetModelCapabilities(0x25);
    EXPECT_EQ(ModelCapabilities::Current().hasPowerOffDelay, 0);
    EXPECT_EQ(ModelCapabilities::Current().modelIndex, 1);
    {
        // The change starts from the record in force, so the 6 outputs of 0x25 remain while only
        // hasKtv differs.
        const engine_test::CapabilitiesOverride ktv([](ModelCapabilities& c) { c.hasKtv = 1; });
        EXPECT_EQ(ModelCapabilities::Current().hasKtv, 1);
        EXPECT_EQ(ModelCapabilities::Current().outputCount, 6);
    }
    EXPECT_EQ(ModelCapabilities::Current().hasKtv, 0);
    // Assigning a whole record built from a default one drops the index set above, which a plain
    // SetModelCapabilities would carry on into later tests.
    ModelCapabilities::Update([](ModelCapabilities& c) { c = ModelCapabilitiesFor(0x24, ModelCapabilities{}); });
    EXPECT_EQ(ModelCapabilities::Current(), ModelCapabilitiesFor(0x24, ModelCapabilities{}));
}

// A reference taken before a change keeps the values it was taken with.
TEST(ModelCapabilities, ATakenRecordNeverChanges) {
    SetModelCapabilities(0x25);
    // This must stay a reference: a copy would keep its values whatever happened to the published
    // record.
    const ModelCapabilities& before = ModelCapabilities::Current();
    SetModelCapabilities(0x24);
    EXPECT_EQ(before.outputCount, 6);
    EXPECT_EQ(before.inputCount, 4);
    EXPECT_EQ(ModelCapabilities::Current().outputCount, 8);
    SetModelCapabilities(0x25);
    // Compares addresses, because a second record with equal values would pass a comparison by
    // value.
    EXPECT_EQ(&ModelCapabilities::Current(), &before) << "an equal record is published again, not copied";
    SetModelCapabilities(0x24);
}

// Readers on other threads while the models change: every record read belongs to one model.
TEST(ModelCapabilities, ReadersNeverSeeTwoModelsAtOnce) {
    SetModelCapabilities(0x24);  // past the first values, which belong to no model
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                // All fields of one pass are read through a single reference. Calling Current for
                // each field could straddle a model change and count a mix that no record
                // contains.
                const ModelCapabilities& caps = ModelCapabilities::Current();
                // The output count decides which model the other fields must match. A record with
                // 6 outputs but 6 inputs, for example, counts as mixed.
                const bool six = caps.outputCount == 6;
                const bool consistent = six ? caps.inputCount == 4 && caps.inputsPerSource[0] == 0 &&
                                                  caps.inputsPerSource[5] == 4 && caps.currentModel == 0x25
                                            : caps.inputCount == 6 && caps.inputsPerSource[0] == 2 &&
                                                  caps.inputsPerSource[5] == 6 && caps.currentModel == 0x24;
                if (!consistent) ++mixed;
                ++reads;
            }
        });
    }
    // The wait after this loop makes sure the readers really ran; with no reads, a mixed count of
    // 0 would prove nothing.
    for (int i = 0; i < 2000; ++i) SetModelCapabilities(i % 2 ? 0x25 : 0x24);
    while (reads.load() < 1000) std::this_thread::yield();
    // The readers loop until they see this flag, so it has to be set before the joins.
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(mixed.load(), 0);
    SetModelCapabilities(0x24);
}

// What a process sees before anything sets the capabilities; 0 when it is the constant start.
int FirstValuesFault() {
    const Capabilities start = Current();
    const ModelCapabilities& caps = ModelCapabilities::Current();
    // Each group of checks returns its own number, which becomes the child's exit code and tells
    // which group failed.
    if (start.currentModel != 0x24 || start.outputCount != 8 || !start.modelName.empty()) return 1;
    if (start.inputs != std::array<int, 7>{} || start.inputCount != 0 || caps.modelIndex != 0) return 2;
    if (caps.hasInputMix || caps.hasInputThreshold || caps.hasAutoCalibration || caps.hasKtv || caps.hasPowerOffDelay ||
        caps.linkBySelection || caps.linkKeepsOffset) {
        return 3;
    }
    const auto p = std::make_unique<Profile>();
    if (p->GetEqSize(7) != 11 || p->inputMixVolume[0][0][7] != 100) return 4;
    return 0;
}

// The records are built before the first SetModelCapabilities, so the first values must hold from
// the very start of the process: checked in a fresh one.
TEST(ModelCapabilitiesDeathTest, FirstValuesHoldBeforeTheFirstSetting) {
    // In this style the child starts the test program afresh and runs only this test. A plain fork
    // would inherit the capabilities that earlier tests had set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(FirstValuesFault()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
