// Frames on the wire, the handshake, time-outs and late replies, and the log of one exchange.
#include "devicelink/AppMessages.h"
#include "devicelink/ReplyRecords.h"
#include "tests/devicelink/LinkTestSupport.h"

namespace link_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Transport = LinkTest;

// Drives the link against a simulated HID device and checks the bytes written, the state and
// messages decoded from replies, and the log. A command goes out as one 65-byte report: a zero
// byte, AA 55, length, group, sub-command, one more byte, payload, checksum and zero padding.
// Replies come in 64-byte reports without the leading zero and wait in a queue, so an unread one
// is met by the next exchange. Tests that call SendCtrlCommand or ReadHIDData directly hold
// exchangeLock, while Hand_Connect is called without it.
TEST_F(Transport, PcConnectWritesItsReportAndReadsNothing) {
    link->PC_Connect(1);
    const Bytes expected = {0x00, 0xAA, 0x55, 0x04, 0x03, 0x1F, 0xBB, 0x01, 0x1E};
    ASSERT_EQ(sim.WrittenReports().size(), 1u);
    const Bytes written = sim.WrittenReports()[0];
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 9), expected);
    EXPECT_EQ(written, Concat({expected, Bytes(56, 0)}));
    EXPECT_EQ(sim.ReadCalls(), 0);
}

// One device answer and what the link must show after it. Hand_Connect returns true for a refusal
// too, since a reply did arrive, so acceptance has to be read from handshakeOk.
struct HandshakeCase {
    const char* name;
    simulator::Handshake device;
    BYTE handshakeOk;
    int deviceModel;  // after a handshake accepted with model 0x25 first
    UINT message;
};

TEST_F(Transport, HandshakeIsWrittenAndItsReplyDecoded) {
    const HandshakeCase cases[] = {
        {"accepted DSP6.420", {0x00, 0x24, 15, 6}, 1, 0x24, MSG_MCU_VALUE},
        {"accepted DSP-K7 with other versions", {0x01, 0x25, 14, 3}, 1, 0x25, MSG_MCU_VALUE},
        {"refused keeps the model", {0xF0, 0x24, 15, 6}, 0, 0x25, MSG_DEVICE_ABNORMAL},
    };
    main.Keep<McuHandshakeReply>(MSG_MCU_VALUE, 8);
    for (const HandshakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an accepted model 0x25. The refused case answers with 0x24, so
        // finding 0x25 afterwards proves that a refusal leaves the old model in place.
        sim.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake = {0x00, 0x25, 1, 1}; });
        ASSERT_TRUE(link->Hand_Connect());
        // Drops the first handshake's message, so that the count of one below belongs to the
        // second handshake alone.
        main.Take();
        const std::size_t before = sim.WrittenReports().size();

        sim.WithProtocol([&](simulator::DeviceProtocol& p) { p.handshake = c.device; });
        EXPECT_TRUE(link->Hand_Connect());
        // The count taken before the second handshake is the index of its first report; at()
        // throws if nothing was written.
        const Bytes written = sim.WrittenReports().at(before);
        EXPECT_EQ(written, OutputReport(0x03, 0x08, 0xBB, {}));
        // Literal bytes as well, so the check does not rest on OutputReport alone. In hex, 03 + 03
        // + 08 + BB = C9, and 37 brings it to 100.
        EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), (Bytes{0x00, 0xAA, 0x55, 0x03, 0x03, 0x08, 0xBB, 0x37}));
        EXPECT_EQ(link->handshakeOk.load(), c.handshakeOk);
        EXPECT_EQ(link->deviceModel.load(), c.deviceModel);

        const auto messages = main.Take();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].id, c.message);
        if (c.message == MSG_MCU_VALUE) {
            EXPECT_EQ(messages[0].wParam, 8u);
            const auto reply = std::any_cast<McuHandshakeReply>(messages[0].record);
            EXPECT_EQ(reply.reserved, 0);
            EXPECT_EQ(reply.model, c.device.model);
            EXPECT_EQ(reply.mcuVersion, c.device.mcuVersion);
            EXPECT_EQ(reply.dspVersion, c.device.dspVersion);
        } else {
            EXPECT_EQ(messages[0].wParam, 0u);
            EXPECT_EQ(messages[0].lParam, 0);
        }
    }
}

