/*
 * Checks the output type codes 0 to 24 and the rules a Profile applies when it assigns them to
 * channels. One table of expected values, kTypes, drives the tests of names, labels, partners,
 * default crossovers and menu order. Lookups between a code and its name need the name map, which
 * ModelScope builds and clears again, while the menu and label texts are found by item name
 * without it. The Profile tests write channel assignments straight into outputs and then ask which
 * types are still free and whether a pair can be linked.
 */
#include "engine/OutputTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Profile.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine_test::ModelScope;

// Expected values for one type code. Rows stand in code order, since the tests below also use the
// code as an index into kTypes. A partner of 0 means the type has none, and a slope of 0 means
// that side of the crossover is bypassed.
struct TypeCase {
    int code;
    const wchar_t* menuName;
    const wchar_t* menuText;
    const wchar_t* labelKey;
    int partner;
    int hpFs, hpSlope, lpFs, lpSlope, type, bpType;
};

// clang-format off
const std::vector<TypeCase> kTypes = {
    {0, L"output_item_empty", L"${empty}", L"${empty}", 0, 20, 0, 20000, 0, 3, 0},
    {1, L"output_menu_front_left_high_freq", L"${tweeter}", L"${front_left_tweeter}", 7, 3400, 2, 20000, 0, 3, 1},
    {2, L"output_menu_front_left_mid_freq", L"${midrange}", L"${front_left_midrange}", 8, 600, 2, 1900, 2, 3, 3},
    {3, L"output_menu_front_left_low_freq", L"${woofer}", L"${front_left_woofer}", 9, 70, 3, 320, 2, 3, 3},
    {4, L"output_menu_front_left_mid_high_freq", L"${midrange_tweeter}", L"${front_left_mid_twee}", 10, 600, 2, 20000, 0, 3, 1},
    {5, L"output_menu_front_left_mid_low_freq", L"${midrange_woofer}", L"${front_left_mid_woof}", 11, 70, 2, 1900, 2, 3, 3},
    {6, L"output_menu_front_left_all_freq", L"${full}", L"${front_left_full}", 12, 20, 0, 20000, 0, 3, 0},
    {7, L"output_menu_front_right_high_freq", L"${tweeter}", L"${front_right_tweeter}", 1, 3400, 2, 20000, 0, 3, 1},
    {8, L"output_menu_front_right_mid_freq", L"${midrange}", L"${front_right_midrange}", 2, 600, 2, 1900, 2, 3, 3},
    {9, L"output_menu_front_right_low_freq", L"${woofer}", L"${front_right_woofer}", 3, 70, 3, 320, 2, 3, 3},
    {10, L"output_menu_front_right_mid_high_freq", L"${midrange_tweeter}", L"${front_right_mid_twee}", 4, 600, 2, 20000, 0, 3, 1},
    {11, L"output_menu_front_right_mid_low_freq", L"${midrange_woofer}", L"${front_right_mid_woof}", 5, 70, 2, 1900, 2, 3, 3},
    {12, L"output_menu_front_right_all_freq", L"${full}", L"${front_right_full}", 6, 20, 0, 20000, 0, 3, 0},
    {13, L"output_menu_rear_left_high_freq", L"${tweeter}", L"${rear_left_tweeter}", 16, 3400, 2, 20000, 0, 3, 1},
    {14, L"output_menu_rear_left_low_freq", L"${woofer}", L"${rear_left_woofer}", 17, 70, 3, 320, 2, 3, 3},
    {15, L"output_menu_rear_left_all_freq", L"${full}", L"${rear_left_full}", 18, 20, 0, 20000, 0, 3, 0},
    {16, L"output_menu_rear_right_high_freq", L"${tweeter}", L"${rear_right_tweeter}", 13, 3400, 2, 20000, 0, 3, 1},
    {17, L"output_menu_rear_right_low_freq", L"${woofer}", L"${rear_right_woofer}", 14, 70, 3, 320, 2, 3, 3},
    {18, L"output_menu_rear_right_all_freq", L"${full}", L"${rear_right_full}", 15, 20, 0, 20000, 0, 3, 0},
    {19, L"output_menu_center_high_freq", L"${tweeter}", L"${center_tweeter}", 0, 3400, 2, 20000, 0, 3, 1},
    {20, L"output_menu_center_low_freq", L"${woofer}", L"${center_woofer}", 0, 70, 3, 320, 2, 3, 3},
    {21, L"output_menu_center_all_freq", L"${full}", L"${center_full}", 0, 20, 0, 20000, 0, 3, 0},
    {22, L"output_menu_subwoof_left", L"${left_subwoofer}", L"${left_subwoofer_freq}", 23, 30, 4, 50, 2, 1, 3},
    {23, L"output_menu_subwoof_right", L"${right_subwoofer}", L"${right_subwoofer_freq}", 22, 30, 4, 50, 2, 1, 3},
    {24, L"output_menu_subwoof_low", L"${woofer}", L"${subwoofer_freq}", 0, 30, 4, 50, 2, 1, 3},
};
// clang-format on

