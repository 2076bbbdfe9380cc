// Group 2: the device's stored scenes, and their reply decoder.
#include <algorithm>
#include <memory>

#include "devicelink/AppMessages.h"
#include "devicelink/CommandPayload.h"
#include "devicelink/FrameView.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "devicelink/ReplyRecords.h"
#include "devicelink/ReplyTable.h"
#include "platform/MessageQueue.h"
#include "platform/TextCodec.h"

namespace {

// Capacity of the SetSceneName payload, which holds the scene, the length and the name.
constexpr std::size_t kNameBuffer = 32;
constexpr std::size_t kProfileBuffer = 60;
// Name bytes in a SCENE_NAME reply. ParseSceneName writes this many into the record, so the
// record's array must hold at least as many.
constexpr std::size_t kNameBytes = 16;

// Builds the payload of the commands that carry nothing but a scene number.
CommandPayload SceneOnly(const wchar_t* name, int scene) {
    CommandPayload payload(name, 1);
    payload.Put(scene);
    return payload;
}

}  // namespace

// The acknowledgement is decoded in ParseSceneReply, which posts MSG_SCENE_VALUE only when the
// device reports ready.
bool McuLink::SaveScene(int scene, int immediately) {
    LogPrintW(L"SaveScene scene(%d) immediately=%d\n", scene, immediately);
    CommandPayload payload(L"SaveScene", 2);
    payload.Put(scene).Put(immediately);
    return Exchange(MCMD_SCENE, SCENE_SAVE, OP_SET, payload, timings.sceneTimeoutMs);
}

// ParseSceneReply has no branch for SCENE_READ, so the window gets no message for this command.
bool McuLink::ReadScene(int from, int to) {
    LogPrintW(L"ReadScene from scene(%d) to scene(%d)\n", from, to);
    CommandPayload payload(L"ReadScene", 2);
    payload.Put(from).Put(to);
    return Exchange(MCMD_SCENE, SCENE_READ, OP_SET, payload, timings.sceneTimeoutMs);
}

bool McuLink::DeleteScene(int scene) {
    LogPrintW(L"DeleteScene scene(%d)\n", scene);
    return Exchange(MCMD_SCENE, SCENE_DELETE, OP_SET, SceneOnly(L"DeleteScene", scene), timings.sceneTimeoutMs);
}

// The name bytes are not terminated when they fill the name: the log line reads only those given.
bool McuLink::SetSceneName(int scene, const BYTE* name, int length) {
    // A negative length counts as zero here; cast directly, it would become a huge unsigned count.
    const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::string text(reinterpret_cast<const char*>(name), count);
    // find gives npos when there is no NUL, and min turns that into the full size. "AB", NUL, "C"
    // is cut to 2 characters; "ABCD" keeps 4.
    text.resize(std::min(text.find('\0'), text.size()));
    LogPrintW(L"SetSceneName scene(%d), len(%d), (name)%ls\n", scene, length, platform::CodePageToWide(text).c_str());
    CommandPayload payload(L"SetSceneName", kNameBuffer);
    // The bytes go out as given, including those after a NUL; the shortened text serves the log
    // line alone.
    payload.Put(scene).Put(length).PutBytes(name, count);
    return Exchange(MCMD_SCENE, SCENE_NAME, OP_SET, payload, timings.replyTimeoutMs);
}

// Uses the same subcommand as SetSceneName, told apart by the operation. The OP_DATA reply ends in
// ParseSceneName.
bool McuLink::Get_Scene_Name(int scene) {
    return Exchange(MCMD_SCENE, SCENE_NAME, OP_GET, SceneOnly(L"Get_Scene_Name", scene), timings.replyTimeoutMs);
}

bool McuLink::SetSceneProfile(int scene, int start, const BYTE* data, int length) {
    LogPrintW(L"SetSceneProfile scene(%d)\n", scene);
    CommandPayload payload(L"SetSceneProfile", kProfileBuffer);
    // start is put as 16 bits, so a part of the profile beyond offset 255 can be addressed.
    payload.Put(scene).Put16(start).Put(length).PutBytes(data, length > 0 ? static_cast<std::size_t>(length) : 0);
    return Exchange(MCMD_SCENE, SCENE_PROFILE, OP_SET, payload, timings.sceneTimeoutMs);
}