// A scene profile block carries its own length, so any payload size is a valid command.
TEST_F(Transport, PayloadOf57BytesIsSentAnd58Refused) {
    const auto profileBlock = [](BYTE length) {
        Bytes payload = {1, 0x00, 0x00, length};
        for (BYTE i = 0; i < length; ++i) payload.push_back(static_cast<BYTE>(i + 1));
        return payload;
    };
    // Four leading bytes plus 54 make 58, and plus 53 make 57. With seven bytes before the payload
    // and the checksum after it, 57 fills the 65-byte report exactly.
    const Bytes tooLong = profileBlock(54);
    const Bytes longest = profileBlock(53);
    std::lock_guard lock(link->exchangeLock);
    EXPECT_FALSE(link->SendCtrlCommand(2, 0x0C, 0xBB, tooLong.data(), 58));
    EXPECT_THAT(sim.WrittenReports(), IsEmpty());

    EXPECT_TRUE(link->SendCtrlCommand(2, 0x0C, 0xBB, longest.data(), 57));
    EXPECT_THAT(sim.WrittenReports(), ElementsAre(OutputReport(2, 0x0C, 0xBB, longest)));
}

// The length counts the group and the frame bytes but not the checksum, so the two-byte handshake
// frame has length 3. With length 1 nothing may be read through the pointer, because data() of an
// empty vector can be null.
TEST(FrameChecksum, MakesTheBytesFromTheLengthOnSumToZero) {
    struct Case {
        BYTE length, group;
        Bytes frame;
        BYTE checksum;
    };
    const Case cases[] = {
        {0x03, 0x03, {0x08, 0xBB}, 0x37},                          // the handshake
        {0x04, 0x03, {0x1F, 0xBB, 0x01}, 0x1E},                    // PC_Connect(1)
        {0x07, 0x03, {0x08, 0xDD, 0x00, 0x24, 0x0F, 0x06}, 0xD8},  // a handshake reply
        {0x01, 0x03, {}, 0xFC},                                    // no frame bytes at all
    };
    for (const Case& c : cases) EXPECT_EQ(CalcFrameChecksum(c.length, c.group, c.frame.data()), c.checksum);
}

// One late reply leaves the link one reply behind from then on: the second handshake succeeds by
// decoding 0x31 while its own 0x32 waits, and the third decodes 0x32.
TEST_F(Transport, AReplyThatCameTooLateIsDecodedDuringTheNextExchange) {
    main.Keep<McuHandshakeReply>(MSG_MCU_VALUE, 8);
    // Take empties the message list, so each call returns only the models that arrived since the
    // call before.
    const auto models = [&] {
        std::vector<int> seen;
        for (const auto& m : main.Take()) seen.push_back(std::any_cast<McuHandshakeReply>(m.record).model);
        return seen;
    };
    sim.ShapeNextReply({.delayMs = timings_.replyTimeoutMs + 100});
    sim.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.model = 0x31; });
    EXPECT_FALSE(link->Hand_Connect());
    EXPECT_THAT(models(), IsEmpty());
    // The late reply must be readable before the next handshake starts, so that it is certain to
    // be first in line.
    ASSERT_TRUE(PumpUntil([&] { return sim.ReadyReports() == 1; }));

    sim.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.model = 0x32; });
    EXPECT_TRUE(link->Hand_Connect());
    EXPECT_THAT(models(), ElementsAre(0x31));
    EXPECT_EQ(sim.PendingReports(), 1u);

    sim.WithProtocol([](simulator::DeviceProtocol& p) { p.handshake.model = 0x33; });
    EXPECT_TRUE(link->Hand_Connect());
    EXPECT_THAT(models(), ElementsAre(0x32));
}

