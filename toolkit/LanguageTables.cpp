/*
 * Keeps the registered tables, the current name and the fallback query in one process-wide state.
 * Register fills a table, Select makes it current, and Resolve finds the keys in a text and has
 * Text look up each one.
 */
#include "toolkit/LanguageTables.h"

#include <map>
#include <pugixml.hpp>

#include "platform/TextCodec.h"
#include "toolkit/SkinResources.h"

namespace toolkit::language {
namespace {

using Table = std::map<std::wstring, std::wstring, std::less<>>;

// The std::less<> comparators allow lookup by string_view without building a string. query is not
// owned.
struct Languages {
    std::map<std::wstring, Table, std::less<>> tables;
    std::wstring current;
    IQueryControlText* query = nullptr;
};

Languages& State() {
    static Languages languages;
    return languages;
}

// "${tips}" has 7 characters, so substr(2, 4) gives "tips".
std::wstring_view BareKey(std::wstring_view key) {
    if (key.size() >= 3 && key.starts_with(L"${") && key.ends_with(L"}")) return key.substr(2, key.size() - 3);
    return key;
}

}  // namespace

bool Register(std::wstring_view name, std::wstring_view archivePath) {
    const std::optional<std::string> text = skin::ReadFile(archivePath);
    if (!text) return false;
    pugi::xml_document doc;
    // parse_ws_pcdata keeps a text made only of spaces, which pugixml would drop by default.
    if (!doc.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata)) return false;
    const pugi::xml_node root = doc.child("Language");
    if (!root) return false;
    Table table;
    for (const pugi::xml_node entry : root.children("Text"))
        table[platform::Utf8ToWide(entry.attribute("key").value())] = platform::Utf8ToWide(entry.text().get());
    // Stored only once fully read, so a failed call leaves an earlier table of that name in place.
    State().tables[std::wstring(name)] = std::move(table);
    return true;
}

bool Select(std::wstring_view name) {
    Languages& languages = State();
    if (languages.tables.find(name) == languages.tables.end()) return false;
    languages.current = name;
    return true;
}

const std::wstring& CurrentName() { return State().current; }

std::wstring Text(std::wstring_view key, IQueryControlText* window) {
    Languages& languages = State();
    const std::wstring_view bare = BareKey(key);
    if (const auto table = languages.tables.find(languages.current); table != languages.tables.end())
        if (const auto it = table->second.find(bare); it != table->second.end()) return it->second;
    // The hook is left out when it is the window's own query, so that one object is not asked
    // twice.
    for (IQueryControlText* query : {window, languages.query == window ? nullptr : languages.query})
        if (query)
            if (std::optional<std::wstring> answer = query->QueryControlText(bare)) return *answer;
    return std::wstring(key);
}

// For "Hi ${tips}!" start is 3 and end is 9; "Hi " and the key's text are appended and the search
// goes on at 10. Inserted text is not searched again, so a table entry that holds a key cannot
// cause a loop.
std::wstring Resolve(std::wstring_view text, IQueryControlText* window) {
    std::wstring out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find(L"${", pos);
        if (start == std::wstring_view::npos) break;
        const std::size_t end = text.find(L'}', start + 2);
        // An unclosed "${" is copied as it stands by the append after the loop.
        if (end == std::wstring_view::npos) break;
        out.append(text.substr(pos, start - pos));
        out += Text(text.substr(start, end + 1 - start), window);
        pos = end + 1;
    }
    out.append(text.substr(pos));
    return out;
}

void SetTextQuery(IQueryControlText* query) { State().query = query; }

void ForgetTextQuery(IQueryControlText* query) {
    // The comparison keeps an object that goes away late from clearing a hook set since by
    // another.
    if (State().query == query) State().query = nullptr;
}

void Reset() {
    Languages& languages = State();
    languages.tables.clear();
    languages.current.clear();
    languages.query = nullptr;
}

}  // namespace toolkit::language
