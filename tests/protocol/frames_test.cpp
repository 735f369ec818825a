// Response handling, status translation, the name lookups and the busy rules.
#include "protocoltrace.h"
#include "scriptedlink.h"

#include <sstream>

namespace
{
// Checks how the protocol object turns scripted converter answers into result codes, log lines,
// progress reports and traces. Bytes go straight into link.input where ReadResponse is called
// directly, and are queued with link.Reply where a test sends a whole command. ReadResponse takes
// one answer after another while the status is 0x02 and then returns a result code; the tests look
// at that code and at what is left in the link, html and progress. These fixtures last for a whole
// test, so tests with several runs reset them in between.
struct AnswerCase
{
    const char* what;
    Bytes answer;
    int result;
    int logLines;    // response lines emitted
    size_t leftOver; // input still pending afterwards
};

TEST_F(ProtocolTest, ReadResponseJudgesEveryKindOfAnswer)
{
    // Two bytes that belong to no answer. A completed answer must leave them pending, which shows
    // that nothing beyond its end was read; a failed one must flush them, or they would be taken
    // for the start of the next answer.
    const Bytes junk{0xAA, 0xBB};
    // A response header is the code, a two-byte length that counts the header itself, and the
    // status. Code 0xFF gives -2 even with status 0x00, so the status alone does not decide. In
    // the last row the length 0xFFFF claims 65,531 payload bytes after the 4 header bytes; only
    // 300 arrive, hence -4.
    const AnswerCase cases[] = {
        {"done", Cat({Resp(0xCB, 0x00), junk}), 0, 1, 2},
        {"unknown command code", Cat({RespLen(0xFF, 4, 0x00), junk}), -2, 1, 0},
        {"unknown command status", Cat({Resp(0xCB, 0xFF), junk}), -2, 1, 0},
        {"wrong response code", Cat({Resp(0xC0, 0x00), junk}), -6, 1, 0},
        {"status 0xF7", Cat({Resp(0xCB, 0xF7), junk}), -1, 1, 0},
        {"status 0x01", Cat({Resp(0xCB, 0x01), junk}), -1, 1, 0},
        {"status 0xF8", Cat({Resp(0xCB, 0xF8), junk}), -21, 1, 0},
        {"status 0xF9", Cat({Resp(0xCB, 0xF9), junk}), -20, 1, 0},
        {"status 0xFA", Cat({Resp(0xCB, 0xFA), junk}), -19, 1, 0},
        {"status 0xFB", Cat({Resp(0xCB, 0xFB), junk}), -18, 1, 0},
        {"status 0xFC", Cat({Resp(0xCB, 0xFC), junk}), -17, 1, 0},
        {"status 0xFD", Cat({Resp(0xCB, 0xFD), junk}), -5, 1, 0},
        {"status 0xFE", Cat({Resp(0xCB, 0xFE), junk}), -4, 1, 0},
        {"three header bytes", Bytes{0xCB, 0x00, 0x04}, -4, 0, 0},
        {"nothing", Bytes{}, -4, 0, 0},
        {"busy then done", Cat({Busy(0xCB), Resp(0xCB, 0x00), junk}), 0, 2, 2},
        {"busy with payload then done",
         Cat({Resp(0xCB, 0x02, Bytes(6, 0x55)), Resp(0xCB, 0), junk}), 0, 2, 2},
        {"ten busy answers", Cat({Repeat(Busy(0xCB), 10), Resp(0xCB, 0x00)}), 0, 11, 0},
        {"busy then error", Cat({Busy(0xCB), Resp(0xCB, 0xFC), junk}), -17, 2, 0},
        {"busy with length below 4", Cat({RespLen(0xCB, 3, 0x02), Resp(0xCB, 0), junk}), -5, 1, 0},
        {"busy payload cut short", Cat({RespLen(0xCB, 0xFFFF, 0x02), Bytes(300, 0x55)}), -4, 1, 0},
    };
    for (const AnswerCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows that succeed leave the junk bytes unread, and these have to go before the next
        // answer is put in.
        link.FlushInput();
        link.input = c.answer;
        html.clear();
        uint8 header[4] = {};
        EXPECT_EQ(proto.ReadResponse(header, kWriteConfigDataResponse), c.result);
        // Each answer with a complete header gives one line, busy ones included: ten busy answers
        // and the final one make 11, three stray bytes make none.
        EXPECT_EQ(html.size(), c.logLines);
        EXPECT_EQ(link.Pending(), c.leftOver);
    }
    // Busy payloads go through a small buffer, whatever length the converter claims.
    EXPECT_LE(link.largestRead, 256u);
}

TEST_F(ProtocolTest, BusyAnswersCountTowardsProgress)
{
    link.input = Cat({Busy(0xCB), Busy(0xCB), Resp(0xCB, 0x00)});
    // The probe hands out the counters themselves, so they can be set as well as read. A busy
    // answer adds 2 ticks to both parts of the fraction: with 8 packets expected the first gives
    // 2/(8+2) and the second 4/(8+4).
    CProtocolProbe(proto).PacketsExpected() = 8;
    uint8 header[4] = {};
    ASSERT_EQ(proto.ReadResponse(header, kWriteConfigDataResponse), 0);
    EXPECT_EQ(CProtocolProbe(proto).BusyTicks(), 4);
    // Only the two busy answers report; the final one adds nothing.
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_FLOAT_EQ(progress.reports[0], 2.0f / 10.0f);
    EXPECT_FLOAT_EQ(progress.reports[1], 4.0f / 12.0f);
}

TEST_F(ProtocolTest, ProgressWithoutDenominatorIsZeroAndNeverAboveOne)
{
    // No packets expected and no busy ticks yet: the first busy answer gives 2/2.
    link.input = Cat({Busy(0xCB), Resp(0xCB, 0x00)});
    uint8 header[4] = {};
    ASSERT_EQ(proto.ReadResponse(header, kWriteConfigDataResponse), 0);
    ASSERT_EQ(progress.reports.size(), 1u);
    EXPECT_FLOAT_EQ(progress.reports[0], 1.0f);

    // More packets sent than expected still reports at most 1.
    progress.reports.clear();
    // SendData goes on from these counters without resetting them. One byte at packet size 4 is
    // one packet, which makes 10 sent of 3 expected, and the quotient is cut to 1.
    CProtocolProbe(proto).BusyTicks() = 0;
    CProtocolProbe(proto).PacketsSent() = 9;
    CProtocolProbe(proto).PacketsExpected() = 3;
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xCA, 0));
    const uint8 data[1] = {1};
    ASSERT_EQ(proto.SendData(data, 1, 4), 0);
    ASSERT_EQ(progress.reports.size(), 1u);
    EXPECT_FLOAT_EQ(progress.reports[0], 1.0f);

    // Nothing expected and nothing counted reports 0, not a division by zero.
    progress.reports.clear();
    // WriteDeviceData does reset the counters, which is where the leading 0 comes from. This
    // answer announces packets of 4 bytes, so the single byte is one packet and the last report is
    // 1.
    link.Reply(Resp(0xD3, 0, {0x00, 0x04}));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xCA, 0));
    std::istringstream one(std::string(1, 'x'));
    ASSERT_EQ(proto.WriteDeviceData(kSPIControl, 0, 0, one, 1), 0);
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_FLOAT_EQ(progress.reports.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.reports.back(), 1.0f);
}

