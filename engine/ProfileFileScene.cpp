/*
 * Writes one Profile as a JSON object and reads it back, with its keys directly in the root.
 * Saving and loading take one ModelCapabilities record each and test the same flags, so an
 * optional key is written and demanded under the same condition. ReadScene runs as the callback
 * that LoadScene hands to ReadFile, and stops at the first part that fails.
 */
#include <cstdint>

#include "engine/ProfileFile.h"

using profile_json::ReadResult;

void ProfileFile::SaveScene(const Profile& profile, const wchar_t* path) {
    const ModelCapabilities& caps = ModelCapabilities::Current();
    JsonPtr root(cJSON_CreateObject());
    profile_json::AddHead(root.get(), profile, caps);
    // release() hands the channel tree over to root, which frees it with the rest.
    cJSON_AddItemToObject(root.get(), "channels", ChannelsToJson(profile, caps).release());
    profile_json::AddRouting(root.get(), profile, caps);
    if (caps.hasInputThreshold) {
        profile_json::AddInt(root.get(), "inputThreshold", profile.inputThreshold);
    }
    if (caps.hasPowerOffDelay) {
        cJSON_AddNumberToObject(root.get(), "powerOffDelay", static_cast<std::uint32_t>(profile.powerOffDelay));
    }
    const bool written = profile_json::WriteJsonFile(root.get(), path);
    root.reset();
    Tell(written ? L"${profile_save_ok}" : L"${profile_create_error}");
}

namespace {

ReadResult ReadScene(const cJSON* root, Profile& profile, const ModelCapabilities& caps) {
    const ReadResult head = profile_json::ReadHead(root, profile, caps);
    // Passed on unchanged, so that a file for another model stays distinct from a damaged one.
    if (head != ReadResult::Ok) return head;
    bool ok = profile_json::ReadRouting(root, profile, caps);
    if (ok && caps.hasInputThreshold) {
        ok = profile_json::ReadInt(root, "inputThreshold", profile.inputThreshold);
    }
    if (ok && caps.hasPowerOffDelay) {
        ok = profile_json::ReadInt(root, "powerOffDelay", profile.powerOffDelay);
    }
    ok = ok && ProfileFile::ChannelsFromJson(cJSON_GetObjectItem(root, "channels"), profile, caps);
    return ok ? ReadResult::Ok : ReadResult::Invalid;
}

}  // namespace

bool ProfileFile::LoadScene(const wchar_t* path, Profile& profile) {
    const ModelCapabilities& caps = ModelCapabilities::Current();
    return ReadFile(path, L"${profile_open_error}", profile,
                    [&](const cJSON* root) { return ReadScene(root, profile, caps); });
}
