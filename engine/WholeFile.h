// Reading a whole file into memory.
#pragma once

#include <optional>
#include <string>

// The file's bytes (a NUL follows them in c_str()), or nothing when the file does not open, its size
// is unavailable, the memory cannot be had or fewer bytes are read. The path is wide; it is opened as
// UTF-8.
std::optional<std::string> ReadWholeFile(const wchar_t* path);
