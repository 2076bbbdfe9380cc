/*
 * Pins down the value rules of a profile record: its defaults, its reset, its band storage, the
 * crossover setters and the copy from one channel to another. Two settings shape the expectations,
 * the globally selected model and the record's own output count, and they can disagree. A test
 * therefore selects the model first and builds the record after it, since construction already
 * sizes the last two channels by the model. The Expect helpers compare field by field, and a table
 * of model and count pairs feeds both the fresh-record and the reset test.
 */
#include "engine/Profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/OutputTypes.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine_test::LogCapture;
using engine_test::ModelScope;

// The bypass flags need no arguments of their own: a Filter built from three numbers derives its
// flag from the slope, so Filter(20000, 3, 0) also demands bypass 1. bpType is passed separately
// because the setters leave it alone, and it can then differ from what the slopes suggest.
void ExpectCrossover(const Crossover& x, int bpType, Filter hp, Filter lp) {
    EXPECT_EQ(x.bpType, bpType);
    EXPECT_EQ(x.hp.fs, hp.fs);
    EXPECT_EQ(x.hp.type, hp.type);
    EXPECT_EQ(x.hp.slope, hp.slope);
    EXPECT_EQ(x.hp.bypass, hp.bypass);
    EXPECT_EQ(x.lp.fs, lp.fs);
    EXPECT_EQ(x.lp.type, lp.type);
    EXPECT_EQ(x.lp.slope, lp.slope);
    EXPECT_EQ(x.lp.bypass, lp.bypass);
}

void ExpectSameCrossover(const Crossover& actual, const Crossover& expected) {
    ExpectCrossover(actual, expected.bpType, expected.hp, expected.lp);
}

struct DefaultsCase {
    const char* name;
    int modelId;
    bool sixOutputs;      // the record's own output count, as the controller sets it
    OutputTable outputs;  // default output types
    int narrowEqSize;     // band count of channels 7 and 8
    int mixOutputs;       // outputs whose mix entries the reset sets
};

// The third row separates the two settings: the output table follows the record's eight outputs,
// while the narrow band count (0) and the reach of the mix reset (6) follow the model.
const std::vector<DefaultsCase> kDefaultCases = {
    {"8-output model", 0x24, false, DEFAULT_OUTPUTS_8, 11, 8},
    {"6-output model, live record", 0x25, true, DEFAULT_OUTPUTS_6, 0, 6},
    {"6-output model, record left at 8", 0x25, false, DEFAULT_OUTPUTS_8, 0, 6},
};

