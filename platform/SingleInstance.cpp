#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/Files.h"

namespace platform {
namespace {

bool OursAlone(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder of the lock files, opened, so that the checks and the lock file's creation see the same
// folder. Invalid when the fallback folder is not ours alone.
UniqueFd OpenRuntimeDirectory() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return UniqueFd(::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string dir = JoinPath(TempDirectory(), "korvane-" + std::to_string(::getuid()));
    ::mkdir(dir.c_str(), 0700);
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !OursAlone(st)) return UniqueFd();
    return fd;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string_view name) {
    std::string file(name);
    for (char& c : file)
        if (c == '/' || c == '\0') c = '_';
    const UniqueFd dir = OpenRuntimeDirectory();
    if (!dir) return;
    UniqueFd fd(::openat(dir.get(), (file + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        alreadyRunning_ = errno == EWOULDBLOCK;
        return;
    }
    fd_ = std::move(fd);
}

}  // namespace platform
