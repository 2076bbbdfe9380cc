// The layer rule: platform < simulator < devicelink < toolkit < engine < ui. A layer includes only
// itself and the layers below it, except that engine never includes toolkit (the model has no
// windows); its library links only layers it includes, and every layer it includes is reached
// through what it links. Sources outside the layer folders (tests, benchmarks, fuzz targets) are
// not held to it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layer_rule {

// Which layers each layer's library links directly, by layer name.
using LinkTable = std::map<std::string, std::set<std::string>, std::less<>>;

bool IsLayer(std::string_view name);
// Whether a source of layer from may include a header of layer to.
bool MayInclude(std::string_view from, std::string_view to);

// Every include of a layer folder under root that breaks the rule, as "path:line: includes header".
std::vector<std::string> CheckIncludes(const std::filesystem::path& root);
// Every library of links that links a layer its sources do not include, or includes a layer that
// nothing it links reaches.
std::vector<std::string> CheckLinks(const std::filesystem::path& root, const LinkTable& links);

// Lines "layer: linked linked ...", as the build writes them.
LinkTable ReadLinks(const std::filesystem::path& file);

}  // namespace layer_rule
