// Which wait each command takes for its reply: the builders are run against replies that come late by
// an amount between two of the (shortened) time-outs.
#include <functional>

#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

LinkTimings DistinctWaits() {
    LinkTimings t = TestTimings();
    t.shortTimeoutMs = 50;
    t.replyTimeoutMs = 1000;
    t.sceneTimeoutMs = 2000;
    t.factoryResetTimeoutMs = 3000;
    return t;
}

// Half a second from each wait either way, so that a loaded machine (sanitizer runs in parallel) cannot
// move a reply to the other side of a wait.
constexpr unsigned kAfterShort = 500;   // beyond the short wait, within the reply wait
constexpr unsigned kAfterReply = 1500;  // beyond the reply wait, within the scene wait
constexpr unsigned kAfterScene = 2500;  // beyond the scene wait, within the factory-reset wait

struct WaitCase {
    const char* name;
    unsigned replyDelayMs;
    std::function<void(McuLink&)> call;
    bool replyRead;
};

class ReplyWaits : public LinkTest {
protected:
    ReplyWaits() : LinkTest(DistinctWaits()) {}

    void Check(const std::vector<WaitCase>& cases) {
        for (const WaitCase& c : cases) {
            SCOPED_TRACE(c.name);
            sim.ShapeNextReply({.delayMs = c.replyDelayMs});
            c.call(*link);
            EXPECT_EQ(sim.PendingReports() == 0, c.replyRead);
            if (!c.replyRead) {  // take the late reply before the next case
                ASSERT_TRUE(PumpUntil([&] { return sim.ReadyReports() == 1; }));
                ASSERT_TRUE(ReadOne());
            }
        }
    }
};

const BYTE kName[16] = {'A'};

TEST_F(ReplyWaits, ShortReads) {
    Check({
        {"Get_Source_Config", kAfterShort, [](McuLink& l) { l.Get_Source_Config(); }, false},
        {"Get_Flash_Version", kAfterShort, [](McuLink& l) { l.Get_Flash_Version(); }, false},
        {"Get_Bootloader_Version", kAfterShort, [](McuLink& l) { l.Get_Bootloader_Version(); }, false},
        {"Get_Delay_Power_Off_Time", kAfterShort, [](McuLink& l) { l.Get_Delay_Power_Off_Time(); }, false},
    });
}

TEST_F(ReplyWaits, OrdinaryCommands) {
    Check({
        {"Hand_Connect", kAfterShort, [](McuLink& l) { l.Hand_Connect(); }, true},
        {"Hand_Connect, too late", kAfterReply, [](McuLink& l) { l.Hand_Connect(); }, false},
        {"Get_EQ", kAfterShort, [](McuLink& l) { l.Get_EQ(0, 0, 0, 0, 7); }, true},
        {"Get_EQ, too late", kAfterReply, [](McuLink& l) { l.Get_EQ(0, 0, 0, 0, 7); }, false},
        {"EQ_Ctrl written at once", kAfterShort, [](McuLink& l) { l.EQ_Ctrl(0, 0, 0, 0, 20, 1, 1, 1); }, true},
        {"EQ_Ctrl, too late", kAfterReply, [](McuLink& l) { l.EQ_Ctrl(0, 0, 0, 0, 20, 1, 1, 1); }, false},
        {"SetSceneName", kAfterReply, [](McuLink& l) { l.SetSceneName(1, kName, 16); }, false},
        {"Get_Scene_Name", kAfterReply, [](McuLink& l) { l.Get_Scene_Name(1); }, false},
        {"GetSceneInfo", kAfterReply, [](McuLink& l) { l.GetSceneInfo(1); }, false},
        {"Get_Cur_Scene", kAfterReply, [](McuLink& l) { l.Get_Cur_Scene(); }, false},
        {"Get_PWD", kAfterReply, [](McuLink& l) { l.Get_PWD(); }, false},
        {"IRC_Get", kAfterReply, [](McuLink& l) { l.IRC_Get(); }, false},
    });
}

TEST_F(ReplyWaits, SceneCommands) {
    const BYTE block[] = {1};
    Check({
        {"SaveScene", kAfterReply, [](McuLink& l) { l.SaveScene(1, 0); }, true},
        {"ReadScene", kAfterReply, [](McuLink& l) { l.ReadScene(1, 255); }, true},
        {"DeleteScene", kAfterReply, [](McuLink& l) { l.DeleteScene(1); }, true},
        {"SetSceneProfile", kAfterReply, [&](McuLink& l) { l.SetSceneProfile(1, 0, block, 1); }, true},
        {"GetSceneProfile", kAfterReply, [](McuLink& l) { l.GetSceneProfile(1, 0, 1); }, true},
        {"SaveScene, too late", kAfterScene, [](McuLink& l) { l.SaveScene(1, 0); }, false},
    });
}

TEST_F(ReplyWaits, FactoryReset) {
    Check({{"Factory_Default_Ctrl", kAfterScene, [](McuLink& l) { l.Factory_Default_Ctrl(); }, true}});
}

}  // namespace
}  // namespace link_test
