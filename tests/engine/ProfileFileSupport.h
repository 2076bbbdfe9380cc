// Records filled with values that a profile file must carry, compared after a round trip, and
// edits of a file's JSON tree for the reader cases.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "engine/ModelCapabilities.h"
#include "engine/Profile.h"
#include "engine/ProfileJson.h"

namespace engine_test {

inline int Outputs() { return ModelCapabilities::Current().outputCount; }

// Gives every carried field of the first n channels and entries a value of its own, keeping the
// values that are used as indexes valid; seed tells records apart.
inline void FillCarriedFields(Profile& p, int seed) {
    const int n = Outputs();
    p.mainVolume = -20 + seed;
    p.subVolume = 3 + seed;
    p.mainVolumeMute = 1;
    for (int s = 0; s < INPUT_SOURCE_COUNT; ++s) {
        for (int o = 0; o < n; ++o) {
            p.inputs[s][o] = (s * 8 + o + seed) % 64;
            for (int k = 0; k < MAX_SOURCE_INPUTS; ++k) p.inputMixVolume[s][k][o] = (s + k + o + seed) % 101;
        }
    }
    for (int c = 0; c < n; ++c) {
        p.outputs[c] = (c * 3 + seed) % 25;
        p.linkOutputs[c] = c < 2 ? 1 - c : -1;
        p.showChEqualizer[c] = (c + seed) % 2;
        ChannelConfig& ch = p.channels[c];
        ch.gain = -(c + seed) % 61;
        ch.mute = c % 2;
        ch.delay = 1.234f + static_cast<float>(c);
        ch.phase = (c + 1) % 2;
        ch.bypass = static_cast<std::uint8_t>(c % 2);
        ch.crossover = Crossover(100 + c, 2, 3, 5000 + seed, 1, 4);
        ch.crossover.hp.fs = 5;    // stored raw
        ch.crossover.lp.type = 9;  // stored raw
        ch.crossover.bpType = 2;
        for (int b = 0; b < ch.eqSize; ++b) {
            ch.bands[b].Set(-11.5f + 0.3f * static_cast<float>(b), 0.7f + 0.01f * static_cast<float>(seed),
                            30 + 7 * b + seed, static_cast<std::uint8_t>(b % 2));
        }
    }
    p.currChannel = (seed + 1) % n;
    p.linkMode = 1;
    p.lockMode = 1;
    p.inputThreshold = -60 + seed;
}

// Compares what a file carries for the record: whole is false for a scene of a whole-device file,
// which carries neither the volumes nor the threshold.
inline void ExpectSameCarriedFields(const Profile& actual, const Profile& expected, bool whole = true) {
    const int n = Outputs();
    if (whole) {
        EXPECT_EQ(actual.mainVolume, expected.mainVolume);
        EXPECT_EQ(actual.subVolume, expected.subVolume);
        EXPECT_EQ(actual.mainVolumeMute, expected.mainVolumeMute);
        EXPECT_EQ(actual.inputThreshold, expected.inputThreshold);
    }
    EXPECT_EQ(actual.currChannel, expected.currChannel);
    EXPECT_EQ(actual.linkMode, expected.linkMode);
    EXPECT_EQ(actual.lockMode, expected.lockMode);
    for (int o = 0; o < n; ++o) {
        SCOPED_TRACE("output " + std::to_string(o));
        EXPECT_EQ(actual.outputs[o], expected.outputs[o]);
        EXPECT_EQ(actual.linkOutputs[o], expected.linkOutputs[o]);
        EXPECT_EQ(actual.showChEqualizer[o], expected.showChEqualizer[o]);
        for (int s = 0; s < INPUT_SOURCE_COUNT; ++s) {
            EXPECT_EQ(actual.inputs[s][o], expected.inputs[s][o]);
            for (int k = 0; k < MAX_SOURCE_INPUTS; ++k) {
                EXPECT_EQ(actual.inputMixVolume[s][k][o], expected.inputMixVolume[s][k][o]);
            }
        }
        const ChannelConfig& a = actual.channels[o];
        const ChannelConfig& e = expected.channels[o];
        EXPECT_EQ(a.eqSize, e.eqSize);
        EXPECT_EQ(a.gain, e.gain);
        EXPECT_EQ(a.mute, e.mute);
        EXPECT_EQ(a.delay, e.delay);
        EXPECT_EQ(a.phase, e.phase);
        EXPECT_EQ(a.bypass, e.bypass);
        EXPECT_EQ(a.crossover.bpType, e.crossover.bpType);
        for (auto side : {&Crossover::hp, &Crossover::lp}) {
            EXPECT_EQ((a.crossover.*side).fs, (e.crossover.*side).fs);
            EXPECT_EQ((a.crossover.*side).type, (e.crossover.*side).type);
            EXPECT_EQ((a.crossover.*side).slope, (e.crossover.*side).slope);
            EXPECT_EQ((a.crossover.*side).bypass, (e.crossover.*side).bypass);
        }
        for (int b = 0; b < std::min(a.eqSize, e.eqSize); ++b) {
            EXPECT_EQ(a.bands[b].freq, e.bands[b].freq);
            EXPECT_EQ(a.bands[b].eqFactor, e.bands[b].eqFactor);
            EXPECT_EQ(a.bands[b].eqGain, e.bands[b].eqGain);
            EXPECT_EQ(a.bands[b].enable, e.bands[b].enable);
        }
    }
}

// A place in a JSON tree: object keys and array indexes from the root.
using JsonStep = std::variant<const char*, int>;
using JsonPath = std::vector<JsonStep>;

inline cJSON* At(cJSON* node, const JsonPath& path, std::size_t steps) {
    for (std::size_t i = 0; i < steps && node; ++i) {
        const JsonStep& step = path[i];
        node = std::holds_alternative<int>(step) ? cJSON_GetArrayItem(node, std::get<int>(step))
                                                 : cJSON_GetObjectItemCaseSensitive(node, std::get<const char*>(step));
    }
    return node;
}
inline cJSON* At(cJSON* node, const JsonPath& path) { return At(node, path, path.size()); }

inline char* CopyKey(const char* key) {
    if (!key) return nullptr;
    char* copy = static_cast<char*>(cJSON_malloc(std::strlen(key) + 1));
    std::strcpy(copy, key);
    return copy;
}

// Replaces the item at the path, in its place and under its key, with the new item.
inline void ReplaceWith(cJSON* root, const JsonPath& path, cJSON* replacement) {
    cJSON* item = At(root, path);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(replacement, nullptr);
    replacement->string = CopyKey(item->string);
    ASSERT_TRUE(cJSON_ReplaceItemViaPointer(At(root, path, path.size() - 1), item, replacement));
}

// Replaces the item at the path with the parsed JSON text.
inline void Replace(cJSON* root, const JsonPath& path, const char* json) {
    cJSON* replacement = cJSON_Parse(json);
    ASSERT_NE(replacement, nullptr) << json;
    ReplaceWith(root, path, replacement);
}

// Replaces the item at the path with text printed as it stands: a number such as 1e999 parses as
// infinity, which cJSON would print back as null.
inline void ReplaceRaw(cJSON* root, const JsonPath& path, const char* text) {
    ReplaceWith(root, path, cJSON_CreateRaw(text));
}

inline void Remove(cJSON* root, const JsonPath& path) {
    cJSON* item = At(root, path);
    ASSERT_NE(item, nullptr);
    cJSON_Delete(cJSON_DetachItemViaPointer(At(root, path, path.size() - 1), item));
}

// Gives the object member at the path another key, in its place.
inline void Rename(cJSON* root, const JsonPath& path, const char* key) {
    cJSON* item = At(root, path);
    ASSERT_NE(item, nullptr);
    cJSON_free(item->string);
    item->string = CopyKey(key);
}

// Holds the process's file-size limit at a few bytes for one scope, so that a write fails half way;
// the signal such a write raises is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler_(signal(SIGXFSZ, SIG_IGN)) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int);
};

inline std::string Print(const cJSON* root) {
    char* text = cJSON_PrintUnformatted(root);
    std::string printed = text ? text : "";
    cJSON_free(text);
    return printed;
}

}  // namespace engine_test
