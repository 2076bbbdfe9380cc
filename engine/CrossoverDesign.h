// The crossover's high-pass and low-pass filters in four families, designed as up to four sections
// for the 48000 Hz device. Pure functions.
#pragma once

#include <array>

// Filter families; a type outside 0..3 is designed as Butterworth, which is what the setters store.
constexpr int CROSSOVER_Q1 = 0;  // second order, Q 1, whatever the slope
constexpr int CROSSOVER_BUTTERWORTH = 1;
constexpr int CROSSOVER_LINKWITZ_RILEY = 2;
constexpr int CROSSOVER_BESSEL = 3;

// Section kinds.
constexpr int SECTION_NONE = -1;
constexpr int SECTION_FIRST_ORDER = 0;
constexpr int SECTION_SECOND_ORDER = 1;

// One filter as up to four sections: second-order ones first, an odd order ends with one first-order.
struct CrossoverSections {
    std::array<double, 4> p{};                // pole coefficient
    std::array<double, 4> c{};                // cosine of the section's normalised angular frequency
    std::array<int, 4> kind{-1, -1, -1, -1};  // SECTION_*
};

// Designs the low-pass (lowPass 1) or high-pass (lowPass 0) filter of corner frequency freqHz; slope
// is the order (1..8 after the family's rules), type the family. Corners are held to 0.0025..22000 Hz.
CrossoverSections DesignCrossover(int lowPass, double freqHz, int slope, int type);
