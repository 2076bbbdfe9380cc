// Settings files with the semantics of the private-profile functions: sections and keys match
// ignoring case, values are trimmed, a missing file, section or key gives the default, and writing
// creates the file and the section. Paths and texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The key's value read as a decimal integer (leading sign allowed, reading stops at the first other
// character; no digits reads as 0); the default when the key is missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path);

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& path);

// Sets the key, keeping every other line; false when the file cannot be written. The file is
// replaced whole, so a failed write leaves the old one.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path);

}  // namespace platform
