/*
 * Scans the quoted includes of the layer folders and compares them with a fixed order and with a
 * table of library links. CheckIncludes takes every source of a layer, has LayerIncludes pick the
 * headers whose first folder is a layer, and asks MayInclude about each. CheckLinks folds the same
 * includes into one set per layer and compares it with the direct links and with all that Reached
 * finds by following them. Nothing is kept between calls; an empty list means that no problem was
 * found.
 */
#include "tests/architecture/LayerRule.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace layer_rule {
namespace {

// The position is the rank, lowest layer first, and CheckIncludes walks the folders in this order
// too, so moving a name changes both the rule and the order of the reports.
constexpr std::array<std::string_view, 6> kLayers = {"platform", "simulator", "devicelink", "toolkit", "engine", "ui"};

// Gives -1 for a name that is no layer. That is below every real rank, so MayInclude must test
// IsLayer on both names before it compares ranks.
int Rank(std::string_view layer) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), layer);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

bool IsSource(const std::filesystem::path& file) {
    static const std::set<std::string, std::less<>> kExtensions = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"};
    return kExtensions.contains(file.extension().string());
}

struct Include {
    std::string header;  // as written
    std::string layer;   // its first folder
    int line;
};

// The header of a line that includes one in quotes, else empty.
std::string_view QuotedInclude(std::string_view line) {
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return {};
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return {};
    line.remove_prefix(std::string_view("include").size());
    skipBlanks();
    if (!line.starts_with('"')) return {};
    line.remove_prefix(1);
    const std::size_t end = line.find('"');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end);
}

std::vector<Include> LayerIncludes(const std::filesystem::path& file) {
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // The header is a view into text, which the next getline overwrites, so what is kept is
        // copied into strings.
        const std::string_view header = QuotedInclude(text);
        const std::size_t slash = header.find('/');
        if (slash != std::string_view::npos && IsLayer(header.substr(0, slash)))
            includes.push_back({std::string(header), std::string(header.substr(0, slash)), line});
    }
    return includes;
}

// Every source of a layer's folder, in a stable order.
std::vector<std::filesystem::path> Sources(const std::filesystem::path& root, std::string_view layer) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = root / layer;
    // A layer without a folder has no sources; the iterator below would throw on a missing folder.
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::set<std::string> IncludedLayers(const std::filesystem::path& root, std::string_view layer) {
    std::set<std::string> layers;
    for (const auto& file : Sources(root, layer))
        for (const Include& include : LayerIncludes(file))
            if (include.layer != layer) layers.insert(include.layer);
    return layers;
}

// Follows the links from layer to any depth: engine to devicelink to platform gives both. A name
// is queued only when it is first inserted, so a cycle of links still ends. The layer itself is in
// the result only if a cycle leads back to it.
std::set<std::string> Reached(const LinkTable& links, std::string_view layer) {
    std::set<std::string> reached;
    std::vector<std::string> pending{std::string(layer)};
    while (!pending.empty()) {
        const std::string next = pending.back();
        pending.pop_back();
        const auto it = links.find(next);
        if (it == links.end()) continue;
        for (const std::string& linked : it->second)
            if (reached.insert(linked).second) pending.push_back(linked);
    }
    return reached;
}

}  // namespace

bool IsLayer(std::string_view name) { return Rank(name) >= 0; }

bool MayInclude(std::string_view from, std::string_view to) {
    // By rank alone this would pass, since toolkit stands below engine.
    if (from == "engine" && to == "toolkit") return false;
    return IsLayer(from) && IsLayer(to) && Rank(to) <= Rank(from);
}

std::vector<std::string> CheckIncludes(const std::filesystem::path& root) {
    std::vector<std::string> problems;
    for (const std::string_view layer : kLayers)
        for (const auto& file : Sources(root, layer))
            for (const Include& include : LayerIncludes(file))
                if (!MayInclude(layer, include.layer))
                    problems.push_back(std::filesystem::relative(file, root).string() + ":" +
                                       std::to_string(include.line) + ": includes " + include.header);
    return problems;
}

// A link must be matched by an include of the layer's own, while an include may be satisfied
// through other libraries. Layers without an entry in links are not checked.
std::vector<std::string> CheckLinks(const std::filesystem::path& root, const LinkTable& links) {
    std::vector<std::string> problems;
    for (const auto& [layer, linked] : links) {
        const std::set<std::string> included = IncludedLayers(root, layer);
        for (const std::string& other : linked)
            if (!included.contains(other)) problems.push_back(layer + " links " + other + " without including it");
        const std::set<std::string> reached = Reached(links, layer);
        for (const std::string& other : included)
            if (!reached.contains(other)) problems.push_back(layer + " includes " + other + " without linking it");
    }
    return problems;
}

LinkTable ReadLinks(const std::filesystem::path& file) {
    LinkTable links;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Creates the entry even when no names follow the colon, so a layer without links still
        // counts as a line read.
        std::set<std::string>& linked = links[line.substr(0, colon)];
        std::istringstream rest(line.substr(colon + 1));
        for (std::string layer; rest >> layer;) linked.insert(layer);
    }
    return links;
}

}  // namespace layer_rule