TEST_F(Transport, WithoutADeviceWritesAndReadsFailAtOnce) {
    LogCapture log;
    link->CloseHIDDevice(false);
    std::lock_guard lock(link->exchangeLock);
    const BYTE one = 1;
    EXPECT_FALSE(link->SendCtrlCommand(3, 0x1F, 0xBB, &one, 1));
    // The time-out is long on purpose: a read that waited for it instead of failing would visibly
    // stall the test.
    EXPECT_FALSE(link->ReadHIDData(link->readBuffer.data(), 60'000));
    EXPECT_THAT(sim.WrittenReports(), IsEmpty());
    const std::wstring text = log.Text();
    // The command's own name is absent because it gives up before its first log line; a command
    // with a device logs the name before it writes.
    EXPECT_EQ(text.find(L"SendCtrlCommand\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"mHidHandle is NULL\n"), std::wstring::npos);
}

// Like hidraw after an unplug, every read fails at once: the read is retried until its time-out, with a
// pause between attempts rather than spinning with the exchange lock held.
TEST_F(Transport, AnUnpluggedDeviceFailsTheWriteAndTheReadEndsAtItsTimeOut) {
    LogCapture log;
    sim.Unplug();
    // The failed write does not end the exchange. The read is still tried, as the read count below
    // shows, and the call returns false once that yields nothing.
    EXPECT_FALSE(link->Hand_Connect());
    EXPECT_EQ(link->handshakeOk.load(), 0);
    EXPECT_GT(sim.ReadCalls(), 1);
    EXPECT_LE(sim.ReadCalls(), static_cast<int>(timings_.replyTimeoutMs));  // a millisecond at least between them
    EXPECT_NE(log.Text().find(L"Write HidDeviceObject = 1 errot = the simulated device is not plugged in\n"),
              std::wstring::npos);
}

// The log with the parts that vary (time stamps, tick counts, elapsed times) replaced by "#".
std::wstring Steady(const std::wstring& text) {
    std::wstring out;
    std::size_t from = 0;
    // A text that ends in a newline gives no extra empty line, and a last line without a newline
    // gains one.
    while (from < text.size()) {
        const std::size_t eol = text.find(L'\n', from);
        std::wstring line = text.substr(from, eol == std::wstring::npos ? std::wstring::npos : eol - from);
        from = eol == std::wstring::npos ? text.size() : eol + 1;
        // A line of nothing but digits, dots, colons and spaces counts as a time stamp, such as
        // 12:30:05.120. Empty lines need their own test, since find_first_not_of returns npos for
        // them too and they would become "#".
        const bool stamp = !line.empty() && line.find_first_not_of(L"0123456789.: ") == std::wstring::npos;
        for (const wchar_t* prefix : {L"ReadHIDData timestart = ", L"ReadHIDData done timeend-timestart = "})
            if (line.starts_with(prefix)) line = std::wstring(prefix) + L"#";
        out += (stamp ? L"#" : line) + L"\n";
    }
    return out;
}

// Every line of one exchange, in order.
TEST_F(Transport, OneExchangeLogsEveryByteItWritesAndReads) {
    LogCapture log;
    ASSERT_TRUE(link->Hand_Connect());
    // Eight frame bytes and 57 zeros make the 65 bytes written; the 11 bytes and 53 zeros below
    // make the 64 read, which have no leading zero byte.
    std::wstring writeDump = L"00 aa 55 03 03 08 bb 37 ";
    for (int i = 0; i < 57; ++i) writeDump += L"00 ";
    std::wstring readDump = L"aa 55 07 03 08 dd 00 24 0f 06 d8 ";
    for (int i = 0; i < 53; ++i) readDump += L"00 ";
    const std::wstring expected =
        L"Hand_Connect\n"
        L"#\n"
        L"SendCtrlCommand\n"
        L"begain to write data to devices:\n" +
        writeDump +
        L"\n"
        L"set WRITE_ROPRT = TRUE\n"
        L"write data ok! HidDeviceObject = 1\n"
        L"#\n"
        L"ReadHIDData timestart = #\n"
        L"ReadHIDData done timeend-timestart = #\n"
        L"ReadHIDData NumberOfBytesRead = 64\n"
        L"read data: " +
        readDump +
        L"\n"
        L"\n"
        L"MCU_HANDSHAKE\n"
        L"model = 36, master verion = 15, slave verion = 6\n";
    const std::wstring text = log.Text();
    EXPECT_EQ(Steady(text), expected) << platform::WideToUtf8(text);
    EXPECT_EQ(text.find(L"mHidHandle"), std::wstring::npos);
}

// The password of group 3 sub-command 0x0D never reaches the log, in either direction, also when its
// frame is split across two reports.
TEST_F(Transport, PasswordFramesAreDumpedWithoutTheirPayload) {
    LogCapture log;
    // Nine bytes: two texts, each behind its own length. The frame's length byte is therefore 3 +
    // 9 = 0x0C.
    const Bytes secret = {0x05, 's', 'e', 'c', 'r', 't', 0x02, 'o', 'k'};
    {
        // The inner scope releases exchangeLock before Hand_Connect runs a whole exchange of its
        // own.
        std::lock_guard lock(link->exchangeLock);
        ASSERT_TRUE(link->SendCtrlCommand(3, 0x0D, 0xBB, secret.data(), static_cast<BYTE>(secret.size())));
    }
    sim.ShapeNextReply({.drop = true});
    link->Hand_Connect();  // any exchange; its reply is dropped
    const Bytes reply = FrameBytes(3, 0x0D, 0xDD, secret);
    // The reply frame is 16 bytes. After 55 zeros its first nine fill the 64-byte report: six up
    // to 0xDD and three of payload. The other six payload bytes and the checksum open the next
    // report, so the link must remember between reads that it is inside a password frame.
    sim.SendReport(Concat({Bytes(55, 0), Bytes(reply.begin(), reply.begin() + 9)}));  // the frame ends the report
    sim.SendReport(Bytes(reply.begin() + 9, reply.end()));
    ASSERT_TRUE(ReadOne());
    ASSERT_TRUE(ReadOne());

    const std::wstring text = log.Text();
    // The ten hidden bytes are the nine of payload and the checksum; the padding after them is
    // dumped again.
    EXPECT_NE(text.find(L"00 aa 55 0c 03 0d bb (10 bytes not shown) 00 00 "), std::wstring::npos)
        << platform::WideToUtf8(text);
    EXPECT_NE(text.find(L"00 00 aa 55 0c 03 0d dd (3 bytes not shown) \n"), std::wstring::npos);
    EXPECT_NE(text.find(L"read data: (7 bytes not shown) 00 00 "), std::wstring::npos);
    // The hex forms of "sec", "rt" and "ok", as the dump would print them.
    for (const wchar_t* leak : {L"73 65 63", L"72 74", L"6f 6b"})
        EXPECT_EQ(text.find(leak), std::wstring::npos) << leak;
    EXPECT_NE(text.find(L"aa 55 03 03 08 bb 37"), std::wstring::npos);  // other frames are dumped whole
}

// The real reply time-out: a reply 9 s late is still taken.
class RealTimeouts : public LinkTest {
protected:
    // Default-constructed timings take the place of those LinkTest gives the other tests.
    RealTimeouts() : LinkTest(LinkTimings{}) {}
};

TEST_F(RealTimeouts, AReplyNineSecondsLateIsStillRead) {
    main.Keep<McuHandshakeReply>(MSG_MCU_VALUE, 8);
    sim.ShapeNextReply({.delayMs = 9000});
    EXPECT_TRUE(link->Hand_Connect());
    // The model shows that the late reply was decoded by this same call, not left for a later one.
    EXPECT_EQ(link->deviceModel.load(), 0x24);
    EXPECT_EQ(main.Take().size(), 1u);
}

}  // namespace
}  // namespace link_test
