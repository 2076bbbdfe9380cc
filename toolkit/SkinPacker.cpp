/*
 * Turns a folder into a list of named entries, and a list of entries into an encrypted ZIP built
 * wholly in memory. The list from CollectFolder has the form PackArchive takes. libzip writes into
 * a memory source, which is read back once the archive is closed.
 */
#include "toolkit/SkinPacker.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace toolkit {
namespace {

// A fixed time stamp keeps archives of the same files alike.
constexpr time_t kEntryTime = 315532800;  // 1980-01-01

// Gives back our reference on whichever path PackArchive returns; the source itself goes away with
// its last reference.
struct SourceDeleter {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Must run after the archive is closed, since the finished bytes are in the source from then on.
// Once opened, the source is closed on both the error and the normal path.
std::optional<std::string> ReadSource(zip_source_t* source) {
    if (zip_source_open(source) != 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        if (n < 0) {
            zip_source_close(source);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    zip_source_close(source);
    return bytes;
}

// Archive lookups ignore case, so exclusions must too.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Folds ASCII letters alone: "Temp/" matches "temp/", while letters beyond ASCII have to
        // be identical.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> PackArchive(const std::vector<PackEntry>& entries, std::string_view password) {
    const std::string pass(password);
    zip_error_t error;
    zip_error_init(&error);
    // With no buffer given, libzip allocates and grows the memory for the result itself.
    std::unique_ptr<zip_source_t, SourceDeleter> target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* zip = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip) return std::nullopt;
    // The archive takes a reference of its own; ours stays for reading the result.
    zip_source_keep(target.get());

    bool ok = true;
    for (const PackEntry& entry : entries) {
        // The bytes are not copied here. libzip reads them during zip_close, so entries must stay
        // unchanged until then.
        zip_source_t* data = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        if (!data) {
            ok = false;
            break;
        }
        const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Adding hands the data source to the archive; after a failure it is still ours to
            // free.
            zip_source_free(data);
            ok = false;
            break;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        ok = zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) == 0 &&
             zip_file_set_encryption(zip, i, ZIP_EM_AES_256, pass.c_str()) == 0 &&
             zip_file_set_mtime(zip, i, kEntryTime, 0) == 0;
        if (!ok) break;
    }
    if (!ok) {
        // Drops the unwritten archive along with the sources already added to it.
        zip_discard(zip);
        return std::nullopt;
    }
    // Compression and encryption happen here, so this is where most of the work can fail. A failed
    // close leaves the handle open, and it has to be discarded.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return std::nullopt;
    }
    return ReadSource(target.get());
}

std::optional<std::vector<PackEntry>> CollectFolder(const std::filesystem::path& folder,
                                                    const std::vector<std::string>& excludedPrefixes) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    std::vector<PackEntry> entries;
    // The error_code forms keep the walk from throwing. A failed increment ends the loop, and the
    // check after it then rejects the whole list.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = std::filesystem::relative(it->path(), folder, ec).generic_string();
        if (ec) return std::nullopt;
        // Prefixes are compared with the path relative to folder, as plain text: "tmp" excludes
        // "tmp/a.png" and also "tmpfile.png", while "tmp/" excludes just the folder's content.
        const bool excluded = std::any_of(excludedPrefixes.begin(), excludedPrefixes.end(),
                                          [&](const std::string& prefix) { return StartsWithNoCase(name, prefix); });
        if (excluded) continue;
        std::ifstream in(it->path(), std::ios::binary);
        // One unreadable file gives up the whole list, so that an archive is not packed with a
        // file silently left out.
        if (!in) return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        entries.push_back({std::move(name), std::move(bytes)});
    }
    if (ec) return std::nullopt;
    // Directory order is unspecified; sorting gives the same files the same order on each run.
    std::sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace toolkit
