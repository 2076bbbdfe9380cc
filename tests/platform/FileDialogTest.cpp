// The file dialogs: a scripted chooser for the checks of the answer, and a stand-in zenity on PATH for
// the chooser's arguments, its answer, cancelling, and the loop that keeps dispatching while it runs.
#include "platform/FileDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"
#include "tests/support/TempDir.h"

namespace {

using platform::FileDialogRequest;
using platform::FileDialogResult;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using Kind = FileDialogRequest::Kind;

// Plays the user from queues filled beforehand, taking answers from the front. Once the answers
// run out it cancels, so a dialog that asks again after each refused path still comes to an end.
class ScriptedChooser final : public platform::FileChooser {
public:
    std::optional<std::string> Choose(const FileDialogRequest&) override {
        ++asked;
        if (answers.empty()) return std::nullopt;
        // The queued entry is itself optional, so a scripted cancel passes through unchanged. It
        // is copied out because pop_front destroys the element that front() refers to.
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The path is recorded before the answer is worked out, so a declined question counts as well.
    // With no answer queued, the reply is no.
    bool ConfirmReplace(const FileDialogRequest&, const std::string& path) override {
        replaceQuestions.push_back(path);
        const bool yes = !replaceAnswers.empty() && replaceAnswers.front();
        if (!replaceAnswers.empty()) replaceAnswers.pop_front();
        return yes;
    }

    std::deque<std::optional<std::string>> answers;  // nullopt: cancel
    std::deque<bool> replaceAnswers;
    std::vector<std::string> replaceQuestions;
    // Runs on across Show calls and is not reset by them, so check it before the next Show.
    int asked = 0;
};

// The default extension differs from the first filter's on purpose of telling them apart: "plain"
// has to come back as "plain.txt", which a name completed from the filter would not match.
FileDialogRequest SceneFileRequest(Kind kind) {
    FileDialogRequest request;
    request.kind = kind;
    request.filters = {{L"场景配置文件(*.spf)", L"*.spf"}, {L"所有文件(*.*)", L"*.*"}};
    if (kind == Kind::Save) request.defaultExtension = L"txt";
    return request;
}

// Runs the dialog against script_ instead of a real program. The member order matters: scoped_ is
// built from script_, so it must be declared after it, and it is then destroyed before it.
class FileDialog : public ::testing::Test {
protected:
    std::string file(const char* name) const { return dir_.file(name); }
    FileDialogResult Show(Kind kind) {
        // Every call starts from a buffer full of '#', so a result left by an earlier call cannot
        // pass for a new one.
        buffer_.assign(260, L'#');
        return platform::ShowFileDialog(SceneFileRequest(kind), buffer_.data(), buffer_.size());
    }
    // Reads up to the terminating null. The '#' fill has none, so this is meaningful only after a
    // Chosen result.
    std::wstring Chosen() const { return buffer_.data(); }
    // One character is enough: a path would overwrite the first '#', and so would an empty string,
    // through its terminator.
    bool Untouched() const { return buffer_[0] == L'#'; }

