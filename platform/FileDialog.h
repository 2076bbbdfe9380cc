// The open-file and save-file dialogs. A chooser answers with a path: a test's script when one is
// plugged in, else zenity when it is installed (started with an argument vector, never a shell), else
// the program's own path prompt when the ui has plugged one in. The dialog then checks the answer as
// the platform's dialog would and asks again when it does not do:
//   open: the file must exist (and not be a folder);
//   save: a new name is accepted; its folder must exist; a name without an extension gets the default
//         extension; an existing file is replaced only after the chooser's question says so.
// A path longer than the caller's buffer is refused with its own result, never cut.
//
// UI thread. While zenity runs, the calling thread's loop keeps dispatching (a nested loop, as a modal
// dialog's), so windows repaint and replies are handled; the owner is held disabled meanwhile through
// the ui's hook. A quit request ends the chooser (cancelled) and goes on to the enclosing loop.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace platform {

struct FileFilter {
    std::wstring description;  // "场景配置文件(*.spf)"
    std::wstring patterns;     // "*.spf", or several separated by ';'
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    HWND owner{};
    std::wstring title;         // empty: the chooser's own
    std::string initialFolder;  // UTF-8; empty: the current directory
    std::vector<FileFilter> filters;
    int filterIndex = 1;            // from 1: the filter shown first
    std::wstring defaultExtension;  // without the dot; save only
};

enum class FileDialogResult {
    Chosen,       // the path is in the buffer, zero-terminated
    Cancelled,    // nothing chosen; the buffer is unchanged
    PathTooLong,  // the chosen path does not fit the buffer; the buffer is unchanged
    Unavailable,  // no chooser: zenity is not installed and no prompt is plugged in
};

// capacity counts wide characters, the terminator included.
FileDialogResult ShowFileDialog(const FileDialogRequest& request, wchar_t* buffer, std::size_t capacity);

// What answers a dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The path chosen (UTF-8), or empty when cancelled.
    virtual std::optional<std::string> Choose(const FileDialogRequest& request) = 0;
    // Whether the existing file at the path may be replaced.
    virtual bool ConfirmReplace(const FileDialogRequest& request, const std::string& path) = 0;
};

struct FileDialogHooks {
    FileChooser* pathPrompt = nullptr;                     // the program's own prompt, used where zenity is missing
    std::function<void(HWND owner, bool hold)> holdOwner;  // disables the owner while zenity runs (and enables)
};
// Plugged in by the ui at start-up; the prompt must outlive its use.
void SetFileDialogHooks(FileDialogHooks hooks);

// For tests: every dialog of the process is answered by the chooser while this lives.
class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooser& chooser);
    ~ScopedFileChooser();
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;
};

}  // namespace platform
