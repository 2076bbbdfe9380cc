// The JSON pieces that the scene file and the whole-device file share: the owning pointer for cJSON
// trees, the checked number readers, and the blocks of keys that both files hold.
//
// Readers store each value the moment it has passed its checks, so a failed read leaves what came
// before it stored. A number can be stored when it is finite and within float range; values later
// used as indexes are checked against their range too.
#pragma once

#include <cjson/cJSON.h>

#include <climits>
#include <memory>
#include <span>

#include "engine/ModelCapabilities.h"
#include "engine/Profile.h"

struct JsonDelete {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDelete>;

namespace profile_json {

enum class ReadResult { Ok, WrongModel, Invalid };

struct IntRange {
    int min = INT_MIN;
    int max = INT_MAX;
};

// n of the files: the model's output count. Every reader and writer takes one ModelCapabilities record
// for the whole file, so a model change on another thread cannot split a file between two models.
int FileOutputCount(const ModelCapabilities& caps);

// Reading: false when the key is missing, the value is not a storable number or out of range.
bool ReadInt(const cJSON* object, const char* key, int& out, IntRange range = {});
bool ReadDouble(const cJSON* object, const char* key, double& out);
bool ReadFloat(const cJSON* object, const char* key, float& out);
// The array must have exactly out.size() storable numbers in range.
bool ReadIntArray(const cJSON* array, std::span<int> out, IntRange range = {});
bool ReadIntArray(const cJSON* object, const char* key, std::span<int> out, IntRange range = {});

// "model" (which must be the current model) and the three volume keys.
ReadResult ReadHead(const cJSON* root, Profile& profile, const ModelCapabilities& caps);
// From "inputs" to "lockMode".
bool ReadRouting(const cJSON* object, Profile& profile, const ModelCapabilities& caps);

// Writing, in the files' key order.
void AddHead(cJSON* root, const Profile& profile, const ModelCapabilities& caps);
void AddRouting(cJSON* object, const Profile& profile, const ModelCapabilities& caps);
void AddInt(cJSON* object, const char* key, int value);

// Prints the tree unformatted and replaces the file with it; false on any failure, and then a file
// already at the path is left whole.
bool WriteJsonFile(const cJSON* root, const wchar_t* path);

}  // namespace profile_json