    testing_support::TempDir dir_;
    ScriptedChooser script_;
    platform::ScopedFileChooser scoped_{script_};
    std::vector<wchar_t> buffer_;
};

TEST_F(FileDialog, OpenTakesOnlyAnExistingFile) {
    WriteBytes(file("live.spf"), "{}");
    // The first two answers are refused and the third is taken, hence three calls to Choose in a
    // single Show.
    script_.answers = {file("missing.spf"), dir_.path().string(), file("live.spf")};
    EXPECT_EQ(Show(Kind::Open), FileDialogResult::Chosen);
    EXPECT_EQ(Chosen(), platform::Utf8ToWide(file("live.spf")));
    EXPECT_EQ(script_.asked, 3) << "a missing file and a folder are asked again";

    script_.answers = {std::nullopt};
    EXPECT_EQ(Show(Kind::Open), FileDialogResult::Cancelled);
    EXPECT_TRUE(Untouched());
}

TEST_F(FileDialog, SaveAcceptsANewNameAndAsksBeforeReplacing) {
    // One scripted conversation: what the user picks, the replies to the replace question, and how
    // often that question must come up. The chosen path is compared only when the result is
    // Chosen.
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        std::vector<bool> replace;
        FileDialogResult result;
        std::string chosen;
        std::size_t questions;
    };
    WriteBytes(file("old.spf"), "{}");
    // Reached only through the answer "kept", which does not exist under that name. The replace
    // question is therefore expected only if existence is checked after ".txt" has been added.
    WriteBytes(file("kept.txt"), "{}");
    const std::vector<Case> cases = {
        {"a new name", {file("new.spf")}, {}, FileDialogResult::Chosen, file("new.spf"), 0},
        {"no extension gets the default", {file("plain")}, {}, FileDialogResult::Chosen, file("plain.txt"), 0},
        {"a dot file has no extension", {file(".hidden")}, {}, FileDialogResult::Chosen, file(".hidden.txt"), 0},
        {"an existing file, replaced", {file("old.spf")}, {true}, FileDialogResult::Chosen, file("old.spf"), 1},
        {"not replaced: asked again", {file("old.spf"), std::nullopt}, {false}, FileDialogResult::Cancelled, "", 1},
        {"the name with its default extension exists",
         {file("kept")},
         {true},
         FileDialogResult::Chosen,
         file("kept.txt"),
         1},
        {"a missing folder is asked again",
         {file("nowhere/x.spf"), file("here.spf")},
         {},
         FileDialogResult::Chosen,
         file("here.spf"),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One chooser serves all the cases, so each round overwrites both queues and clears the
        // recorded questions. Otherwise leftovers from one case would answer or be counted in the
        // next.
        script_.answers.assign(c.answers.begin(), c.answers.end());
        script_.replaceAnswers.assign(c.replace.begin(), c.replace.end());
        script_.replaceQuestions.clear();
        EXPECT_EQ(Show(Kind::Save), c.result);
        if (c.result == FileDialogResult::Chosen) {
            EXPECT_EQ(Chosen(), platform::Utf8ToWide(c.chosen));
        }
        EXPECT_EQ(script_.replaceQuestions.size(), c.questions);
    }
}

TEST_F(FileDialog, APathLongerThanTheBufferIsRefusedNotCut) {
    const std::string path = file("scene.spf");
    // Counted in wide characters, not UTF-8 bytes, with one more for the terminating null. A
    // capacity of fits - 1 holds each character of the path but not the terminator, and must be
    // refused.
    const std::size_t fits = platform::Utf8ToWide(path).size() + 1;
    for (const std::size_t capacity : {fits - 1, fits}) {
        SCOPED_TRACE(capacity);
        // The path already has an extension and names no existing file, so nothing is appended
        // that would change its length and no replace question comes up.
        script_.answers = {path};
        std::vector<wchar_t> buffer(capacity, L'#');
        const FileDialogResult result = platform::ShowFileDialog(SceneFileRequest(Kind::Save), buffer.data(), capacity);
        if (capacity < fits) {
            EXPECT_EQ(result, FileDialogResult::PathTooLong);
            EXPECT_EQ(buffer[0], L'#');
        } else {
            EXPECT_EQ(result, FileDialogResult::Chosen);
            EXPECT_EQ(std::wstring(buffer.data()), platform::Utf8ToWide(path));
        }
    }
}

// A stand-in zenity: writes each argument on a line of argv.txt (a "--" line ends a run), answers a
// question with the code in question.txt, waits for "go" when asked to (cancelling when it never
// comes), then prints answer.txt.
constexpr const char* kFakeZenity = R"SH(#!/bin/sh
dir="$(dirname "$0")"
for a in "$@"; do printf '%s\n' "$a" >> "$dir/argv.txt"; done
echo -- >> "$dir/argv.txt"
if [ "$1" = "--question" ]; then exit "$(cat "$dir/question.txt")"; fi
if [ -f "$dir/wait-for-go" ]; then
  i=0; while [ ! -f "$dir/go" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
  [ -f "$dir/go" ] || exit 1
fi
if [ -f "$dir/answer.txt" ]; then cat "$dir/answer.txt"; exit 0; fi
exit 1
)SH";

// Puts the script first on PATH and talks to it through files in bin_, the folder the script finds
// from its own path. Chosen files live apart in files_. A test must write the control files before
// it opens the dialog.
class ZenityDialog : public ::testing::Test {
protected:
    ZenityDialog() {
        const std::string program = bin_.file("zenity");
        WriteBytes(program, kFakeZenity);
        // A PATH lookup runs only files with the execute bit.
        chmod(program.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // Kept as a copy, since setenv may invalidate the pointer getenv returned.
        savedPath_ = path ? path : "";
        // Going first makes the script win over an installed zenity. The old entries stay because
        // the script itself needs dirname, cat and sleep.
        setenv("PATH", (bin_.path().string() + ":" + savedPath_).c_str(), 1);
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // changed PATH. This body runs before bin_ is destroyed.
    ~ZenityDialog() override { setenv("PATH", savedPath_.c_str(), 1); }

    std::string bin(const char* name) const { return bin_.file(name); }
    // Turns argv.txt into one string per run, arguments joined by newlines. The lines
    // "--question", "--no-markup", "--" give the single entry "--question\n--no-markup".
    std::vector<std::string> Runs() const {
        std::vector<std::string> runs(1);
        const std::string text = ReadBytes(bin("argv.txt"));
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            if (line == "--")
                runs.emplace_back();
            else
                runs.back() += (runs.back().empty() ? "" : "\n") + line;
        }
        // Each "--" opens a new entry, so the last one leaves an empty entry behind it.
        runs.pop_back();
        return runs;
    }

    testing_support::TempDir bin_;
    testing_support::TempDir files_;
    std::string savedPath_;
    wchar_t buffer_[260] = {};
};

TEST_F(ZenityDialog, ArgumentsFiltersAnswerAndTheReplaceQuestion) {
    // Quotes, a space and a dollar sign would be changed by a shell, so the exact comparisons
    // below show that the name travels as a plain argument.
    const std::string target = files_.file("it's \"mine\" $HOME.wpf");
    WriteBytes(target, "{}");
    // The script prints the newline too, while the expected path has none: it must be stripped
    // from the answer.
    WriteBytes(bin("answer.txt"), target + "\n");
    // The script exits with this code when asked a question, and 0 means yes. The target exists,
    // so saving does ask.
    WriteBytes(bin("question.txt"), "0");
    FileDialogRequest request = SceneFileRequest(Kind::Save);
    request.initialFolder = files_.path().string();
    // Counts from one: 2 selects the second filter, which is why it comes first among the expected
    // arguments.
    request.filterIndex = 2;
    EXPECT_EQ(platform::ShowFileDialog(request, buffer_, std::size(buffer_)), FileDialogResult::Chosen);
    EXPECT_EQ(std::wstring(buffer_), platform::Utf8ToWide(target));

    const std::vector<std::string> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], "--file-selection\n--save\n--filename=" + files_.path().string() +
                           "/\n--file-filter=所有文件(*.*) | *.*\n--file-filter=场景配置文件(*.spf) | *.spf");
    EXPECT_EQ(runs[1],
              "--question\n--no-markup\n--text=it's \"mine\" $HOME.wpf already exists. Do you want to "
              "replace it?");
}

TEST_F(ZenityDialog, CancelAndSeveralPatterns) {
    FileDialogRequest request;
    // Semicolons separate the patterns here and become spaces in the argument, while the comma in
    // the label stays.
    request.filters = {{L"KORVANE_DSP*_MCU_UPG.bin,KORVANE_DSP*_FLASH_UPG.bin",
                        L"KORVANE_DSP*_MCU_UPG.bin;KORVANE_DSP*_FLASH_UPG.bin"}};
    // With no answer.txt the script exits with 1, which must read as a cancel and leave the buffer
    // alone.
    buffer_[0] = L'#';
    EXPECT_EQ(platform::ShowFileDialog(request, buffer_, std::size(buffer_)), FileDialogResult::Cancelled);
    EXPECT_EQ(buffer_[0], L'#');
    const std::vector<std::string> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].find("--file-filter=KORVANE_DSP*_MCU_UPG.bin,KORVANE_DSP*_FLASH_UPG.bin | "
                           "KORVANE_DSP*_MCU_UPG.bin KORVANE_DSP*_FLASH_UPG.bin"),
              std::string::npos);
}

