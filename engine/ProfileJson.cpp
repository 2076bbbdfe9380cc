/*
 * Turns the head and routing parts of a Profile into cJSON nodes and back, and writes a finished
 * tree to disk. The read side is built in layers: IsStorable, InRange and IsArrayOf check a node,
 * ReadInt and ReadIntArray add the store, and ReadHead and ReadRouting chain those so that the
 * first failure ends the read. Both sides take their per-output array length from FileOutputCount,
 * which means a file matches only a model with the same output count. The write side does no range
 * checks.
 */
#include "engine/ProfileJson.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "engine/TextConversion.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace profile_json {
namespace {

// Values beyond float range or not finite cannot be stored in the model's fields.
bool IsStorable(const cJSON* item) {
    // cJSON_IsNumber is false for null, so a missing key fails here too. The FLT_MAX limit makes
    // the cast in ReadFloat well defined: 1e39 is refused.
    return cJSON_IsNumber(item) && std::isfinite(item->valuedouble) && std::fabs(item->valuedouble) <= FLT_MAX;
}

bool InRange(int value, IntRange range) { return value >= range.min && value <= range.max; }

bool IsArrayOf(const cJSON* item, int size) { return cJSON_IsArray(item) && cJSON_GetArraySize(item) == size; }

// n must lie between 0 and N, as first() requires; callers get n from FileOutputCount.
template <typename T, std::size_t N>
std::span<T> FirstOutputs(std::array<T, N>& values, int n) {
    return std::span<T>(values).first(static_cast<std::size_t>(n));
}

template <typename T, std::size_t N>
std::span<const T> FirstOutputs(const std::array<T, N>& values, int n) {
    return std::span<const T>(values).first(static_cast<std::size_t>(n));
}

// The caller owns the returned node until it is added to a tree.
cJSON* IntArray(std::span<const int> values) {
    return cJSON_CreateIntArray(values.data(), static_cast<int>(values.size()));
}

// cJSON allocated the printed text, so it has to go back through cJSON_free and not delete.
struct JsonTextFree {
    void operator()(char* text) const { cJSON_free(text); }
};

}  // namespace

// The clamp keeps n usable as a span length: a negative count becomes 0 instead of a huge size_t.
int FileOutputCount(const ModelCapabilities& caps) { return std::clamp(caps.outputCount, 0, MAX_OUTPUT_CHANNELS); }

bool ReadInt(const cJSON* object, const char* key, int& out, IntRange range) {
    const cJSON* item = cJSON_GetObjectItem(object, key);
    // valueint drops the fraction and stops at the int limits, so 2.7 is stored as 2 and 3e9 as
    // INT_MAX if the range allows it.
    if (!IsStorable(item) || !InRange(item->valueint, range)) return false;
    out = item->valueint;
    return true;
}

bool ReadDouble(const cJSON* object, const char* key, double& out) {
    const cJSON* item = cJSON_GetObjectItem(object, key);
    if (!IsStorable(item)) return false;
    out = item->valuedouble;
    return true;
}

