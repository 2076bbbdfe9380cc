/*
 * Keeps one process-wide skin state and answers lookups from it. SetArchive has to come first,
 * then LoadIndex, because the index is itself a file inside the archive. File contents flow
 * through ReadFile, while image sizes and decoded images are cached by file name, failures
 * included. Reset empties the whole state at once, so nothing cached outlives the archive it came
 * from.
 */
#include "toolkit/SkinResources.h"

#include <stb/stb_image.h>

#include <map>
#include <memory>
#include <pugixml.hpp>

#include "platform/TextCodec.h"

namespace toolkit::skin {
namespace {

struct Skin {
    std::unique_ptr<SkinArchive> archive;
    // The transparent comparator lets find take a wstring_view without building a wstring first.
    std::map<std::wstring, std::wstring, std::less<>> layouts;
    // An entry holding nullopt records that the size could not be read, which differs from having
    // no entry yet.
    std::map<std::wstring, std::optional<Size>, std::less<>> imageSizes;
    std::map<std::wstring, std::unique_ptr<Image>, std::less<>> images;  // nullptr: not decodable
};

Skin& State() {
    static Skin skin;
    return skin;
}

}  // namespace

bool SetArchive(std::span<const std::uint8_t> bytes, std::string password) {
    // Resetting first also clears misses cached while no archive was open. The old skin is gone
    // even if opening the new one fails.
    Reset();
    State().archive = SkinArchive::Open(bytes, std::move(password));
    return State().archive != nullptr;
}

bool LoadIndex(std::wstring_view path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) return false;
    const pugi::xml_node root = doc.child("Resources");
    if (!root) return false;
    auto& layouts = State().layouts;
    // Cleared only after the file has been read and parsed, so a failed load leaves the previous
    // index in place. If a key occurs twice, the later element wins.
    layouts.clear();
    for (const pugi::xml_node layout : root.children("Layout"))
        layouts[platform::Utf8ToWide(layout.attribute("key").value())] =
            platform::Utf8ToWide(layout.attribute("file").value());
    return true;
}

void Reset() {
    Skin& skin = State();
    skin.archive.reset();
    skin.layouts.clear();
    skin.imageSizes.clear();
    skin.images.clear();
}

const SkinArchive* Archive() { return State().archive.get(); }

std::optional<std::string> ReadFile(std::wstring_view name) {
    const SkinArchive* archive = Archive();
    if (!archive) return std::nullopt;
    return archive->Read(name);
}

std::optional<std::wstring> LayoutFile(std::wstring_view key) {
    const auto& layouts = State().layouts;
    const auto it = layouts.find(key);
    if (it == layouts.end()) return std::nullopt;
    return it->second;
}

std::wstring ChooseImageFile(std::wstring_view file, int scale) {
    const SkinArchive* archive = Archive();
    if (scale == 100 || !archive) return std::wstring(file);
    const std::size_t slash = file.find_last_of(L"/\\");
    const std::size_t dot = file.find_last_of(L'.');
    // A dot counts as the start of the extension only after the last slash. In "a.b/icon" the dot
    // belongs to the folder, so the variant is "a.b/icon@150".
    const std::size_t stemEnd =
        dot != std::wstring_view::npos && (slash == std::wstring_view::npos || dot > slash) ? dot : file.size();
    std::wstring variant(file.substr(0, stemEnd));
    variant += L'@';
    variant += std::to_wstring(scale);
    variant += file.substr(stemEnd);
    return archive->Find(std::wstring_view(variant)) ? variant : std::wstring(file);
}

std::optional<Size> ImageSize(std::wstring_view file) {
    auto& cache = State().imageSizes;
    if (const auto it = cache.find(file); it != cache.end()) return it->second;
    std::optional<Size> size;
    if (const std::optional<std::string> bytes = ReadFile(file)) {
        int width = 0;
        int height = 0;
        int components = 0;
        if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                  &width, &height, &components))
            size = Size{width, height};
    }
    // Failures are stored too, so a missing or unreadable image is looked up in the archive once
    // per spelling of its name.
    cache.emplace(std::wstring(file), size);
    return size;
}

const Image* DecodedImage(std::wstring_view file) {
    auto& cache = State().images;
    if (const auto it = cache.find(file); it != cache.end()) return it->second.get();
    std::unique_ptr<Image> image;
    if (const std::optional<std::string> bytes = ReadFile(file))
        if (std::optional<Image> decoded =
                Image::Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}))
            image = std::make_unique<Image>(std::move(*decoded));
    // The cache owns the image and the caller borrows it. Later insertions do not move it, so the
    // pointer stays valid until Reset.
    return cache.emplace(std::wstring(file), std::move(image)).first->second.get();
}

}  // namespace toolkit::skin
