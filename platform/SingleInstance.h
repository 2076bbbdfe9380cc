// Single-instance guard by name: an exclusive flock on a lock file in the user's runtime directory
// ($XDG_RUNTIME_DIR, else a private folder under the temporary directory). The lock goes with the
// object, or with the process when it dies.
#pragma once

#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace platform {

class SingleInstanceLock {
public:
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

// Where the lock files are kept.
std::string RuntimeDirectory();

}  // namespace platform
