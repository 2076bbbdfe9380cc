// The skin's language tables against every key the program shows: each "${key}" of every layout in
// the archive and of the code of the windows, the tuning engine and the toolkit has a text in both
// tables, and both tables hold the same keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "tests/ui/UiTestSupport.h"

namespace {

using KeySet = std::set<std::string>;

// The keys written "${key}" in text.
void CollectKeys(const std::string& text, const std::string& where, std::map<std::string, std::string>& keys) {
    for (std::size_t at = text.find("${"); at != std::string::npos; at = text.find("${", at + 2)) {
        const std::size_t end = text.find_first_of("}\"<>\n", at + 2);
        if (end == std::string::npos || text[end] != '}' || end == at + 2) continue;
        keys.try_emplace(text.substr(at + 2, end - at - 2), where);
    }
}

// A source file without its comments, so that keys named in comments ("${key}") do not count.
std::string WithoutComments(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '"') {  // a string literal, copied whole
            const std::size_t start = i;
            for (++i; i < source.size() && source[i] != '"'; ++i)
                if (source[i] == '\\') ++i;
            out.append(source, start, i - start + 1);
        } else if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else {
            out += source[i];
        }
    }
    return out;
}

KeySet TableKeys(const std::string& file) {
    const std::optional<std::string> text = toolkit::skin::ReadFile(platform::Utf8ToWide(file));
    KeySet keys;
    if (!text) return keys;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) return keys;
    for (const pugi::xml_node node : doc.document_element().children("Text")) {
        keys.insert(node.attribute("key").value());
        EXPECT_STRNE(node.child_value(), "") << file << " has an empty text for " << node.attribute("key").value();
    }
    return keys;
}

class SkinTextsTest : public ui_test::UiTest {};

TEST_F(SkinTextsTest, EveryKeyOfTheLayoutsAndTheCodeHasATextInBothTables) {
    std::map<std::string, std::string> keys;  // key, where it was first seen
    int layouts = 0;
    for (const std::string& name : toolkit::skin::Archive()->Names()) {
        if (name.rfind("xml/", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".xml") continue;
        CollectKeys(toolkit::skin::ReadFile(platform::Utf8ToWide(name)).value_or(""), name, keys);
        ++layouts;
    }
    EXPECT_GE(layouts, 9);  // res.xml, the main window, four prompts, four menus

    int sources = 0;
    for (const char* folder : {"ui", "engine", "toolkit"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(KORVANE_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            CollectKeys(WithoutComments(text.str()), entry.path().lexically_relative(KORVANE_SOURCE_DIR).string(),
                        keys);
            ++sources;
        }
    }
    EXPECT_GT(sources, 50);

    const KeySet english = TableKeys("lan/lan_en.xml"), chinese = TableKeys("lan/lan_cn.xml");
    EXPECT_GT(keys.size(), 80u);
    for (const auto& [key, where] : keys) {
        EXPECT_TRUE(english.count(key)) << "lan_en.xml lacks \"" << key << "\" (" << where << ")";
        EXPECT_TRUE(chinese.count(key)) << "lan_cn.xml lacks \"" << key << "\" (" << where << ")";
    }
    EXPECT_EQ(english, chinese);
}

}  // namespace