TEST_F(ProtocolTest, EndlessBusyIsBoundedForOrdinaryCommands)
{
    monoStep = 1000; // every clock reading is one second later
    link.input = Repeat(Busy(0xCB), 100);
    uint8 header[4] = {};
    EXPECT_EQ(proto.ReadResponse(header, kWriteConfigDataResponse), -4);
    // Giving up also drops the busy answers that were never waited for.
    EXPECT_EQ(link.Pending(), 0u);
    // About thirty seconds' worth of busy answers were waited for, not all of them.
    EXPECT_GE(html.size(), 30);
    EXPECT_LE(html.size(), 32);

    // Twenty seconds of busy answers are still waited for.
    html.clear();
    monoNow = 0;
    link.input = Cat({Repeat(Busy(0xCB), 20), Resp(0xCB, 0x00)});
    // The input is replaced directly here, so the read position is put back by hand; the new
    // answers must be read from their first byte.
    link.readPos = 0;
    EXPECT_EQ(proto.ReadResponse(header, kWriteConfigDataResponse), 0);
    EXPECT_EQ(html.size(), 21);
}

TEST(CommProtocolStatic, TranslateResponseCode)
{
    // Status 0x02 gives -1 here: the translation knows nothing of busy, so ReadResponse has to
    // deal with that status before translating.
    const struct
    {
        uint8 status;
        int result;
    } cases[] = {{0x00, 0},   {0xFF, -2},  {0xFE, -4},  {0xFD, -5},  {0xFC, -17},
                 {0xFB, -18}, {0xFA, -19}, {0xF9, -20}, {0xF8, -21}, {0xF7, -1},
                 {0x7F, -1},  {0x01, -1},  {0x02, -1},  {0x80, -1}};
    // The cast in the failure message is needed because a uint8 would be printed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(CCommProtocol::TranslateResponseCode(c.status), c.result) << int(c.status);
}

