// Builds skin archives: every entry deflated and enciphered with AES-256 under one password. Used by
// the build-time packer and by tests that need their own archives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

struct PackEntry {
    std::string name;  // with '/' between folders
    std::string bytes;
};

// The archive's bytes; empty on failure. Entries keep their order; names must be unique.
std::optional<std::string> PackArchive(const std::vector<PackEntry>& entries, std::string_view password);

// Every regular file below folder, named by its path relative to it, sorted by name; files whose name
// begins with one of the excluded prefixes (ignoring case, as lookups do) are left out.
std::optional<std::vector<PackEntry>> CollectFolder(const std::filesystem::path& folder,
                                                    const std::vector<std::string>& excludedPrefixes = {});

}  // namespace toolkit