// Holds for a new record and for one after Reset alike. Bass and treble gain are left out because
// Reset keeps them.
void ExpectDefaults(const Profile& p, const DefaultsCase& c) {
    EXPECT_EQ(p.model, -1);
    EXPECT_EQ(p.mcuVersion, -1);
    EXPECT_EQ(p.dspVersion, -1);
    EXPECT_EQ(p.source, 0);
    EXPECT_EQ(p.mainVolume, -5);
    EXPECT_EQ(p.subVolume, 0);
    EXPECT_EQ(p.sceneId, 0);
    EXPECT_EQ(p.mainVolumeMute, 0);
    EXPECT_EQ(p.outputCount, c.sixOutputs ? 6 : 8);
    EXPECT_EQ(p.currChannel, 0);
    EXPECT_EQ(p.linkMode, 0);
    EXPECT_EQ(p.lockMode, 0);
    EXPECT_EQ(p.inputThreshold, -40);
    EXPECT_EQ(p.powerOffDelay, 0);
    EXPECT_EQ(p.ktv.micVol, 60);
    EXPECT_EQ(p.ktv.musicVol, 60);
    // One sum stands for six fields. The reset test fills them with positive numbers beforehand,
    // so leftovers could not cancel each other out.
    EXPECT_EQ(
        p.ktv.howling + p.ktv.voiceChanger + p.ktv.echoLevel + p.ktv.echoDelay + p.ktv.reverbLevel + p.ktv.reverbTime,
        0);
    EXPECT_EQ(p.outputs, c.outputs);
    EXPECT_EQ(p.linkOutputs, (OutputTable{-1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(p.showChEqualizer, OutputTable{});

    for (int s = 0; s < INPUT_SOURCE_COUNT; ++s) {
        SCOPED_TRACE("source " + std::to_string(s));
        EXPECT_EQ(p.inputs[s], s == 4 || s == 5 ? DEFAULT_INPUT_MASKS_MULTI : DEFAULT_INPUT_MASKS_STEREO);
        for (int k = 0; k < MAX_SOURCE_INPUTS; ++k) {
            // Stops at the outputs the reset covers; entries past them keep whatever they held, so
            // they have no default to compare with.
            for (int o = 0; o < c.mixOutputs; ++o) {
                EXPECT_EQ(p.inputMixVolume[s][k][o], 100);
                EXPECT_EQ(p.mixPhase[s][k][o], 0);
            }
        }
    }

    for (int ch = 0; ch < MAX_OUTPUT_CHANNELS; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const ChannelConfig& channel = p.channels[ch];
        const int eqSize = ch < 6 ? 31 : c.narrowEqSize;
        EXPECT_EQ(channel.eqSize, eqSize);
        EXPECT_EQ(p.GetEqSize(ch), eqSize);
        if (eqSize == 0) continue;  // a channel the model lacks keeps its other fields
        EXPECT_EQ(channel.gain, 0);
        EXPECT_EQ(channel.mute, 0);
        EXPECT_EQ(channel.delay, 0.0f);
        EXPECT_EQ(channel.phase, 0);
        EXPECT_EQ(channel.bypass, 1);
        ExpectSameCrossover(channel.crossover, GetDefaultCrossover(c.outputs[ch]));
        // Fatal on purpose: the loop below reads through this pointer, and the reset test sets one
        // channel's pointer to null before Reset has to restore it.
        ASSERT_EQ(channel.bands, p.GetEqBands(ch));
        for (int b = 0; b < eqSize; ++b) {
            const EqBand& band = channel.bands[b];
            EXPECT_EQ(band.eqGain, 0.0f);
            EXPECT_EQ(band.eqFactor, 5.8f);
            EXPECT_EQ(band.freq, ISO_BAND_FREQS[b]);
            EXPECT_EQ(band.enable, 1);
        }
    }
}

// A record starts with eight outputs whatever the model, so six must be asked for. Call this with
// the model already selected.
std::unique_ptr<Profile> NewProfile(bool sixOutputs) {
    auto p = std::make_unique<Profile>();
    if (sixOutputs) p->SetOutputCount(true);
    return p;
}

TEST(Profile, FreshRecordHoldsTheDefaultsOfTheModel) {
    for (const DefaultsCase& c : kDefaultCases) {
        SCOPED_TRACE(c.name);
        ModelScope model(c.modelId);
        const auto p = NewProfile(c.sixOutputs);
        ExpectDefaults(*p, c);
    }
}

// Uses literal numbers where ExpectDefaults compares with the shared tables; an accidental edit to
// those tables would pass there but fail here.
TEST(Profile, NamedDefaults) {
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    const EqBand& band17 = p->channels[0].bands[17];
    EXPECT_EQ(band17.freq, 1000);
    EXPECT_EQ(band17.eqFactor, DEFAULT_EQ_Q);
    EXPECT_EQ(p->channels[7].bands[10].freq, 200);
    // Channel 5 drives the centre tweeter.
    ExpectCrossover(p->channels[4].crossover, 1, Filter(3400, 3, 2), Filter(20000, 3, 0));
    // The subwoofers use filter type 1.
    ExpectCrossover(p->channels[6].crossover, 3, Filter(30, 1, 4), Filter(50, 1, 2));
}

TEST(Profile, ResetRestoresAModifiedRecordButKeepsBassAndTreble) {
    for (const DefaultsCase& c : kDefaultCases) {
        SCOPED_TRACE(c.name);
        ModelScope model(c.modelId);
        const auto p = NewProfile(c.sixOutputs);
        p->model = 0x24;
        p->mcuVersion = 15;
        p->source = 3;
        p->mainVolume = 2;
        p->ktv = KtvSettings{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        p->outputs.fill(1);
        p->linkOutputs = {1, 0, -1, -1, -1, -1, -1, -1};
        p->linkMode = p->lockMode = 1;
        p->currChannel = 5;
        p->inputs[4][2] = 0;
        // Output index 5 is the highest that each case resets. Index 6 would keep its 3 under
        // model 0x25.
        p->inputMixVolume[6][7][5] = 3;
        p->mixPhase[0][0][0] = 1;
        p->showChEqualizer[3] = 1;
        p->channels[1].gain = -20;
        p->channels[1].phase = 1;
        p->channels[1].crossover = Crossover(100, 2, 3, 200, 2, 3);
        p->channels[2].bands[30].Set(-4, 1, 99, 0);
        // Band 30 now lies past the stored count and the pointer is gone, so Reset can rely on
        // neither: it has to restore 31 bands and the pointer, and still clean band 30.
        p->channels[2].eqSize = 3;
        p->channels[2].bands = nullptr;

        // The output count survives the reset and decides which table replaces the 1s in outputs.
        // The crossovers must then match that restored table, not the 1s.
        p->Reset();

        ExpectDefaults(*p, c);
        EXPECT_EQ(p->ktv.bassGain, 9);
        EXPECT_EQ(p->ktv.trebleGain, 10);
    }
}

TEST(Profile, MixEntriesOfOutputsTheModelLacksKeepTheirValues) {
    ModelScope model(0x25);
    const auto p = NewProfile(true);
    // Index 5 is the last of the model's six outputs and returns to 100; 6 and 7 lie beyond it and
    // stay as set.
    p->inputMixVolume[2][3][5] = 7;
    p->inputMixVolume[2][3][6] = 7;
    p->mixPhase[2][3][7] = 1;
    p->Reset();
    EXPECT_EQ(p->inputMixVolume[2][3][5], 100);
    EXPECT_EQ(p->inputMixVolume[2][3][6], 7);
    EXPECT_EQ(p->mixPhase[2][3][7], 1);
}

// The output table follows the record's count, the band counts follow the model's.
TEST(Profile, SixOutputsOnAnEightOutputModelKeepElevenBands) {
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    p->SetOutputCount(true);
    EXPECT_EQ(p->outputs, (OutputTable{6, 12, 15, 18, 22, 23, 0, 0}));
    EXPECT_EQ(p->GetEqSize(6), 11);
    EXPECT_EQ(p->GetEqSize(7), 11);
    // Changing the count also renews the crossovers: channel index 6 has output type 0 in the
    // six-output table, so it takes that type's default although its bands stay.
    ExpectSameCrossover(p->channels[6].crossover, GetDefaultCrossover(0));

    p->SetOutputCount(false);
    EXPECT_EQ(p->outputs, DEFAULT_OUTPUTS_8);
}

TEST(Profile, EqBandsByChannelIndex) {
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    struct Case {
        int index;
        const EqBand* expected;
    };
    // Indexes outside 0 to 7 fall back to channel 0's bands instead of null, while GetEqSize gives
    // 0 for them. Loops must be bounded by the size, not by a null check.
    const std::vector<Case> cases = {
        {0, p->bands31[0].data()}, {1, p->bands31[1].data()},  {5, p->bands31[5].data()}, {6, p->bands11[0].data()},
        {7, p->bands11[1].data()}, {-1, p->bands31[0].data()}, {8, p->bands31[0].data()}, {9, p->bands31[0].data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(p->GetEqBands(c.index), c.expected);
    }
    EXPECT_EQ(p->GetEqSize(-1), 0);
    EXPECT_EQ(p->GetEqSize(8), 0);

    // Switching the model is enough to turn these pointers null, with the record itself untouched.
    // The stored count is checked only after Reset.
    SetModelCapabilities(0x25);
    EXPECT_EQ(p->GetEqBands(6), nullptr);
    EXPECT_EQ(p->GetEqBands(7), nullptr);
    p->Reset();
    EXPECT_EQ(p->GetEqSize(6), 0);
}

// bpType adds 1 for an active high-pass and 2 for an active low-pass, where slope 0 means
// inactive: slopes 0 and 2 give 2, 3 and 0 give 1, 3 and 2 give 3. A bare Filter() has bypass 0,
// yet both filters of a bare Crossover() have bypass 1.
TEST(Crossover, ConstructorsDeriveBypassAndBpType) {
    EXPECT_EQ(Filter(320, 3, 2).bypass, 0);
    EXPECT_EQ(Filter(320, 3, 0).bypass, 1);
    EXPECT_EQ(Filter().type, 1);
    EXPECT_EQ(Filter().bypass, 0);
    ExpectCrossover(Crossover(), 0, Filter(20, 1, 0), Filter(20000, 1, 0));
    ExpectCrossover(Crossover(20, 1, 0, 320, 3, 2), 2, Filter(20, 1, 0), Filter(320, 3, 2));
    EXPECT_EQ(Crossover(70, 3, 3, 320, 3, 0).bpType, 1);
    EXPECT_EQ(Crossover(70, 3, 3, 320, 3, 2).bpType, 3);
}

// Corners outside 20 to 20000 become 20 on either side, even for a low-pass; types outside 1 to 3
// become 1; negative slopes become 0. Setting a slope also sets that side's bypass, 1 for slope 0
// and otherwise 0.
TEST(Crossover, SettersStoreWithTheirRulesAndLeaveBpType) {
    struct Case {
        const char* name;
        std::function<void(Crossover&)> set;
        Filter hp, lp;
    };
    // Starting from hp {100, 2, 2}, lp {5000, 2, 2}.
    const std::vector<Case> cases = {
        {"hp corner in range", [](Crossover& x) { x.SetHpFs(20000); }, {20000, 2, 2}, {5000, 2, 2}},
        {"hp corner above range", [](Crossover& x) { x.SetHpFs(20001); }, {20, 2, 2}, {5000, 2, 2}},
        {"lp corner below range", [](Crossover& x) { x.SetLpFs(19); }, {100, 2, 2}, {20, 2, 2}},
        {"lp corner at the top", [](Crossover& x) { x.SetLpFs(20000); }, {100, 2, 2}, {20000, 2, 2}},
        {"hp type 0", [](Crossover& x) { x.SetHpType(0); }, {100, 1, 2}, {5000, 2, 2}},
        {"lp type 4", [](Crossover& x) { x.SetLpType(4); }, {100, 2, 2}, {5000, 1, 2}},
        {"lp type 3", [](Crossover& x) { x.SetLpType(3); }, {100, 2, 2}, {5000, 3, 2}},
        {"lp slope negative", [](Crossover& x) { x.SetLpSlope(-3); }, {100, 2, 2}, {5000, 2, 0}},
        {"hp slope off", [](Crossover& x) { x.SetHpSlope(0); }, {100, 2, 0}, {5000, 2, 2}},
        {"hp slope on again",
         [](Crossover& x) {
             // The first call turns the bypass on, so the second has to clear it again, not merely
             // store the slope.
             x.SetHpSlope(0);
             x.SetHpSlope(4);
         },
         {100, 2, 4},
         {5000, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Crossover x(100, 2, 2, 5000, 2, 2);
        c.set(x);
        // Stays 3 in each case, even where a slope has gone to 0: only the constructor derives
        // bpType.
        ExpectCrossover(x, 3, c.hp, c.lp);
    }
    Crossover x;
    // The setter returns the value it stored, not the one it was given. The bypass setter below
    // applies no range at all.
    EXPECT_EQ(x.SetHpType(7), 1);
    EXPECT_EQ(x.SetLpType(2), 2);
    x.SetHpBypass(5);
    EXPECT_EQ(x.GetHpBypass(), 5);
}

TEST(ChannelConfig, BuiltFromValues) {
    EqBand bands[2];
    const ChannelConfig c(bands, 2, Crossover(70, 3, 3, 320, 3, 2), -3.7f, 1.5f, 1, 1);
    // The pointer is kept, not the bands, so the caller's array must outlive the config.
    EXPECT_EQ(c.bands, bands);
    EXPECT_EQ(c.eqSize, 2);
    // Gain is a whole number and the fraction is cut toward zero: -3.7 becomes -3, not -4.
    EXPECT_EQ(c.gain, -3);
    EXPECT_EQ(c.delay, 1.5f);
    EXPECT_EQ(c.mute, 1);
    EXPECT_EQ(c.phase, 1);
    EXPECT_EQ(c.bypass, 1);
    EXPECT_EQ(c.crossover.bpType, 3);

    // A bare element is not a default channel: it has no bands, and its phase 1 and bypass 0 are
    // the reverse of what a reset record holds.
    const ChannelConfig element;
    EXPECT_EQ(element.bands, nullptr);
    EXPECT_EQ(element.eqSize, 0);
    EXPECT_EQ(element.phase, 1);
    EXPECT_EQ(element.bypass, 0);

    EqBand band;
    EXPECT_EQ(band.freq, 12500);
    EXPECT_EQ(&band.Set(-1.5f, 2.0f, 63, 0), &band);
    EXPECT_EQ(band.eqGain, -1.5f);
    EXPECT_EQ(band.freq, 63);
    EXPECT_EQ(band.enable, 0);
}

// Gives each band its own gain and frequency, so a shifted or partial copy shows. With offset 3,
// band 4 gets gain 7, factor 4, frequency 104 and enable 0.
void Detune(Profile& p, int ch, float offset) {
    ChannelConfig& c = p.channels[ch];
    for (int b = 0; b < c.eqSize; ++b) c.bands[b].Set(offset + static_cast<float>(b), 1.0f + offset, 100 + b, b % 2);
}

TEST(CopyOutConfig, CopiesTuningButNotDelayMutePhaseOrBpType) {
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    LogCapture log;
    Detune(*p, 0, 3.0f);
    ChannelConfig& src = p->channels[0];
    // Corners and types the setters refuse on both sides, and a negative slope.
    src.crossover = Crossover(25000, 0, 3, 5, 9, -2);
    src.crossover.bpType = 1;
    src.bypass = 0;
    src.gain = -12;
    src.delay = 2.5f;
    src.mute = 1;
    src.phase = 1;
    ChannelConfig& dst = p->channels[1];
    dst.crossover = Crossover(100, 2, 0, 5000, 2, 2);  // each side's bypass must turn over
    dst.crossover.bpType = 3;

    p->CopyOutConfig(0, 1);

    for (int b = 0; b < 31; ++b) {
        EXPECT_EQ(dst.bands[b].eqGain, src.bands[b].eqGain);
        EXPECT_EQ(dst.bands[b].eqFactor, src.bands[b].eqFactor);
        EXPECT_EQ(dst.bands[b].freq, src.bands[b].freq);
        EXPECT_EQ(dst.bands[b].enable, src.bands[b].enable);
    }
    // The constructor stored the odd values raw; the copy passes them through the setters.
    // High-pass 25000, 0, 3 arrives as 20, 1, 3 and low-pass 5, 9, -2 as 20, 1, 0, while bpType
    // stays the target's 3.
    ExpectCrossover(dst.crossover, 3, Filter(20, 1, 3), Filter(20, 1, 0));
    EXPECT_EQ(dst.bypass, 0);
    EXPECT_EQ(dst.gain, -12);
    EXPECT_EQ(dst.delay, 0.0f);
    EXPECT_EQ(dst.mute, 0);
    EXPECT_EQ(dst.phase, 0);
    EXPECT_EQ(log.Text(), L"copy out config from 0 to 1\n");
}

TEST(CopyOutConfig, OntoItselfLeavesTheChannel) {
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    Detune(*p, 2, 1.0f);
    // Values within the setters' ranges, so passing them through the setters again must change
    // nothing.
    p->channels[2].crossover = Crossover(80, 2, 1, 9000, 3, 4);
    p->channels[2].gain = -7;
    p->CopyOutConfig(2, 2);
    ExpectCrossover(p->channels[2].crossover, 3, Filter(80, 2, 1), Filter(9000, 3, 4));
    EXPECT_EQ(p->channels[2].gain, -7);
    EXPECT_EQ(p->channels[2].bands[30].freq, 130);
}

// A 31-band and an 11-band channel share only their first 11 bands; the rest stays.
TEST(CopyOutConfig, BetweenChannelsOfDifferentBandCounts) {
    struct Case {
        int from, to;
    };
    // Covers wide to narrow, where 31 bands would overrun the target's 11, and narrow to wide from
    // both narrow channels.
    for (const Case c : {Case{0, 6}, Case{6, 0}, Case{7, 5}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        ModelScope model(0x24);
        const auto p = std::make_unique<Profile>();
        Detune(*p, c.from, 2.0f);
        p->CopyOutConfig(c.from, c.to);
        const ChannelConfig& dst = p->channels[c.to];
        for (int b = 0; b < dst.eqSize; ++b) {
            SCOPED_TRACE(b);
            // On a wide target, band 10 reads the copied 110 and band 11 still has its default
            // frequency.
            EXPECT_EQ(dst.bands[b].freq, b < 11 ? 100 + b : ISO_BAND_FREQS[b]);
        }
    }
}

TEST(CopyOutConfig, ChannelIndexesOutsideTheRecordChangeNothing) {
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    p->channels[0].gain = -9;
    p->CopyOutConfig(0, 8);
    // Since GetEqBands answers -1 with channel 0's bands, the copy needs a range check of its own.
    p->CopyOutConfig(-1, 0);
    EXPECT_EQ(p->channels[0].gain, -9);
}

}  // namespace
