/*
 * Turns attribute text into booleans, numbers, colours, rectangles, sizes and name-value pairs.
 * Numbers go through one scanner that moves the caller's position forward, so lists are read by
 * calling it again after each comma. Malformed text raises no error: a parser stops at the first
 * thing it cannot read and returns what it has, a fallback or zeros. Nothing is kept between
 * calls.
 */
#include "toolkit/AttributeParse.h"

#include <array>

namespace toolkit {
namespace {

// Changes A to Z only and ignores the locale, so other letters have to match exactly.
wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Reads a decimal number at pos (blanks and an optional sign first); false when there is none.
bool ReadInt(std::wstring_view text, std::size_t& pos, int& out) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'-' || text[pos] == L'+')) negative = text[pos++] == L'-';
    const std::size_t start = pos;
    long long value = 0;
    while (pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9') {
        // Once the limit is reached, further digits are consumed but not added, so value cannot
        // overflow. "99999999999" stops growing at 9999999999 and is then cut to 2147483647.
        if (value < 0x7FFFFFFF) value = value * 10 + (text[pos] - L'0');
        ++pos;
    }
    // out is left untouched here, although pos may already have moved past blanks and a sign.
    if (pos == start) return false;
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    out = static_cast<int>(negative ? -value : value);
    return true;
}

// Reads up to count comma-separated numbers; missing ones stay 0.
template <std::size_t N>
std::array<int, N> ReadInts(std::wstring_view text) {
    // Zeroed first, because reading may stop early: "10,,5" gives 10 and then zeros, since the
    // empty second place ends the loop before the 5.
    std::array<int, N> values{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (!ReadInt(text, pos, values[i])) break;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (pos >= text.size() || text[pos] != L',') break;
        ++pos;
    }
    return values;
}

}  // namespace

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// substr shortens itself to the text, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Anything but "true" in some mix of case is false, including "1" and " true ".
bool ParseBool(std::wstring_view value) { return EqualsNoCase(value, L"true"); }

// Text after the number is ignored, so "30px" gives 30; the fallback is for text without leading
// digits, such as "" or "-".
int ParseInt(std::wstring_view value, int fallback) {
    std::size_t pos = 0;
    int out = 0;
    return ReadInt(value, pos, out) ? out : fallback;
}

ARGB ParseColor(std::wstring_view value) {
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    if (!value.empty() && value.front() == L'#') value.remove_prefix(1);
    if (value.size() >= 2 && value[0] == L'0' && AsciiLower(value[1]) == L'x') value.remove_prefix(2);
    ARGB colour = 0;
    int digits = 0;
    for (const wchar_t c : value) {
        const wchar_t l = AsciiLower(c);
        int digit;
        if (l >= L'0' && l <= L'9')
            digit = l - L'0';
        else if (l >= L'a' && l <= L'f')
            digit = l - L'a' + 10;
        else
            break;
        // Each digit shifts the earlier ones up by four bits, so beyond eight digits only the last
        // eight count. "#FFF" is not widened and gives 0x00000FFF.
        colour = (colour << 4) | static_cast<ARGB>(digit);
        ++digits;
    }
    // "#RRGGBB" names an opaque colour; read as 0x00RRGGBB it would draw nothing.
    return digits == 6 ? colour | 0xFF000000u : colour;
}

Rect ParseRect(std::wstring_view value) {
    const auto v = ReadInts<4>(value);
    return {v[0], v[1], v[2], v[3]};
}

Size ParseSize(std::wstring_view value) {
    const auto v = ReadInts<2>(value);
    return {v[0], v[1]};
}

// Reads name="value" items in order and keeps repeated names. The first malformed item ends the
// reading, and the pairs before it are still returned.
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(std::wstring_view list) {
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    std::size_t pos = 0;
    for (;;) {
        while (pos < list.size() && IsBlank(list[pos])) ++pos;
        const std::size_t nameStart = pos;
        while (pos < list.size() && list[pos] != L'=' && !IsBlank(list[pos])) ++pos;
        // An empty name means the end of the text or a stray equals sign; stopping here also keeps
        // the loop from spinning in place.
        if (pos == nameStart) break;
        std::wstring name(list.substr(nameStart, pos - nameStart));
        while (pos < list.size() && IsBlank(list[pos])) ++pos;
        if (pos >= list.size() || list[pos] != L'=') break;
        ++pos;
        while (pos < list.size() && IsBlank(list[pos])) ++pos;
        if (pos >= list.size() || (list[pos] != L'"' && list[pos] != L'\'')) break;
        const wchar_t quote = list[pos++];
        // The value runs to the next quote of the same kind, with no escapes, so "it's" works
        // inside double quotes.
        const std::size_t end = list.find(quote, pos);
        if (end == std::wstring_view::npos) break;
        pairs.emplace_back(std::move(name), std::wstring(list.substr(pos, end - pos)));
        pos = end + 1;
    }
    return pairs;
}

}  // namespace toolkit
