// A stop request ends a worker's sleep at once, from another thread; a cleared signal sleeps again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/StopSignal.h"

namespace {

using namespace std::chrono_literals;

TEST(StopSignal, ARequestEndsASleepInProgressAndLaterSleepsUntilCleared) {
    platform::StopSignal stop;
    EXPECT_FALSE(stop.Requested());
    EXPECT_TRUE(stop.SleepMs(1));

    bool slept = true;
    std::thread worker([&] { slept = stop.SleepMs(60'000); });
    std::this_thread::sleep_for(20ms);
    stop.Request();
    worker.join();  // long before the minute is up
    EXPECT_FALSE(slept);
    EXPECT_TRUE(stop.Requested());
    EXPECT_FALSE(stop.SleepMs(60'000)) << "a request already made ends every sleep";

    stop.Clear();
    EXPECT_FALSE(stop.Requested());
    EXPECT_TRUE(stop.SleepMs(1));
}

}  // namespace
