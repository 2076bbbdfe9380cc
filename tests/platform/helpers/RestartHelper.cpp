// A tiny program for the restart test. Started with "first", it holds the single-instance lock and a
// descriptor that is not close-on-exec, asks for a restart, lets both go as a program's objects go, and
// restarts at the very end. Started without arguments (the restarted process), it writes what it got
// into "second" in the folder named by KORVANE_RESTART_TEST_DIR: its argument count, whether it could take
// the lock, and its open descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Restart.h"
#include "platform/SingleInstance.h"

namespace {

constexpr const char* kLockName = "korvane-restart-test";

std::string OpenDescriptors() {
    std::string list;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return "?";
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
        list += std::string(list.empty() ? "" : ",") + entry->d_name;
    }
    closedir(dir);
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = std::getenv("KORVANE_RESTART_TEST_DIR");
    if (!folder) return 2;
    const std::string second = std::string(folder) + "/second";
    if (argc > 1 && std::string(argv[1]) == "first") {
        {
            const platform::SingleInstanceLock lock(kLockName);
            if (!lock.held()) return 3;
            const int leaked = open(folder, O_RDONLY | O_DIRECTORY);  // inherited by a plain exec
            if (leaked < 0 || dup2(leaked, 20) < 0) return 4;
            close(leaked);
            platform::RequestRestart();
        }
        return platform::RestartIfRequested() ? 0 : 5;
    }
    if (argc > 1) return platform::RestartIfRequested() ? 6 : 0;  // "none": nothing was requested

    const std::string inherited = OpenDescriptors();  // before this process opens anything
    const platform::SingleInstanceLock lock(kLockName);
    const std::string tmp = second + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) return 7;
    std::fprintf(out, "argc=%d lock=%d fds=%s\n", argc, lock.held() ? 1 : 0, inherited.c_str());
    std::fclose(out);
    return std::rename(tmp.c_str(), second.c_str()) == 0 ? 0 : 8;
}
