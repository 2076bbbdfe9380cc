// The command queue on its own, and the syncMode rule with the command worker sending to the device.
#include <map>
#include <thread>

#include "devicelink/CommandQueue.h"
#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

McuCommand Numbered(int n) {
    McuCommand command{1, 0x02, 0xBB, std::make_unique<BYTE[]>(2), 2};
    command.cmd_data[0] = static_cast<BYTE>(n >> 8);
    command.cmd_data[1] = static_cast<BYTE>(n);
    return command;
}

int NumberOf(const McuCommand& command) { return command.cmd_data[0] << 8 | command.cmd_data[1]; }

std::vector<int> Drain(CommandQueue& queue) {
    std::vector<int> out;
    for (McuCommand c; queue.TryDequeue(c);) out.push_back(NumberOf(c));
    return out;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

TEST(CommandQueueSegments, AreSizedFromTheCapacity) {
    struct Case {
        std::size_t capacity, segments, largest;
    };
    const Case cases[] = {{1, 1, 2}, {256, 1, 512}, {511, 1, 512}, {1023, 1, 1024}, {1024, 4, 512}, {2000, 5, 512}};
    for (const Case& c : cases) {
        const CommandQueue queue(c.capacity);
        EXPECT_EQ(queue.SegmentCount(), c.segments) << c.capacity;
        EXPECT_EQ(queue.LargestSegmentSize(), c.largest) << c.capacity;
    }
}

TEST(CommandQueueSegments, GrowByOneSegmentAndAreReusedOnceDrained) {
    CommandQueue queue(256);
    for (int i = 0; i < 511; ++i) ASSERT_TRUE(queue.Enqueue(Numbered(i)));
    EXPECT_EQ(queue.SegmentCount(), 1u);
    ASSERT_TRUE(queue.Enqueue(Numbered(511)));
    EXPECT_EQ(queue.SegmentCount(), 2u);
    EXPECT_EQ(queue.LargestSegmentSize(), 512u);
    EXPECT_THAT(Drain(queue), ElementsAreArray(Range(0, 512)));
    EXPECT_TRUE(queue.IsEmpty());

    // Rounds of up to two segments' worth, starting anywhere in the ring, allocate nothing more.
    for (int round = 0; round < 5; ++round) {
        const int count = 300 + 150 * round;
        for (int i = 0; i < count; ++i) ASSERT_TRUE(queue.Enqueue(Numbered(i)));
        EXPECT_THAT(Drain(queue), ElementsAreArray(Range(0, count)));
        EXPECT_EQ(queue.SegmentCount(), 2u);
    }
}

// The tail wraps into a drained segment that lies before the front one in the ring; when that fills, the
// new segment goes in right after it, still before the front, and the records keep their order.
TEST(CommandQueueSegments, KeepOrderWhenASegmentIsInsertedBehindTheFront) {
    CommandQueue queue(2);  // a first segment of 4 slots: 3 records
    int next = 0;
    const auto enqueue = [&](int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(queue.Enqueue(Numbered(next++)));
    };
    const auto dequeue = [&](int count) {
        std::vector<int> out;
        for (McuCommand c; count-- > 0 && queue.TryDequeue(c);) out.push_back(NumberOf(c));
        return out;
    };
    enqueue(10);  // 0-2 in the first segment, 3-9 in a second one of 8 slots, which is then full
    EXPECT_EQ(queue.SegmentCount(), 2u);
    EXPECT_THAT(dequeue(4), ElementsAreArray(Range(0, 4)));  // the first segment drained, the front in the second
    enqueue(1);                                              // 10 fills the second segment's freed slot
    enqueue(3);                                              // 11-13: the tail wraps into the first segment
    EXPECT_EQ(queue.SegmentCount(), 2u);
    enqueue(3);  // 14-16: a third segment between the first and the second
    EXPECT_EQ(queue.SegmentCount(), 3u);
    EXPECT_THAT(Drain(queue), ElementsAreArray(Range(4, 17)));
}

// The worker and the syncMode rule, against the device. Set_Power_Off_Time carries a 16-bit number,
// which tells the commands apart on the wire.
class Queue : public LinkTest {
protected:
    std::vector<int> SentNumbers() {
        std::vector<int> numbers;
        for (const simulator::Frame& f : sim.ReceivedCommands()) numbers.push_back(f.payload[0] << 8 | f.payload[1]);
        return numbers;
    }
};

TEST_F(Queue, SyncModeWritesAtOnceAndADisabledQueueDrops) {
    link->Set_Power_Off_Time(1000, 0);  // the queue starts disabled
    EXPECT_THAT(sim.WrittenReports(), IsEmpty());
    link->Set_Power_Off_Time(1000, 1);
    EXPECT_THAT(sim.WrittenReports(), ::testing::ElementsAre(OutputReport(3, 0x91, 0xBB, {0x03, 0xE8})));
    EXPECT_EQ(sim.PendingReports(), 0u);  // its acknowledgement was read
}

TEST_F(Queue, EachProducerCommandsLeaveInOrder) {
    link->EnableCmdQueue();
    constexpr int kProducers = 4;
    constexpr int kEach = 40;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) link->Set_Power_Off_Time(p * 1000 + i, 0);
        });
    for (auto& t : producers) t.join();
    ASSERT_TRUE(PumpUntil([&] { return sim.ReceivedCommands().size() == kProducers * kEach; }));
    std::map<int, std::vector<int>> byProducer;
    for (int n : SentNumbers()) byProducer[n / 1000].push_back(n % 1000);
    for (int p = 0; p < kProducers; ++p) EXPECT_THAT(byProducer[p], ElementsAreArray(Range(0, kEach))) << p;
    ASSERT_TRUE(PumpUntil([&] { return sim.PendingReports() == 0; }));  // every reply was read
}

