// A main-window layout that holds every control name the tuning controller binds, with the kinds its
// operations need, made in code so that a test can leave names out or give one another kind. No looks:
// the binding and refresh tests and the start-up benchmark read it, people look at the real skin.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embedded/skin.h"
#include "platform/TextCodec.h"
#include "toolkit/SkinArchive.h"
#include "toolkit/SkinPacker.h"

namespace main_wnd_test {

// Begins with a space so that results can be joined directly after a tag name or one another. The
// value is written as it stands, so it must not contain a double quote or other characters that
// XML needs escaped.
inline std::wstring Attr(std::wstring_view name, std::wstring_view value) {
    return L" " + std::wstring(name) + L"=\"" + std::wstring(value) + L"\"";
}

// One control element; nothing when the name is to be left out.
inline std::wstring Element(const std::set<std::wstring>& omit, std::wstring_view tag, const std::wstring& name,
                            const std::wstring& attributes = L"", const std::wstring& children = L"") {
    // For an omitted name the children are still returned, without the element around them. A
    // control without children therefore gives an empty string, which can be joined into a row
    // like any other.
    if (omit.contains(name)) return children;
    std::wstring xml = L"<" + std::wstring(tag) + Attr(L"name", name) + attributes;
    // Without children the element closes itself, so no empty pair of tags is written.
    if (children.empty()) return xml + L"/>";
    return xml + L">" + children + L"</" + std::wstring(tag) + L">";
}

// The items are labelled with their own index, so the text of a selected item tells its position.
// A count of 0 gives an empty string, and the combo is then written without items.
inline std::wstring ComboItems(int count) {
    std::wstring items;
    for (int i = 0; i < count; ++i) items += L"<ListLabelElement text=\"" + std::to_wstring(i) + L"\" height=\"20\"/>";
    return items;
}

// The number is not padded, so band 7 is "eq_freq_7" and band 12 is "eq_freq_12".
inline std::wstring Numbered(std::wstring_view prefix, int i) { return std::wstring(prefix) + std::to_wstring(i); }

// Every name the controller binds, with the kinds it uses, in rows; the names in omit are left out.
// A channel column left out takes its controls with it.
inline std::wstring BindingTestLayout(const std::set<std::wstring>& omit = {}) {
    // Passes omit along, so that each named control below can be left out. The rows and the column
    // around each band have no name and stay even when their contents are gone.
    const auto el = [&](std::wstring_view tag, const std::wstring& name, const std::wstring& attributes = L"",
                        const std::wstring& children = L"") { return Element(omit, tag, name, attributes, children); };
    std::wstring top =
        el(L"SButton", L"btnConnect", Attr(L"width", L"90") + Attr(L"text", L"${btn_disconnected}")) +
        el(L"Button", L"btn_advance", Attr(L"width", L"60")) + el(L"Edit", L"edit_main_volume", Attr(L"width", L"50")) +
        el(L"Slider", L"slider_main_volume", Attr(L"width", L"80") + Attr(L"min", L"-60") + Attr(L"max", L"6")) +
        el(L"Option", L"main_mute", Attr(L"width", L"30"));
    // The item counts fix the valid selections: 0 to 3 for the two type combos and 0 to 8 for the
    // two slope combos.
    std::wstring crossover =
        el(L"Combo", L"hp_type", Attr(L"width", L"50"), ComboItems(4)) +
        el(L"Combo", L"hp_slop", Attr(L"width", L"50"), ComboItems(9)) +
        el(L"Edit", L"hp_freq", Attr(L"width", L"60")) +
        el(L"Combo", L"lp_type", Attr(L"width", L"50"), ComboItems(4)) +
        el(L"Combo", L"lp_slop", Attr(L"width", L"50"), ComboItems(9)) +
        el(L"Edit", L"lp_freq", Attr(L"width", L"60")) + el(L"SButton", L"btn_arg_eq", Attr(L"width", L"40")) +
        el(L"Button", L"btn_bypass", Attr(L"width", L"40")) + el(L"Button", L"btn_reset_eq", Attr(L"width", L"40"));
    std::wstring bands;
    // The four controls of a band carry its number as userdata as well as in their names, so a
    // handler can learn the band without parsing the name.
    for (int b = 0; b < 31; ++b) {
        const std::wstring data = Attr(L"userdata", std::to_wstring(b));
        // The sliders stand upright because of hor="false", and their range is uneven, from -180
        // to 120.
        bands += L"<VerticalLayout width=\"30\">" +
                 el(L"Edit", Numbered(L"eq_freq_", b), data + Attr(L"height", L"18")) +
                 el(L"Slider", Numbered(L"eq_slider_", b),
                    data + Attr(L"hor", L"false") + Attr(L"min", L"-180") + Attr(L"max", L"120")) +
                 el(L"Edit", Numbered(L"eq_gain_", b), data + Attr(L"height", L"18")) +
                 el(L"Edit", Numbered(L"eq_q_", b), data + Attr(L"height", L"18")) + L"</VerticalLayout>";
    }
    std::wstring channels;
    // All the controls of a column, and the column itself, share the channel number counted from 0
    // as userdata. The column's contents are built first because they are passed as the children
    // of ch_settings_.
    for (int c = 0; c < 8; ++c) {
        const std::wstring data = Attr(L"userdata", std::to_wstring(c));
        const std::wstring column = el(L"SButton", Numbered(L"ch_enable_", c), data + Attr(L"height", L"18")) +
                                    el(L"Button", Numbered(L"ch_output_btn_", c), data + Attr(L"height", L"18")) +
                                    el(L"Option", Numbered(L"ch_show_", c), data + Attr(L"height", L"18")) +
                                    el(L"Slider", Numbered(L"slider_ch_volume_", c), data + Attr(L"height", L"18")) +
                                    el(L"Edit", Numbered(L"edit_ch_volume_", c), data + Attr(L"height", L"18")) +
                                    el(L"Option", Numbered(L"ch_mute_", c), data + Attr(L"height", L"18")) +
                                    el(L"Option", Numbered(L"ch_phase_", c), data + Attr(L"height", L"18")) +
                                    el(L"Slider", Numbered(L"slider_ch_delay_", c),
                                       data + Attr(L"height", L"18") + Attr(L"min", L"0") + Attr(L"max", L"15000")) +
                                    el(L"Edit", Numbered(L"edit_ch_delay_", c), data + Attr(L"height", L"18")) +
                                    el(L"Button", Numbered(L"ch_unit_", c), data + Attr(L"height", L"18"));
        channels += el(L"VerticalLayout", Numbered(L"ch_settings_", c), data, column);
    }
    std::wstring sources;
    // The index is stored beside the name because it is not the position in the array: the numbers
    // go from 2 to 4, and no button has 3.
    const std::array<std::pair<const wchar_t*, int>, 5> sourceButtons = {{{L"btn_input_source_spdif", 0},
                                                                          {L"btn_input_source_coax", 1},
                                                                          {L"btn_input_source_bt", 2},
                                                                          {L"btn_input_source_low", 4},
                                                                          {L"btn_input_source_hi", 5}}};
    // One shared group makes the options exclude each other. The scenes below use a group of their
    // own, so choosing a scene leaves the source as it is.
    for (const auto& [name, index] : sourceButtons)
        sources += el(L"Option", name, Attr(L"group", L"source") + Attr(L"userdata", std::to_wstring(index)));
    std::wstring scenes;
    // The name and userdata count from 0 but the label from 1, so btn_profile_0 reads "POS1" and
    // btn_profile_9 reads "POS10".
    for (int s = 0; s < 10; ++s)
        scenes += el(
            L"Option", Numbered(L"btn_profile_", s),
            Attr(L"group", L"scene") + Attr(L"userdata", std::to_wstring(s)) + Attr(L"text", Numbered(L"POS", s + 1)));
    std::wstring outputs =
        el(L"SButton", L"btn_link_output") + el(L"SButton", L"btn_lock_output") + el(L"Button", L"btn_reset_output");
    std::wstring speakers;
    // The speaker buttons count from 1 to 24, unlike the bands, channels and scenes, which start
    // at 0. There is no speaker_0.
    for (int t = 1; t <= 24; ++t)
        speakers += el(L"SButton", Numbered(L"speaker_", t), Attr(L"userdata", std::to_wstring(t)));

    const auto row = [](const std::wstring& height, const std::wstring& children) {
        return L"<HorizontalLayout height=\"" + height + L"\">" + children + L"</HorizontalLayout>";
    };
    // The root layout is written directly and not through el, so it cannot be left out. The
    // speaker buttons form a row nested beside the curve, and the output buttons share the last
    // row with the channel columns.
    return L"<Window size=\"1230,650\" caption=\"0,0,0,40\"><Font id=\"0\" name=\"DejaVu Sans\" size=\"11\" "
           L"default=\"true\"/><VerticalLayout name=\"root\" bkcolor=\"#FF202020\">" +
           row(L"30", top) + row(L"30", scenes) + row(L"150", el(L"Curve", L"equalizer") + row(L"150", speakers)) +
           row(L"20", sources) + row(L"26", crossover) + row(L"140", bands) + row(L"200", channels + outputs) +
           L"</VerticalLayout></Window>";
}

// The program's archive with another "xml/main.xml".
inline bool ProgramSkinHasMainLayout() {
    // An archive that does not open gives false before Find is reached, so a test can ask this
    // whether or not the skin is usable.
    const auto archive = toolkit::SkinArchive::Open(embedded::skin::Bytes(), embedded::skin::Password());
    return archive && archive->Find(std::string_view("xml/main.xml"));
}

// Expects the program's archive to open, which ProgramSkinHasMainLayout can establish beforehand.
// The result is a list of entries still to be packed, not a finished archive.
inline std::vector<toolkit::PackEntry> ProgramSkinWithMainLayout(const std::wstring& layout) {
    std::vector<toolkit::PackEntry> entries;
    const auto program = toolkit::SkinArchive::Open(embedded::skin::Bytes(), embedded::skin::Password());
    for (const std::string& name : program->Names()) {
        // The program's own main layout is passed over so that the name occurs only once in the
        // list. Names ending in a slash are folders and have no contents to copy.
        if (name == "xml/main.xml" || name.ends_with('/')) continue;
        // Names are UTF-8 in the list but Read takes a wide string. A file that cannot be read is
        // kept under its name with empty contents.
        entries.push_back({name, program->Read(platform::Utf8ToWide(name)).value_or("")});
    }
    // Added whether or not the program has a main layout itself, and turned into UTF-8 because
    // entries hold bytes.
    entries.push_back({"xml/main.xml", platform::WideToUtf8(layout)});
    return entries;
}

}  // namespace main_wnd_test
