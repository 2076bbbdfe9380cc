// The program's skin: the archive handed over at start, "xml\res.xml" mapping layout keys to layout
// files, image variants by scale and image sizes. Process-wide, for the UI thread.
//
// res.xml:  <Resources> <Layout key="XML_MAIN" file="xml/main.xml"/> ... </Resources>
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/Geometry.h"
#include "toolkit/Image.h"
#include "toolkit/SkinArchive.h"

namespace toolkit::skin {

// Takes the archive (its bytes are copied) and its password; false when the bytes are no archive.
// Replaces an earlier archive and forgets its index.
bool SetArchive(std::span<const std::uint8_t> bytes, std::string password);
// Reads the layout index from the archive; false when it is missing or malformed.
bool LoadIndex(std::wstring_view path);
// Drops the archive, the index and what was cached from them.
void Reset();

// The archive kept open for the whole run, or nullptr.
const SkinArchive* Archive();
std::optional<std::string> ReadFile(std::wstring_view name);
// The layout file a key names in the index.
std::optional<std::wstring> LayoutFile(std::wstring_view key);

// At a scale other than 100 the file "name@S.ext" when the archive holds it, else file.
std::wstring ChooseImageFile(std::wstring_view file, int scale);
// Width and height of an image in the archive, read from its header (no decoding).
std::optional<Size> ImageSize(std::wstring_view file);
// An image of the archive, decoded once and kept until Reset; nullptr when there is no such image or
// it cannot be decoded.
const Image* DecodedImage(std::wstring_view file);

}  // namespace toolkit::skin
