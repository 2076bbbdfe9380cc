// Packs a folder (and named extra files) into an enciphered skin archive at build time.
//
//   korvane-skinpack --output <file.zip> --password-file <file> [--folder <dir>] [--exclude <prefix>]...
//                    [--add <entry>=<file>]...
//
// The password is read from a file so that it never appears on a command line or in a build log.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "toolkit/SkinPacker.h"

namespace {

// Returns the exit code 1, so main can report and leave in one statement.
int Fail(const std::string& what) {
    std::fprintf(stderr, "korvane-skinpack: %s\n", what.c_str());
    return 1;
}

// Binary mode keeps the bytes as they are on disk. No value means the file could not be opened; an
// empty file gives an empty string.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::string passwordFile;
    std::string folder;
    std::vector<std::string> excluded;
    std::vector<std::pair<std::string, std::string>> extra;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options come in pairs, and the value is fetched before the name is checked: a last
        // argument standing alone is reported as lacking its value even if the option is unknown.
        // Given twice, --output, --password-file and --folder keep the later value, while
        // --exclude and --add collect.
        if (i + 1 >= argc) return Fail("missing value after " + std::string(arg));
        const std::string value = argv[++i];
        if (arg == "--output") {
            output = value;
        } else if (arg == "--password-file") {
            passwordFile = value;
        } else if (arg == "--folder") {
            folder = value;
        } else if (arg == "--exclude") {
            excluded.push_back(value);
        } else if (arg == "--add") {
            // The first equals sign splits the value, so a=b=c means entry a from file b=c. An
            // entry name cannot contain one.
            const std::size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0) return Fail("--add wants <entry>=<file>");
            extra.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            return Fail("unknown option " + std::string(arg));
        }
    }
    if (output.empty() || passwordFile.empty()) return Fail("--output and --password-file are required");

    std::optional<std::string> password = ReadWhole(passwordFile);
    // Line ends at the end of the file are cut off next, so abc followed by CR LF gives abc;
    // spaces and inner line breaks stay part of the password.
    if (!password || password->empty()) return Fail("cannot read the password file");
    while (!password->empty() && (password->back() == '\n' || password->back() == '\r')) password->pop_back();

    // Folder entries come first, then the added files in command-line order. Without a folder the
    // archive holds the added files alone.
    std::vector<toolkit::PackEntry> entries;
    if (!folder.empty()) {
        auto collected = toolkit::CollectFolder(folder, excluded);
        if (!collected) return Fail("cannot read the folder " + folder);
        entries = std::move(*collected);
    }
    for (const auto& [entry, file] : extra) {
        std::optional<std::string> bytes = ReadWhole(file);
        if (!bytes) return Fail("cannot read " + file);
        entries.push_back({entry, std::move(*bytes)});
    }
    // The whole archive is built in memory, so a failure up to this point leaves an existing
    // output file untouched.
    const std::optional<std::string> archive = toolkit::PackArchive(entries, *password);
    if (!archive) return Fail("packing failed");
    if (!platform::ReplaceFile(output, *archive)) return Fail("cannot write " + output);
    return 0;
}
