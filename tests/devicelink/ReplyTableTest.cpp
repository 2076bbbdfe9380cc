// The reply table against what the decoders post: every row is produced by a frame through the real
// read, as the type the row names, and read back through the table; a read or post of another type is
// refused; records live until their handler returns, however it returns.
#include <set>
#include <utility>

#include "tests/devicelink/ReplyWindows.h"

namespace link_test {
namespace {

using C = ReplyCarries;

// Reads every message through the table the way a handler would, and notes which rows it saw.
class TableReader final : public platform::MessageHandler {
public:
    TableReader() : hwnd(platform::RegisterWindow(*this)) {}
    ~TableReader() { platform::UnregisterWindow(hwnd); }
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    LRESULT HandleMessage(UINT id, WPARAM w, LPARAM l) override {
        const std::optional<ReplyCarries> carries = ReplyCarriesFor(id, static_cast<int>(w));
        if (!carries) {
            unlisted.emplace_back(id, static_cast<int>(w));
            return 0;
        }
        seen.emplace(id, static_cast<int>(w));
        if (*carries == C::Value) {
            EXPECT_TRUE(ReplyValue(id, w, l).has_value());
            EXPECT_EQ(ReplyAs<DspEqReply>(id, w, l), nullptr);
            return 0;
        }
        EXPECT_FALSE(ReplyValue(id, w, l).has_value()) << id << "/" << w;
        WithRecordType(*carries, [&]<class T>() {
            const T* record = ReplyAs<T>(id, w, l);
            ASSERT_NE(record, nullptr) << id << "/" << w;
            const T copy = *record;  // the whole record, as its row's type (AddressSanitizer checks the size)
            (void)copy;
        });
        // Another record type for the same row is refused.
        if (*carries == C::DspEq)
            EXPECT_EQ(ReplyAs<DspFilterReply>(id, w, l), nullptr);
        else
            EXPECT_EQ(ReplyAs<DspEqReply>(id, w, l), nullptr);
        return 0;
    }

    const HWND hwnd;
    std::set<std::pair<UINT, int>> seen;
    std::vector<std::pair<UINT, int>> unlisted;
};

BYTE GroupOf(UINT message) {
    if (message == MSG_MCU_VALUE) return MCMD_MCU;
    if (message == MSG_SCENE_VALUE) return MCMD_SCENE;
    if (message == MSG_KTV_VALUE) return MCMD_KTV;
    return MCMD_DSP;  // DSP and calibration replies
}

// A frame that makes the decoders post the row: a calibration status frame for the statuses, else a
// data frame of the sub-command with a range 0..0 and zero values.
Bytes FrameFor(const ReplyRow& row) {
    if (row.message == MSG_IRC_VALUE && row.sub < IRC_STATUS_COUNT)
        return FrameBytes(MCMD_DSP, DSP_IRC_CTRL, OP_DATA, {static_cast<BYTE>(row.sub), 0, 0, 0, 0});
    return FrameBytes(GroupOf(row.message), static_cast<BYTE>(row.sub), OP_DATA, Bytes(40, 0));
}

class ReplyTable : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        link->SetMsgWnd(reader.hwnd);
        link->sceneWnd = reader.hwnd;
        link->ircWnd = reader.hwnd;
        link->noiseWnd = reader.hwnd;
        link->SetDeviceInfo(0x24, 8, 6, 0);
    }
    void Feed(const Bytes& frame) {
        sim.SendReport(frame);
        EXPECT_TRUE(ReadOne());
        platform::DispatchPendingMessages();
    }

    TableReader reader;
};

TEST_F(ReplyTable, EveryRowIsPostedByTheDecodersAsItsType) {
    std::set<std::pair<UINT, int>> rows;
    for (const ReplyRow& row : REPLY_ROWS) {
        SCOPED_TRACE(testing::Message() << row.message << "/" << row.sub);
        rows.emplace(row.message, row.sub);
        const std::size_t before = reader.seen.size();
        Feed(FrameFor(row));
        EXPECT_EQ(reader.seen.size(), before + 1);
        EXPECT_TRUE(reader.seen.count({row.message, row.sub}));
    }
    EXPECT_EQ(reader.seen, rows);
    EXPECT_TRUE(reader.unlisted.empty());

    // The scene acknowledgements carry nothing and stay outside the table.
    Feed(FrameBytes(MCMD_SCENE, SCENE_SAVE, OP_ACK, {ACK_READY, 3}));
    Feed(FrameBytes(MCMD_SCENE, SCENE_DELETE, OP_ACK, {ACK_READY, 4}));
    EXPECT_EQ(reader.unlisted, (std::vector<std::pair<UINT, int>>{{MSG_SCENE_VALUE, 3}, {MSG_SCENE_DONE, 4}}));
}

