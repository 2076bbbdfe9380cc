// Files and folders. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace platform {

bool FileExists(const std::string& path);

// The current directory, without a trailing '/'.
std::string CurrentDirectory();

// The folder of the running executable (/proc/self/exe), with a trailing '/'.
std::string ModuleFolder();

// "TMP", else TMPDIR, else /tmp; without a trailing '/'.
std::string TempDirectory();

// a + '/' + b, with exactly one '/' between them.
std::string JoinPath(std::string_view a, std::string_view b);

// Creates a new file for writing, mode 0600, refusing to follow a link: whatever stood at the path
// (a file or a planted link) is removed first. Invalid on failure (errno tells why).
UniqueFd CreateNewFile(const std::string& path);

// Opens a regular file for writing and empties it, creating it (mode 0666 less the umask) when it is
// missing. Refuses to follow a link (its target would be emptied) and anything but a regular file (a
// FIFO would block the open until a reader came). Invalid on failure (errno tells why).
UniqueFd OpenRegularFileEmptied(const std::string& path);

// Replaces the file's contents: writes a temporary file in the same folder, syncs it and renames it
// over the target, so that a failed write leaves the previous file whole. False on any failure.
bool ReplaceFile(const std::string& path, std::string_view contents);

}  // namespace platform
