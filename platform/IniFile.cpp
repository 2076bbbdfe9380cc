/*
 * Reads and writes INI settings by parsing the file afresh on each call; nothing is cached. Both
 * getters go through FindValue, which takes the first matching key. The writer uses the same
 * SectionName and KeyValue parsing to find that line, edits the list of lines and passes the whole
 * text to ReplaceFile. Section and key names are compared without regard to case.
 */
#include "platform/IniFile.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/Files.h"

namespace platform {
namespace {

// The casts to unsigned char are needed here and in the other character tests: std::isspace is
// undefined for negative values other than EOF, and non-ASCII bytes are negative where char is
// signed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A file that cannot be opened gives no lines, so the getters return their default and the writer
// starts from an empty list. Line endings are stripped, both LF and CRLF.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// "[name]" gives name.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    // Text after the bracket is ignored: "[a] ; note" gives "a".
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// "key = value" gives key and value; comments and other lines give nothing.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    // The first '=' splits the line, so "k=a=b" has the value "a=b".
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view value = Trim(trimmed.substr(eq + 1));
    // One matching pair of quotes is removed, after trimming, so quotes can keep outer spaces in a
    // value. The size test leaves a lone quote character as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::make_pair(Trim(trimmed.substr(0, eq)), value);
}

std::optional<std::string> FindValue(std::string_view section, std::string_view key, const std::string& path) {
    bool inSection = false;
    for (const std::string& line : ReadLines(path)) {
        if (const auto name = SectionName(line)) {
            // Set anew at each header, so a section that occurs twice is searched in both places.
            inSection = EqualNoCase(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto kv = KeyValue(line); kv && EqualNoCase(kv->first, key)) return std::string(kv->second);
    }
    return std::nullopt;
}

}  // namespace

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path) {
    const auto value = FindValue(section, key, path);
    if (!value) return defaultValue;
    // Reading stops at the first character that is not a digit: "12ab" gives 12. A key that is
    // present but has no leading number gives 0, not the default.
    long long result = 0;
    std::size_t i = 0;
    const bool negative = i < value->size() && (*value)[i] == '-';
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) ++i;
    for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])); ++i) {
        result = result * 10 + ((*value)[i] - '0');
        // Clamping after each digit keeps the next multiplication within long long, however many
        // digits follow.
        if (result > 0xFFFFFFFFLL) result = 0xFFFFFFFFLL;
    }
    return static_cast<int>(negative ? -result : result);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path) {
    const auto value = FindValue(section, key, path);
    return value ? *value : std::string(defaultValue);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path) {
    std::vector<std::string> lines = ReadLines(path);
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::optional<std::size_t> sectionEnd;  // where a new key of the section goes
    bool inSection = false;
    bool written = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionName(lines[i])) {
            inSection = EqualNoCase(*name, section);
            // Until a non-blank line follows, a new key goes directly under the header.
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (const auto kv = KeyValue(lines[i]); kv && EqualNoCase(kv->first, key)) {
            // The whole line is replaced, with its spacing and quotes. The loop then ends, so a
            // later duplicate stays, but FindValue returns this first one.
            lines[i] = entry;
            written = true;
        } else if (!Trim(lines[i]).empty()) {
            // Blank lines do not move the position, so a new key lands before the gap that
            // precedes the next section. With "[a]", "x=1", "", "[b]", a new key of a is inserted
            // at index 2, right after "x=1".
            sectionEnd = i + 1;
        }
    }
    if (!written) {
        if (sectionEnd) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
        } else {
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        }
    }
    std::string text;
    // Each line gets CRLF, including those that ended in a bare LF before, so a write makes the
    // endings uniform.
    for (const std::string& line : lines) text += line + "\r\n";
    return ReplaceFile(path, text);
}

}  // namespace platform
