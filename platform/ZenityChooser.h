// zenity as the file chooser: found on PATH, started with an argument vector (no shell), its answer
// read from its standard output while the calling thread's message loop keeps dispatching.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialog.h"

namespace platform {

class ZenityChooser final : public FileChooser {
public:
    // Null when no executable zenity is on PATH.
    static std::optional<ZenityChooser> Find();

    std::optional<std::string> Choose(const FileDialogRequest& request) override;
    bool ConfirmReplace(const FileDialogRequest& request, const std::string& path) override;

    // The arguments after the program name, for a chooser of the request.
    static std::vector<std::string> ChooserArguments(const FileDialogRequest& request);

private:
    explicit ZenityChooser(std::string program) : program_(std::move(program)) {}
    std::string program_;
};

}  // namespace platform
