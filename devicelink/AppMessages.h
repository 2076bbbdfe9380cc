// Application messages: the window messages the device link and the worker threads post to windows.
// A record passed in lParam is a zero-filled heap record owned by the message (freed after dispatch, on
// a failed post, or with a window that goes while it is queued).
#pragma once

#include "platform/WinTypes.h"

inline constexpr UINT MSG_MENU_COMMAND = WM_USER + 3;          // 1027
inline constexpr UINT MSG_DSP_VALUE = WM_USER + 210;           // 1234
inline constexpr UINT MSG_MCU_VALUE = WM_USER + 211;           // 1235
inline constexpr UINT MSG_SCENE_CLOSE_BUSY = WM_USER + 212;    // 1236
inline constexpr UINT MSG_SCENE_VALUE = WM_USER + 213;         // 1237
inline constexpr UINT MSG_SCENE_DONE = WM_USER + 214;          // 1238
inline constexpr UINT MSG_DEVICE_ABNORMAL = WM_USER + 215;     // 1239
inline constexpr UINT MSG_FACTORY_RESET_DONE = WM_USER + 216;  // 1240
inline constexpr UINT MSG_IRC_VALUE = WM_USER + 217;           // 1241
inline constexpr UINT MSG_CONNECT_FAILED = WM_USER + 218;      // 1242
inline constexpr UINT MSG_CONNECTED = WM_USER + 219;           // 1243
inline constexpr UINT MSG_DISCONNECTED = WM_USER + 221;        // 1245
inline constexpr UINT MSG_KTV_VALUE = WM_USER + 222;           // 1246
inline constexpr UINT MSG_PASSWORD_READ = WM_USER + 223;       // 1247
inline constexpr UINT MSG_FIRMWARE_OUTDATED = WM_USER + 224;   // 1248
inline constexpr UINT MSG_UPG_PROGRESS = WM_USER + 231;        // 1255
inline constexpr UINT MSG_UPG_DONE = WM_USER + 232;            // 1256
inline constexpr UINT MSG_UPG_FAILED = WM_USER + 233;          // 1257
inline constexpr UINT MSG_UPG_LOAD_FAILED = WM_USER + 234;     // 1258
inline constexpr UINT MSG_UPG_MCU_START = WM_USER + 235;       // 1259
inline constexpr UINT MSG_UPG_FLASH_START = WM_USER + 236;     // 1260
inline constexpr UINT MSG_IRC_COMPLETED = WM_USER + 241;       // 1265
inline constexpr UINT MSG_IRC_FAILED = WM_USER + 242;          // 1266
inline constexpr UINT MSG_IRC_STOPPED = WM_USER + 243;         // 1267
inline constexpr UINT MSG_IRC_PROGRESS = WM_USER + 244;        // 1268
inline constexpr UINT MSG_SHOW_LOADING = WM_USER + 250;        // 1274
inline constexpr UINT MSG_HIDE_LOADING = WM_USER + 251;        // 1275

static_assert(MSG_DSP_VALUE == 1234 && MSG_HIDE_LOADING == 1275);
