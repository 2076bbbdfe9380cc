#include <cstdint>

#include "engine/ModelCapabilities.h"
#include "engine/ProfileFile.h"

using profile_json::ReadResult;

void ProfileFile::SaveScene(const Profile& profile, const wchar_t* path) {
    JsonPtr root(cJSON_CreateObject());
    profile_json::AddHead(root.get(), profile);
    cJSON_AddItemToObject(root.get(), "channels", ChannelsToJson(profile).release());
    profile_json::AddRouting(root.get(), profile);
    if (ModelCapabilities::hasInputThreshold) {
        profile_json::AddInt(root.get(), "inputThreshold", profile.inputThreshold);
    }
    if (ModelCapabilities::hasPowerOffDelay) {
        cJSON_AddNumberToObject(root.get(), "powerOffDelay", static_cast<std::uint32_t>(profile.powerOffDelay));
    }
    const bool written = profile_json::WriteJsonFile(root.get(), path);
    root.reset();
    Tell(written ? L"${profile_save_ok}" : L"${profile_create_error}");
}

namespace {

ReadResult ReadScene(const cJSON* root, Profile& profile) {
    const ReadResult head = profile_json::ReadHead(root, profile);
    if (head != ReadResult::Ok) return head;
    bool ok = profile_json::ReadRouting(root, profile);
    if (ok && ModelCapabilities::hasInputThreshold) {
        ok = profile_json::ReadInt(root, "inputThreshold", profile.inputThreshold);
    }
    if (ok && ModelCapabilities::hasPowerOffDelay) {
        ok = profile_json::ReadInt(root, "powerOffDelay", profile.powerOffDelay);
    }
    ok = ok && ProfileFile::ChannelsFromJson(cJSON_GetObjectItem(root, "channels"), profile);
    return ok ? ReadResult::Ok : ReadResult::Invalid;
}

}  // namespace

bool ProfileFile::LoadScene(const wchar_t* path, Profile& profile) {
    return ReadFile(path, L"${profile_open_error}", profile,
                    [&](const cJSON* root) { return ReadScene(root, profile); });
}
