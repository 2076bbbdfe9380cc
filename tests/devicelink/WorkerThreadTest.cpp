/*
 * Counts the runs of a function handed to a WorkerThread, to check that it runs once and that both
 * Join and the destructor wait for it.
 */
#include "devicelink/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Job {
    std::atomic<int> runs{0};
};

void CountRun(Job* job) { ++job->runs; }

TEST(WorkerThread, RunsItsFunctionOnceWithItsArgumentAndJoinsHarmlesslyAgain) {
    Job job;
    WorkerThread thread(CountRun, &job);
    thread.Join();
    EXPECT_EQ(job.runs.load(), 1);
    thread.Join();
    thread.Release();
    EXPECT_EQ(job.runs.load(), 1);
}

TEST(WorkerThread, DestroyingItWaitsForTheFunction) {
    // The job is declared outside the inner block because the thread uses it until its destructor
    // returns.
    Job job;
    { WorkerThread thread(CountRun, &job); }
    EXPECT_EQ(job.runs.load(), 1);
}

}  // namespace
