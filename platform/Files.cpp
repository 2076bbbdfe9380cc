/*
 * Wraps POSIX calls that look up folders, join paths and write files. The folder lookups fall back
 * to a fixed path when the system gives no answer, while the openers return a UniqueFd that is
 * invalid on failure. ReplaceFile does its own writing, through a temporary file that it removes
 * if a later step fails.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size())) return ".";
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string ModuleFolder() {
    std::string buffer(4096, '\0');
    // readlink does not terminate the text, so its result sets the length. "/opt/app/run" then
    // gives "/opt/app/".
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "./";
    buffer.resize(static_cast<std::size_t>(n));
    return buffer.substr(0, buffer.rfind('/') + 1);
}

std::string TempDirectory() {
    for (const char* name : {"TMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string dir(value);
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            return dir;
        }
    }
    return "/tmp";
}

// An empty a acts like "/": joined with "x", both give "/x".
std::string JoinPath(std::string_view a, std::string_view b) {
    std::string joined(a);
    while (!joined.empty() && joined.back() == '/') joined.pop_back();
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    joined += '/';
    joined += b;
    return joined;
}

UniqueFd CreateNewFile(const std::string& path) {
    // A missing file is the normal case, not a failure. If something appears at the path after
    // this, O_EXCL makes the open fail.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return UniqueFd();
    return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

UniqueFd OpenRegularFileEmptied(const std::string& path) {
    // Not blocking while it is opened: a FIFO without a reader fails here instead of waiting.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd) return fd;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return UniqueFd();
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return UniqueFd();
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // The file is emptied here and not by O_TRUNC in the open, so nothing is truncated before it
    // is known to be a regular file.
    if (::ftruncate(fd.get(), 0) != 0 || flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return UniqueFd();
    return fd;
}

bool ReplaceFile(const std::string& path, std::string_view contents) {
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep concurrent writers on separate temporary files. Staying
    // in the target's folder matters because rename cannot cross file systems.
    const std::string temp = path + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < contents.size();) {
        const ssize_t n = ::write(fd.get(), contents.data() + done, contents.size() - done);
        // An interrupted write is retried, and a short one continues from the bytes already done.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd.get()) == 0;
    // close() stands first so that it runs even after a failed write; its own failure also stops
    // the rename.
    ok = fd.close() && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace platform
