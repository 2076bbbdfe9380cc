/*
 * Checks the layer rule on the real source tree and then the checker itself on trees and tables
 * with known faults. The first two tests read the source folder and the link file of the build and
 * expect no problems. The others call MayInclude directly, write small trees into a temporary
 * folder, or parse a short link file, and compare the full result, so both a missed problem and an
 * extra one fail.
 */
#include "tests/architecture/LayerRule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using layer_rule::LinkTable;
using Problems = std::vector<std::string>;

TEST(LayerRule, TheSourcesKeepTheLayerOrder) { EXPECT_EQ(layer_rule::CheckIncludes(KORVANE_SOURCE_DIR), Problems{}); }

TEST(LayerRule, EachLibraryLinksTheLayersItIncludes) {
    const LinkTable links = layer_rule::ReadLinks(std::filesystem::path(KORVANE_BINARY_DIR) / "layer_links.txt");
    // ReadLinks returns an empty table for a file it cannot open, and CheckLinks finds nothing
    // wrong in an empty table, so the count must be settled first.
    ASSERT_EQ(links.size(), 6u) << "the build writes one line per layer";
    EXPECT_EQ(layer_rule::CheckLinks(KORVANE_SOURCE_DIR, links), Problems{});
}

TEST(LayerRule, WhoMayIncludeWhom) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // Covers a layer including itself, layers below and above, the engine and toolkit exception in
    // both directions, and a folder that is no layer.
    const Case cases[] = {
        {"ui", "ui", true},
        {"ui", "engine", true},
        {"ui", "toolkit", true},
        {"ui", "simulator", true},
        {"engine", "devicelink", true},
        {"engine", "platform", true},
        {"engine", "toolkit", false},
        {"engine", "ui", false},
        {"toolkit", "devicelink", true},
        {"toolkit", "engine", false},
        {"devicelink", "toolkit", false},
        {"devicelink", "engine", false},
        {"devicelink", "ui", false},
        {"devicelink", "simulator", true},
        {"simulator", "devicelink", false},
        {"platform", "simulator", false},
        {"tests", "ui", false},
    };
    for (const Case& c : cases) EXPECT_EQ(layer_rule::MayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// A small tree with violations planted in it: each one is reported, and nothing else is.
class PlantedTree : public ::testing::Test {
protected:
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = root() / path;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a check reads it.
        std::ofstream(file) << text;
    }
    std::filesystem::path root() const { return dir.path(); }

    // Each test gets a fixture of its own, so files planted by one test are not seen by another.
    testing_support::TempDir dir;
};

TEST_F(PlantedTree, IncludesAgainstTheOrderAreReported) {
    Write("platform/Files.h", "#include <string>\n#include \"platform/WinTypes.h\"\n");
    // The third line has blanks before and after the #, which must not hide the include.
    Write("devicelink/McuLink.cpp",
          "#include \"devicelink/McuLink.h\"\n#include \"platform/Files.h\"\n"
          "  #  include \"engine/Profile.h\"\n");
    Write("engine/Model.cpp", "#include \"engine/Model.h\"\n\n#include \"toolkit/CButtonUI.h\"\n");
    Write("engine/sub/Deep.h", "#include \"ui/controls/UIEqualizer.h\"\n");
    // Neither include is a problem: the first stays in its own layer, and stb is not a layer.
    Write("toolkit/Canvas.cpp", "#include \"toolkit/Canvas.h\"\n#include \"stb/stb_image.h\"\n");
    Write("ui/main.cpp",
          "#include \"engine/Profile.h\"\n#include \"toolkit/CButtonUI.h\"\n#include \"simulator/Device.h\"\n");
    // Folders outside the layers are not scanned, so these two includes of ui go unreported.
    Write("tests/ui/AnyTest.cpp", "#include \"ui/main.h\"\n");
    Write("bench/bench.cpp", "#include \"ui/main.h\"\n");
    // The order is part of the expectation: layers from lowest to highest, then paths sorted
    // within a layer.
    EXPECT_EQ(layer_rule::CheckIncludes(root()), (Problems{
                                                     "devicelink/McuLink.cpp:3: includes engine/Profile.h",
                                                     "engine/Model.cpp:3: includes toolkit/CButtonUI.h",
                                                     "engine/sub/Deep.h:1: includes ui/controls/UIEqualizer.h",
                                                 }));
}

TEST_F(PlantedTree, LinksThatNoIncludeNeedsOrIncludesThatNoLinkReachesAreReported) {
    Write("platform/Files.cpp", "#include \"platform/Files.h\"\n");
    Write("devicelink/McuLink.cpp", "#include \"platform/Files.h\"\n");
    Write("engine/Model.cpp", "#include \"devicelink/McuLink.h\"\n#include \"platform/Files.h\"\n");
    Write("ui/main.cpp", "#include \"engine/Model.h\"\n#include \"toolkit/CButtonUI.h\"\n");
    const LinkTable links = {
        {"platform", {}},
        {"devicelink", {"platform"}},
        {"toolkit", {"platform"}},
        // platform comes through devicelink; toolkit is linked but never included.
        {"engine", {"devicelink", "toolkit"}},
        // toolkit is included but not linked, and engine does not bring it any more.
        {"ui", {"engine"}},
    };
    // The problems follow the table's sorted keys, engine before toolkit. The toolkit folder has
    // no files here, so its link to platform is unneeded. The ui layer is not reported yet,
    // because it reaches toolkit through engine.
    EXPECT_EQ(layer_rule::CheckLinks(root(), links), (Problems{
                                                         "engine links toolkit without including it",
                                                         "toolkit links platform without including it",
                                                     }));
    // Removing both unneeded links also cuts the path from ui to toolkit, so the include in
    // ui/main.cpp is now the one problem left.
    LinkTable mended = links;
    mended["engine"] = {"devicelink"};
    mended["toolkit"] = {};
    EXPECT_EQ(layer_rule::CheckLinks(root(), mended), Problems{"ui includes toolkit without linking it"});
}

TEST(LayerRule, LinksAreReadAsTheBuildWritesThem) {
    testing_support::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "links.txt";
    // The platform line ends after a blank and must still give an entry, with an empty set.
    std::ofstream(file) << "platform: \nengine: devicelink platform\nui: engine toolkit\n";
    EXPECT_EQ(layer_rule::ReadLinks(file),
              (LinkTable{{"platform", {}}, {"engine", {"devicelink", "platform"}}, {"ui", {"engine", "toolkit"}}}));
}

}  // namespace
