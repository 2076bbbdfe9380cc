#include "ui/dialogs/PromptScript.h"

#include <mutex>
#include <utility>

namespace {

std::mutex scriptLock;  // guards script
PromptScript script;

}  // namespace

void SetPromptScript(PromptScript newScript) {
    std::lock_guard lock(scriptLock);
    script = std::move(newScript);
}

std::optional<PromptAnswer> AskPromptScript(const PromptCall& call) {
    PromptScript current;
    {
        std::lock_guard lock(scriptLock);
        current = script;
    }
    // Asked outside the lock: a script may open a prompt of its own.
    if (!current) return std::nullopt;
    return current(call);
}