TEST_F(ProtocolTest, NameLookups)
{
    // The values sit at the edges of the tables: 0xA2 and 0xE2 still have names, 0xA3 and 0xE3 do
    // not. 0xFF has a name of its own, apart from the other responses.
    const struct
    {
        uint8 code;
        const char* name;
    } codes[] = {{0x80, "kReadProtocolVersionCmd"},
                 {0x8A, "kTransferCompleteCmd"},
                 {0x9E, "kReadDeviceDataImmediateCmd"},
                 {0xA2, "kReadLUTFirmwareVersionCmd"},
                 {0xA3, "Unknown Command"},
                 {0x10, "Unknown Command"},
                 {0xC0, "kReadProtocolVersionResponse"},
                 {0xDF, "kWriteModuleTypeIDResponse"},
                 {0xE2, "kReadLUTFirmwareVersionResponse"},
                 {0xE3, "Unknown Command"},
                 {0xFF, "kUnknownCommandResponse"}};
    for (const auto& c : codes)
        EXPECT_EQ(proto.CommandCodeName(c.code), QString(c.name)) << int(c.code);

    // -23 still has a name. -24, which ReadProtocolVersion returns for a refused write, has none.
    const struct
    {
        int result;
        const char* name;
    } results[] = {{0, "kOK"},
                   {-1, "kUnknownError"},
                   {-6, "kWrongResponse"},
                   {-14, "kByteCountMismatch"},
                   {-23, "kNotDoneYet"},
                   {-24, "Unknown Status"},
                   {1, "Unknown Status"}};
    for (const auto& r : results)
        EXPECT_EQ(proto.ResultCodeName(r.result), QString(r.name)) << r.result;
}

TEST_F(ProtocolTest, ReadProtocolVersion)
{
    // The length must be exactly 5, the header and the version byte. Length 6 is refused with -5
    // although a version byte is there; the right length without the byte behind it gives -4.
    const struct
    {
        const char* what;
        Bytes answer;
        int result;
        uint8 version;
    } cases[] = {
        {"good", Resp(0xC0, 0, {0x01}), 0, 1},
        {"length 6", RespLen(0xC0, 6, 0, {0x01, 0x00}), -5, 0x77},
        {"version byte missing", RespLen(0xC0, 5, 0), -4, 0x77},
        {"unknown command", RespLen(0xFF, 4, 0), -2, 0x77},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.written.clear();
        link.Reply(c.answer);
        // A marker that differs from the version sent, so a failed read that touched the output
        // would show.
        uint8 version = 0x77;
        EXPECT_EQ(proto.ReadProtocolVersion(version), c.result);
        EXPECT_EQ(version, c.version);
        ASSERT_EQ(link.written.size(), 1u);
        EXPECT_EQ(link.written[0], (Bytes{0x80, 0x00, 0x03}));
        EXPECT_EQ(link.flushedLast, c.result != 0);
    }

    // The number of attempts so far is the index of the next one, so exactly the next write is
    // refused.
    link.refuseWrite = link.writeAttempts;
    html.clear();
    uint8 version = 0x77;
    EXPECT_EQ(proto.ReadProtocolVersion(version), -24);
    EXPECT_TRUE(html.isEmpty());
}

// A protocol fault is traced in the protocol's category, never printed on
// stdout, and the exchange comes to a reply not understood.
TEST_F(ProtocolTest, WrongResponseCodeIsTraced)
{
    // 0xC0 answers command 0x80. Command 0x96 is answered by 0xD6, the command code plus 0x40.
    link.Reply(Resp(0xC0, 0));
    testing::internal::CaptureStdout();
    const CProtocolTrace trace;
    EXPECT_EQ(proto.WriteReleaseVersion(1, 2), -6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(trace.Has(QStringLiteral("the wrong response code (c0), expecting d6")))
        << trace.All().toStdString();
    EXPECT_TRUE(trace.Has(QStringLiteral("command 0x96 (kWriteReleaseVersionCmd): reply not "
                                         "understood")))
        << trace.All().toStdString();
    EXPECT_EQ(int(proto.LastExchange().mOutcome), int(ExchangeOutcome::kNotUnderstood));
}
} // namespace
