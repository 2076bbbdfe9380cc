// The texts the tuning controller writes into the main window's fields.
#pragma once

#include <string>

// printf-style wide text (wide arguments with %ls), at most 1023 characters.
std::wstring FormatText(const wchar_t* format, ...);

// A volume field: "%d" of the dB value, or the language text of "${off}" when the slider that goes
// with it stands at its minimum.
std::wstring VolumeText(int db, bool atMinimum);

// Units of the delay fields (EqualizerManager::delayUnit).
inline constexpr int DELAY_UNIT_MS = 0;
inline constexpr int DELAY_UNIT_CM = 1;
inline constexpr int DELAY_UNIT_INCH = 2;

// A delay field in the full refresh: "%.3f" ms, or whole cm (ms x 519 / 15) or inch (ms x 204 / 15),
// truncated toward zero in single precision.
std::wstring TruncatedDelayText(float delayMs, int unit);
