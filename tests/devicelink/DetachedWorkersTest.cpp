// A tracked worker in the middle of a read-back when the program exits: the owner closes the device
// (waiting for the exchange in progress), then joins; the worker's later exchanges fail without
// reading and its fixed sleeps end at once.
#include "platform/DetachedThreads.h"
#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

TEST(DetachedWorkers, ExitDuringAReadBackNeitherHangsNorReadsAgain) {
    simulator::SimulatedDevice sim;
    simulator::ScopedHidBackend backend(sim);
    auto link = std::make_unique<McuLink>(TestTimings(1000));
    link->OpenHIDDevice();
    ASSERT_TRUE(link->IsHidOpen());
    for (int i = 0; i < 40; ++i) sim.ShapeNextReply({.drop = true});  // a device that stopped answering

    std::atomic<int> exchanges{0};
    std::atomic<int> answered{0};
    std::atomic<bool> stoppedEarly{false};
    {
        platform::DetachedThreads workers;
        ASSERT_TRUE(workers.Start("ReadMcuValueThread", [&] {
            for (int step = 0; step < 40; ++step) {
                if (workers.StopRequested()) {
                    stoppedEarly = true;
                    return;
                }
                answered += link->Get_Main_Volume() ? 1 : 0;
                ++exchanges;
                if (!workers.SleepMs(500)) {  // a fixed wait of the read-back
                    stoppedEarly = true;
                    return;
                }
            }
        }));
        ASSERT_TRUE(PumpUntil([&] { return sim.ReadsInProgress() > 0; }));
        link->CloseHIDDevice(true);  // waits for the read in progress
        EXPECT_FALSE(link->IsHidOpen());
    }  // the registry joins here
    EXPECT_TRUE(stoppedEarly.load());
    EXPECT_EQ(answered.load(), 0);
    EXPECT_LE(exchanges.load(), 2);
    EXPECT_LE(sim.ReadCalls(), 2) << "no exchange after the close reached the device";
    link.reset();
    EXPECT_THAT(sim.Violations(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace link_test
