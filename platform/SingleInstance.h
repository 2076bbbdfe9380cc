// Single-instance guard by name: an exclusive flock on a lock file in the user's runtime directory
// ($XDG_RUNTIME_DIR, else the folder "korvane-<uid>" under the temporary directory). The lock goes
// with the object, or with the process when it dies.
#pragma once

#include <string_view>

#include "platform/UniqueFd.h"

namespace platform {

class SingleInstanceLock {
public:
    // Neither held nor alreadyRunning when no lock file could be made: the fallback folder is used
    // only when it is ours alone (a real folder, owned by us, that nobody else may write into), since
    // another user could otherwise hold our lock or plant files in its place.
    explicit SingleInstanceLock(std::string_view name);

    // True when another process holds the lock of this name.
    bool alreadyRunning() const { return alreadyRunning_; }
    bool held() const { return static_cast<bool>(fd_); }

    // Gives the lock up before the object goes (a restart releases it before starting the new process).
    void release() { fd_.reset(); }

private:
    UniqueFd fd_;
    bool alreadyRunning_ = false;
};

}  // namespace platform
