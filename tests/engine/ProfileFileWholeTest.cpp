/*
 * Checks saving and loading of a whole device: the live record, ten scenes and their names in one
 * file. Reader cases edit the tree of one saved file and load it into a target whose names and
 * scenes carry markers, which shows how far a failed read got. That matters because a failure
 * resets the live record but leaves the names and scenes already read in place. SaveWhole shows no
 * box for its outcome and reports it by its return value, while LoadWhole shows one when it fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Base64.h"
#include "engine/ProfileFile.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/ProfileFileSupport.h"

namespace {

using namespace engine_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The controller's records, laid out as it keeps them: live settings and ten scenes in one array,
// and the ten scene names.
struct Records {
    Records() : profiles(std::make_unique<Profile[]>(SCENE_COUNT + 1)) {
        if (ModelCapabilities::Current().outputCount == 6) {
            // The bound is inclusive: there are SCENE_COUNT + 1 records, with the live one at
            // index 0.
            for (int k = 0; k <= SCENE_COUNT; ++k) profiles[k].SetOutputCount(true);
        }
    }
    Profile& live() { return profiles[0]; }
    Profile& scene(int k) { return profiles[k]; }  // 1 to 10
    // Starts at profiles[1], which shifts the numbering: element 0 of this span, and of sceneArray
    // in the file, is scene(1).
    std::span<Profile, SCENE_COUNT> scenes() { return std::span<Profile, SCENE_COUNT>(&profiles[1], SCENE_COUNT); }

    void Fill(int seed) {
        // Each record gets a seed of its own, so scenes stored in the wrong place are noticed:
        // Fill(5) gives the live record currChannel 6 and scene 1 currChannel 7.
        for (int k = 0; k <= SCENE_COUNT; ++k) FillCarriedFields(profiles[k], seed + k);
        // The fill gives each record lockMode 1. Replacing it by 11 to 20 lets a scene be
        // recognised by this one field, and none of these equals kMarkerLock.
        for (int k = 1; k <= SCENE_COUNT; ++k) scene(k).lockMode = 10 + k;
        // The names include empty ones, a blank inside, characters outside ASCII and one of seven
        // characters, the longest that a name keeps. The list needs SCENE_COUNT entries, as the
        // loop below indexes it without a check.
        const std::vector<std::wstring> texts = {L"Rock", L"", L"Seven77", L"\u6d41\u884c", L"a",
                                                 L"Jazz", L"", L"x y",     L"Pop",          L"Last"};
        for (int i = 0; i < SCENE_COUNT; ++i) names[i].Assign(texts[i]);
    }

    std::unique_ptr<Profile[]> profiles;
    std::array<SceneName, SCENE_COUNT> names{};
};

// Lists the keys in file order. A null object, as At returns for a missing path, gives an empty
// list, so the comparison fails instead of crashing.
std::vector<std::string> Keys(const cJSON* object) {
    std::vector<std::string> keys;
    for (const cJSON* item = object ? object->child : nullptr; item; item = item->next) keys.push_back(item->string);
    return keys;
}

// Fixture with a fresh directory and box recorder. Save and Load use a new ProfileFile each time,
// so nothing but the file can carry data from one to the other.
class WholeFile : public ::testing::Test {
protected:
    static std::wstring Wide(const std::string& path) { return platform::Utf8ToWide(path); }
    static bool Save(Records& r, const std::string& path) {
        return ProfileFile().SaveWhole(r.live(), r.scenes(), r.names, Wide(path).c_str());
    }
    static bool Load(Records& r, const std::string& path) {
        return ProfileFile().LoadWhole(Wide(path).c_str(), r.live(), r.scenes(), r.names);
    }

    TempDir dir_;
    MessageBoxRecorder boxes_;
};

TEST_F(WholeFile, RoundTripOfAWholeDevice) {
    for (int model : {0x24, 0x25}) {
        SCOPED_TRACE(model);
        ModelScope scope(model);
        // Made inside the model scope, as the constructor reads the current capabilities.
        Records source;
        source.Fill(5);
        const std::string path = dir_.file("device.wpf");
        ASSERT_TRUE(Save(source, path));
        EXPECT_TRUE(boxes_.requests.empty());  // the caller tells the outcome

        Records target;
        LogCapture log;
        ASSERT_TRUE(Load(target, path));
        EXPECT_EQ(log.Text(), L"read profile file ok\n");
        EXPECT_TRUE(boxes_.requests.empty());
        ExpectSameCarriedFields(target.live(), source.live());
        for (int k = 1; k <= SCENE_COUNT; ++k) {
            SCOPED_TRACE("scene " + std::to_string(k));
            // false leaves out the volumes, the mute and the threshold: a scene entry doesn't
            // carry them, so the target keeps its defaults there.
            ExpectSameCarriedFields(target.scene(k), source.scene(k), false);
        }
        EXPECT_EQ(target.names, source.names);

        // Every channel list holds the model's outputs, the scenes' too.
        JsonPtr root(cJSON_Parse(ReadBytes(path).c_str()));
        EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"currentProfile", "channels"})), Outputs());
        for (int k = 0; k < SCENE_COUNT; ++k) {
            // Checked in the file itself, because the comparison above looks only at the first
            // Outputs() channels and would miss surplus ones.
            EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"sceneArray", k, "channels"})), Outputs());
        }
    }
}

TEST_F(WholeFile, WriterKeysAndSceneNames) {
    ModelScope scope(0x24);
    Records records;
    records.names[0].Assign(L"Rock");
    const std::string path = dir_.file("fresh.wpf");
    ASSERT_TRUE(Save(records, path));
    const std::string text = ReadBytes(path);
    // rfind limited to position 0 is a test for "starts with": it doesn't go on searching the rest
    // of a long text.
    EXPECT_EQ(text.rfind(R"({"model":36,"model_name":"DSP6.420","mainVolume":-5,"subVolume":0,"mainVolumeMute":0,)"
                         R"("sceneName":["UgBvAGMAawAAAAAAAAAAAA==","AAAAAAAAAAAAAAAAAAAAAA==",)",
                         0),
              0u);

    JsonPtr root(cJSON_Parse(text.c_str()));
    ASSERT_TRUE(root);
    EXPECT_EQ(Keys(root.get()),
              (std::vector<std::string>{"model", "model_name", "mainVolume", "subVolume", "mainVolumeMute", "sceneName",
                                        "currentProfile", "sceneArray"}));
    const std::vector<std::string> sceneKeys = {"channels",    "inputs",      "inputMixVolume",
                                                "outputs",     "linkOutputs", "showChEqualizer",
                                                "currChannel", "linkMode",    "lockMode"};
    // The live record has the same keys as a scene plus the threshold at the end, so the expected
    // list is built from the scene's.
    std::vector<std::string> currentKeys = sceneKeys;
    currentKeys.push_back("inputThreshold");
    EXPECT_EQ(Keys(At(root.get(), {"currentProfile"})), currentKeys);
    EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"sceneArray"})), SCENE_COUNT);
    // Looks at the last scene, which also shows that the array reaches index 9.
    EXPECT_EQ(Keys(At(root.get(), {"sceneArray", 9})), sceneKeys);
    EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"sceneName"})), SCENE_COUNT);
}

TEST_F(WholeFile, PowerOffDelayLivesInTheRoot) {
    ModelScope scope(0x24);
    // Turns on a single capability on top of model 0x24, so it has to come after the model scope.
    // The key list of the test above, without the override, has no powerOffDelay.
    const CapabilitiesOverride withDelay([](ModelCapabilities& c) { c.hasPowerOffDelay = 1; });
    Records source;
    source.live().powerOffDelay = 700;
    const std::string path = dir_.file("delay.wpf");
    ASSERT_TRUE(Save(source, path));
    JsonPtr root(cJSON_Parse(ReadBytes(path).c_str()));
    // Index 6 is the place right after sceneName, where currentProfile stands when the delay isn't
    // written.
    EXPECT_EQ(Keys(root.get())[6], "powerOffDelay");
    EXPECT_EQ(cJSON_GetObjectItem(root.get(), "powerOffDelay")->valueint, 700);

    Replace(root.get(), {"powerOffDelay"}, "900");
    // A decoy with another value inside the live record: the load has to take 900 from the root
    // and ignore the 100.
    cJSON_AddNumberToObject(At(root.get(), {"currentProfile"}), "powerOffDelay", 100);
    WriteBytes(path, Print(root.get()));
    Records target;
    EXPECT_TRUE(Load(target, path));
    EXPECT_EQ(target.live().powerOffDelay, 900);

    // The decoy stays in the tree, so this load also shows that the nested value is not used as a
    // fallback when the root has none.
    Remove(root.get(), {"powerOffDelay"});
    WriteBytes(path, Print(root.get()));
    EXPECT_FALSE(Load(target, path));
}

TEST_F(WholeFile, SaveFailureKeepsNothingHalfWritten) {
    ModelScope scope(0x24);
    Records records;
    // The folder doesn't exist, and saving is not expected to create it.
    EXPECT_FALSE(Save(records, dir_.file("missing/device.wpf")));
    EXPECT_FALSE(ProfileFile().SaveWhole(records.live(), records.scenes(), records.names, nullptr));
    // Unlike SaveScene, which shows an error box for the same two failures, SaveWhole leaves
    // telling the user to its caller.
    EXPECT_TRUE(boxes_.requests.empty());
}

// A write that fails half way returns false and leaves the previous file whole.
TEST_F(WholeFile, FailedWriteKeepsThePreviousFile) {
    ModelScope scope(0x24);
    Records records;
    const std::string path = dir_.file("kept.wpf");
    WriteBytes(path, "previous contents");
    {
        // The text is far longer than 1000 bytes, so the write stops part way. The block ends the
        // limit before the file is read back.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(Save(records, path));
    }
    EXPECT_EQ(ReadBytes(path), "previous contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // no temporary left
    EXPECT_TRUE(boxes_.requests.empty());
}

TEST_F(WholeFile, UnreadableFilesChangeNothing) {
    ModelScope scope(0x24);
    Records target;
    // These two markers differ from the defaults and from any file content here, so a reset would
    // show up as well as a read.
    target.live().mainVolume = 4;
    target.names[0].Assign(L"Old");
    const std::string path = dir_.file("broken.wpf");
    WriteBytes(path, R"({"model":36,)");
    LogCapture log;
    EXPECT_FALSE(Load(target, dir_.file("none.wpf")));
    EXPECT_FALSE(Load(target, path));
    // An empty file counts as a load error here, as does the cut-off JSON; only a file that can't
    // be opened gives the open error. LoadScene reports the open error for all three.
    WriteBytes(path, "");
    EXPECT_FALSE(Load(target, path));
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::wstring>{L"${profile_open_error}", L"${profile_load_error}",
                                                         L"${profile_load_error}"}));
    EXPECT_EQ(log.Text(), L"");
    // A failure before there is a tree to read doesn't reset the live record, in contrast to the
    // reader cases below.
    EXPECT_EQ(target.live().mainVolume, 4);
    EXPECT_EQ(target.names[0].ToWide(), L"Old");
}

using Edit = std::function<void(cJSON* root)>;
using Check = std::function<void(Records& target, Records& source)>;

// One row of the reader table. The edit changes the tree in place, and the test prints and saves
// it afterwards.
struct WholeCase {
    const char* name;
    Edit edit;
    // Runs after the common checks, for failed loads too, where it states how far the read got.
    // May be null when those checks are enough.
    Check check;
    bool ok = false;  // when false: "${profile_load_error}", both log lines, live record reset
};

constexpr int kMarkerLock = 5;  // what the target's scenes hold before the read

// Expects the first `read` names from the source and the rest still at the "Old" set by the test.
// With read = 3, names 0 to 2 are new and 3 to 9 are old.
void ExpectNamesUpTo(Records& target, Records& source, int read) {
    for (int i = 0; i < SCENE_COUNT; ++i) {
        SCOPED_TRACE("name " + std::to_string(i));
        EXPECT_EQ(target.names[i].ToWide(), i < read ? source.names[i].ToWide() : L"Old");
    }
}

// A scene counts as read once its lockMode has arrived, since that is the only field looked at. A
// scene that fails later in its own reading is therefore still counted.
void ExpectScenesUpTo(Records& target, Records& source, int read) {
    for (int k = 1; k <= SCENE_COUNT; ++k) {
        SCOPED_TRACE("scene " + std::to_string(k));
        EXPECT_EQ(target.scene(k).lockMode, k <= read ? source.scene(k).lockMode : kMarkerLock);
    }
}

// Every band count in every record stays within its channel's band storage.
void ExpectBandCountsInRange(Records& target) {
    for (int k = 0; k <= SCENE_COUNT; ++k) {
        for (int c = 0; c < MAX_OUTPUT_CHANNELS; ++c) {
            // Channels 0 to 5 have room for 31 bands, channels 6 and 7 for 11.
            EXPECT_LE(target.profiles[k].channels[c].eqSize, c < 6 ? 31 : 11) << k << " " << c;
            EXPECT_GE(target.profiles[k].channels[c].eqSize, 0);
        }
    }
}

// Returns the text with its quotes, ready to be parsed by Replace. The length comes from the
// string's size, so zero bytes inside are encoded too.
std::string Base64Of(const std::string& bytes) {
    std::string text;
    Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text);
    return '"' + text + '"';
}

// The counts given to the checks record the reading order: root values, names, live record, then
// the scenes one by one. Changing that order in the reader changes what a failed load leaves
// behind, and with it these numbers.
const std::vector<WholeCase>& WholeReadCases() {
    static const std::vector<WholeCase> cases = {
        {"as written", [](cJSON*) {},
         [](Records& t, Records& s) {
             ExpectNamesUpTo(t, s, 10);
             ExpectScenesUpTo(t, s, 10);
         },
         true},
        {"key case ignored",
         [](cJSON* root) {
             Rename(root, {"sceneName"}, "SCENENAME");
             Rename(root, {"currentProfile"}, "CurrentProfile");
             // The path already uses the new spelling, because the line before renamed the parent
             // and At matches case exactly.
             Rename(root, {"CurrentProfile", "inputThreshold"}, "inputthreshold");
             Rename(root, {"sceneArray", 3, "lockMode"}, "LOCKMODE");
         },
         [](Records& t, Records& s) {
             ExpectScenesUpTo(t, s, 10);
             EXPECT_EQ(t.live().inputThreshold, s.live().inputThreshold);
         },
         true},
        {"a name of 24 bytes keeps what fitted",
         [](cJSON* root) {
             // The explicit length is needed: without it the string would end at the first zero
             // byte. The 24 bytes are twelve characters of two bytes, of which the first seven are
             // kept.
             const std::string bytes("R\0o\0c\0k\0s\0t\0a\0r\0!\0!\0!\0!\0", 24);
             Replace(root, {"sceneName", 0}, Base64Of(bytes).c_str());
         },
         [](Records& t, Records&) { EXPECT_EQ(t.names[0].ToWide(), L"Rocksta"); }, true},
        {"9 scene names",
         [](cJSON* root) {
             // The number of names is checked before the first one is stored, so none of the nine
             // arrives.
             Remove(root, {"sceneName", 9});
         },
         [](Records& t, Records& s) { ExpectNamesUpTo(t, s, 0); }},
        {"a number as the fourth name",
         [](cJSON* root) {
             // Names are stored one at a time, so the three before the bad entry stay in the
             // target.
             Replace(root, {"sceneName", 3}, "5");
         },
         [](Records& t, Records& s) { ExpectNamesUpTo(t, s, 3); }},
        {"no currentProfile", [](cJSON* root) { Remove(root, {"currentProfile"}); },
         [](Records& t, Records& s) {
             // The names come before the live record and are all in place, while no scene has been
             // touched.
             ExpectNamesUpTo(t, s, 10);
             ExpectScenesUpTo(t, s, 0);
         }},
        {"currentProfile an array", [](cJSON* root) { Replace(root, {"currentProfile"}, "[]"); }, nullptr},
        {"currentProfile without inputThreshold",
         [](cJSON* root) {
             // Required here, although the scenes are written without this key.
             Remove(root, {"currentProfile", "inputThreshold"});
         },
         nullptr},
        {"currentProfile without channels",
         [](cJSON* root) {
             Remove(root, {"currentProfile", "channels"});
         },
         nullptr},
        {"9 scenes",
         [](cJSON* root) {
             // As with the names, a wrong count fails before the first scene is read.
             Remove(root, {"sceneArray", 9});
         },
         [](Records& t, Records& s) { ExpectScenesUpTo(t, s, 0); }},
        {"a scene that is not an object",
         [](cJSON* root) {
             // Index 2 in the file is scene 3, so scenes 1 and 2 are complete.
             Replace(root, {"sceneArray", 2}, "3");
         },
         [](Records& t, Records& s) { ExpectScenesUpTo(t, s, 2); }},
        {"a scene without lockMode",
         [](cJSON* root) {
             Remove(root, {"sceneArray", 4, "lockMode"});
         },
         [](Records& t, Records& s) {
             // Index 4 is scene 5, which is left half read: its lockMode is still the marker, but
             // its outputs are already the file's.
             ExpectScenesUpTo(t, s, 4);
             EXPECT_EQ(t.scene(5).outputs, s.scene(5).outputs);  // read before lockMode
         }},
        {"a scene without channels",
         [](cJSON* root) {
             // Index 7 is scene 8. It counts as read although its channels are missing, because
             // the reader goes by its own order and not by that of the file, where channels come
             // first.
             Remove(root, {"sceneArray", 7, "channels"});
         },
         [](Records& t, Records& s) { ExpectScenesUpTo(t, s, 8); }},  // its lockMode comes first
        {"a scene channel with 40 bands",
         [](cJSON* root) {
             // 40 is beyond the 11 bands of channel 6. The scene isn't reset after the failure, so
             // the bad count must not have been stored at all.
             Replace(root, {"sceneArray", 2, "channels", 6, "eqSize"}, "40");
         },
         [](Records& t, Records&) { ExpectBandCountsInRange(t); }},
        {"a scene channel with 11 bands for 31",
         [](cJSON* root) {
             // 11 would fit the storage but isn't this channel's count. The target keeps the 31 it
             // started with.
             Replace(root, {"sceneArray", 2, "channels", 1, "eqSize"}, "11");
         },
         [](Records& t, Records&) { EXPECT_EQ(t.scene(3).channels[1].eqSize, 31); }},
        {"a scene output code 30",
         [](cJSON* root) {
             Replace(root, {"sceneArray", 1, "outputs", 2}, "30");
         },
         [](Records& t, Records& s) {
             // Entries are stored one by one up to the bad one. Scene 2 was filled with seed 4, so
             // entry 1 is 7, where a fresh record has 12.
             EXPECT_EQ(t.scene(2).outputs[1], s.scene(2).outputs[1]);
             EXPECT_NE(t.scene(2).outputs[2], 30);
         }},
        {"a scene currChannel 9",
         [](cJSON* root) {
             // The scene remains in use after the failure, so an index outside the eight channels
             // must not reach it.
             Replace(root, {"sceneArray", 0, "currChannel"}, "9");
         },
         [](Records& t, Records&) { EXPECT_LT(t.scene(1).currChannel, 8); }},
        {"a scene link to 8",
         [](cJSON* root) {
             Replace(root, {"sceneArray", 0, "linkOutputs", 0}, "8");
         },
         [](Records& t, Records&) { EXPECT_LT(t.scene(1).linkOutputs[0], 8); }},
        {"a scene Q beyond double range",
         [](cJSON* root) {
             // Written raw so that the reader itself meets the infinity; the band must not be left
             // holding it.
             ReplaceRaw(root, {"sceneArray", 5, "channels", 0, "eqArray", 0, "eqFactor"}, "1e999");
         },
         [](Records& t, Records&) { EXPECT_TRUE(std::isfinite(t.scene(6).channels[0].bands[0].eqFactor)); }},
        {"mainVolume missing", [](cJSON* root) { Remove(root, {"mainVolume"}); },
         [](Records& t, Records& s) { ExpectNamesUpTo(t, s, 0); }},
    };
    return cases;
}

TEST_F(WholeFile, ReaderCases) {
    ModelScope scope(0x24);
    Records source;
    source.Fill(2);
    const std::string path = dir_.file("case.wpf");
    ASSERT_TRUE(Save(source, path));
    // Kept as text and parsed again for each case, so the edits of one case don't carry over into
    // the next.
    const std::string written = ReadBytes(path);

    for (const WholeCase& c : WholeReadCases()) {
        SCOPED_TRACE(c.name);
        JsonPtr root(cJSON_Parse(written.c_str()));
        c.edit(root.get());
        WriteBytes(path, Print(root.get()));

        Records target;
        // Marks the live record: a reset turns the model into -1 and the gain of -9 into 0.
        target.live().model = 0x24;
        target.live().channels[0].gain = -9;
        // Set anew for each case, as the checks take "Old" and kMarkerLock to mean "not reached by
        // the read".
        for (auto& name : target.names) name.Assign(L"Old");
        for (int k = 1; k <= SCENE_COUNT; ++k) target.scene(k).lockMode = kMarkerLock;
        boxes_.requests.clear();
        LogCapture log;

        EXPECT_EQ(Load(target, path), c.ok);
        if (c.ok) {
            EXPECT_TRUE(boxes_.requests.empty());
            EXPECT_EQ(log.Text(), L"read profile file ok\n");
            ExpectSameCarriedFields(target.live(), source.live());
        } else {
            EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>{L"${profile_load_error}"});
            EXPECT_EQ(log.Text(), L"read profile file error! error\nread profile file error! error1\n");
            // Holds for failures inside a scene as well, when the live record had already been
            // read completely: it goes back to the defaults while the scenes read so far stay.
            EXPECT_EQ(target.live().model, -1);
            EXPECT_EQ(target.live().channels[0].gain, 0);
        }
        if (c.check) c.check(target, source);
    }
}

TEST_F(WholeFile, OtherModelResetsTheLiveRecordOnly) {
    ModelScope scope(0x24);
    Records source;
    source.Fill(1);
    const std::string path = dir_.file("other.wpf");
    ASSERT_TRUE(Save(source, path));

    // Switched between the save and the making of the target, so the file says 0x24 while the
    // target is arranged for the six outputs of 0x25.
    SetModelCapabilities(0x25);
    Records target;
    target.live().mainVolume = 4;
    target.names[0].Assign(L"Old");
    target.scene(1).lockMode = kMarkerLock;
    LogCapture log;
    EXPECT_FALSE(Load(target, path));
    EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>{L"${software_not_match}"});
    EXPECT_EQ(log.Text(), L"read profile file error! error1\n");
    // The mismatch is found before any name or scene is stored. Only the live record changes, from
    // the marker 4 to the default -5.
    EXPECT_EQ(target.live().mainVolume, -5);
    EXPECT_EQ(target.names[0].ToWide(), L"Old");
    EXPECT_EQ(target.scene(1).lockMode, kMarkerLock);
}

}  // namespace
