// Skin archives from arbitrary bytes: never a crash, never more memory than the entry bound, and an
// entry that unpacks has the size it declares.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "toolkit/SkinArchive.h"

namespace {

// The seed archives are enciphered with this password.
constexpr const char* kPassword = "fuzz-skin-pass-018";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto archive = toolkit::SkinArchive::Open(std::span(data, size), kPassword);
    if (!archive) return 0;
    for (const std::string& name : archive->Names()) {
        const auto entry = archive->Find(name);
        if (!entry) continue;
        const auto bytes = archive->Unpack(*entry);
        if (bytes && (bytes->size() != entry->size || entry->size > toolkit::SkinArchive::kMaxEntrySize)) std::abort();
    }
    (void)archive->Read(L"xml\\res.xml");
    return 0;
}
