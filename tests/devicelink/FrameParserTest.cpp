// The frame parser, fed by input reports from the simulated device through the real read. Handshake
// frames carry a marker in their model byte, so the decoded frames show up as messages in order.
#include "devicelink/AppMessages.h"
#include "devicelink/ReplyRecords.h"
#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

using ::testing::ElementsAreArray;

// A handshake reply frame marked by its model byte, with extra payload to reach a frame length.
Bytes Marked(BYTE marker, std::size_t payloadSize = 4) {
    Bytes payload(payloadSize, 0x11);
    payload[0] = 0x00;
    payload[1] = marker;
    return FrameBytes(3, 0x08, 0xDD, payload);
}

Bytes Corrupt(Bytes frame) {
    ++frame.back();
    return frame;
}

Bytes Part(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// A frame head with a length byte and the bytes after it, checksum made right for what is there.
Bytes Head(BYTE length, Bytes rest) { return Concat({{0xAA, 0x55, length}, std::move(rest)}); }

// The first n bytes end a report (zeros before them); the rest begins the next one.
std::vector<Bytes> SplitAt(const Bytes& frame, std::size_t n) {
    return {Concat({Bytes(64 - n, 0), Part(frame, 0, n)}), Part(frame, n, frame.size())};
}

struct ParserCase {
    const char* name;
    std::vector<Bytes> reports;  // each zero-filled to 64 bytes
    std::vector<int> markers;    // decoded, in order
};

class FrameParser : public LinkTest {
protected:
    std::vector<int> Feed(const std::vector<Bytes>& reports) {
        for (const Bytes& report : reports) {
            sim.SendReport(report);
            EXPECT_TRUE(ReadOne());
        }
        std::vector<int> markers;
        for (const auto& m : main.Take()) {
            EXPECT_EQ(m.id, MSG_MCU_VALUE);
            markers.push_back(std::any_cast<McuHandshakeReply>(m.record).model);
        }
        return markers;
    }
};

TEST_F(FrameParser, TakesFramesAsItsStateTableSays) {
    main.Keep<McuHandshakeReply>(MSG_MCU_VALUE, 8);
    const Bytes length61 = Marked(61, 58);  // 65 bytes: longer than one report
    const Bytes length62 = Marked(62, 59);
    const Bytes length255 = Head(255, Concat({{0x03, 0x08, 0xDD, 0x00, 0x3F}, Bytes(56, 0x22)}));  // 64 bytes
    const std::vector<ParserCase> cases = {
        {"two frames in one report, in order", {Concat({Marked(1), Marked(2)})}, {1, 2}},
        {"a frame split across two reports", SplitAt(Marked(3), 5), {3}},
        {"half a frame decodes nothing yet", {SplitAt(Marked(4), 7)[0]}, {}},
        {"the other half completes it", {SplitAt(Marked(4), 7)[1]}, {4}},
        {"a bad checksum is dropped, the next frame taken", {Concat({Corrupt(Marked(5)), Marked(6)})}, {6}},
        {"garbage and a lone 0xAA before a frame", {Concat({{0x12, 0x55, 0x00, 0xAA, 0x00, 0x00}, Marked(7)})}, {7}},
        {"0xAA, 0x12, 0x55 starts a frame", {Concat({{0xAA, 0x12}, Part(Marked(8), 1, 11)})}, {8}},
        {"length 0 swallows 60 bytes after its group byte", {Concat({Head(0, {0x03}), Marked(9)})}, {}},
        {"the drop at state 64 takes one more byte", {Concat({{0x00}, Marked(10)})}, {10}},
        {"length 1 carries no sub-command", {Concat({Head(1, {0x03, 0xFC}), Marked(11)})}, {11}},
        {"length 2 carries no operation type", {Concat({Head(2, {0x03, 0x08, 0xF3}), Marked(12)})}, {12}},
        {"length 61 is the longest frame taken", {Part(length61, 0, 64), Part(length61, 64, 65)}, {61}},
        {"length 62 is dropped at state 64",
         {Part(length62, 0, 64), Concat({Part(length62, 64, 66), Marked(13)})},
         {13}},
        {"length 255 is dropped at state 64", {length255, Concat({{0x22}, Marked(14)})}, {14}},
    };
    for (const ParserCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(Feed(c.reports), ElementsAreArray(c.markers));
    }
}

// The faults of the simulated device's replies reach the parser as the device would send them.
TEST_F(FrameParser, ShapedRepliesAreReassembled) {
    main.Keep<McuHandshakeReply>(MSG_MCU_VALUE, 8);
    struct ShapeCase {
        const char* name;
        simulator::ReplyShape shape;
        int exchanges;  // reads before the reply is whole
        std::vector<int> markers;
    };
    const std::vector<ShapeCase> cases = {
        {"split", {.split = true, .splitAt = 6}, 2, {0x24}},
        {"garbage in front", {.garbageBefore = {0xAA, 0x00, 0x13}}, 1, {0x24}},
        {"two frames in one report", {.framesAfter = {Marked(0x40)}}, 1, {0x24, 0x40}},
        {"a corrupt checksum", {.corruptChecksum = true}, 1, {}},
        {"dropped", {.drop = true}, 0, {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ShapeNextReply(c.shape);
        EXPECT_EQ(link->Hand_Connect(), c.exchanges > 0);
        for (int i = 1; i < c.exchanges; ++i) EXPECT_TRUE(ReadOne());
        EXPECT_THAT(Feed({}), ElementsAreArray(c.markers));
        EXPECT_EQ(sim.PendingReports(), 0u);
    }
}

}  // namespace
}  // namespace link_test
