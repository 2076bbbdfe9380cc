// `make run` under a virtual X server: the program, against the simulated device, shows its main
// window at the screen's scale and in the language of "config.ini", and ends when the window manager
// asks it to close. The screenshots stay in the build tree under screenshots/ for people to look at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"
#include "tests/toolkit/xvfb/XServer.h"
#include "tests/ui/BindingTestLayout.h"
#include "toolkit/SkinArchive.h"

// The libraries excused in this test's own sanitizer runs (tests/support/SanitizerSuppressions.cpp);
// the program gets the same list through its options.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions();

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

constexpr const char* kTitle = "Korvane DSP Audio";

// Adds a suppressions file with the list to a sanitizer's options variable.
void AddSuppressions(const char* variable, const std::string& file, const char* list) {
    testing_support::WriteBytes(file, list);
    const char* options = std::getenv(variable);
    const std::string with = (options ? std::string(options) + ":" : std::string()) + "suppressions=" + file;
    setenv(variable, with.c_str(), 1);
}

// Starts the program as `make run` does, in folder, with its lock in lockFolder.
pid_t StartProgram(const std::string& folder, const std::string& lockFolder) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("KORVANE_DEVICE", "simulated", 1);
        setenv("XDG_RUNTIME_DIR", lockFolder.c_str(), 1);
        AddSuppressions("TSAN_OPTIONS", lockFolder + "/tsan.supp", __tsan_default_suppressions());
        AddSuppressions("LSAN_OPTIONS", lockFolder + "/lsan.supp", __lsan_default_suppressions());
        const std::string program = KORVANE_BINARY_DIR "/korvane-dsp";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit code, or -1 when the program had not ended within the time (it is killed then).
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

bool Uniform(const toolkit::Image& image) {
    const std::uint32_t first = image.PixelAt(0, 0);
    for (int y = 0; y < image.Height(); y += 7)
        for (int x = 0; x < image.Width(); x += 7)
            if (image.PixelAt(x, y) != first) return false;
    return true;
}

TEST(MainWindowUnderX, MakeRunShowsTheMainWindowInBothLanguages) {
    if (!main_wnd_test::ProgramSkinHasMainLayout()) GTEST_SKIP() << "the program's skin has no XML_MAIN yet";
    testing_support::XServer x;
    ASSERT_TRUE(x.ok());
    const toolkit::Size screen = x.ScreenSize();
    const int scale = screen.cx >= 2460 ? 200 : screen.cx >= 1900 ? 150 : 100;
    const std::filesystem::path screenshots = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(screenshots);

    for (const auto& [language, lan] : {std::pair{"en", "0"}, std::pair{"cn", "1"}}) {
        SCOPED_TRACE(language);
        TempDir folder;
        TempDir lockFolder;
        testing_support::WriteBytes(folder.file("config.ini"), std::string("[config]\nlan=") + lan + "\n");
        const pid_t pid = StartProgram(folder.path().string(), lockFolder.path().string());

        std::optional<toolkit::Rect> shown;
        toolkit::Image shot;
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            shown = x.FindWindow(kTitle);
            if (shown) {
                shot = x.Screenshot(*shown);
                if (!shot.IsEmpty() && !Uniform(shot)) break;
            }
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(shown) << "no window titled " << kTitle;
        // The window is shown before the start-up centres it: wait until it stays where it is.
        for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(300ms);
            const std::optional<toolkit::Rect> now = x.FindWindow(kTitle);
            ASSERT_TRUE(now);
            if (*now == *shown) break;
            shown = now;
        }
        shot = x.Screenshot(*shown);
        const std::string name = "main_window@" + std::to_string(scale) + "_" + language + ".png";
        EXPECT_TRUE(shot.SavePng((screenshots / name).string()));

        EXPECT_EQ(shown->Width(), 1230 * scale / 100);
        EXPECT_EQ(shown->Height(), 650 * scale / 100);
        EXPECT_NEAR(shown->left, (screen.cx - shown->Width()) / 2, 1);

        ASSERT_TRUE(x.CloseWindow(kTitle));
        EXPECT_EQ(WaitForExit(pid, 20s), 0);
    }
}

// The connect button's connected look: its text in 0xFF00FF00, in the title bar.
bool ShowsConnected(const toolkit::Image& shot, int scale) {
    const int titleBar = 40 * scale / 100;
    for (int y = 0; y < std::min(titleBar, shot.Height()); ++y)
        for (int x = shot.Width() / 2; x < shot.Width(); ++x) {
            const std::uint32_t p = shot.PixelAt(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (g > 200 && r < 60 && b < 60) return true;
        }
    return false;
}

// At start the program connects to the simulated device quietly, reads it back behind the busy window
// and shows the connected look and the device's values.
TEST(MainWindowUnderX, MakeRunConnectsToTheSimulatedDevice) {
    if (!main_wnd_test::ProgramSkinHasMainLayout()) GTEST_SKIP() << "the program's skin has no XML_MAIN yet";
    testing_support::XServer x;
    ASSERT_TRUE(x.ok());
    const toolkit::Size screen = x.ScreenSize();
    const int scale = screen.cx >= 2460 ? 200 : screen.cx >= 1900 ? 150 : 100;
    const std::filesystem::path screenshots = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(screenshots);
    TempDir folder;
    TempDir lockFolder;
    const pid_t pid = StartProgram(folder.path().string(), lockFolder.path().string());

    toolkit::Image shot;
    bool connected = false;
    for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until && !connected;) {
        std::this_thread::sleep_for(100ms);
        const std::optional<toolkit::Rect> shown = x.FindWindow(kTitle);
        if (!shown || x.FindWindow("loadingwnd")) continue;
        shot = x.Screenshot(*shown);
        connected = !shot.IsEmpty() && ShowsConnected(shot, scale);
    }
    // Once more after the last repaint.
    std::this_thread::sleep_for(300ms);
    if (const std::optional<toolkit::Rect> shown = x.FindWindow(kTitle)) shot = x.Screenshot(*shown);
    EXPECT_TRUE(shot.SavePng((screenshots / ("main_window_connected@" + std::to_string(scale) + ".png")).string()));
    EXPECT_TRUE(connected) << "the connected look never came";
    EXPECT_FALSE(x.FindWindow("loadingwnd")) << "the busy window stayed";

    ASSERT_TRUE(x.CloseWindow(kTitle));
    EXPECT_EQ(WaitForExit(pid, 20s), 0);
}

}  // namespace
