// Output types: the code (0 to 24) of the speaker an output drives, with its group, frequency parts,
// left/right partner, menu and label texts and default crossover.
#pragma once

#include <array>

#include "engine/Crossover.h"

inline constexpr int OUTPUT_TYPE_COUNT = 25;

struct OutputTypeInfo {
    int groupFirst, groupLast;  // codes of the speaker group the code belongs to
    int parts;                  // 4 high, 2 mid, 1 low; subwoofers: 4 left, 2 right, 7 both plus low
    int partner;                // the same speaker on the other side, 0 = none
    const wchar_t* menuName;    // the output menu's item name
    const wchar_t* menuText;    // the item's text key
    const wchar_t* labelKey;    // the channel label's text key
    int hpFs, hpSlope, lpFs, lpSlope, filterType, bpType;  // the default crossover
};

// clang-format off
inline constexpr std::array<OutputTypeInfo, OUTPUT_TYPE_COUNT> OUTPUT_TYPE_TABLE = {{
    {1, 6, 0, 0, L"output_item_empty", L"${empty}", L"${empty}", 20, 0, 20000, 0, 3, 0},
    {1, 6, 4, 7, L"output_menu_front_left_high_freq", L"${tweeter}", L"${front_left_tweeter}", 3400, 2, 20000, 0, 3, 1},
    {1, 6, 2, 8, L"output_menu_front_left_mid_freq", L"${midrange}", L"${front_left_midrange}", 600, 2, 1900, 2, 3, 3},
    {1, 6, 1, 9, L"output_menu_front_left_low_freq", L"${woofer}", L"${front_left_woofer}", 70, 3, 320, 2, 3, 3},
    {1, 6, 6, 10, L"output_menu_front_left_mid_high_freq", L"${midrange_tweeter}", L"${front_left_mid_twee}", 600, 2, 20000, 0, 3, 1},
    {1, 6, 3, 11, L"output_menu_front_left_mid_low_freq", L"${midrange_woofer}", L"${front_left_mid_woof}", 70, 2, 1900, 2, 3, 3},
    {1, 6, 7, 12, L"output_menu_front_left_all_freq", L"${full}", L"${front_left_full}", 20, 0, 20000, 0, 3, 0},
    {7, 12, 4, 1, L"output_menu_front_right_high_freq", L"${tweeter}", L"${front_right_tweeter}", 3400, 2, 20000, 0, 3, 1},
    {7, 12, 2, 2, L"output_menu_front_right_mid_freq", L"${midrange}", L"${front_right_midrange}", 600, 2, 1900, 2, 3, 3},
    {7, 12, 1, 3, L"output_menu_front_right_low_freq", L"${woofer}", L"${front_right_woofer}", 70, 3, 320, 2, 3, 3},
    {7, 12, 6, 4, L"output_menu_front_right_mid_high_freq", L"${midrange_tweeter}", L"${front_right_mid_twee}", 600, 2, 20000, 0, 3, 1},
    {7, 12, 3, 5, L"output_menu_front_right_mid_low_freq", L"${midrange_woofer}", L"${front_right_mid_woof}", 70, 2, 1900, 2, 3, 3},
    {7, 12, 7, 6, L"output_menu_front_right_all_freq", L"${full}", L"${front_right_full}", 20, 0, 20000, 0, 3, 0},
    {13, 15, 4, 16, L"output_menu_rear_left_high_freq", L"${tweeter}", L"${rear_left_tweeter}", 3400, 2, 20000, 0, 3, 1},
    {13, 15, 1, 17, L"output_menu_rear_left_low_freq", L"${woofer}", L"${rear_left_woofer}", 70, 3, 320, 2, 3, 3},
    {13, 15, 7, 18, L"output_menu_rear_left_all_freq", L"${full}", L"${rear_left_full}", 20, 0, 20000, 0, 3, 0},
    {16, 18, 4, 13, L"output_menu_rear_right_high_freq", L"${tweeter}", L"${rear_right_tweeter}", 3400, 2, 20000, 0, 3, 1},
    {16, 18, 1, 14, L"output_menu_rear_right_low_freq", L"${woofer}", L"${rear_right_woofer}", 70, 3, 320, 2, 3, 3},
    {16, 18, 7, 15, L"output_menu_rear_right_all_freq", L"${full}", L"${rear_right_full}", 20, 0, 20000, 0, 3, 0},
    {19, 21, 4, 0, L"output_menu_center_high_freq", L"${tweeter}", L"${center_tweeter}", 3400, 2, 20000, 0, 3, 1},
    {19, 21, 1, 0, L"output_menu_center_low_freq", L"${woofer}", L"${center_woofer}", 70, 3, 320, 2, 3, 3},
    {19, 21, 7, 0, L"output_menu_center_all_freq", L"${full}", L"${center_full}", 20, 0, 20000, 0, 3, 0},
    {22, 24, 4, 23, L"output_menu_subwoof_left", L"${left_subwoofer}", L"${left_subwoofer_freq}", 30, 4, 50, 2, 1, 3},
    {22, 24, 2, 22, L"output_menu_subwoof_right", L"${right_subwoofer}", L"${right_subwoofer_freq}", 30, 4, 50, 2, 1, 3},
    {22, 24, 7, 0, L"output_menu_subwoof_low", L"${woofer}", L"${subwoofer_freq}", 30, 4, 50, 2, 1, 3},
}};
// clang-format on

