/*
 * Answers questions about output codes from two constant tables: lookups by code index the type
 * table directly, while lookups of texts scan the menu table for an item name. Names by code go
 * through a map that starts empty, so code and name lookups find nothing before InitOutputNameMap
 * or after ClearOutputNameMap. The Profile queries combine the type table with the record's
 * outputs to tell which codes are present, which would overlap and whether two channels could be
 * linked.
 */
#include "engine/OutputTypes.h"

#include <map>
#include <string_view>

#include "engine/Profile.h"

namespace {

// Output menu item names by code; empty until InitOutputNameMap.
std::map<int, const wchar_t*> OutputNameMap;

bool IsOutputType(int code) { return code >= 0 && code < OUTPUT_TYPE_COUNT; }

// Has no range check, and a negative code would turn into a huge index in the cast, so callers
// must test the code first.
const OutputTypeInfo& Info(int code) { return OUTPUT_TYPE_TABLE[static_cast<std::size_t>(code)]; }

const OutputMenuRow* FindMenuRow(const wchar_t* name) {
    if (!name) return nullptr;
    for (const OutputMenuRow& row : OUTPUT_MENU_TABLE) {
        if (std::wstring_view(row.itemName) == name) return &row;
    }
    return nullptr;
}

// Links stay within channels 1 to 6 or within channels 7 and 8.
constexpr bool SameChannelGroup(int a, int b) { return (a < WIDE_BAND_CHANNELS) == (b < WIDE_BAND_CHANNELS); }

// The table's bpType column is what the crossover's constructor derives from the slopes.
constexpr bool BpTypesAgree() {
    for (const OutputTypeInfo& t : OUTPUT_TYPE_TABLE) {
        if (Crossover(t.hpFs, t.filterType, t.hpSlope, t.lpFs, t.filterType, t.lpSlope).bpType != t.bpType) {
            return false;
        }
    }
    return true;
}
// Checked at compile time: a table edit whose bpType disagrees with its slopes stops the build.
static_assert(BpTypesAgree());

}  // namespace

int GetPairedOutputType(int code) { return code >= 1 && code < OUTPUT_TYPE_COUNT ? Info(code).partner : 0; }

Crossover GetDefaultCrossover(int code) {
    const OutputTypeInfo& t = Info(IsOutputType(code) ? code : 0);
    return Crossover(t.hpFs, t.filterType, t.hpSlope, t.lpFs, t.filterType, t.lpSlope);
}

void InitOutputNameMap() {
    for (int code = 0; code < OUTPUT_TYPE_COUNT; ++code) OutputNameMap[code] = Info(code).menuName;
}

void ClearOutputNameMap() { OutputNameMap.clear(); }

const wchar_t* GetOutputMenuName(int code) {
    const auto it = OutputNameMap.find(code);
    return it == OutputNameMap.end() ? nullptr : it->second;
}

const wchar_t* GetOutputLabelKey(int code) {
    const wchar_t* name = GetOutputMenuName(code);
    return name ? GetOutputLabelText(name) : nullptr;
}

int GetOutputTypeByName(const wchar_t* name) {
    if (!name) return -1;
    for (const auto& [code, itemName] : OutputNameMap) {
        if (std::wstring_view(itemName) == name) return code;
    }
    return -1;
}

const wchar_t* GetOutputLabelText(const wchar_t* name) {
    const OutputMenuRow* row = FindMenuRow(name);
    return row ? row->labelKey : nullptr;
}

const wchar_t* GetOutputMenuText(const wchar_t* name) {
    const OutputMenuRow* row = FindMenuRow(name);
    return row ? row->menuText : nullptr;
}

bool Profile::HasOutputType(int code) const {
    for (int type : outputs) {
        if (type == code) return true;
    }
    return false;
}

bool Profile::IsOutputTypeFree(int code, int channel) const {
    if (!IsOutputType(code)) return false;
    const OutputTypeInfo& wanted = Info(code);
    for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) {
        // The channel's own code does not count against it, because the new code would replace it.
        if (c == channel) continue;
        const int other = outputs[c];
        // Groups start at 1 or higher, so an output set to 0 is skipped here and blocks nothing.
        if (other < wanted.groupFirst || other > wanted.groupLast) continue;
        // Parts are bits: code 5 (parts 3) clashes with code 3 (parts 1) on another channel
        // because 3 & 1 is 1, while code 1 (parts 4) can stand beside code 5.
        if (Info(other).parts & wanted.parts) return false;
    }
    return true;
}

bool Profile::HasLinkablePair() const {
    for (int i = 0; i < MAX_OUTPUT_CHANNELS; ++i) {
        const int partner = GetPairedOutputType(outputs[i]);
        if (partner == 0) continue;
        for (int j = 0; j < MAX_OUTPUT_CHANNELS; ++j) {
            if (j == i || outputs[j] != partner) continue;
            if (SameChannelGroup(i, j)) return true;
            break;  // only the first channel carrying the partner counts
        }
    }
    return false;
}
