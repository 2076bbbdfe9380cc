/*
 * Stores the live profile, the scenes and their names in one JSON file, and reads them back. The
 * root holds the head, the names and the power-off delay; "currentProfile" holds the rest of the
 * live state, and "sceneArray" one object per scene. A scene object carries only channels and
 * routing, so volumes, input threshold and power-off delay exist once per file, for the live
 * profile. LoadWhole passes ReadWhole to ReadFile as a callback, which fills the caller's objects
 * directly while it walks the tree.
 */
#include <array>
#include <cstdint>

#include "engine/Base64.h"
#include "engine/ProfileFile.h"

using profile_json::ReadResult;

namespace {

// Base64 of the name's 16 UTF-16LE bytes: 24 characters ending in "==".
JsonPtr SceneNamesToJson(std::span<const SceneName, SCENE_COUNT> names) {
    JsonPtr array(cJSON_CreateArray());
    for (const SceneName& name : names) {
        const std::array<std::uint8_t, SceneName::BYTES> bytes = name.ToUtf16LeBytes();
        // The 24 characters leave 8 bytes spare, and the zero fill keeps the text terminated for
        // cJSON_CreateString, which copies it.
        char text[32] = {};
        std::size_t length = sizeof text;
        Base64EncodeBuf(bytes.data(), bytes.size(), text, &length);
        cJSON_AddItemToArray(array.get(), cJSON_CreateString(text));
    }
    return array;
}

// A text that decodes to more than 16 bytes stores the groups that fitted.
bool ReadSceneNames(const cJSON* array, std::span<SceneName, SCENE_COUNT> names) {
    // With the count checked first, item is non-null for each name, and a file with another number
    // of scenes is refused.
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != SCENE_COUNT) return false;
    const cJSON* item = array->child;
    for (SceneName& name : names) {
        if (!cJSON_IsString(item) || !item->valuestring) return false;
        // Zeroed for each name, so a shorter text leaves the rest of the name NUL: 4 decoded bytes
        // set two code units and the other six stay 0.
        std::array<std::uint8_t, SceneName::BYTES> bytes{};
        std::size_t length = bytes.size();
        Base64Decode(item->valuestring, bytes.data(), &length);
        name.AssignUtf16LeBytes(bytes);
        item = item->next;
    }
    return true;
}

bool ReadSceneArray(const cJSON* array, std::span<Profile, SCENE_COUNT> scenes, const ModelCapabilities& caps) {
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != SCENE_COUNT) return false;
    const cJSON* item = array->child;
    for (Profile& scene : scenes) {
        // Scenes are filled in place: if the third object is bad, the first two already hold the
        // file's values when false is returned.
        if (!cJSON_IsObject(item) || !profile_json::ReadRouting(item, scene, caps) ||
            !ProfileFile::ChannelsFromJson(cJSON_GetObjectItem(item, "channels"), scene, caps)) {
            return false;
        }
        item = item->next;
    }
    return true;
}

ReadResult ReadWhole(const cJSON* root, Profile& live, std::span<Profile, SCENE_COUNT> scenes,
                     std::span<SceneName, SCENE_COUNT> names, const ModelCapabilities& caps) {
    const ReadResult head = profile_json::ReadHead(root, live, caps);
    if (head != ReadResult::Ok) return head;
    if (!ReadSceneNames(cJSON_GetObjectItem(root, "sceneName"), names)) return ReadResult::Invalid;

    const cJSON* current = cJSON_GetObjectItem(root, "currentProfile");
    // A missing key gives null, which cJSON_IsObject rejects; each later step runs only while ok
    // holds.
    bool ok = cJSON_IsObject(current) && profile_json::ReadRouting(current, live, caps);
    if (ok && caps.hasInputThreshold) {
        ok = profile_json::ReadInt(current, "inputThreshold", live.inputThreshold);
    }
    // The power-off delay sits in the root, not in "currentProfile".
    if (ok && caps.hasPowerOffDelay) ok = profile_json::ReadInt(root, "powerOffDelay", live.powerOffDelay);
    ok = ok && ProfileFile::ChannelsFromJson(cJSON_GetObjectItem(current, "channels"), live, caps);
    ok = ok && ReadSceneArray(cJSON_GetObjectItem(root, "sceneArray"), scenes, caps);
    return ok ? ReadResult::Ok : ReadResult::Invalid;
}

}  // namespace

bool ProfileFile::SaveWhole(const Profile& live, std::span<const Profile, SCENE_COUNT> scenes,
                            std::span<const SceneName, SCENE_COUNT> names, const wchar_t* path) {
    const ModelCapabilities& caps = ModelCapabilities::Current();
    JsonPtr root(cJSON_CreateObject());
    profile_json::AddHead(root.get(), live, caps);
    cJSON_AddItemToObject(root.get(), "sceneName", SceneNamesToJson(names).release());
    if (caps.hasPowerOffDelay) {
        cJSON_AddNumberToObject(root.get(), "powerOffDelay", static_cast<std::uint32_t>(live.powerOffDelay));
    }

    // Borrowed: root owns this object, so it must not be freed here.
    cJSON* current = cJSON_AddObjectToObject(root.get(), "currentProfile");
    cJSON_AddItemToObject(current, "channels", ChannelsToJson(live, caps).release());
    profile_json::AddRouting(current, live, caps);
    if (caps.hasInputThreshold) profile_json::AddInt(current, "inputThreshold", live.inputThreshold);

    cJSON* sceneArray = cJSON_AddArrayToObject(root.get(), "sceneArray");
    for (const Profile& scene : scenes) {
        // Belongs to nothing until it is added to sceneArray below; from then on root frees it.
        cJSON* object = cJSON_CreateObject();
        cJSON_AddItemToObject(object, "channels", ChannelsToJson(scene, caps).release());
        profile_json::AddRouting(object, scene, caps);
        cJSON_AddItemToArray(sceneArray, object);
    }
    return profile_json::WriteJsonFile(root.get(), path);
}

bool ProfileFile::LoadWhole(const wchar_t* path, Profile& live, std::span<Profile, SCENE_COUNT> scenes,
                            std::span<SceneName, SCENE_COUNT> names) {
    const ModelCapabilities& caps = ModelCapabilities::Current();
    return ReadFile(path, L"${profile_load_error}", live,
                    [&](const cJSON* root) { return ReadWhole(root, live, scenes, names, caps); });
}
