/*
 * Checks reading and writing of ini files, each case on a fresh file in its own folder. Reads go
 * through both the integer and the string function, so one row shows how the same text looks to
 * each. Writes are compared byte for byte with the expected file and then read back, which covers
 * line endings and untouched lines as well as the value.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct ReadCase {
    const char* name;
    const char* contents;  // nullptr: no file
    const char* section;
    const char* key;
    int expectedInt;
    const char* expectedString;
};

TEST(IniFile, ReadsWithPrivateProfileSemantics) {
    // The defaults 42 and "dflt" are expected only when the file, section or key is missing. A key
    // that is present but not numeric reads as 0, and "12abc" as 12. Quotes are removed but keep
    // the spaces inside them, while unquoted values are trimmed.
    const ReadCase cases[] = {
        {"missing file", nullptr, "config", "lan", 42, "dflt"},
        {"missing section", "[other]\r\nlan=1\r\n", "config", "lan", 42, "dflt"},
        {"missing key", "[config]\r\nx=1\r\n", "config", "lan", 42, "dflt"},
        {"plain", "[config]\r\nlan=1\r\n", "config", "lan", 1, "1"},
        {"case ignored", "[CONFIG]\nLAN = 0 \n", "config", "lan", 0, "0"},
        {"negative", "[config]\nlan=-7\n", "config", "lan", -7, "-7"},
        {"digits then text", "[config]\nlan=12abc\n", "config", "lan", 12, "12abc"},
        {"not a number", "[config]\nlan=abc\n", "config", "lan", 0, "abc"},
        {"empty value", "[config]\nlan=\n", "config", "lan", 0, ""},
        {"quoted", "[config]\nname=\" a b \"\n", "config", "name", 0, " a b "},
        {"comment skipped", "[config]\n;lan=5\nlan=6\n", "config", "lan", 6, "6"},
        {"key in the next section", "[config]\n[next]\nlan=3\n", "config", "lan", 42, "dflt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("config.ini");
        // A null means the file is never created, unlike an empty one.
        if (c.contents) WriteBytes(path, c.contents);
        EXPECT_EQ(platform::GetPrivateProfileInt(c.section, c.key, 42, path), c.expectedInt);
        EXPECT_EQ(platform::GetPrivateProfileString(c.section, c.key, "dflt", path), c.expectedString);
    }
}

struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* after;
};

TEST(IniFile, WritingCreatesFileAndSectionAndKeepsOtherLines) {
    // A new key goes straight after the section's last key, ahead of the blank line that separates
    // the next section. A replaced key takes the spelling of the call, so LAN becomes lan, while
    // the header [Config] stays as it was.
    const WriteCase cases[] = {
        {"new file", nullptr, "[config]\r\nlan=1\r\n"},
        {"new section", "[other]\r\na=b\r\n", "[other]\r\na=b\r\n[config]\r\nlan=1\r\n"},
        {"new key after the section's keys", "[config]\r\nx=2\r\n\r\n[other]\r\n",
         "[config]\r\nx=2\r\nlan=1\r\n\r\n[other]\r\n"},
        {"replaced, case ignored", "; settings\r\n[Config]\r\nLAN=0\r\ny=3\r\n",
         "; settings\r\n[Config]\r\nlan=1\r\ny=3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("config.ini");
        if (c.before) WriteBytes(path, c.before);
        ASSERT_TRUE(platform::WritePrivateProfileString("config", "lan", "1", path));
        EXPECT_EQ(ReadBytes(path), c.after);
        // The default of 0 differs from the written 1, so a failed lookup cannot pass.
        EXPECT_EQ(platform::GetPrivateProfileInt("config", "lan", 0, path), 1);
    }
}

TEST(IniFile, WriteIntoAMissingFolderFails) {
    TempDir dir;
    // Only a missing file is created, not the folders leading to it.
    EXPECT_FALSE(platform::WritePrivateProfileString("config", "lan", "1", dir.file("no/such/config.ini")));
}

}  // namespace
