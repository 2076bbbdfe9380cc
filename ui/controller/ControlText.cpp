/*
 * Turns numbers into field texts and control names through one variadic formatter that the other
 * functions here share.
 */
#include "ui/controller/ControlText.h"

#include <cstdarg>

#include "platform/WideFormat.h"
#include "toolkit/LanguageTables.h"
#include "ui/controller/ControlBinding.h"

std::wstring FormatText(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = platform::FormatWide(format, args, 1023);
    va_end(args);
    return text;
}

std::wstring VolumeText(int db, bool atMinimum) {
    // At the minimum, db is ignored whatever its value.
    return atMinimum ? toolkit::language::Text(L"${off}") : FormatText(L"%d", db);
}

std::wstring TruncatedDelayText(float delayMs, int unit) {
    switch (unit) {
        case DELAY_UNIT_CM:
            // The cast comes last, so only the final fraction is dropped: 1 ms gives 34.6, shown
            // as 34.
            return FormatText(L"%d", static_cast<int>(delayMs * 519.0f * 1000.0f / 15.0f / 1000.0f));
        case DELAY_UNIT_INCH:
            return FormatText(L"%d", static_cast<int>(delayMs * 204.0f * 1000.0f / 15.0f / 1000.0f));
        // Any unit other than cm or inch, not just DELAY_UNIT_MS, is shown as milliseconds.
        default:
            return FormatText(L"%.3f", static_cast<double>(delayMs));
    }
}

std::wstring ControlBinder::NumberedName(const wchar_t* pattern, int number) { return FormatText(pattern, number); }
