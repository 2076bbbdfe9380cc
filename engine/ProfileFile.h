// The profile files: a scene file (*.spf) holds the live settings, a whole-device file (*.wpf) the
// live settings, the ten scenes and their names; both are JSON. A ProfileFile lives for one read or
// write; the readers and the scene writer tell the user the outcome in a message box owned by the
// owner window.
//
// Readers check each key in the file's order and store each value as it is read. After a failed
// read past the parse, the live record is back at its defaults; whatever a whole-device read stored
// into scene names and scene records before the failure stays. Saves replace the file only once the
// new text is written whole.
#pragma once

#include <functional>
#include <span>

#include "engine/ProfileJson.h"
#include "engine/SceneName.h"
#include "platform/WinTypes.h"

inline constexpr int SCENE_COUNT = 10;

class ProfileFile {
public:
    void SetOwner(HWND owner) { mOwner = owner; }

    // Writes the live settings and shows "${profile_save_ok}" or "${profile_create_error}".
    void SaveScene(const Profile& profile, const wchar_t* path);
    // True when the whole file was read into the record; otherwise false, after telling the user.
    bool LoadScene(const wchar_t* path, Profile& profile);

    // True when the file was written; shows nothing (the caller runs on a worker thread and tells).
    bool SaveWhole(const Profile& live, std::span<const Profile, SCENE_COUNT> scenes,
                   std::span<const SceneName, SCENE_COUNT> names, const wchar_t* path);
    // True when the whole file was read; otherwise false, after telling the user.
    bool LoadWhole(const wchar_t* path, Profile& live, std::span<Profile, SCENE_COUNT> scenes,
                   std::span<SceneName, SCENE_COUNT> names);

    // The channel form both files share.
    static JsonPtr ChannelToJson(const ChannelConfig& channel);
    static JsonPtr CrossoverToJson(const Crossover& crossover);
    static JsonPtr FilterToJson(const Filter& filter);
    static JsonPtr EqArrayToJson(const EqBand* bands, int count);
    // True when the array holds the model's output count of valid channel objects, stored into the
    // record's first channels. A channel's "eqSize" and the length of its "eqArray" are checked before
    // anything of that channel is stored.
    static bool ChannelsFromJson(const cJSON* array, Profile& profile, const ModelCapabilities& caps);

private:
    // The model's output count of channel objects.
    static JsonPtr ChannelsToJson(const Profile& profile, const ModelCapabilities& caps);
    void Tell(const wchar_t* textKey) const;
    // Reads and parses the file and runs read over the tree; tells the user of any failure (an
    // unparsable text with unparsedKey) and, after a failure past the parse, resets the live record.
    bool ReadFile(const wchar_t* path, const wchar_t* unparsedKey, Profile& live,
                  const std::function<profile_json::ReadResult(const cJSON* root)>& read) const;

    HWND mOwner{};
};
