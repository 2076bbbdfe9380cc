// One output channel's response curves in the live Profile: EqualizerManager::CalcChannelCurves calls
// CalcChannelCurves on its live record. Every band drag recomputes a channel, so this is the fast path:
// the grid's points are formed once and every band and filter section is evaluated on them together.
#pragma once

#include "engine/Crossover.h"
#include "engine/Profile.h"

// Writes live.hpCurve and live.lpCurve (the channel's high-pass and low-pass levels, 0 dB for a side
// that is off) and, when the channel has bands, live.freqGrid[ch] and live.gainCurve[ch] = high-pass
// + low-pass + every band's level, in dB on LogFrequencyGrid(48000, n). A band contributes 0 dB when
// eqBypassed, when it is disabled, or when it cannot be designed (Q or frequency not above 0, values
// not finite). Callers pass n = CURVE_POINTS; the buffers take the first CURVE_POINTS values. Nothing is
// written for a channel outside 0..7 or n < 2. The Profile must be used by one thread at a time.
void CalcChannelCurves(Profile& live, int ch, bool eqBypassed, unsigned n);

namespace curves {

// A crossover side is off when its bypass is set or its slope is not above 0 (files may store either).
inline bool FilterIsOff(const Filter& f) { return f.bypass != 0 || f.slope <= 0; }

// The channel's band count, held to its band storage (files may store any eqSize): 0 without bands.
int ChannelBandCount(const Profile& live, int ch);

}  // namespace curves
