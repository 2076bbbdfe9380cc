/*
 * Turns a corner frequency, an order and a family into pole coefficients and cosines for up to
 * four cascaded sections. DesignCrossover settles the family first, then the order and the clamped
 * angular frequency, and fills the slots while counting down the order still to be built.
 * Second-order slots take their damping from a formula, a table or the fixed value 1. Numerators
 * are not formed here, so outside the Bessel family a low-pass and a high-pass of the same corner
 * get the same p and c.
 */
#include "engine/CrossoverDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ResponseCurves.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The corner range 0.0025 Hz .. 22000 Hz, as normalised angular frequencies at 48000 Hz.
constexpr double kMinW = kTwoPi * 5.208333333e-8;
constexpr double kMaxW = kTwoPi * 0.4583333333;

constexpr int kMaxOrder = 8;
constexpr int kSections = 4;

// 1/Q of each second-order section of a Linkwitz-Riley filter, by order / 2 (row 0 unused).
constexpr double kLinkwitzRileyDamping[5][kSections] = {
    {0.0, 0.0, 0.0, 0.0},
    {2.0, 0.0, 0.0, 0.0},
    {1.4142135624, 1.4142135624, 0.0, 0.0},
    {2.0, 1.0, 1.0, 0.0},
    {1.8477590650, 0.7653668647, 1.8477590650, 0.7653668647},
};

// Delay-normalised Bessel filters: overall frequency scale by order (index 0 unused), the real pole of
// the first-order section by section index, and damping and frequency factor of the second-order
// sections by order and section.
constexpr double kBesselScale[kMaxOrder + 1] = {0.0,          1.0,          0.5773502692, 0.4030076571, 0.3086066999,
                                                0.2496411504, 0.2093977333, 0.1802208568, 0.1581178777};
// Indexed by section, not by order: the first-order section of order 1, 3, 5 or 7 falls in slot 0,
// 1, 2 or 3.
constexpr double kBesselRealPole[kSections] = {1.0, 2.3221853546, 3.6467385953, 4.9717868586};
constexpr double kBesselDamping[kMaxOrder + 1][kSections] = {
    {0.0, 0.0, 0.0, 0.0},
    {0.0, 0.0, 0.0, 0.0},
    {1.7320508076, 0.0, 0.0, 0.0},
    {1.4470803599, 0.0, 0.0, 0.0},
    {1.9159489237, 1.2414059301, 0.0, 0.0},
    {1.7745107195, 1.0911344114, 0.0, 0.0},
    {1.9595631418, 1.6361402521, 0.9772172032, 0.0},
    {1.8784433114, 1.5132682086, 0.8878963849, 0.0},
    {1.9763194659, 1.7869614419, 1.4067624418, 0.8158806765},
};
constexpr double kBesselFrequency[kMaxOrder + 1][kSections] = {
    {0.0, 0.0, 0.0, 0.0},
    {0.0, 0.0, 0.0, 0.0},
    {1.7320508076, 0.0, 0.0, 0.0},
    {2.5415414011, 0.0, 0.0, 0.0},
    {3.0232649388, 3.3893657927, 0.0, 0.0},
    {3.7778936609, 4.2610228013, 0.0, 0.0},
    {4.3360270513, 4.5664891522, 5.1491771521, 0.0},
    {5.0662061498, 5.3792700335, 6.0495276805, 0.0},
    {5.6548408694, 5.8253532155, 6.2104149036, 6.9593116508},
};

// Keeps w strictly between 0 and pi, so sin(w) stays positive; at w = 0 the first-order pole
// formula would be 0 / 0.
double ClampW(double w) { return std::clamp(w, kMinW, kMaxW); }

int FilterOrder(int slope, int type) {
    int order = slope;
    if (type == CROSSOVER_Q1) order = 2;
    // A Linkwitz-Riley filter is a Butterworth filter applied twice, so an odd slope is rounded
    // up: 3 becomes 4. The clamp comes last, so 9 becomes 10 and then 8.
    if (type == CROSSOVER_LINKWITZ_RILEY && order % 2 != 0) ++order;
    return std::clamp(order, 1, kMaxOrder);
}

// A low-pass moves a Bessel section's frequency up by the factor, a high-pass down.
double Scaled(double w, double factor, bool lowPass) { return lowPass ? w * factor : w / factor; }

}  // namespace

CrossoverSections DesignCrossover(int lowPass, double freqHz, int slope, int type) {
    if (type < CROSSOVER_Q1 || type > CROSSOVER_BESSEL) type = CROSSOVER_BUTTERWORTH;
    const bool low = lowPass == 1;
    const int order = FilterOrder(slope, type);
    const bool bessel = type == CROSSOVER_BESSEL;
    const double w = ClampW(kTwoPi * freqHz / CURVE_SAMPLE_RATE);

    CrossoverSections out;
    int remaining = order;
    for (int i = 0; i < kSections; ++i) {
        double ws = bessel ? Scaled(w, kBesselScale[order], low) : w;
        if (remaining == 0) {
            out.p[i] = 0.0;
            out.c[i] = std::cos(ws);
            out.kind[i] = SECTION_NONE;
        } else if (remaining == 1) {
            if (bessel) ws = ClampW(Scaled(ws, kBesselRealPole[i], low));
            // Bilinear transform of one real pole; at 12000 Hz the cosine is 0 and the sine 1, so
            // p is 0.
            out.p[i] = (std::cos(ws) + std::sin(ws) - 1.0) / (std::cos(ws) - std::sin(ws) - 1.0);
            out.c[i] = std::cos(ws);
            out.kind[i] = SECTION_FIRST_ORDER;
            remaining -= 1;
        } else {
            double d = 1.0;
            switch (type) {
                case CROSSOVER_BUTTERWORTH: {
                    // k counts down so that the most damped section comes first: order 4 gives
                    // 2·sin(3π/8) = 1.848, then 2·sin(π/8) = 0.765.
                    const int k = order / 2 - 1 - i;
                    d = 2.0 * std::sin((2 * k + 1) * std::numbers::pi / (2 * order));
                    break;
                }
                case CROSSOVER_LINKWITZ_RILEY:
                    d = kLinkwitzRileyDamping[order / 2][i];
                    break;
                case CROSSOVER_BESSEL:
                    d = kBesselDamping[order][i];
                    // The two Bessel factors can carry a clamped w out of range, hence the second
                    // clamp. A fourth-order low-pass at 1000 Hz gets sections at 1000 · 0.3086 ·
                    // 3.0233 = 933 Hz and 1000 · 0.3086 · 3.3894 = 1046 Hz.
                    ws = ClampW(Scaled(ws, kBesselFrequency[order][i], low));
                    break;
                default:
                    break;
            }
            // With d and sin(ws) positive, p stays below 1 in magnitude, which together with |c| <
            // 1 keeps the poles inside the unit circle.
            out.p[i] = (2.0 - d * std::sin(ws)) / (2.0 + d * std::sin(ws));
            out.c[i] = std::cos(ws);
            out.kind[i] = SECTION_SECOND_ORDER;
            remaining -= 2;
        }
    }
    return out;
}
