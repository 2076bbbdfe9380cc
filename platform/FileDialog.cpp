/*
 * Picks who answers a file dialog, then asks again until an answer passes the checks, is cancelled
 * or is too long for the buffer. ShowFileDialog copies the hooks and the scripted chooser out of
 * one mutex-guarded singleton and hands the chosen one to Run, which has Checked test and complete
 * each path. The mutex is released before a chooser runs, so a long dialog does not hold up other
 * threads that set hooks.
 */
#include "platform/FileDialog.h"

#include <sys/stat.h>

#include <cwchar>
#include <mutex>

#include "platform/TextCodec.h"
#include "platform/ZenityChooser.h"

namespace platform {
namespace {

struct Choosers {
    std::mutex mutex;  // guards the two below
    FileDialogHooks hooks;
    // Borrowed, not owned: the chooser given to ScopedFileChooser must live at least as long as
    // that object.
    FileChooser* scripted = nullptr;
};

Choosers& TheChoosers() {
    static Choosers choosers;
    return choosers;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// "/x/a.spf" gives "/x", "/a.spf" gives "/", and a bare "a.spf" gives ".", so the result can go
// straight to IsFolder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// With a folder in the path, the dot must come after the first character of the last component:
// "/a/x.spf" has an extension, "/a.b/file" and "/a/.spf" have none.
bool HasExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// The answer as the dialog returns it, or empty when it does not do and the chooser asks again.
std::optional<std::string> Checked(const FileDialogRequest& request, FileChooser& chooser, std::string path) {
    if (path.empty() || path.back() == '/') return std::nullopt;
    if (request.kind == FileDialogRequest::Kind::Open) {
        if (!Exists(path) || IsFolder(path)) return std::nullopt;
        return path;
    }
    // The extension goes on before the tests below, so that they and the replace question concern
    // the final name: "/x/a" with default "spf" is tested as "/x/a.spf".
    if (!request.defaultExtension.empty() && !HasExtension(path)) path += "." + WideToUtf8(request.defaultExtension);
    if (!IsFolder(FolderOf(path)) || IsFolder(path)) return std::nullopt;
    if (Exists(path) && !chooser.ConfirmReplace(request, path)) return std::nullopt;
    return path;
}

FileDialogResult Run(const FileDialogRequest& request, FileChooser& chooser, wchar_t* buffer, std::size_t capacity) {
    for (;;) {
        std::optional<std::string> answer = chooser.Choose(request);
        if (!answer) return FileDialogResult::Cancelled;
        const std::optional<std::string> path = Checked(request, chooser, std::move(*answer));
        if (!path) continue;
        const std::wstring wide = Utf8ToWide(*path);
        if (WideToUtf8(wide) != *path) continue;  // a name that is not valid UTF-8 cannot be given back whole
        // size() leaves out the terminator: with a capacity of 260, a path of 259 characters fits
        // and one of 260 does not.
        if (wide.size() >= capacity) return FileDialogResult::PathTooLong;
        std::wmemcpy(buffer, wide.c_str(), wide.size() + 1);
        return FileDialogResult::Chosen;
    }
}

}  // namespace

FileDialogResult ShowFileDialog(const FileDialogRequest& request, wchar_t* buffer, std::size_t capacity) {
    if (!buffer || capacity == 0) return FileDialogResult::PathTooLong;
    FileDialogHooks hooks;
    FileChooser* scripted = nullptr;
    {
        Choosers& choosers = TheChoosers();
        std::lock_guard lock(choosers.mutex);
        hooks = choosers.hooks;
        scripted = choosers.scripted;
    }
    if (scripted) return Run(request, *scripted, buffer, capacity);
    if (std::optional<ZenityChooser> zenity = ZenityChooser::Find()) {
        // Both calls use the copied hooks, so the owner is released by the same function that held
        // it, even if the hooks are replaced while the dialog runs.
        if (hooks.holdOwner) hooks.holdOwner(request.owner, true);
        const FileDialogResult result = Run(request, *zenity, buffer, capacity);
        if (hooks.holdOwner) hooks.holdOwner(request.owner, false);
        return result;
    }
    if (hooks.pathPrompt) return Run(request, *hooks.pathPrompt, buffer, capacity);
    return FileDialogResult::Unavailable;
}

void SetFileDialogHooks(FileDialogHooks hooks) {
    Choosers& choosers = TheChoosers();
    std::lock_guard lock(choosers.mutex);
    choosers.hooks = std::move(hooks);
}

ScopedFileChooser::ScopedFileChooser(FileChooser& chooser) {
    Choosers& choosers = TheChoosers();
    std::lock_guard lock(choosers.mutex);
    choosers.scripted = &chooser;
}

ScopedFileChooser::~ScopedFileChooser() {
    Choosers& choosers = TheChoosers();
    std::lock_guard lock(choosers.mutex);
    choosers.scripted = nullptr;
}

}  // namespace platform
