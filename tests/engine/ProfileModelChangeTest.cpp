// Records that live through model changes, as the controller's eleven do: band counts follow the model,
// and files of either model read into and write from records laid out under the other.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/ChannelCurves.h"
#include "engine/ProfileFile.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/ProfileFileSupport.h"

namespace {

using namespace engine_test;
using testing_support::ReadBytes;
using testing_support::TempDir;

std::wstring Wide(const std::string& path) { return platform::Utf8ToWide(path); }

// The live settings and ten scenes, with the names, as the controller keeps them.
struct Records {
    std::unique_ptr<Profile[]> profiles = std::make_unique<Profile[]>(SCENE_COUNT + 1);
    std::array<SceneName, SCENE_COUNT> names{};

    Profile& live() { return profiles[0]; }
    std::span<Profile, SCENE_COUNT> scenes() { return std::span<Profile, SCENE_COUNT>(&profiles[1], SCENE_COUNT); }

    // What the handshake of a device of this model does: new capabilities, the live record reset to
    // the model's outputs, and every record following the model.
    void ConnectModel(int modelId) {
        SetModelCapabilities(modelId);
        live().SetOutputCount(ModelCapabilities::Current().outputCount == 6);
        for (int k = 0; k <= SCENE_COUNT; ++k) profiles[k].FollowModel();
    }
    void Fill(int seed) {
        for (int k = 0; k <= SCENE_COUNT; ++k) FillCarriedFields(profiles[k], seed + k);
        for (int i = 0; i < SCENE_COUNT; ++i) names[i].Assign(L"S" + std::to_wstring(seed + i));
    }
    bool SaveWhole(const std::string& path) {
        return ProfileFile().SaveWhole(live(), scenes(), names, Wide(path).c_str());
    }
    bool LoadWhole(const std::string& path) {
        return ProfileFile().LoadWhole(Wide(path).c_str(), live(), scenes(), names);
    }
    void SaveScene(const std::string& path) { ProfileFile().SaveScene(live(), Wide(path).c_str()); }
    bool LoadScene(const std::string& path) { return ProfileFile().LoadScene(Wide(path).c_str(), live()); }

    void ExpectSame(Records& expected) {
        ExpectSameCarriedFields(live(), expected.live());
        for (int k = 1; k <= SCENE_COUNT; ++k) {
            SCOPED_TRACE("scene " + std::to_string(k));
            ExpectSameCarriedFields(profiles[k], expected.profiles[k], false);
        }
    }
};

class ModelChange : public ::testing::Test {
protected:
    ~ModelChange() override { SetModelCapabilities(0x24); }

