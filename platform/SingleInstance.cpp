#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Files.h"

namespace platform {

std::string RuntimeDirectory() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return dir;
    const std::string dir = JoinPath(TempDirectory(), "korvane-" + std::to_string(::getuid()));
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

SingleInstanceLock::SingleInstanceLock(std::string_view name) {
    std::string file(name);
    for (char& c : file)
        if (c == '/' || c == '\0') c = '_';
    const std::string path = JoinPath(RuntimeDirectory(), file + ".lock");
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        alreadyRunning_ = errno == EWOULDBLOCK;
        return;
    }
    fd_ = std::move(fd);
}

}  // namespace platform
