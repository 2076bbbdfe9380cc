#include "engine/ChannelCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "bench/ReferenceChannelCurves.h"
#include "engine/CrossoverResponse.h"
#include "tests/engine/CurvePoints.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SectionPaths.h"

namespace {

constexpr double kSentinel = 12345.0;

void ExpectNear(const Curve& actual, const Curve& expected, double tolerance, const char* what) {
    for (int i = 0; i < CURVE_POINTS; ++i) ASSERT_NEAR(actual[i], expected[i], tolerance) << what << ", point " << i;
}

Curve Filled(double value) {
    Curve c;
    c.fill(value);
    return c;
}

Curve Sum(const Curve& a, const Curve& b) {
    Curve s;
    for (int i = 0; i < CURVE_POINTS; ++i) s[i] = a[i] + b[i];
    return s;
}

class ChannelCurves : public testing::Test {
protected:
    engine_test::ModelScope model{0x24};
    std::unique_ptr<Profile> live = std::make_unique<Profile>();
};

// Channel 5 of the default model (centre high): a second-order Bessel high-pass at 3400 Hz, the
// low-pass off. A bypassed equaliser shows the crossover alone, whatever the bands hold.
TEST_F(ChannelCurves, BypassedChannelGivesTheCrossoverOnly) {
    ChannelConfig& channel = live->channels[4];
    ASSERT_EQ(channel.bypass, 1);
    for (int b = 0; b < channel.eqSize; ++b) channel.bands[b].eqGain = 9.0f;
    CalcChannelCurves(*live, 4, true, CURVE_POINTS);

    const std::vector<double> grid = curve_test::DeviceGrid();
    Curve highPass;
    HighPassResponse(3400, 2, CROSSOVER_BESSEL, CURVE_POINTS, grid.data(), highPass.data());
    ExpectNear(live->hpCurve, highPass, 1e-9, "high-pass");
    EXPECT_EQ(live->lpCurve, Curve{});
    ExpectNear(live->gainCurve[4], highPass, 1e-12, "total");
    for (int i = 0; i < CURVE_POINTS; ++i) ASSERT_EQ(live->freqGrid[4][i], grid[i]) << i;
}

// A +6 dB band of Q 5.8f (5.80000019073486328125) at 1 kHz reads 5.9999514095484099 dB at grid point 349 (1000.33 Hz)
// and 0.07512628137850463 dB at point 300 (380.30 Hz), from mpmath (tests/engine/curve_fixtures.py).
TEST_F(ChannelCurves, DisabledBandContributesNothing) {
    ChannelConfig& channel = live->channels[0];
    channel.bypass = 0;
    channel.bands[17].Set(6.0f, 5.8f, 1000, 0);
    CalcChannelCurves(*live, 0, false, CURVE_POINTS);
    const Curve crossover = Sum(live->hpCurve, live->lpCurve);
    ExpectNear(live->gainCurve[0], crossover, 1e-12, "disabled band");

    channel.bands[17].enable = 1;
    CalcChannelCurves(*live, 0, false, CURVE_POINTS);
    EXPECT_NEAR(live->gainCurve[0][349] - crossover[349], 5.9999514095484099, 1e-9);
    EXPECT_NEAR(live->gainCurve[0][300] - crossover[300], 0.07512628137850463, 1e-9);
}

// Channels 7 and 8 of a six-output model have no bands: their rows stay as they are, while the shared
// high-pass and low-pass buffers still take the channel's crossover.
TEST(ChannelCurvesSixOutputs, NoBandsLeavesTheRowsAsTheyAre) {
    engine_test::ModelScope model{0x25};
    auto live = std::make_unique<Profile>();
    ASSERT_EQ(live->channels[6].eqSize, 0);
    live->channels[6].crossover = Crossover(200, 1, 8, 20000, 1, 0);
    live->freqGrid[6] = Filled(kSentinel);
    live->gainCurve[6] = Filled(kSentinel);
    live->hpCurve = Filled(kSentinel);
    live->lpCurve = Filled(kSentinel);
    CalcChannelCurves(*live, 6, false, CURVE_POINTS);
    EXPECT_EQ(live->freqGrid[6], Filled(kSentinel));
    EXPECT_EQ(live->gainCurve[6], Filled(kSentinel));
    EXPECT_NEAR(live->hpCurve[0], -1600.0, 1e-9) << "four floored sections at 1.02 Hz";
    EXPECT_EQ(live->lpCurve, Curve{});
}

// A side is off when its bypass is set or its slope is not above 0: files store both fields as they
// stand, and the setters keep them in step.
TEST_F(ChannelCurves, FilterSideOff) {
    const struct {
        int slope, bypass;
        bool off;
    } cases[] = {{0, 1, true}, {0, 0, true}, {-2, 0, true}, {4, 1, true}, {4, 0, false}};
    for (const auto& c : cases) {
        Crossover& crossover = live->channels[0].crossover;
        crossover.hp = Filter(500, 1, 4);
        crossover.lp = Filter(5000, 2, 4);
        crossover.hp.slope = crossover.lp.slope = c.slope;
        crossover.hp.bypass = crossover.lp.bypass = c.bypass;
        live->hpCurve = live->lpCurve = Filled(kSentinel);
        CalcChannelCurves(*live, 0, true, CURVE_POINTS);
        EXPECT_EQ(live->hpCurve == Curve{}, c.off) << "slope " << c.slope << " bypass " << c.bypass;
        EXPECT_EQ(live->lpCurve == Curve{}, c.off) << "slope " << c.slope << " bypass " << c.bypass;
    }
}

// Q reads 0.00 in some device replies, and files hold anything: such a band adds 0 dB instead of
// turning the channel's curve into NaN.
class ChannelCurvesOnEachPath : public curve_test::OnSectionPath<ChannelCurves> {};

TEST_P(ChannelCurvesOnEachPath, BandsThatCannotBeDesignedAddNothing) {
    ChannelConfig& channel = live->channels[2];
    channel.bypass = 0;
    channel.bands[5].Set(4.0f, 2.0f, 63, 1);
    CalcChannelCurves(*live, 2, false, CURVE_POINTS);
    const Curve good = live->gainCurve[2];

    const struct {
        const char* what;
        float gain, q;
        int freq;
    } bad[] = {
        {"Q 0", 6.0f, 0.0f, 1000},
        {"negative Q", 6.0f, -1.0f, 1000},
        {"frequency 0", 6.0f, 2.0f, 0},
        {"negative frequency", 6.0f, 2.0f, -50},
        {"NaN gain", std::numeric_limits<float>::quiet_NaN(), 2.0f, 1000},
        {"infinite gain", std::numeric_limits<float>::infinity(), 2.0f, 1000},
        {"NaN Q", 6.0f, std::numeric_limits<float>::quiet_NaN(), 1000},
    };
    for (const auto& b : bad) {
        channel.bands[20].Set(b.gain, b.q, b.freq, 1);
        CalcChannelCurves(*live, 2, false, CURVE_POINTS);
        ExpectNear(live->gainCurve[2], good, 1e-9, b.what);
    }
}

TEST_F(ChannelCurves, ArgumentsOutsideTheirRangesWriteNothing) {
    live->hpCurve = Filled(kSentinel);
    for (int ch : {-1, 8}) CalcChannelCurves(*live, ch, false, CURVE_POINTS);
    for (unsigned n : {0u, 1u}) CalcChannelCurves(*live, 0, false, n);
    EXPECT_EQ(live->hpCurve, Filled(kSentinel));
}

// A file can store any eqSize; the curve takes the bands the channel really has.
TEST_F(ChannelCurves, BandCountHeldToTheBandStorage) {
    for (int ch : {0, 7}) {
        ChannelConfig& channel = live->channels[ch];
        channel.bypass = 0;
        for (int b = 0; b < channel.eqSize; ++b) channel.bands[b].eqGain = 1.5f;
        CalcChannelCurves(*live, ch, false, CURVE_POINTS);
        const Curve expected = live->gainCurve[ch];
        channel.eqSize = 1000;
        CalcChannelCurves(*live, ch, false, CURVE_POINTS);
        EXPECT_EQ(live->gainCurve[ch], expected) << ch;
    }
}

// A channel of random but valid settings, or of extreme ones as files and device replies can hold.
void RandomChannel(Profile& live, int ch, std::mt19937& rng) {
    std::uniform_real_distribution<float> gain(-20.0f, 20.0f), q(0.5f, 9.0f);
    std::uniform_int_distribution<int> freq(MIN_FREQ, MAX_FREQ), type(-1, 4), slope(-1, 9), coin(0, 3);
    ChannelConfig& channel = live.channels[ch];
    for (int b = 0; b < channel.eqSize; ++b) channel.bands[b].Set(gain(rng), q(rng), freq(rng), coin(rng) == 0 ? 0 : 1);
    channel.bypass = coin(rng) == 0 ? 1 : 0;
    channel.crossover = Crossover(freq(rng), type(rng), slope(rng), freq(rng), type(rng), slope(rng));
}

void ExtremeChannel(Profile& live, int ch, int which) {
    ChannelConfig& channel = live.channels[ch];
    channel.bypass = 0;
    for (int b = 0; b < channel.eqSize; ++b) {
        EqBand& band = channel.bands[b];
        switch (which) {
            case 0:  // huge boosts: the product of powers overflows at many points
                band.Set(300.0f, 0.5f, ISO_BAND_FREQS[b], 1);
                break;
            case 1:  // deep narrow cuts, floored near their centres
                band.Set(-150.0f, 9.0f, ISO_BAND_FREQS[b], 1);
                break;
            case 2:  // bands that cannot be designed among ordinary ones
                band.Set(b % 2 ? 0.0f : 3.0f, b % 3 ? 0.0f : 4.0f, b % 5 ? ISO_BAND_FREQS[b] : 0, 1);
                break;
            case 3:  // large boosts whose product stays finite: the logarithm far from 1
                band.Set(60.0f, 0.5f, ISO_BAND_FREQS[b], 1);
                break;
            default:  // cuts just short of the floor: products near the small end
                band.Set(-79.0f, 0.7f, ISO_BAND_FREQS[b], 1);
                break;
        }
    }
    channel.crossover = Crossover(20, 3, 8, 20000, 1, 7);
}

// The fast path against the straightforward form the benchmark times: every buffer to 1e-9 dB.
TEST_P(ChannelCurvesOnEachPath, AgreesWithTheStraightforwardForm) {
    std::mt19937 rng(20240611);
    const auto check = [&](int ch, bool eqBypassed, const char* what) {
        CalcChannelCurves(*live, ch, eqBypassed, CURVE_POINTS);
        const Curve hp = live->hpCurve, lp = live->lpCurve, grid = live->freqGrid[ch], total = live->gainCurve[ch];
        ReferenceChannelCurves(*live, ch, eqBypassed, CURVE_POINTS);
        ExpectNear(hp, live->hpCurve, 1e-9, what);
        ExpectNear(lp, live->lpCurve, 1e-9, what);
        EXPECT_EQ(grid, live->freqGrid[ch]) << what;
        ExpectNear(total, live->gainCurve[ch], 1e-9, what);
    };
    for (int round = 0; round < 40; ++round) {
        const int ch = round % MAX_OUTPUT_CHANNELS;
        RandomChannel(*live, ch, rng);
        check(ch, live->channels[ch].bypass == 1, "random channel");
        check(ch, false, "random channel, equaliser on");
    }
    for (int which = 0; which < 5; ++which) {
        ExtremeChannel(*live, 1, which);
        check(1, false, "extreme channel");
    }
}

// Callers pass CURVE_POINTS, whose grid the fast path works out once; other counts get their own and
// fill the first min(n, 512) values.
TEST_P(ChannelCurvesOnEachPath, OtherPointCountsAgreeWithTheStraightforwardForm) {
    ChannelConfig& channel = live->channels[0];
    channel.bypass = 0;
    for (int b = 0; b < channel.eqSize; ++b)
        channel.bands[b].Set(static_cast<float>(b % 7) - 3.0f, 2.0f, ISO_BAND_FREQS[b], 1);
    channel.crossover = Crossover(60, 2, 4, 9000, 3, 5);
    for (unsigned n : {2u, 64u, 700u, 512u}) {
        live->gainCurve[0] = live->freqGrid[0] = Filled(kSentinel);
        ReferenceChannelCurves(*live, 0, false, n);
        const Curve hp = live->hpCurve, lp = live->lpCurve, grid = live->freqGrid[0], total = live->gainCurve[0];
        live->gainCurve[0] = live->freqGrid[0] = Filled(kSentinel);
        CalcChannelCurves(*live, 0, false, n);
        EXPECT_EQ(live->freqGrid[0], grid) << n;
        ExpectNear(live->hpCurve, hp, 1e-9, "high-pass");
        ExpectNear(live->lpCurve, lp, 1e-9, "low-pass");
        ExpectNear(live->gainCurve[0], total, 1e-9, "total");
        EXPECT_EQ(live->gainCurve[0][n < 512 ? n : 511] == kSentinel, n < 512) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(EachPath, ChannelCurvesOnEachPath, curve_test::kEachSectionPath, curve_test::SectionPathName);

// Curves of different records may be computed on different threads at once, the first computation
// included (the shared grid is built then).
TEST(ChannelCurvesThreads, RecordsOfTheirOwnOnTwoThreads) {
    engine_test::ModelScope model{0x24};
    auto first = std::make_unique<Profile>(), second = std::make_unique<Profile>();
    first->channels[0].bypass = second->channels[0].bypass = 0;
    first->channels[0].bands[10].eqGain = second->channels[0].bands[10].eqGain = 6.0f;
    std::thread other([&] { CalcChannelCurves(*second, 0, false, CURVE_POINTS); });
    CalcChannelCurves(*first, 0, false, CURVE_POINTS);
    other.join();
    EXPECT_EQ(first->gainCurve[0], second->gainCurve[0]);
    EXPECT_EQ(first->freqGrid[0], second->freqGrid[0]);
    EXPECT_GT(*std::max_element(first->gainCurve[0].begin(), first->gainCurve[0].end()), 5.9);  // the band
}

}  // namespace