    TempDir dir_;
    MessageBoxRecorder boxes_;
};

TEST_F(ModelChange, NarrowChannelsFollowEachModel) {
    SetModelCapabilities(0x24);
    auto p = std::make_unique<Profile>();
    EXPECT_EQ(p->GetEqSize(6), 11);
    p->bands11[0][3].eqGain = 4.5f;
    p->channels[2].eqSize = 20;  // as a file may store it

    SetModelCapabilities(0x25);
    p->FollowModel();
    for (int c : {6, 7}) {
        EXPECT_EQ(p->GetEqSize(c), 0);
        EXPECT_EQ(p->GetBandCapacity(c), 11) << "the storage stays";
        EXPECT_EQ(p->GetEqBands(c), nullptr);
    }
    EXPECT_EQ(p->GetEqSize(2), 20);

    SetModelCapabilities(0x30);  // unknown: the values of 0x24
    p->FollowModel();
    EXPECT_EQ(p->GetEqSize(6), 11);
    EXPECT_EQ(p->GetEqSize(7), 11);
    EXPECT_EQ(p->channels[6].bands, p->bands11[0].data());
    EXPECT_EQ(p->bands11[0][3].eqGain, 0.0f) << "bands a channel gains start from the defaults";
    EXPECT_EQ(p->bands11[0][3].freq, ISO_BAND_FREQS[3]);

    // Following the same model again changes nothing a file stored.
    p->channels[6].eqSize = 4;
    p->FollowModel();
    EXPECT_EQ(p->GetEqSize(6), 4);
}

// Without following, a record built under six outputs still has the storage an eight-output file needs.
TEST_F(ModelChange, RecordBuiltUnderSixOutputsReadsAnEightOutputFile) {
    SetModelCapabilities(0x25);
    auto target = std::make_unique<Profile>();
    target->SetOutputCount(true);
    ASSERT_EQ(target->GetEqSize(6), 0);

    SetModelCapabilities(0x24);
    auto source = std::make_unique<Profile>();
    FillCarriedFields(*source, 5);
    const std::string path = dir_.file("eight.spf");
    ProfileFile().SaveScene(*source, Wide(path).c_str());
    target->outputCount = 8;
    EXPECT_TRUE(ProfileFile().LoadScene(Wide(path).c_str(), *target));
    ExpectSameCarriedFields(*target, *source);
    EXPECT_EQ(target->GetEqSize(7), 11);
}

TEST_F(ModelChange, FilesOfEachModelAcrossTwoChanges) {
    const std::string spf24 = dir_.file("a24.spf"), wpf24 = dir_.file("a24.wpf");
    const std::string spf25 = dir_.file("a25.spf"), wpf25 = dir_.file("a25.wpf");

    Records records;
    records.ConnectModel(0x24);
    records.Fill(1);
    Records expected24;
    expected24.ConnectModel(0x24);
    expected24.Fill(1);
    records.SaveScene(spf24);
    ASSERT_TRUE(records.SaveWhole(wpf24));

    records.ConnectModel(0x25);
    records.Fill(40);
    Records expected25;
    expected25.ConnectModel(0x25);
    expected25.Fill(40);
    records.SaveScene(spf25);
    ASSERT_TRUE(records.SaveWhole(wpf25));

    // Back on the eight-output model: the records were laid out under six outputs.
    records.ConnectModel(0x24);
    boxes_.requests.clear();
    EXPECT_TRUE(records.LoadWhole(wpf24));
    records.ExpectSame(expected24);
    for (int k = 0; k <= SCENE_COUNT; ++k) EXPECT_EQ(records.profiles[k].GetEqSize(7), 11) << k;
    EXPECT_TRUE(records.LoadScene(spf24));
    ExpectSameCarriedFields(records.live(), expected24.live());
    EXPECT_TRUE(boxes_.requests.empty());

    // Writing from them carries channels 7 and 8 whole, in every scene.
    const std::string again = dir_.file("again.wpf");
    ASSERT_TRUE(records.SaveWhole(again));
    const JsonPtr root(cJSON_Parse(ReadBytes(again).c_str()));
    for (int k = 0; k < SCENE_COUNT; ++k) {
        const cJSON* channel7 = At(root.get(), {"sceneArray", k, "channels", 7});
        ASSERT_NE(channel7, nullptr);
        EXPECT_EQ(cJSON_GetObjectItem(channel7, "eqSize")->valueint, 11);
        EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(channel7, "eqArray")), 11);
    }

    // And the six-output files into records laid out under eight outputs.
    records.ConnectModel(0x25);
    EXPECT_TRUE(records.LoadWhole(wpf25));
    records.ExpectSame(expected25);
    EXPECT_TRUE(records.LoadScene(spf25));
    ExpectSameCarriedFields(records.live(), expected25.live());
    for (int k = 0; k <= SCENE_COUNT; ++k) EXPECT_EQ(records.profiles[k].GetEqSize(6), 0) << k;
    EXPECT_TRUE(boxes_.requests.empty());
}

// The curves and the copy between channels see the bands a channel gained.
TEST_F(ModelChange, CurvesAndCopiesUseTheGainedBands) {
    SetModelCapabilities(0x25);
    auto p = std::make_unique<Profile>();
    p->SetOutputCount(true);
    SetModelCapabilities(0x24);
    p->outputCount = 8;
    p->FollowModel();

    p->bands11[0][7].eqGain = 12.0f;  // 100 Hz on channel 7
    CalcChannelCurves(*p, 6, false, CURVE_POINTS);
    const auto& curve = p->gainCurve[6];
    EXPECT_GT(*std::max_element(curve.begin(), curve.end()), 10.0);

    p->CopyOutConfig(6, 7);
    EXPECT_EQ(p->bands11[1][7].eqGain, 12.0f);
}

}  // namespace