// While zenity runs, the calling thread's messages are dispatched: here the message that lets the
// stand-in answer. The owner is held for the run.
TEST_F(ZenityDialog, TheLoopKeepsDispatchingWhileTheChooserRuns) {
    class GoWindow final : public platform::MessageHandler {
    public:
        // go_ is declared before hwnd, so the path is ready by the time the window is registered.
        explicit GoWindow(std::string go) : go_(std::move(go)), hwnd(platform::RegisterWindow(*this)) {}
        ~GoWindow() { platform::UnregisterWindow(hwnd); }
        LRESULT HandleMessage(UINT, WPARAM, LPARAM) override {
            WriteBytes(go_, "");
            return 0;
        }
        const std::string go_;
        const HWND hwnd;
    } window(bin("go"));

    const std::string target = files_.file("answer.spf");
    WriteBytes(target, "{}");
    WriteBytes(bin("answer.txt"), target + "\n");
    // Makes the script poll for "go" up to 3000 times, 0.01 s apart. If the message is never
    // dispatched it gives up after some 30 seconds and the test fails on a cancel instead of
    // hanging.
    WriteBytes(bin("wait-for-go"), "");
    std::vector<std::pair<HWND, bool>> holds;
    platform::SetFileDialogHooks({nullptr, [&](HWND owner, bool hold) { holds.emplace_back(owner, hold); }});
    // Posted before the dialog opens and dispatched by nothing else in this test, so only the
    // dialog's own loop can deliver it.
    ASSERT_TRUE(platform::PostMessage(window.hwnd, WM_USER));
    FileDialogRequest request = SceneFileRequest(Kind::Open);
    request.owner = window.hwnd;
    EXPECT_EQ(platform::ShowFileDialog(request, buffer_, std::size(buffer_)), FileDialogResult::Chosen);
    EXPECT_EQ(std::wstring(buffer_), platform::Utf8ToWide(target));
    // Exactly one hold and one release, in that order, both for the request's owner.
    EXPECT_EQ(holds, (std::vector<std::pair<HWND, bool>>{{window.hwnd, true}, {window.hwnd, false}}));
    // The hook refers to the local holds, so it must be removed before the test returns.
    platform::SetFileDialogHooks({});
}

// Without zenity the ui's own prompt answers; without either, the dialog is unavailable.
TEST(FileDialogChoice, ThePromptStandsInForAMissingZenity) {
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    // As the whole PATH, this folder leaves no zenity to find. It also serves as the folder of the
    // typed name.
    const testing_support::TempDir empty;
    setenv("PATH", empty.path().string().c_str(), 1);
    wchar_t buffer[260];
    EXPECT_EQ(platform::ShowFileDialog(SceneFileRequest(Kind::Save), buffer, std::size(buffer)),
              FileDialogResult::Unavailable);
    ScriptedChooser prompt;
    prompt.answers = {empty.file("typed.spf")};
    platform::SetFileDialogHooks({&prompt, {}});
    EXPECT_EQ(platform::ShowFileDialog(SceneFileRequest(Kind::Save), buffer, std::size(buffer)),
              FileDialogResult::Chosen);
    EXPECT_EQ(std::wstring(buffer), platform::Utf8ToWide(empty.file("typed.spf")));
    // Removes the pointer to prompt before prompt goes out of scope.
    platform::SetFileDialogHooks({});
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
