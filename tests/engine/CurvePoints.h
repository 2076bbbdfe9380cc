// Evaluation points for the response routines in the curve tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/ResponseCurves.h"

namespace curve_test {

constexpr int kDevicePoints = 512;

// The given frequencies followed by 24000 Hz (the Nyquist frequency the routines read from the
// second-to-last point) and 48000 Hz, so a routine evaluates exactly at the chosen frequencies.
inline std::vector<double> PointsAt(std::initializer_list<double> frequencies) {
    std::vector<double> points(frequencies);
    points.push_back(24000.0);
    points.push_back(48000.0);
    return points;
}

// The 512-point grid of every curve.
inline std::vector<double> DeviceGrid() {
    std::vector<double> grid(kDevicePoints);
    LogFrequencyGrid(CURVE_SAMPLE_RATE, kDevicePoints, grid.data());
    return grid;
}

}  // namespace curve_test
