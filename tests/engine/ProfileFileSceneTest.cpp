/*
 * Checks saving and loading of one Profile as a scene file: the text SaveScene writes, the input
 * LoadScene accepts, and what the record, the message boxes and the log show afterwards. The tests
 * share a temporary directory and a box recorder, so a preparing save's box has to be cleared
 * before a load's boxes are judged. Reader behaviour is driven by a table: a filled record is
 * saved, its text parsed, one case's edit applied, and the result loaded into a marked target. The
 * model has to be set first, because its output count decides how many entries are filled and
 * compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProfileFile.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/ProfileFileSupport.h"

namespace {

using namespace engine_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

const std::wstring kOkLog = L"read profile file ok\n";
// A model mismatch logs this single line, while a damaged field logs the two lines of kErrorLog.
// Comparing the whole text therefore tells the two failures apart, even though both reset the
// record.
const std::wstring kModelLog = L"read profile file error! error1\n";
const std::wstring kErrorLog = L"read profile file error! error\nread profile file error! error1\n";

// Fixture whose directory and box recorder live for one test. Tests that load several files in a
// loop reuse both, so they clear the recorded requests themselves between rounds.
class SceneFile : public ::testing::Test {
protected:
    std::string file(const char* name) const { return dir_.file(name); }
    static std::wstring Wide(const std::string& path) { return platform::Utf8ToWide(path); }

    // A filled record saved as a scene file; returns the record.
    std::unique_ptr<Profile> SaveFilled(const std::string& path, int seed = 1) {
        auto source = std::make_unique<Profile>();
        // Has to precede the fill, which loops over each channel's eqSize and so needs the record
        // in its final arrangement.
        if (ModelCapabilities::Current().outputCount == 6) source->SetOutputCount(true);
        // The filled values differ from those of a new record, so a field the reader skipped shows
        // up: seed 1 gives mainVolume -19 and currChannel 2, where a fresh record has -5 and 0.
        FillCarriedFields(*source, seed);
        ProfileFile().SaveScene(*source, Wide(path).c_str());
        // A successful save shows its own box. Dropping it here lets callers compare the
        // recorder's content with the load's boxes alone.
        boxes_.requests.clear();
        return source;
    }

    TempDir dir_;
    MessageBoxRecorder boxes_;
};

TEST_F(SceneFile, RoundTripOfAModifiedLiveRecord) {
    // 0x24 has eight outputs and 0x25 has six, so both array lengths make the trip.
    for (int model : {0x24, 0x25}) {
        SCOPED_TRACE(model);
        ModelScope scope(model);
        auto source = std::make_unique<Profile>();
        if (model == 0x25) source->SetOutputCount(true);
        FillCarriedFields(*source, 3);
        const std::string path = file("live.spf");
        ProfileFile writer;
        writer.SaveScene(*source, Wide(path).c_str());
        EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>{L"${profile_save_ok}"});

        // The target is a plain new record, without SetOutputCount even for 0x25, so the load
        // itself has to bring it to the state of the source.
        auto target = std::make_unique<Profile>();
        LogCapture log;
        EXPECT_TRUE(ProfileFile().LoadScene(Wide(path).c_str(), *target));
        ExpectSameCarriedFields(*target, *source);
        // Exact equality is intended: the float is written as a double with enough digits
        // (1.2339999675750732) that parsing and narrowing give the same float back.
        EXPECT_EQ(target->channels[0].delay, 1.234f);
        EXPECT_EQ(log.Text(), kOkLog);
        EXPECT_EQ(boxes_.requests.size(), 1u);  // only the save's
        // The recorder outlives the loop round. Without this, the second model's save would be
        // compared with two texts instead of one.
        boxes_.requests.clear();
    }
}

// Pins the written text itself, which a round trip can't do: a key misspelt alike in writer and
// reader would still load. Files already saved by users depend on these keys.
TEST_F(SceneFile, WriterBytesOfAFreshRecord) {
    ModelScope scope(0x24);
    const auto fresh = std::make_unique<Profile>();
    // Set on channel 1, so the expected beginning below, which covers channel 0, keeps its delay
    // of 0.
    fresh->channels[1].delay = 1.234f;
    const std::string path = file("fresh.spf");
    ProfileFile().SaveScene(*fresh, Wide(path).c_str());
    const std::string text = ReadBytes(path);

    const std::string begin =
        R"({"model":36,"model_name":"DSP6.420","mainVolume":-5,"subVolume":0,"mainVolumeMute":0,"channels":[)"
        R"({"eqSize":31,"gain":0,"mute":0,"delay":0,"phase":0,"bypass":1,"crossover":{"bpType":0,)"
        R"("hp":{"fs":20,"type":3,"slope":0,"bypass":1},"lp":{"fs":20000,"type":3,"slope":0,"bypass":1}},)"
        R"("eqArray":[{"freq":20,"eqFactor":5.8000001907348633,"eqGain":0,"enable":1},{"freq":25,)";
    // Only the beginning is compared, up to the start of the second band; the middle of the text
    // is covered by the searches and tree checks that follow.
    EXPECT_EQ(text.substr(0, begin.size()), begin);
    EXPECT_NE(text.find(R"("delay":1.2339999675750732,)"), std::string::npos);
    const std::string end =
        R"("outputs":[6,12,15,18,19,20,22,23],"linkOutputs":[-1,-1,-1,-1,-1,-1,-1,-1],)"
        R"("showChEqualizer":[0,0,0,0,0,0,0,0],"currChannel":0,"linkMode":0,"lockMode":0,"inputThreshold":-40})";
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap round
    // and substr would throw instead of reporting a plain failure.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The text is written without formatting. No name or key in it contains a blank, so a single
    // search over the whole text is enough.
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos);

    JsonPtr root(cJSON_Parse(text.c_str()));
    ASSERT_TRUE(root);
    std::vector<std::string> keys;
    // cJSON keeps members in the order of the text, so this list also checks the order of the
    // keys, not just their presence.
    for (const cJSON* item = root->child; item; item = item->next) keys.push_back(item->string);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"model", "model_name", "mainVolume", "subVolume", "mainVolumeMute", "channels",
                                        "inputs", "inputMixVolume", "outputs", "linkOutputs", "showChEqualizer",
                                        "currChannel", "linkMode", "lockMode", "inputThreshold"}));
    // A fresh record's routing differs between sources, so this row is pinned as one sample of the
    // defaults.
    EXPECT_EQ(Print(At(root.get(), {"inputs", 4})), "[1,2,4,8,3,3,1,2]");
    // Channels 0 to 5 hold up to 31 bands, the last two only 11. The reader cases below rely on
    // this difference.
    EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"channels", 7, "eqArray"})), 11);
    // The nesting is source, then input, then output: the path picks source 6 and its input 7, and
    // the array found there has one volume for each of the eight outputs.
    EXPECT_EQ(Print(At(root.get(), {"inputMixVolume", 6, 7})), "[100,100,100,100,100,100,100,100]");
}

TEST_F(SceneFile, SixOutputModelWritesSixOfEverything) {
    ModelScope scope(0x25);
    const std::string path = file("k7.spf");
    SaveFilled(path);
    JsonPtr root(cJSON_Parse(ReadBytes(path).c_str()));
    ASSERT_TRUE(root);
    EXPECT_EQ(cJSON_GetObjectItem(root.get(), "model")->valueint, 37);
    EXPECT_STREQ(cJSON_GetObjectItem(root.get(), "model_name")->valuestring, "DSP-K7");
    for (const char* key : {"channels", "outputs", "linkOutputs", "showChEqualizer"}) {
        EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {key})), 6) << key;
    }
    // The per-output dimension is the innermost one, so it is the rows that shrink to six.
    EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"inputs", 0})), 6);
    // Index 7 still exists here: a source keeps its eight inputs on this model, and only the
    // outputs below each input drop to six.
    EXPECT_EQ(cJSON_GetArraySize(At(root.get(), {"inputMixVolume", 0, 7})), 6);
}

// A band list of n valid band objects, as JSON text.
std::string Bands(int n) {
    std::string text = "[";
    for (int b = 0; b < n; ++b)
        text += std::string(b ? "," : "") + R"({"freq":100,"eqFactor":1,"eqGain":0,"enable":1})";
    return text + "]";
}

// The three states a load can leave the target in: holding the file's values, back at the defaults
// with model -1, or exactly as it was before the call.
enum class After { Stored, Reset, Untouched };

// One row of the reader table: how to alter a freshly saved file, and everything the load has to
// show for it. Members with defaults come last, so short rows can leave them out.
struct ReadCase {
    const char* name;
    // Gets the parsed tree of the saved file. It may change that tree and print it, or ignore it
    // and return a text of its own.
    std::function<std::string(cJSON* root)> edit;  // returns the file's text
    bool ok;
    std::vector<std::wstring> boxes;
    std::wstring log;
    After after;
    // Consulted for After::Stored only. When null, the target is compared with the whole saved
    // record, so a null check is the strictest choice, not the weakest.
    std::function<void(const Profile&)> check = nullptr;
    // In force for both the save and the load. A row that wants a file of another model therefore
    // edits the "model" number instead.
    int model = 0x24;
};

// Applies tree edits and prints the tree.
std::function<std::string(cJSON*)> Edits(std::function<void(cJSON*)> edits) {
    // Captures by value, because the returned function is kept in the static table long after this
    // call has ended.
    return [edits](cJSON* root) {
        edits(root);
        return Print(root);
    };
}

// The text has to be valid JSON, so a string value carries its own quotes. Only the pointer is
// captured: pass a literal, never the c_str() of a temporary, which would be gone when the case
// runs.
std::function<std::string(cJSON*)> Set(JsonPath path, const char* json) {
    return Edits([path, json](cJSON* root) { Replace(root, path, json); });
}

// For numbers that cJSON can't print back, such as 1e999. The text goes into the file unparsed, so
// the reader under test is the first to interpret it.
std::function<std::string(cJSON*)> SetRaw(JsonPath path, const char* text) {
    return Edits([path, text](cJSON* root) { ReplaceRaw(root, path, text); });
}

// Dropping an array item closes the gap and shortens the array, so dropping channel 7 leaves a
// file with seven channels rather than one with a hole.
std::function<std::string(cJSON*)> Drop(JsonPath path) {
    return Edits([path](cJSON* root) { Remove(root, path); });
}

// For contents that no tree can express, such as an empty or cut-off file.
std::function<std::string(cJSON*)> Text(std::string text) {
    return [text](cJSON*) { return text; };
}

// The common outcome of a bad field: false, one box, both log lines and a reset record. Cases made
// this way differ only in the edit and, if given, the model.
ReadCase LoadError(const char* name, std::function<std::string(cJSON*)> edit, int model = 0x24) {
    return {name, std::move(edit), false, {L"${profile_load_error}"}, kErrorLog, After::Reset, nullptr, model};
}

// Expects success without any box, on model 0x24. Pass nullptr as the check when the edit must not
// change what is loaded.
ReadCase Stored(const char* name, std::function<std::string(cJSON*)> edit, std::function<void(const Profile&)> check) {
    return {name, std::move(edit), true, {}, kOkLog, After::Stored, std::move(check)};
}

// Built once on first use and returned by reference. Rejected values stand next to accepted
// limits: output code 25 fails while 24 is stored, and linkOutputs accepts -1 but neither -2 nor
// the output count itself.
const std::vector<ReadCase>& SceneReadCases() {
    static const std::vector<ReadCase> cases = {
        Stored("as written", Edits([](cJSON*) {}), nullptr),
        Stored("key case ignored", Edits([](cJSON* root) {
                   // The renames reach the root, a channel and a band, since each level is looked
                   // up separately. Paths here match case exactly, so a later step through a
                   // renamed key would need the new spelling.
                   Rename(root, {"model"}, "MODEL");
                   Rename(root, {"mainVolume"}, "MainVolume");
                   Rename(root, {"inputs"}, "Inputs");
                   Rename(root, {"channels", 0, "eqArray", 0, "eqGain"}, "EQGAIN");
                   Rename(root, {"channels", 2, "crossover"}, "CrossOver");
               }),
               nullptr),
        {"other model", Set({"model"}, "37"), false, {L"${software_not_match}"}, kModelLog, After::Reset},
        {"a 0x24 file on 0x25",
         Set({"model"}, "36"),
         false,
         {L"${software_not_match}"},
         kModelLog,
         After::Reset,
         nullptr,
         0x25},
        {"empty file", Text(""), false, {L"${profile_open_error}"}, L"", After::Untouched},
        {"not JSON", Text(R"({"model":36,)"), false, {L"${profile_open_error}"}, L"", After::Untouched},
        LoadError("model a text", Set({"model"}, R"("36")")),
        LoadError("model missing", Drop({"model"})),
        LoadError("subVolume missing", Drop({"subVolume"})),
        LoadError("inputs with 6 rows", Drop({"inputs", 6})),
        LoadError("an inputs row with 7 values", Drop({"inputs", 2, 7})),
        LoadError("an inputs row with 7 values on 6 outputs", Set({"inputs", 0}, "[1,2,3,4,5,6,7]"), 0x25),
        LoadError("no inputMixVolume", Drop({"inputMixVolume"})),
        LoadError("a mix source with 7 inputs", Drop({"inputMixVolume", 3, 7})),
        LoadError("outputs a text", Set({"outputs"}, R"("x")")),
        LoadError("showChEqualizer holding a boolean", Set({"showChEqualizer", 2}, "true")),
        LoadError("lockMode missing", Drop({"lockMode"})),
        LoadError("inputThreshold missing", Drop({"inputThreshold"})),
        LoadError("7 channels", Drop({"channels", 7})),
        LoadError("a channel that is not an object", Set({"channels", 2}, "5")),
        LoadError("eqArray one band short", Drop({"channels", 0, "eqArray", 30})),
        LoadError("channel 7 with 31 bands", Edits([](cJSON* root) {
                      // Size and list are changed together so that they agree. With only one
                      // changed, the mismatch alone would fail the load, and the limit of 11 bands
                      // for index 6 would go untested.
                      Replace(root, {"channels", 6, "eqSize"}, "31");
                      // Calls Replace directly instead of using Set, because the string from Bands
                      // lives only until the end of this statement.
                      Replace(root, {"channels", 6, "eqArray"}, Bands(31).c_str());
                  })),
        LoadError("eqSize below 0", Set({"channels", 1, "eqSize"}, "-1")),
        LoadError("a band without enable", Drop({"channels", 3, "eqArray", 4, "enable"})),
        LoadError("hp not an object", Set({"channels", 1, "crossover", "hp"}, "[1]")),
        LoadError("lp without slope", Drop({"channels", 1, "crossover", "lp", "slope"})),
        // Values later used as indexes.
        LoadError("currChannel 8", Set({"currChannel"}, "8")),
        LoadError("currChannel -1", Set({"currChannel"}, "-1")),
        LoadError("currChannel 6 on 6 outputs", Set({"currChannel"}, "6"), 0x25),
        LoadError("output code 25", Set({"outputs", 3}, "25")),
        LoadError("output code -1", Set({"outputs", 0}, "-1")),
        LoadError("linkOutputs 8", Set({"linkOutputs", 2}, "8")),
        LoadError("linkOutputs -2", Set({"linkOutputs", 2}, "-2")),
        LoadError("linkOutputs 6 on 6 outputs", Set({"linkOutputs", 1}, "6"), 0x25),
        LoadError("delay beyond double range", SetRaw({"channels", 0, "delay"}, "1e999")),
        LoadError("gain beyond float range", Set({"channels", 0, "eqArray", 2, "eqGain"}, "1e39")),
        LoadError("mainVolume beyond float range", Set({"mainVolume"}, "-1e39")),
        LoadError("model beyond double range", SetRaw({"model"}, "1e999")),
        Stored("index edges", Edits([](cJSON* root) {
                   // With eight outputs, 7 is the last valid channel index; currChannel 8 is
                   // rejected above.
                   Replace(root, {"currChannel"}, "7");
                   Replace(root, {"outputs", 0}, "24");
                   Replace(root, {"outputs", 1}, "0");
                   Replace(root, {"linkOutputs", 3}, "7");
                   // -1 is the one negative value allowed in linkOutputs; the fill also uses it,
                   // for the channels from 2 on.
                   Replace(root, {"linkOutputs", 4}, "-1");
               }),
               [](const Profile& p) {
                   EXPECT_EQ(p.currChannel, 7);
                   EXPECT_EQ(p.outputs[0], 24);
                   EXPECT_EQ(p.linkOutputs[3], 7);
               }),
        // Everything else is stored as it stands.
        Stored("crossover fields raw", Edits([](cJSON* root) {
                   // These values are not used as indexes, so the reader neither clamps nor
                   // rejects them: a type of 9 or a bypass of 4 has to come back unchanged.
                   Replace(root, {"channels", 0, "crossover", "hp", "fs"}, "5");
                   Replace(root, {"channels", 0, "crossover", "hp", "type"}, "9");
                   Replace(root, {"channels", 0, "crossover", "lp", "bypass"}, "4");
                   Replace(root, {"channels", 0, "crossover", "bpType"}, "7");
               }),
               [](const Profile& p) {
                   const Crossover& x = p.channels[0].crossover;
                   EXPECT_EQ(x.hp.fs, 5);
                   EXPECT_EQ(x.hp.type, 9);
                   EXPECT_EQ(x.lp.bypass, 4);
                   EXPECT_EQ(x.bpType, 7);
               }),
        Stored("number conversions", Edits([](cJSON* root) {
                   // enable is a test for non-zero, not a truncation, which would turn 0.5 into 0.
                   // The fill leaves band 0 off and band 1 on, so both edits reverse the filled
                   // value.
                   Replace(root, {"channels", 0, "eqArray", 0, "enable"}, "0.5");
                   Replace(root, {"channels", 0, "eqArray", 1, "enable"}, "0");
                   // Conversion to int drops the fraction towards zero, giving -3; rounding down
                   // would give -4.
                   Replace(root, {"channels", 1, "gain"}, "-3.9");
                   // bypass is a single byte, and 258 is 256 + 2, so 2 remains.
                   Replace(root, {"channels", 2, "bypass"}, "258");
                   Replace(root, {"channels", 3, "eqArray", 0, "freq"}, "99.99");
                   // 3e9 fits a float but not an int, so it is stored as the largest int. Compare
                   // the -1e39 case above, which is beyond float range and fails the load.
                   Replace(root, {"mainVolume"}, "3e9");
               }),
               [](const Profile& p) {
                   EXPECT_EQ(p.channels[0].bands[0].enable, 1);
                   EXPECT_EQ(p.channels[0].bands[1].enable, 0);
                   EXPECT_EQ(p.channels[1].gain, -3);
                   EXPECT_EQ(p.channels[2].bypass, 2);  // the low byte
                   EXPECT_EQ(p.channels[3].bands[0].freq, 99);
                   EXPECT_EQ(p.mainVolume, INT_MAX);
               }),
        Stored("a channel without bands", Edits([](cJSON* root) {
                   // Zero bands are valid as long as eqSize and the array agree.
                   Replace(root, {"channels", 4, "eqSize"}, "0");
                   Replace(root, {"channels", 4, "eqArray"}, "[]");
               }),
               [](const Profile& p) { EXPECT_EQ(p.channels[4].eqSize, 0); }),
        Stored("unknown keys and model_name ignored", Edits([](cJSON* root) {
                   // A number in place of the name is accepted: the model is matched by its
                   // number, and model_name plays no part in loading.
                   Replace(root, {"model_name"}, "12");
                   cJSON_AddNumberToObject(root, "extra", 1);
               }),
               nullptr),
    };
    return cases;
}

TEST_F(SceneFile, ReaderCases) {
    for (const ReadCase& c : SceneReadCases()) {
        SCOPED_TRACE(c.name);
        // Set before the save, since SaveFilled takes the output count from the current model.
        ModelScope scope(c.model);
        const std::string path = file("case.spf");
        const auto source = SaveFilled(path);
        JsonPtr root(cJSON_Parse(ReadBytes(path).c_str()));
        ASSERT_TRUE(root);
        // Overwrites the saved file with the edited text, so the load never sees the original.
        WriteBytes(path, c.edit(root.get()));

        auto target = std::make_unique<Profile>();
        // Together with the gain of -9 this marks the target. A reset gives -1 and 0 instead, so
        // Reset and Untouched can't be mistaken for each other.
        target->model = c.model;
        target->channels[0].gain = -9;
        LogCapture log;
        EXPECT_EQ(ProfileFile().LoadScene(Wide(path).c_str(), *target), c.ok);
        EXPECT_EQ(boxes_.Texts(), c.boxes);
        EXPECT_EQ(log.Text(), c.log);
        switch (c.after) {
            case After::Stored:
                if (c.check) {
                    c.check(*target);
                } else {
                    ExpectSameCarriedFields(*target, *source);
                }
                break;
            case After::Reset:
                EXPECT_EQ(target->model, -1);
                // The defaults also differ from the file's values (mainVolume -19, outputs[0] 1
                // with seed 1), so a half-read record left behind would be noticed.
                EXPECT_EQ(target->mainVolume, -5);
                EXPECT_EQ(target->channels[0].gain, 0);
                EXPECT_EQ(target->outputs[0], 6);
                break;
            case After::Untouched:
                EXPECT_EQ(target->model, c.model);
                EXPECT_EQ(target->channels[0].gain, -9);
                break;
        }
        boxes_.requests.clear();
    }
}

TEST_F(SceneFile, MissingFileLeavesTheRecord) {
    ModelScope scope(0x24);
    auto target = std::make_unique<Profile>();
    // Neither the default -5 nor a value from a file, so a reset would be seen as well.
    target->mainVolume = 4;
    EXPECT_FALSE(ProfileFile().LoadScene(Wide(file("none.spf")).c_str(), *target));
    // A directory exists but can't be read as a file; it has to end like a missing path.
    EXPECT_FALSE(ProfileFile().LoadScene(Wide(dir_.path().string()).c_str(), *target));
    EXPECT_FALSE(ProfileFile().LoadScene(nullptr, *target));
    // Parentheses choose the constructor that repeats one text three times, one for each failed
    // load.
    EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>(3, L"${profile_open_error}"));
    EXPECT_EQ(target->mainVolume, 4);
}

// The failure box runs a nested loop in which device replies arrive: the record must already be at
// its defaults when it shows.
TEST_F(SceneFile, FailedReadResetsBeforeTheBoxShows) {
    ModelScope scope(0x24);
    const std::string path = file("bad.spf");
    SaveFilled(path);
    JsonPtr root(cJSON_Parse(ReadBytes(path).c_str()));
    // One missing key is enough to fail the load after the file was parsed, which is the path that
    // resets the record.
    Remove(root.get(), {"lockMode"});
    WriteBytes(path, Print(root.get()));

    auto target = std::make_unique<Profile>();
    target->model = 0x24;
    // Starts at a value that is neither 0x24 nor -1, so the test also fails if the box is never
    // shown.
    int modelWhileShown = 0;
    // Installed after SaveFilled, so the save's own box doesn't trigger it. It samples the record
    // at the moment the box is requested, which a check after the load could not do.
    boxes_.onShow = [&](const engine::MessageBoxRequest&) { modelWhileShown = target->model; };
    ProfileFile reader;
    // An arbitrary handle, used only to see that the owner reaches the box as its parent.
    reader.SetOwner(HWND(42));
    EXPECT_FALSE(reader.LoadScene(Wide(path).c_str(), *target));
    EXPECT_EQ(modelWhileShown, -1);
    ASSERT_EQ(boxes_.requests.size(), 1u);
    const engine::MessageBoxRequest& box = boxes_.requests[0];
    EXPECT_EQ(box.parent, HWND(42));
    EXPECT_EQ(box.title, L"${tips}");
    EXPECT_EQ(box.text, L"${profile_load_error}");
    EXPECT_EQ(box.captions[0], L"${confirm}");
    EXPECT_EQ(box.buttonCount, 1);
}

TEST_F(SceneFile, SaveIntoAMissingFolderReportsFailure) {
    ModelScope scope(0x24);
    const auto p = std::make_unique<Profile>();
    ProfileFile().SaveScene(*p, Wide(file("no/such/folder.spf")).c_str());
    // A null path has to end in the same box as a folder that doesn't exist, without a crash.
    ProfileFile().SaveScene(*p, nullptr);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>(2, L"${profile_create_error}"));
}

// A write that fails half way (here the file-size limit) must leave the previous file whole.
TEST_F(SceneFile, FailedWriteKeepsThePreviousFile) {
    ModelScope scope(0x24);
    const std::string path = file("kept.spf");
    WriteBytes(path, "previous contents");
    const auto p = std::make_unique<Profile>();

    {
        // The 31 bands of channel 0 alone take more than 1000 bytes, so the write is sure to hit
        // the limit. The inner block lifts the limit again before the checks run.
        FileSizeLimit limit(1000);
        ProfileFile().SaveScene(*p, Wide(path).c_str());
    }

    EXPECT_EQ(boxes_.Texts(), std::vector<std::wstring>{L"${profile_create_error}"});
    EXPECT_EQ(ReadBytes(path), "previous contents");
    // Counts the directory's entries, with a default-made iterator as the end; the one entry is
    // the kept file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // no temporary left
}

}  // namespace