void ExpectCrossoverOf(const Crossover& x, const TypeCase& t) {
    // In the table bpType follows the two slopes: 0 when both are 0, 1 when only the high-pass has
    // one, 3 when both do. Code 1 has slopes 2 and 0, so it expects 1.
    EXPECT_EQ(x.bpType, t.bpType);
    EXPECT_EQ(x.hp.fs, t.hpFs);
    EXPECT_EQ(x.hp.slope, t.hpSlope);
    EXPECT_EQ(x.hp.type, t.type);
    // Bypass has no column of its own but follows from the slope. Code 6 has slope 0 on both sides
    // and so expects both filters bypassed.
    EXPECT_EQ(x.hp.bypass, t.hpSlope == 0);
    EXPECT_EQ(x.lp.fs, t.lpFs);
    EXPECT_EQ(x.lp.slope, t.lpSlope);
    EXPECT_EQ(x.lp.type, t.type);
    EXPECT_EQ(x.lp.bypass, t.lpSlope == 0);
}

TEST(OutputTypes, EveryCodeThroughTheLookups) {
    ModelScope model(0x24);
    ASSERT_EQ(kTypes.size(), 25u);
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(t.code);
        // The next line builds a string from this pointer, which is undefined for null, so the
        // test has to stop here instead of going on.
        ASSERT_NE(GetOutputMenuName(t.code), nullptr);
        EXPECT_EQ(std::wstring(GetOutputMenuName(t.code)), t.menuName);
        EXPECT_EQ(GetOutputTypeByName(t.menuName), t.code);
        ASSERT_NE(GetOutputLabelKey(t.code), nullptr);
        EXPECT_EQ(std::wstring(GetOutputLabelKey(t.code)), t.labelKey);
        EXPECT_EQ(std::wstring(GetOutputLabelText(t.menuName)), t.labelKey);
        EXPECT_EQ(std::wstring(GetOutputMenuText(t.menuName)), t.menuText);
        EXPECT_EQ(GetPairedOutputType(t.code), t.partner);
        // Pairing must work both ways, as with 1 and 7. Types without a partner are left out
        // because the way back fails for them: 19 gives 0, but 0 gives 0 and not 19.
        if (t.partner != 0) {
            EXPECT_EQ(GetPairedOutputType(t.partner), t.code);
        }
        ExpectCrossoverOf(GetDefaultCrossover(t.code), t);
    }
}

