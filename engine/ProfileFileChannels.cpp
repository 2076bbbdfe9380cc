/*
 * Converts channels to and from the JSON form of the profile files. Writing nests from the channel
 * list down to filters and bands; reading follows the same structure and looks values up by the
 * same key names, so a key changed on one side must change on the other. Reading stops at the
 * first value that fails and keeps what it has already stored, so after a false result the record
 * may hold a mixture of old and new channels.
 */
#include <cstdint>

#include "engine/ProfileFile.h"

using profile_json::AddInt;
using profile_json::FileOutputCount;
using profile_json::ReadDouble;
using profile_json::ReadFloat;
using profile_json::ReadInt;

namespace {

// A float widens to double without loss, so the number narrows back to the same float on reading,
// even though 0.1f is written as roughly 0.100000001.
void AddFloat(cJSON* object, const char* key, float value) {
    cJSON_AddNumberToObject(object, key, static_cast<double>(value));
}

// The parent tree frees its items, so the JsonPtr has to let go of this one or it would be freed
// twice.
void AddItem(cJSON* object, const char* key, JsonPtr item) { cJSON_AddItemToObject(object, key, item.release()); }

// The filters' fields are taken as they stand, not through the crossover's setters.
bool ReadFilter(const cJSON* crossover, const char* key, Filter& filter) {
    // A missing key gives null, which cJSON_IsObject rejects, so an absent filter fails the read
    // just like one of the wrong type.
    const cJSON* object = cJSON_GetObjectItem(crossover, key);
    return cJSON_IsObject(object) && ReadInt(object, "fs", filter.fs) && ReadInt(object, "type", filter.type) &&
           ReadInt(object, "slope", filter.slope) && ReadInt(object, "bypass", filter.bypass);
}

bool ReadBand(const cJSON* object, EqBand& band) {
    if (!cJSON_IsObject(object) || !ReadInt(object, "freq", band.freq) ||
        !ReadFloat(object, "eqFactor", band.eqFactor) || !ReadFloat(object, "eqGain", band.eqGain)) {
        return false;
    }
    double enable = 0;
    if (!ReadDouble(object, "enable", enable)) return false;
    // Any non-zero number counts as on: 2 or 0.5 is stored as 1.
    band.enable = enable != 0 ? 1 : 0;
    return true;
}

bool ReadChannel(const cJSON* object, Profile& profile, int index) {
    if (!cJSON_IsObject(object)) return false;
    ChannelConfig& channel = profile.channels[static_cast<std::size_t>(index)];

    // Later loops over the bands trust eqSize: check it and the band list before storing anything.
    int eqSize = 0;
    // The limit is what the storage can hold, not the count now in use, so the seventh channel
    // accepts up to 11 bands even while its own eqSize is 0.
    if (!ReadInt(object, "eqSize", eqSize, {0, profile.GetBandCapacity(index)})) return false;
    const cJSON* eqArray = cJSON_GetObjectItem(object, "eqArray");
    if (!cJSON_IsArray(eqArray) || cJSON_GetArraySize(eqArray) != eqSize) return false;
    channel.eqSize = eqSize;

    // ReadInt fills an int and the channel keeps bypass as a byte, so the value passes through a
    // local.
    int bypass = 0;
    if (!ReadInt(object, "gain", channel.gain) || !ReadInt(object, "mute", channel.mute) ||
        !ReadFloat(object, "delay", channel.delay) || !ReadInt(object, "phase", channel.phase) ||
        !ReadInt(object, "bypass", bypass)) {
        return false;
    }
    channel.bypass = static_cast<std::uint8_t>(bypass);

    const cJSON* crossover = cJSON_GetObjectItem(object, "crossover");
    if (!cJSON_IsObject(crossover) || !ReadInt(crossover, "bpType", channel.crossover.bpType) ||
        !ReadFilter(crossover, "hp", channel.crossover.hp) || !ReadFilter(crossover, "lp", channel.crossover.lp)) {
        return false;
    }

    const cJSON* band = eqArray->child;
    // Follows the list links instead of fetching by index, which would walk from the head each
    // time. The length check above guarantees eqSize nodes, so band is not null inside the loop;
    // with eqSize 0 the loop does not run.
    for (int b = 0; b < eqSize; ++b, band = band->next) {
        if (!ReadBand(band, channel.bands[b])) return false;
    }
    return true;
}

}  // namespace

JsonPtr ProfileFile::FilterToJson(const Filter& filter) {
    JsonPtr object(cJSON_CreateObject());
    AddInt(object.get(), "fs", filter.fs);
    AddInt(object.get(), "type", filter.type);
    AddInt(object.get(), "slope", filter.slope);
    AddInt(object.get(), "bypass", filter.bypass);
    return object;
}

JsonPtr ProfileFile::CrossoverToJson(const Crossover& crossover) {
    JsonPtr object(cJSON_CreateObject());
    AddInt(object.get(), "bpType", crossover.bpType);
    AddItem(object.get(), "hp", FilterToJson(crossover.hp));
    AddItem(object.get(), "lp", FilterToJson(crossover.lp));
    return object;
}

JsonPtr ProfileFile::EqArrayToJson(const EqBand* bands, int count) {
    JsonPtr array(cJSON_CreateArray());
    // A null band pointer or a count of 0 gives an empty array, not a null one, so the reader
    // still finds an array.
    for (int b = 0; bands && b < count; ++b) {
        cJSON* object = cJSON_CreateObject();
        AddInt(object, "freq", bands[b].freq);
        AddFloat(object, "eqFactor", bands[b].eqFactor);
        AddFloat(object, "eqGain", bands[b].eqGain);
        AddInt(object, "enable", bands[b].enable);
        cJSON_AddItemToArray(array.get(), object);
    }
    return array;
}

JsonPtr ProfileFile::ChannelToJson(const ChannelConfig& channel) {
    JsonPtr object(cJSON_CreateObject());
    AddInt(object.get(), "eqSize", channel.eqSize);
    AddInt(object.get(), "gain", channel.gain);
    AddInt(object.get(), "mute", channel.mute);
    AddFloat(object.get(), "delay", channel.delay);
    AddInt(object.get(), "phase", channel.phase);
    AddInt(object.get(), "bypass", channel.bypass);
    AddItem(object.get(), "crossover", CrossoverToJson(channel.crossover));
    // Uses the same eqSize as the number written above, because the reader refuses a channel whose
    // array length differs from it.
    AddItem(object.get(), "eqArray", EqArrayToJson(channel.bands, channel.eqSize));
    return object;
}

JsonPtr ProfileFile::ChannelsToJson(const Profile& profile, const ModelCapabilities& caps) {
    JsonPtr array(cJSON_CreateArray());
    for (int c = 0; c < FileOutputCount(caps); ++c) {
        cJSON_AddItemToArray(array.get(), ChannelToJson(profile.channels[static_cast<std::size_t>(c)]).release());
    }
    return array;
}

bool ProfileFile::ChannelsFromJson(const cJSON* array, Profile& profile, const ModelCapabilities& caps) {
    const int n = FileOutputCount(caps);
    // The length must match exactly: when the count is 6, a list of eight channels is refused
    // before anything is stored. Channels of the record past n are left alone.
    if (!cJSON_IsArray(array) || cJSON_GetArraySize(array) != n) return false;
    const cJSON* item = array->child;
    for (int c = 0; c < n; ++c, item = item->next) {
        if (!ReadChannel(item, profile, c)) return false;
    }
    return true;
}
