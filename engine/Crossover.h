// A channel's crossover: its high-pass and low-pass filters.
#pragma once

#include "engine/SettingsConstants.h"

// One side of a crossover. A slope of 0 means the filter is off, and then bypass is 1.
struct Filter {
    int fs = 0;     // corner frequency, Hz
    int type = 1;   // family 1 to 3
    int slope = 0;  // order; 0 = off
    int bypass = 0;

    constexpr Filter() = default;
    constexpr Filter(int fs_, int type_, int slope_) : fs(fs_), type(type_), slope(slope_), bypass(slope_ == 0) {}
};

struct Crossover {
    int bpType = 0;  // 0 none, 1 high-pass only, 2 low-pass only, 3 both
    Filter hp{20, 1, 0};
    Filter lp{20000, 1, 0};

    constexpr Crossover() = default;
    // bpType follows the slopes here only; the setters below leave it as it is.
    constexpr Crossover(int hpFs, int hpType, int hpSlope, int lpFs, int lpType, int lpSlope)
        : bpType((hpSlope != 0 ? 1 : 0) + (lpSlope != 0 ? 2 : 0)),
          hp(hpFs, hpType, hpSlope),
          lp(lpFs, lpType, lpSlope) {}

    int GetHpFs() const { return hp.fs; }
    int GetHpType() const { return hp.type; }
    int GetHpSlope() const { return hp.slope; }
    int GetHpBypass() const { return hp.bypass; }
    int GetLpFs() const { return lp.fs; }
    int GetLpType() const { return lp.type; }
    int GetLpSlope() const { return lp.slope; }
    int GetLpBypass() const { return lp.bypass; }

    // A corner outside MIN_FREQ..MAX_FREQ, above as well as below, is stored as MIN_FREQ.
    void SetHpFs(int hz) { hp.fs = ClampedFs(hz); }
    void SetLpFs(int hz) { lp.fs = ClampedFs(hz); }
    // A type other than 1, 2 or 3 is stored as 1; returns the stored type.
    int SetHpType(int type) { return hp.type = ValidType(type); }
    int SetLpType(int type) { return lp.type = ValidType(type); }
    // A negative slope is stored as 0; the side's bypass follows the stored slope.
    void SetHpSlope(int slope) { SetSlope(hp, slope); }
    void SetLpSlope(int slope) { SetSlope(lp, slope); }
    void SetHpBypass(int bypass) { hp.bypass = bypass; }
    void SetLpBypass(int bypass) { lp.bypass = bypass; }

private:
    static int ClampedFs(int hz) { return hz >= MIN_FREQ && hz <= MAX_FREQ ? hz : MIN_FREQ; }
    static int ValidType(int type) { return type >= 1 && type <= 3 ? type : 1; }
    static void SetSlope(Filter& side, int slope) {
        side.slope = slope < 0 ? 0 : slope;
        side.bypass = side.slope == 0 ? 1 : 0;
    }
};