TEST(OutputTypes, CodesOutsideTheTable) {
    // The map has to be built here; otherwise the null names below would come from an empty map
    // and say nothing about the codes.
    ModelScope model(0x24);
    // -1 and 25 are the nearest codes on either side of the table.
    for (int code : {-1, 25, 30, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(GetPairedOutputType(code), 0);
        // An unknown code gets the crossover of the empty type: 20 to 20000 Hz with both filters
        // bypassed.
        ExpectCrossoverOf(GetDefaultCrossover(code), kTypes[0]);
        EXPECT_EQ(GetOutputMenuName(code), nullptr);
        EXPECT_EQ(GetOutputLabelKey(code), nullptr);
    }
    // A group heading has a row in the menu table but no type code, so the name alone is not
    // enough to get one.
    EXPECT_EQ(GetOutputTypeByName(L"output_menu_front_left"), -1);
    EXPECT_EQ(GetOutputTypeByName(L"OUTPUT_ITEM_EMPTY"), -1);
    EXPECT_EQ(GetOutputTypeByName(nullptr), -1);
    // The heading's row is found, so the result is a string, unlike the null returned below for a
    // name that has no row.
    EXPECT_EQ(std::wstring(GetOutputLabelText(L"output_menu_front_left")), L"");
    EXPECT_EQ(std::wstring(GetOutputMenuText(L"output_menu_front_left")), L"${left}");
    EXPECT_EQ(GetOutputLabelText(L"output_menu_nowhere"), nullptr);
    EXPECT_EQ(GetOutputLabelText(nullptr), nullptr);
    EXPECT_EQ(std::wstring(GetOutputLabelText(L"")), L"");  // the end row
}

TEST(OutputTypes, NameMapIsEmptyUntilBuiltAndAfterCleared) {
    // Holds in any test order, because each ModelScope clears the map when it ends. A test that
    // left the map built would break this one.
    EXPECT_EQ(GetOutputMenuName(6), nullptr);
    EXPECT_EQ(GetOutputTypeByName(L"output_menu_front_left_all_freq"), -1);
    InitOutputNameMap();
    EXPECT_EQ(GetOutputTypeByName(L"output_menu_front_left_all_freq"), 6);
    ClearOutputNameMap();
    EXPECT_EQ(GetOutputLabelKey(6), nullptr);
}

TEST(OutputTypes, MenuTableOrder) {
    const std::vector<std::wstring> groups = {
        L"output_menu_front",     L"output_menu_front_left", L"output_menu_front_right", L"output_menu_rear",
        L"output_menu_rear_left", L"output_menu_rear_right", L"output_menu_center",      L"output_menu_subwoof"};
    // Front and rear each have a heading of their own followed by left and right subgroups, so two
    // headings stand in a row here and again before code 13. Center and subwoofer hold their types
    // directly.
    std::vector<std::wstring> expected = {groups[0], groups[1]};
    for (int code = 1; code <= 6; ++code) expected.push_back(kTypes[code].menuName);
    expected.push_back(groups[2]);
    for (int code = 7; code <= 12; ++code) expected.push_back(kTypes[code].menuName);
    expected.insert(expected.end(), {groups[3], groups[4]});
    for (int code = 13; code <= 15; ++code) expected.push_back(kTypes[code].menuName);
    expected.push_back(groups[5]);
    for (int code = 16; code <= 18; ++code) expected.push_back(kTypes[code].menuName);
    expected.push_back(groups[6]);
    for (int code = 19; code <= 21; ++code) expected.push_back(kTypes[code].menuName);
    expected.push_back(groups[7]);
    for (int code = 22; code <= 24; ++code) expected.push_back(kTypes[code].menuName);
    // The empty type is the first code but the last item, placed after all groups and just before
    // the end row.
    expected.push_back(kTypes[0].menuName);
    expected.push_back(L"");

    std::vector<std::wstring> actual;
    for (const OutputMenuRow& row : OUTPUT_MENU_TABLE) actual.push_back(row.itemName);
    EXPECT_EQ(actual, expected);

    // Matches groups index by index. The left and right texts occur under both front and rear, so
    // a text does not identify a heading; only the item name does.
    const std::vector<std::wstring> groupTexts = {L"${front}", L"${left}",  L"${right}",  L"${rear}",
                                                  L"${left}",  L"${right}", L"${center}", L"${subwoofer}"};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(std::wstring(GetOutputMenuText(groups[g].c_str())), groupTexts[g]);
        EXPECT_EQ(std::wstring(GetOutputLabelText(groups[g].c_str())), L"");
    }
}

