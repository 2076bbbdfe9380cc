/*
 * Shows file dialogs by running the zenity program and reading its answer. Find looks it up in
 * PATH; Choose and ConfirmReplace build the arguments and hand them to RunChild. There a helper
 * thread collects the output and waits for the exit, while the calling thread goes on dispatching
 * its messages. Exit code 0 is taken as consent; a failed start, a quit request or another code
 * counts as a refusal.
 */
#include "platform/ZenityChooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/DebugTrace.h"
#include "platform/Files.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "platform/UniqueFd.h"

extern char** environ;

namespace platform {
namespace {

// Wakes the calling thread's loop when the child has ended.
class Waker final : public MessageHandler {
public:
    Waker() : hwnd(RegisterWindow(*this)) {}
    ~Waker() { UnregisterWindow(hwnd); }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
    const HWND hwnd;
};

struct ChildResult {
    bool ran = false;
    int exitCode = -1;
    std::string output;
};

// Runs the program with the arguments, its input and errors on /dev/null and nothing else inherited,
// and dispatches the calling thread's messages until it ends. A quit request ends the child.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments) {
    ChildResult result;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return result;
    UniqueFd readEnd(ends[0]);
    UniqueFd writeEnd(ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added: the pipe has to become
    // descriptor 1 before everything from 3 up is closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete by now and outlive the
    // spawn; adding to it later could move them.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // As long as this copy of the write end is open, the reader cannot see the end of the output.
    writeEnd.reset();
    if (error != 0) {
        DebugTrace("file chooser: cannot start %s\n", program.c_str());
        return result;
    }

    const Waker waker;
    std::atomic<bool> ended{false};
    int status = 0;
    // The reader fills output and status without a lock, so they may be read only after the join.
    // Reading while the child runs also keeps it from blocking on a full pipe.
    std::thread reader([&] {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(readEnd.get(), chunk, sizeof chunk);
            if (n > 0) {
                result.output.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        // The output can end before the process does; waitpid waits for the exit and leaves no
        // zombie behind.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Set before the post: otherwise the loop could wake, still see false and then wait for a
        // message that has already been taken.
        ended = true;
        PostMessage(waker.hwnd, WM_NULL);
    });
    const LoopResult loop = RunMessageLoop([&] { return !ended.load(); });
    if (!ended.load()) kill(pid, SIGTERM);  // a quit request came first
    reader.join();
    result.ran = !loop.quit;
    // A child ended by a signal has no exit code and keeps -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string PatternsOf(const FileFilter& filter) {
    std::string patterns = WideToUtf8(filter.patterns);
    for (char& c : patterns)
        if (c == ';') c = ' ';
    return patterns;
}

// zenity separates the name of a filter from its patterns with '|'.
std::string FilterArgument(const FileFilter& filter) {
    // A '|' in the name would end it early. The name "Text|Log" with the patterns "*.txt;*.log"
    // gives "--file-filter=Text/Log | *.txt *.log".
    std::string name = WideToUtf8(filter.description);
    for (char& c : name)
        if (c == '|') c = '/';
    return "--file-filter=" + name + " | " + PatternsOf(filter);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<ZenityChooser> ZenityChooser::Find() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    // Takes the folders in PATH order and stops at the first match. Empty entries are passed over,
    // so "/usr/bin::/bin" tries two folders.
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string candidate = JoinPath(folder, "zenity");
        if (access(candidate.c_str(), X_OK) == 0) return ZenityChooser(candidate);
    }
    return std::nullopt;
}

std::vector<std::string> ZenityChooser::ChooserArguments(const FileDialogRequest& request) {
    std::vector<std::string> args = {"--file-selection"};
    if (request.kind == FileDialogRequest::Kind::Save) args.push_back("--save");
    if (!request.title.empty()) args.push_back("--title=" + WideToUtf8(request.title));
    const std::string folder = request.initialFolder.empty() ? CurrentDirectory() : request.initialFolder;
    args.push_back("--filename=" + JoinPath(folder, ""));
    const auto count = static_cast<int>(request.filters.size());
    // filterIndex counts from 1; a value outside the list means the first filter. With three
    // filters and index 2, first is 1 and the loop takes them as 1, 2, 0.
    const int first = request.filterIndex >= 1 && request.filterIndex <= count ? request.filterIndex - 1 : 0;
    for (int i = 0; i < count; ++i) {
        const int k = (first + i) % count;  // the indexed filter first, the others in their order
        args.push_back(FilterArgument(request.filters[static_cast<std::size_t>(k)]));
    }
    return args;
}

std::optional<std::string> ZenityChooser::Choose(const FileDialogRequest& request) {
    ChildResult child = RunChild(program_, ChooserArguments(request));
    if (!child.ran || child.exitCode != 0) return std::nullopt;
    // Drops only the one newline that zenity prints after the path, since a file name may itself
    // end in one.
    if (!child.output.empty() && child.output.back() == '\n') child.output.pop_back();
    if (child.output.empty()) return std::nullopt;
    return child.output;
}

bool ZenityChooser::ConfirmReplace(const FileDialogRequest& request, const std::string& path) {
    // With --no-markup a file name containing & or < is shown as it stands instead of being
    // parsed.
    std::vector<std::string> args = {"--question", "--no-markup"};
    if (!request.title.empty()) args.push_back("--title=" + WideToUtf8(request.title));
    args.push_back("--text=" + BaseName(path) + " already exists. Do you want to replace it?");
    const ChildResult child = RunChild(program_, args);
    return child.ran && child.exitCode == 0;
}

}  // namespace platform