bool McuLink::GetSceneProfile(int scene, int start, int length) {
    LogPrintW(L"GetSceneProfile scene(%d), start = %d, data_len = %d\n", scene, start, length);
    // Four bytes: one for the scene, two for start and one for the length.
    CommandPayload payload(L"GetSceneProfile", 4);
    payload.Put(scene).Put16(start).Put(length);
    return Exchange(MCMD_SCENE, SCENE_PROFILE, OP_GET, payload, timings.sceneTimeoutMs);
}

bool McuLink::GetSceneInfo(int scene) {
    return Exchange(MCMD_SCENE, SCENE_INFO, OP_GET, SceneOnly(L"GetSceneInfo", scene), timings.replyTimeoutMs);
}

bool McuLink::Get_Cur_Scene() {
    return Exchange(MCMD_SCENE, SCENE_CURRENT, OP_GET, CommandPayload(), timings.replyTimeoutMs);
}

// Chooses by subcommand first, then by operation; a reply whose operation does not fit its branch
// is dropped without a message.
void McuLink::ParseSceneReply(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    switch (f.sub()) {
        // The DSP-flash upgrade shares this command group. Its acknowledgements drive the upgrade
        // state, so they go to OnFlashUpgradeAck and not to a window.
        case FLASH_UPG_START:
        case FLASH_UPG_DATA:
        case FLASH_UPG_FINISH:
            if (f.op() == OP_ACK) OnFlashUpgradeAck(f.sub(), f.P(0));
            return;
        case SCENE_SAVE:
            // P(0) is the status and P(1) the value passed on. A not-ready status posts nothing,
            // so the window cannot wait for a failure message.
            if (f.op() == OP_ACK && f.P(0) == ACK_READY)
                platform::PostMessage(sceneWnd.load(), MSG_SCENE_VALUE, f.P(1), 0);
            return;
        case SCENE_DELETE:
            if (f.op() == OP_ACK && f.P(0) == ACK_READY)
                platform::PostMessage(sceneWnd.load(), MSG_SCENE_DONE, f.P(1), 0);
            return;
        case SCENE_NAME:
            // The acknowledgement of SetSceneName also arrives here and is ignored.
            if (f.op() == OP_DATA) ParseSceneName(length, frame);
            return;
        case SCENE_CURRENT:
            if (f.op() != OP_DATA) return;
            LogPrintW(L"current scene id = %d, ", f.P(0));
            // Posted as the device counts it, without the subtraction that ParseSceneName makes.
            PostReplyValue(mainWnd.load(), MSG_SCENE_VALUE, SCENE_CURRENT, f.P(0));
            return;
        default:
            return;
    }
}

// [scene number, 16 name bytes]. An erased slot reads as sixteen 0xFF bytes and is reported blank.
void McuLink::ParseSceneName(BYTE length, const BYTE* frame) {
    const FrameView f(length, frame);
    auto record = std::make_unique<SceneNameReply>();
    // Turns the device's number into an index from zero: scene 3 is reported as index 2.
    record->index = f.P(0) - 1;
    for (std::size_t i = 0; i < kNameBytes; ++i) record->name[i] = f.P(1 + i);
    LogPrintW(L"scene_name->index(%d), name -->> ", record->index);
    for (BYTE b : record->name) LogPrintW(L"0x%02x, ", b);
    LogPrintW(L"\n m_payload: ");
    for (BYTE b : record->name) LogPrintW(L"0x%02x, ", b);
    // Done after both log loops, so the log still shows the 0xFF bytes received. A single
    // different byte leaves the whole name as it came.
    if (std::all_of(std::begin(record->name), std::end(record->name), [](BYTE b) { return b == 0xFF; }))
        std::fill(std::begin(record->name), std::end(record->name), BYTE{0});
    LogPrintW(L"\n");
    // Ownership passes on with the move, so record must not be read after this line.
    PostReply(mainWnd.load(), MSG_SCENE_VALUE, SCENE_NAME, std::move(record));
}
