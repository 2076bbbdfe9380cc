// How long the link waits for the device. One struct so that tests can shorten every wait; the defaults
// are the device's real needs.
#pragma once

inline constexpr unsigned REPLY_TIMEOUT_MS = 10000;
inline constexpr unsigned SCENE_TIMEOUT_MS = 20000;
inline constexpr unsigned SHORT_TIMEOUT_MS = 500;
inline constexpr unsigned FACTORY_RESET_TIMEOUT_MS = 30000;

struct LinkTimings {
    unsigned replyTimeoutMs = REPLY_TIMEOUT_MS;                 // most commands, the queue, the upgrade reads
    unsigned sceneTimeoutMs = SCENE_TIMEOUT_MS;                 // scene save, read, delete and profile
    unsigned shortTimeoutMs = SHORT_TIMEOUT_MS;                 // version, source and power-off reads
    unsigned factoryResetTimeoutMs = FACTORY_RESET_TIMEOUT_MS;  // factory reset
    unsigned upgradeRestartWaitMs = 8000;                       // the device restarts into upgrade mode
    unsigned upgradeReopenRetryMs = 500;                        // between attempts to reopen it
};
