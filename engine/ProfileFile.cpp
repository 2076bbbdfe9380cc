/*
 * Carries out the steps that loading a profile file has in common: read the whole text, parse it,
 * and hand the tree to the caller's read function. Failing to open or parse leaves the live record
 * untouched, since nothing has been stored by then.
 */
#include "engine/ProfileFile.h"

#include "devicelink/Log.h"
#include "engine/MessageBoxSeam.h"
#include "engine/WholeFile.h"

using profile_json::ReadResult;

void ProfileFile::Tell(const wchar_t* textKey) const {
    engine::ShowMsgWndWithButtons(mOwner, L"${tips}", textKey, L"${confirm}", nullptr, nullptr, 1);
}

bool ProfileFile::ReadFile(const wchar_t* path, const wchar_t* unparsedKey, Profile& live,
                           const std::function<ReadResult(const cJSON* root)>& read) const {
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        Tell(L"${profile_open_error}");
        return false;
    }
    JsonPtr root(cJSON_Parse(text->c_str()));
    // cJSON copies the strings it keeps, so the text can be freed before any message box opens.
    text.reset();
    if (!root) {
        Tell(unparsedKey);
        return false;
    }
    const ReadResult result = read(root.get());
    root.reset();
    if (result == ReadResult::Ok) {
        LogPrintA("read profile file ok\n");
        return true;
    }
    if (result == ReadResult::Invalid) LogPrintA("read profile file error! error\n");
    LogPrintA("read profile file error! error1\n");
    // Reset first: the box runs a nested loop in which device replies arrive.
    live.Reset();
    Tell(result == ReadResult::WrongModel ? L"${software_not_match}" : L"${profile_load_error}");
    return false;
}
