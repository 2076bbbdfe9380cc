/*
 * Opens a ZIP from a private copy of its bytes through libzip and reads entries out whole. Find
 * turns a name into an index and a declared size, Unpack turns those into data, and Read does
 * both. Each step takes the mutex for itself; between them the Entry stays valid because the
 * archive is opened read-only.
 */
#include "toolkit/SkinArchive.h"

#include <zip.h>

#include <algorithm>

#include "platform/TextCodec.h"

namespace toolkit {

std::string NormaliseEntryName(std::string_view name) {
    std::string normal(name);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    return normal;
}

std::unique_ptr<SkinArchive> SkinArchive::Open(std::span<const std::uint8_t> bytes, std::string password) {
    if (bytes.empty()) return nullptr;
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with us, so it must outlive the archive. Moving the vector into
    // m_bytes later keeps its heap block, and with it this address.
    zip_source_t* source = zip_source_buffer_create(copy.data(), copy.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!zip) {
        // A successful open takes over the source; after a failed one it is still ours to free.
        zip_source_free(source);
        return nullptr;
    }
    return std::unique_ptr<SkinArchive>(new SkinArchive(std::move(copy), std::move(password), zip));
}

SkinArchive::SkinArchive(std::vector<std::uint8_t> bytes, std::string password, zip_t* zip)
    : m_bytes(std::move(bytes)), m_password(std::move(password)), m_zip(zip) {}

// Closes without writing. It runs before the members are destroyed, so m_bytes is still there
// while libzip lets go of it.
SkinArchive::~SkinArchive() { zip_discard(m_zip); }

std::optional<SkinArchive::Entry> SkinArchive::Find(std::string_view name) const {
    const std::string normal = NormaliseEntryName(name);
    std::lock_guard lock(m_zipMutex);
    const zip_int64_t index = zip_name_locate(m_zip, normal.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An entry whose size libzip does not know is refused, since Unpack sizes its buffer by it.
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return Entry{static_cast<std::uint64_t>(index), stat.size};
}

std::optional<SkinArchive::Entry> SkinArchive::Find(std::wstring_view name) const {
    // The temporary string lives until the inner call returns, so the view into it holds.
    return Find(std::string_view(platform::WideToUtf8(name)));
}

std::optional<std::string> SkinArchive::Unpack(const Entry& entry) const {
    if (entry.size > kMaxEntrySize) return std::nullopt;
    std::lock_guard lock(m_zipMutex);
    zip_file_t* file = zip_fopen_index_encrypted(m_zip, entry.index, 0, m_password.c_str());
    if (!file) return std::nullopt;
    std::string data(entry.size, '\0');
    zip_int64_t total = 0;
    // A read may return less than asked for. An error or early end leaves total short, which the
    // check below turns into a failure.
    while (static_cast<std::uint64_t>(total) < entry.size) {
        const zip_int64_t n = zip_fread(file, data.data() + total, entry.size - static_cast<std::uint64_t>(total));
        if (n <= 0) break;
        total += n;
    }
    // A wrong traditional password can pass the header check; the checksum at the end catches it.
    char extra;
    // This must return 0: a 1 means more data than declared, a negative value a failed read or
    // checksum.
    const bool atEnd = zip_fread(file, &extra, 1) == 0;
    const bool closed = zip_fclose(file) == 0;
    if (static_cast<std::uint64_t>(total) != entry.size || !atEnd || !closed) return std::nullopt;
    return data;
}

std::optional<std::string> SkinArchive::Read(std::wstring_view name) const {
    const std::optional<Entry> entry = Find(name);
    if (!entry) return std::nullopt;
    return Unpack(*entry);
}

std::vector<std::string> SkinArchive::Names() const {
    std::lock_guard lock(m_zipMutex);
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // Entries without a readable name are skipped, so a position in the result need not be an
    // archive index.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
    return names;
}

}  // namespace toolkit
