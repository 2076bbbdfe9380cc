// The calibration view (layout tag "CurveAc"): for up to eight output channels, the equaliser
// response the calibration computed (512-point curves) and the spectrum it measured (121-point
// curves), over a logarithmic frequency axis from MIN_FREQ to MAX_FREQ and a level axis from -20 to
// +20 dB. It only draws and takes no input but the focus. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/Profile.h"
#include "ui/controls/CurveView.h"

// One channel's measured spectrum.
inline constexpr int SPECTRUM_POINTS = 121;
using SpectrumCurve = std::array<double, SPECTRUM_POINTS>;

class UIEqualizerAc : public CurveView {
public:
    static constexpr int kMaxChannels = MAX_OUTPUT_CHANNELS;

    static constexpr std::array<toolkit::ARGB, kMaxChannels> eqColours = {
        0xFFFF0000, 0xFFFF8040, 0xFFFFFF37, 0xFFB7FF4A, 0xFF00AEAE, 0xFF0000E3, 0xFF8600FF, 0xFFF00078};
    static constexpr std::array<toolkit::ARGB, kMaxChannels> spectrumColours = {
        0xFFEF0000, 0xFFEF7030, 0xFFEFEF27, 0xFFA7EF3A, 0xFF009E9E, 0xFF0000D3, 0xFF7600EF, 0xFFE00068};
    static constexpr toolkit::ARGB gridColour = 0xFF444444;
    static constexpr std::array<int, 6> levelLines = {-15, -10, -5, 5, 10, 15};
    static constexpr int maxDb = 20;
    static constexpr int minDb = -20;

    std::wstring_view GetClass() const override;
    void DoEvent(toolkit::TEventUI& event) override;
    void DoPaint(toolkit::Canvas& canvas, const toolkit::Rect& dirty) override;

    // n channels (at most 8) with their show flags; every other channel is cleared. n of 0 or less
    // changes nothing. The int is not used.
    void SetEqCurves(std::span<const Curve> freq, std::span<const Curve> gain, int n, int,
                     std::span<const std::uint8_t> show);
    void SetSpectrumCurves(std::span<const SpectrumCurve> freq, std::span<const SpectrumCurve> level, int n, int,
                           std::span<const std::uint8_t> show);

    // Positions on the plot as the last paint took it (the control's position).
    float FreqToX(float freq) const;
    float GainToY(float gain) const;

    int EqCount() const { return eqCount; }
    int SpectrumCount() const { return spectrumCount; }
    bool IsEqShown(int channel) const { return channel >= 0 && channel < kMaxChannels && eqShow[channel] != 0; }
    bool IsSpectrumShown(int channel) const {
        return channel >= 0 && channel < kMaxChannels && spectrumShow[channel] != 0;
    }
    const Curve& EqGain(int channel) const { return eqGain[static_cast<std::size_t>(channel)]; }
    const SpectrumCurve& SpectrumLevel(int channel) const { return spectrumLevel[static_cast<std::size_t>(channel)]; }

private:
    void TakePlot();

    toolkit::Rect plot;
    float zeroY = 0;
    int eqCount = 0;
    std::array<std::uint8_t, kMaxChannels> eqShow{};
    std::array<Curve, kMaxChannels> eqFreq{};
    std::array<Curve, kMaxChannels> eqGain{};
    int spectrumCount = 0;
    std::array<std::uint8_t, kMaxChannels> spectrumShow{};
    std::array<SpectrumCurve, kMaxChannels> spectrumFreq{};
    std::array<SpectrumCurve, kMaxChannels> spectrumLevel{};
};
