// The skin archive: a ZIP held in memory whose entries may be enciphered (traditional or AES) with
// one password. Names are looked up ignoring case, with '\' or '/' between folders. Thread-safe.
// The password is kept for reading and never written anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace toolkit {

class SkinArchive {
public:
    struct Entry {
        std::uint64_t index = 0;
        std::uint64_t size = 0;  // uncompressed, as the archive declares it
    };
    // The largest entry that is unpacked. The skin's largest entries are a firmware image of about a
    // megabyte and pictures; a larger declared size is a damaged or hostile archive, refused before
    // any memory is taken for it.
    static constexpr std::uint64_t kMaxEntrySize = 64u << 20;

    // Copies the bytes; nullptr when they are not a ZIP archive.
    static std::unique_ptr<SkinArchive> Open(std::span<const std::uint8_t> bytes, std::string password);
    ~SkinArchive();
    SkinArchive(const SkinArchive&) = delete;
    SkinArchive& operator=(const SkinArchive&) = delete;

    std::optional<Entry> Find(std::string_view name) const;
    std::optional<Entry> Find(std::wstring_view name) const;
    // The whole entry; empty when it cannot be read (wrong password, damaged data, or a declared size
    // beyond kMaxEntrySize).
    std::optional<std::string> Unpack(const Entry& entry) const;
    std::optional<std::string> Read(std::wstring_view name) const;
    std::vector<std::string> Names() const;

private:
    SkinArchive(std::vector<std::uint8_t> bytes, std::string password, zip_t* zip);

    std::vector<std::uint8_t> m_bytes;  // libzip reads from here for as long as the archive is open
    std::string m_password;
    zip_t* m_zip;
    mutable std::mutex m_zipMutex;  // libzip handles are not safe for concurrent use
};

// Folders use '/', whatever the caller wrote.
std::string NormaliseEntryName(std::string_view name);

}  // namespace toolkit