bool ReadFloat(const cJSON* object, const char* key, float& out) {
    double value = 0;
    if (!ReadDouble(object, key, value)) return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadIntArray(const cJSON* array, std::span<int> out, IntRange range) {
    if (!IsArrayOf(array, static_cast<int>(out.size()))) return false;
    const cJSON* item = array->child;
    for (int& value : out) {
        // A bad element ends the read midway: [5, 6, "x"] for three unrestricted values stores 5
        // and 6, then returns false.
        if (!IsStorable(item) || !InRange(item->valueint, range)) return false;
        value = item->valueint;
        item = item->next;
    }
    return true;
}

bool ReadIntArray(const cJSON* object, const char* key, std::span<int> out, IntRange range) {
    return ReadIntArray(cJSON_GetObjectItem(object, key), out, range);
}

ReadResult ReadHead(const cJSON* root, Profile& profile, const ModelCapabilities& caps) {
    const cJSON* model = cJSON_GetObjectItem(root, "model");
    if (!IsStorable(model)) return ReadResult::Invalid;
    // Compared before anything is stored, so a file for another model leaves the profile
    // untouched.
    if (model->valueint != caps.currentModel) return ReadResult::WrongModel;
    const bool ok = ReadInt(root, "mainVolume", profile.mainVolume) && ReadInt(root, "subVolume", profile.subVolume) &&
                    ReadInt(root, "mainVolumeMute", profile.mainVolumeMute);
    return ok ? ReadResult::Ok : ReadResult::Invalid;
}

bool ReadRouting(const cJSON* object, Profile& profile, const ModelCapabilities& caps) {
    const int n = FileOutputCount(caps);
    const cJSON* inputs = cJSON_GetObjectItem(object, "inputs");
    if (!IsArrayOf(inputs, INPUT_SOURCE_COUNT)) return false;
    const cJSON* row = inputs->child;
    for (auto& masks : profile.inputs) {
        // A null row fails inside ReadIntArray, so row->next is reached only for a real array.
        if (!ReadIntArray(row, FirstOutputs(masks, n))) return false;
        row = row->next;
    }

    // Nested as source, input, output. Without the capability the key is ignored and the profile
    // keeps its mix levels.
    if (caps.hasInputMix) {
        const cJSON* mix = cJSON_GetObjectItem(object, "inputMixVolume");
        if (!IsArrayOf(mix, INPUT_SOURCE_COUNT)) return false;
        const cJSON* source = mix->child;
        for (auto& sourceLevels : profile.inputMixVolume) {
            if (!IsArrayOf(source, MAX_SOURCE_INPUTS)) return false;
            const cJSON* input = source->child;
            for (auto& levels : sourceLevels) {
                if (!ReadIntArray(input, FirstOutputs(levels, n))) return false;
                input = input->next;
            }
            source = source->next;
        }
    }

    // With n = 4 a channel is 0 to 3 and a link -1 to 3. With n = 0 the channel range is empty, so
    // no file passes.
    const IntRange channel{0, n - 1};
    return ReadIntArray(object, "outputs", FirstOutputs(profile.outputs, n), {0, OUTPUT_TYPE_COUNT - 1}) &&
           ReadIntArray(object, "linkOutputs", FirstOutputs(profile.linkOutputs, n), {-1, n - 1}) &&
           ReadIntArray(object, "showChEqualizer", FirstOutputs(profile.showChEqualizer, n)) &&
           ReadInt(object, "currChannel", profile.currChannel, channel) &&
           ReadInt(object, "linkMode", profile.linkMode) && ReadInt(object, "lockMode", profile.lockMode);
}

void AddInt(cJSON* object, const char* key, int value) {
    cJSON_AddNumberToObject(object, key, static_cast<double>(value));
}

void AddHead(cJSON* root, const Profile& profile, const ModelCapabilities& caps) {
    AddInt(root, "model", caps.currentModel);
    const auto modelName = WideToMultiByte(caps.modelName, CP_ACP);
    // cJSON copies the string. ReadHead never looks at this key; only the number in "model"
    // decides.
    cJSON_AddStringToObject(root, "model_name", modelName ? modelName.get() : "");
    AddInt(root, "mainVolume", profile.mainVolume);
    AddInt(root, "subVolume", profile.subVolume);
    AddInt(root, "mainVolumeMute", profile.mainVolumeMute);
}

void AddRouting(cJSON* object, const Profile& profile, const ModelCapabilities& caps) {
    const int n = FileOutputCount(caps);
    cJSON* inputs = cJSON_AddArrayToObject(object, "inputs");
    for (const auto& masks : profile.inputs) cJSON_AddItemToArray(inputs, IntArray(FirstOutputs(masks, n)));

    if (caps.hasInputMix) {
        cJSON* mix = cJSON_AddArrayToObject(object, "inputMixVolume");
        for (const auto& sourceLevels : profile.inputMixVolume) {
            cJSON* source = cJSON_CreateArray();
            for (const auto& levels : sourceLevels) cJSON_AddItemToArray(source, IntArray(FirstOutputs(levels, n)));
            cJSON_AddItemToArray(mix, source);
        }
    }

    cJSON_AddItemToObject(object, "outputs", IntArray(FirstOutputs(profile.outputs, n)));
    cJSON_AddItemToObject(object, "linkOutputs", IntArray(FirstOutputs(profile.linkOutputs, n)));
    cJSON_AddItemToObject(object, "showChEqualizer", IntArray(FirstOutputs(profile.showChEqualizer, n)));
    AddInt(object, "currChannel", profile.currChannel);
    AddInt(object, "linkMode", profile.linkMode);
    AddInt(object, "lockMode", profile.lockMode);
}

bool WriteJsonFile(const cJSON* root, const wchar_t* path) {
    if (!root || !path) return false;
    // Null when printing fails; the file is then not touched.
    const std::unique_ptr<char, JsonTextFree> text(cJSON_PrintUnformatted(root));
    return text && platform::ReplaceFile(platform::WideToUtf8(path), std::string_view(text.get()));
}

}  // namespace profile_json