// Asks whether channel may take code while the channels hold the types in outputs. Channels count
// from 0.
struct FreeCase {
    const char* name;
    OutputTable outputs;
    int code, channel;
    bool free;
};

TEST(Profile, IsOutputTypeFree) {
    const OutputTable defaults = {6, 12, 15, 18, 19, 20, 22, 23};
    // A type is refused when another channel holds one that covers part of the same range at the
    // same position. In the first row channel 4 asks for 21: its own 19 is ignored, but the 20 on
    // channel 5 overlaps, so the answer is false. Types 1 and 2 can stand side by side, while 4
    // already includes the midrange of 2. Type 24 and the left subwoofer 22 exclude each other,
    // whereas 22 and 23 go together.
    const std::vector<FreeCase> cases = {
        {"centre full overlaps centre low", defaults, 21, 4, false},
        {"no other front-left type", defaults, 2, 0, true},
        {"front-left mid against a full range", defaults, 2, 1, false},
        {"the channel's own type is free", defaults, 19, 4, true},
        {"subwoofer right beside subwoofer left", {0, 0, 0, 0, 0, 0, 22, 0}, 23, 7, true},
        {"mono subwoofer excludes the left one", {0, 0, 0, 0, 0, 0, 22, 0}, 24, 7, false},
        {"left subwoofer excluded by the mono one", {0, 0, 0, 0, 0, 0, 24, 0}, 22, 7, false},
        {"front-left mid beside a tweeter", {1, 0, 0, 0, 0, 0, 0, 0}, 2, 1, true},
        {"front-left mid beside a mid-high", {4, 0, 0, 0, 0, 0, 0, 0}, 2, 1, false},
        {"other side does not count", {8, 0, 0, 0, 0, 0, 0, 0}, 2, 1, true},
        {"empty is always free", defaults, 0, 0, true},
        {"a channel index outside counts every channel", {0, 0, 0, 0, 0, 0, 0, 20}, 21, 8, false},
        {"a stored type outside the table is ignored", {99, -5, 0, 0, 0, 0, 0, 0}, 24, 2, true},
        {"code above the table", defaults, 25, 0, false},
        {"negative code", defaults, -1, 0, false},
    };
    // Model 0x24 has eight outputs, one for each entry in the rows' tables.
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        p->outputs = c.outputs;
        EXPECT_EQ(p->IsOutputTypeFree(c.code, c.channel), c.free);
    }
}

TEST(Profile, HasOutputTypeAndLinkablePair) {
    struct Case {
        const char* name;
        OutputTable outputs;
        bool linkable;
    };
    // Having both partners is not enough; their channels matter too. Types 6 and 12 link on
    // indexes 0 and 1 but not on 0 and 6. The row of types without partners also holds empty
    // channels: the partner of 19 is 0, which is the code of an empty channel too, and that match
    // must not count as a pair.
    const std::vector<Case> cases = {
        {"defaults", {6, 12, 15, 18, 19, 20, 22, 23}, true},
        {"partners in different channel groups", {6, 1, 0, 0, 0, 0, 12, 0}, false},
        {"subwoofers on channels 7 and 8", {0, 0, 0, 0, 0, 0, 22, 23}, true},
        {"types without partners", {19, 20, 21, 24, 0, 0, 19, 0}, false},
        {"nothing", {}, false},
        {"stored types outside the table", {99, -1, 0, 0, 0, 0, 0, 0}, false},
    };
    ModelScope model(0x24);
    const auto p = std::make_unique<Profile>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->outputs = c.outputs;
        EXPECT_EQ(p->HasLinkablePair(), c.linkable);
    }
    // The last two channels are empty, which is why type 0 is reported as present below.
    p->outputs = {6, 12, 15, 18, 22, 23, 0, 0};
    EXPECT_TRUE(p->HasOutputType(0));
    EXPECT_TRUE(p->HasOutputType(23));
    EXPECT_FALSE(p->HasOutputType(19));
    EXPECT_FALSE(p->HasOutputType(-1));
}

}  // namespace
