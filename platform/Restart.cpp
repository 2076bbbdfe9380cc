/*
 * Keeps a process-wide atomic flag that records a restart request, then consumes it and spawns
 * /proc/self/exe. The spawn takes its descriptor and signal rules from SpawnSetup and its argv[0]
 * from ProgramName. A failed setup or spawn is traced and gives false, with the request already
 * spent.
 */
#include "platform/Restart.h"

#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/DebugTrace.h"

extern char** environ;

namespace platform {
namespace {

std::atomic<bool> g_restartRequested{false};

// The executable's path for argv[0]; the file itself is started through /proc/self/exe.
std::string ProgramName() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "/proc/self/exe";
    return std::string(path, static_cast<std::size_t>(n));
}

class SpawnSetup {
public:
    SpawnSetup() {
        ok_ = posix_spawn_file_actions_init(&actions_) == 0 && posix_spawnattr_init(&attributes_) == 0;
        if (!ok_) return;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        // Blocked and ignored signals would survive the exec, so the mask is emptied and signals
        // go back to default; both attributes take effect only through the flags. Closing from 3
        // keeps descriptors 0, 1 and 2.
        ok_ = posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0 &&
              posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
              posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
              posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

}  // namespace

void RequestRestart() { g_restartRequested.store(true); }

bool RestartRequested() { return g_restartRequested.load(); }

bool RestartIfRequested() {
    // Reading and clearing in one step lets a request start at most one process.
    if (!g_restartRequested.exchange(false)) return false;
    const SpawnSetup setup;
    if (!setup.ok()) {
        DebugTrace("restart: cannot prepare the new process\n");
        return false;
    }
    std::string name = ProgramName();
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, "/proc/self/exe", setup.actions(), setup.attributes(), argv, environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (error != 0) {
        DebugTrace("restart: cannot start %s (%s)\n", name.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

}  // namespace platform