// Reads and posts that the table does not name are refused; a refused record is freed (LeakSanitizer).
TEST(ReplyTableChecks, RefusesWhatTheRowDoesNotName) {
    auto filter = std::make_unique<DspFilterReply>();
    const LPARAM l = reinterpret_cast<LPARAM>(filter.get());
    EXPECT_EQ(ReplyAs<DspFilterReply>(MSG_DSP_VALUE, DSP_FILTER_GET, l), filter.get());
    EXPECT_EQ(ReplyAs<DspEqReply>(MSG_DSP_VALUE, DSP_FILTER_GET, l), nullptr);
    EXPECT_EQ(ReplyAs<DspFilterReply>(MSG_DSP_VALUE, DSP_FILTER_GET, 0), nullptr);
    EXPECT_EQ(ReplyAs<DspFilterReply>(MSG_MCU_VALUE, DSP_FILTER_GET, l), nullptr) << "another message";
    EXPECT_EQ(ReplyAs<DspFilterReply>(MSG_DSP_VALUE, 0x7F, l), nullptr) << "a sub-command without a row";
    EXPECT_EQ(ReplyAs<SceneNameReply>(MSG_SCENE_VALUE, SCENE_CURRENT, 3), nullptr) << "a value row";
    EXPECT_EQ(ReplyValue(MSG_SCENE_VALUE, SCENE_CURRENT, 3), 3);
    EXPECT_EQ(ReplyValue(MSG_DSP_VALUE, DSP_VOLUME, -5), -5);
    EXPECT_EQ(ReplyValue(MSG_SCENE_VALUE, SCENE_NAME, l), std::nullopt);
    EXPECT_EQ(ReplyValue(MSG_KTV_VALUE, 11, 1), std::nullopt);

    MessageSink sink;
    EXPECT_FALSE(PostReply(sink.hwnd, MSG_DSP_VALUE, DSP_EQ_CH, std::make_unique<DspFilterReply>()));
    EXPECT_FALSE(PostReply(sink.hwnd, MSG_DSP_VALUE, DSP_VOLUME, std::make_unique<DspFilterReply>()));
    EXPECT_FALSE(PostReplyValue(sink.hwnd, MSG_DSP_VALUE, DSP_FILTER_GET, 1));
    EXPECT_FALSE(PostReply(HWND(), MSG_DSP_VALUE, DSP_FILTER_GET, std::make_unique<DspFilterReply>()));
    EXPECT_TRUE(sink.Take().empty());
    EXPECT_TRUE(PostReply(sink.hwnd, MSG_DSP_VALUE, DSP_FILTER_GET, std::make_unique<DspFilterReply>()));
    EXPECT_EQ(sink.Take().size(), 1u);
}

// A handler that runs a nested loop (a message box, say) while more replies arrive still reads its own
// record afterwards; every record is freed once, whether its handler used it or returned early
// (AddressSanitizer and LeakSanitizer check both).
class NestingHandler final : public platform::MessageHandler {
public:
    NestingHandler() : hwnd(platform::RegisterWindow(*this)) {}
    ~NestingHandler() { platform::UnregisterWindow(hwnd); }
    NestingHandler(const NestingHandler&) = delete;
    NestingHandler& operator=(const NestingHandler&) = delete;

    LRESULT HandleMessage(UINT id, WPARAM w, LPARAM l) override {
        const DspEqReply* band = ReplyAs<DspEqReply>(id, w, l);
        if (!band) return 0;  // returns early: the queue frees the record all the same
        if (band->band == 0) {
            platform::DispatchPendingMessages();  // the later bands are handled in here
            nestedBands = handled;
        }
        handled.push_back(band->band);
        return 0;
    }

    const HWND hwnd;
    std::vector<int> handled;
    std::vector<int> nestedBands;
};

TEST(ReplyTableChecks, RecordsLiveUntilTheirHandlerReturns) {
    NestingHandler handler;
    for (int b = 0; b < 4; ++b) {
        auto band = std::make_unique<DspEqReply>();
        band->band = b;
        ASSERT_TRUE(PostReply(handler.hwnd, MSG_DSP_VALUE, DSP_EQ_CH, std::move(band)));
    }
    ASSERT_TRUE(PostReply(handler.hwnd, MSG_DSP_VALUE, DSP_FILTER_GET, std::make_unique<DspFilterReply>()));
    platform::DispatchPendingMessages();
    EXPECT_EQ(handler.nestedBands, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(handler.handled, (std::vector<int>{1, 2, 3, 0}));
}

}  // namespace
}  // namespace link_test
