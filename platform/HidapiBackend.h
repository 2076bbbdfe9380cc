// hidapi's hidraw backend behind the HID wrapper (platform/Hid.h).
#pragma once

#include "platform/Hid.h"

namespace platform {

// The process's one hidapi backend.
HidBackend& DefaultHidapiBackend();

}  // namespace platform
