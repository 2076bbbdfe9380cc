// The frequency grid of every response curve and the evaluation of filter sections on it. Pure
// functions: they touch only their arguments and may run on any thread.
#pragma once

// Every curve of the curve editor and the calibration view: 512 points for a 48 kHz device.
constexpr double CURVE_SAMPLE_RATE = 48000.0;

// The `mode` argument of the evaluation routines.
constexpr int CURVE_MAGNITUDE = 1;  // |H|
constexpr int CURVE_DECIBEL = 2;    // 10·log10(|H|^2)

// out[0..n-2] = 10^(i·L/(n-1)) for i = 1..n-1 with L = log10(fs/2), so out[n-2] is fs/2 (the Nyquist
// frequency of every evaluation) and out[n-1] = fs. Nothing is written for n <= 0.
void LogFrequencyGrid(double fs, int n, double* out);

// The response of `sections` cascaded sections of order `order`; num and den hold sections groups of
// order + 1 coefficients (den's first coefficient of each group is taken as 1 and never read).
// gridPhase holds the frequencies on entry (gridPhase[n-2] is the Nyquist frequency) and the phase in
// radians on return. CURVE_DECIBEL: level = 10·log10(|H|^2), and a level of -80 dB or below reads as
// -400 dB with phase 0; any other mode: level = |H|. Returns n, or 0 (nothing written) when n < 2.
int CascadeResponse(const double* num, const double* den, int order, int sections, double* level, double* gridPhase,
                    int n, int mode);

// One section whose numerator and denominator orders differ, evaluated as CascadeResponse does but
// without the -80 dB floor: a zero response reads as -inf dB.
int SectionResponse(const double* num, int numOrder, const double* den, int denOrder, double* level, double* gridPhase,
                    int n, int mode);