// Holding the exchange lock keeps the worker on its first command, so the rest stay queued.
TEST_F(Queue, DisablingKeepsWhatIsQueuedAndDropsWhatComesAfter) {
    link->EnableCmdQueue();
    {
        std::unique_lock hold(link->exchangeLock);
        for (int i = 0; i < 5; ++i) link->Set_Power_Off_Time(i, 0);
        link->DisableCmdQueue();
        for (int i = 5; i < 8; ++i) link->Set_Power_Off_Time(i, 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return sim.ReceivedCommands().size() == 5; }));
    ASSERT_TRUE(PumpUntil([&] { return sim.PendingReports() == 0; }));
    EXPECT_THAT(SentNumbers(), ElementsAreArray(Range(0, 5)));
}

// At shut-down the worker ends the exchange in progress and frees the rest unsent. The first command's
// reply is held back, so the worker is inside its read while the link is being destroyed.
TEST_F(Queue, ShutDownEndsTheExchangeInProgressAndFreesTheRestUnsent) {
    link = std::make_unique<McuLink>(TestTimings(60'000));
    link->OpenHIDDevice();
    LogCapture log;
    link->EnableCmdQueue();
    sim.ShapeNextReply({.drop = true});
    for (int i = 0; i < 4; ++i) link->Set_Power_Off_Time(i, 0);
    ASSERT_TRUE(PumpUntil([&] { return sim.ReadsInProgress() == 1; }));

    McuLink* raw = link.get();
    std::thread destroy([&] { link.reset(); });
    // The destructor waits for the worker, which waits for a report: the object lives until then.
    EXPECT_TRUE(PumpUntil([&] { return raw->running.load() == 0; }));
    sim.SendReport(FrameBytes(3, 0x91, 0xEE, {0x0A}));
    destroy.join();
    EXPECT_THAT(SentNumbers(), ElementsAreArray({0}));

    const std::wstring text = log.Text();
    const std::wstring end = L"McuCmdThread end\n";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    for (int i = 0; i < 4; ++i) {
        const std::wstring line = L"get mcmd 0x03 subcmd 0x91 optype 0xbb len 0x02 cmd_data[i](0x00) cmd_data[i](0x0" +
                                  std::to_wstring(i) + L") \n";
        EXPECT_NE(text.find(line), std::wstring::npos) << i;
    }
}

}  // namespace
}  // namespace link_test
