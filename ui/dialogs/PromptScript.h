// Answers for prompts without a window, for tests: a script set here is asked first by every message
// box, two-choice prompt and name prompt, on the thread its window would run on (a message box opened
// by a worker asks on its parent's thread); without a script the real window runs. Thread-safe.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/WinTypes.h"
#include "ui/WindowClasses.h"

struct PromptCall {
    WindowKind kind = WindowKind::Msg;  // Msg, MsgCheckBox or NameMsg
    HWND parent;
    std::wstring title;  // as given: language keys are not looked up
    std::wstring text;
    // The message box's button captions (empty when not given), or the two-choice prompt's choices.
    std::array<std::wstring, 3> captions;
    int buttonCount = 0;  // the message box's; 0 keeps the layout's buttons
    std::wstring name;    // the name prompt's buffer as it opens
};

struct PromptAnswer {
    int code = 0;       // the close code the prompt returns
    std::wstring name;  // the name prompt: what was typed (stored as the prompt stores it, on code 1)
};

using PromptScript = std::function<PromptAnswer(const PromptCall&)>;

// An empty script puts the real windows back.
void SetPromptScript(PromptScript script);
// The script's answer, or nothing when no script is set.
std::optional<PromptAnswer> AskPromptScript(const PromptCall& call);
