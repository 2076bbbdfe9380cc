#include "ui/mirsel.h"

#include <cstdio>

#include "devicelink/Log.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

int WinMain() {
    platform::InitProcessLocale();
    const std::string cwd = platform::CurrentDirectory();
    if (platform::FileExists(platform::JoinPath(cwd, "savelog.ini")))
        InitConsoleWindow(platform::Utf8ToWide(platform::JoinPath(cwd, "save.log")).c_str());

    std::fputs("korvane-dsp: this build has no windows yet; it only opens its log and exits.\n", stderr);
    return 0;
}