// One row of the output menu: item name, item text key, channel label key (empty for group rows).
struct OutputMenuRow {
    const wchar_t* itemName;
    const wchar_t* menuText;
    const wchar_t* labelKey;
};

namespace output_menu_rows {
constexpr OutputMenuRow Group(const wchar_t* name, const wchar_t* text) { return {name, text, L""}; }
constexpr OutputMenuRow Code(int code) {
    const OutputTypeInfo& t = OUTPUT_TYPE_TABLE[static_cast<std::size_t>(code)];
    return {t.menuName, t.menuText, t.labelKey};
}
}  // namespace output_menu_rows

// The output menu in its order: group rows, the codes under them, the empty item, and an end row of
// three empty texts.
// clang-format off
inline constexpr std::array<OutputMenuRow, 34> OUTPUT_MENU_TABLE = [] {
    using namespace output_menu_rows;
    return std::array<OutputMenuRow, 34>{
        Group(L"output_menu_front", L"${front}"),
        Group(L"output_menu_front_left", L"${left}"), Code(1), Code(2), Code(3), Code(4), Code(5), Code(6),
        Group(L"output_menu_front_right", L"${right}"), Code(7), Code(8), Code(9), Code(10), Code(11), Code(12),
        Group(L"output_menu_rear", L"${rear}"),
        Group(L"output_menu_rear_left", L"${left}"), Code(13), Code(14), Code(15),
        Group(L"output_menu_rear_right", L"${right}"), Code(16), Code(17), Code(18),
        Group(L"output_menu_center", L"${center}"), Code(19), Code(20), Code(21),
        Group(L"output_menu_subwoof", L"${subwoofer}"), Code(22), Code(23), Code(24),
        Code(0),
        OutputMenuRow{L"", L"", L""},
    };
}();
// clang-format on

// The partner code; 0 for codes without a partner and for any code outside 1..24.
int GetPairedOutputType(int code);

// The code's default crossover; a code outside 0..24 gives that of code 0.
Crossover GetDefaultCrossover(int code);

// OutputNameMap: code to menu item name, filled when the controller is built and cleared when it goes.
// UI thread only.
void InitOutputNameMap();
void ClearOutputNameMap();

// The code's menu item name from OutputNameMap; null for a code not in it.
const wchar_t* GetOutputMenuName(int code);
// The channel label key of the code's menu item name; null when the code has no name.
const wchar_t* GetOutputLabelKey(int code);
// The first code, ascending, whose menu item name equals the text (case-sensitive); -1 when none.
int GetOutputTypeByName(const wchar_t* name);
// The label key / menu text key of the first OUTPUT_MENU_TABLE row with that item name (the end row
// included); null when no row has it.
const wchar_t* GetOutputLabelText(const wchar_t* name);
const wchar_t* GetOutputMenuText(const wchar_t* name);
