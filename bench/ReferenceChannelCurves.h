// The straightforward form of CalcChannelCurves: every filter side and every band through its own
// response routine, one logarithm per section and point, summed band by band. It is the yardstick the
// fast path is timed against and checked against (to 1e-9 dB, in the engine tests).
#pragma once

#include "engine/Profile.h"

void ReferenceChannelCurves(Profile& live, int ch, bool eqBypassed, unsigned n);
