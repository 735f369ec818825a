// Configuration blocks, parameters and the packet loops.
#include "scriptedlink.h"

namespace
{
// Ten distinct bytes: packets of 4 split them into 4 + 4 + 2, and a lost, repeated or misplaced
// byte shows.
const Bytes kTen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST_F(ProtocolTest, BlockWriteSendsPacketsOfTheAnnouncedSize)
{
    // The opening answer's payload is the packet size, high byte first. With 4, ten bytes take
    // three packets, each answered before the close.
    link.Reply(Resp(0xCB, 0, {0x00, 0x04}));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xCA, 0xFB)); // the close decides the result
    // The progress reports are packets sent divided by this number, so 3 gives 1/3, 2/3 and 1.
    CProtocolProbe(proto).PacketsExpected() = 3;

    EXPECT_EQ(proto.WriteConfigData(2, 5, kTen.data(), 10), -18);
    // The length field counts the whole frame: a data packet has 3 header bytes, a 2-byte count
    // and the data, so 5 + 4 = 9 and, for the last, 5 + 2 = 7.
    const std::vector<Bytes> expected = {
        {0x8B, 0x00, 0x07, 0x02, 0x05, 0x00, 0x0A},
        {0x88, 0x00, 0x09, 0x00, 0x04, 1, 2, 3, 4},
        {0x88, 0x00, 0x09, 0x00, 0x04, 5, 6, 7, 8},
        {0x88, 0x00, 0x07, 0x00, 0x02, 9, 10},
        {0x8A, 0x00, 0x03},
    };
    EXPECT_EQ(link.written, expected);
    EXPECT_EQ(progress.reports, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
    EXPECT_EQ(CProtocolProbe(proto).PacketsSent(), 3);
}

TEST_F(ProtocolTest, BlockWriteFailures)
{
    const struct
    {
        const char* what;
        // An empty entry is a silent answer. RespLen sets the length field by hand: length 6 with
        // one payload byte promises one byte that does not come, hence -4, while length 7 with all
        // its bytes there is refused for its length, -5.
        std::vector<Bytes> replies;
        // Index of the write the link refuses, counted from 0; -1 refuses none. With 2, the
        // opening frame and the first packet get out and the second packet fails.
        int refuse;
        int result;
        Bytes codes; // frames written
        bool flushed;
    } cases[] = {
        {"opening frame refused", {}, 0, -24, {}, false},
        {"second packet refused",
         {Resp(0xCB, 0, {0, 4}), Resp(0xC8, 0)},
         2,
         -24,
         {0x8B, 0x88},
         false},
        {"opening answer missing", {{}}, -1, -4, {0x8B}, true},
        {"opening answer with length 7", {RespLen(0xCB, 7, 0, {0, 4, 0})}, -1, -5, {0x8B}, false},
        {"packet size missing", {RespLen(0xCB, 6, 0, {0})}, -1, -4, {0x8B}, true},
        {"packet size 0", {Resp(0xCB, 0, {0, 0})}, -1, -7, {0x8B}, true},
        {"second packet answered 0xFB",
         {Resp(0xCB, 0, {0, 4}), Resp(0xC8, 0), Resp(0xC8, 0xFB)},
         -1,
         -18,
         {0x8B, 0x88, 0x88},
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.written.clear();
        // The link is shared by all rows, so input, frames and the write count start afresh;
        // otherwise refuse would count from an earlier row's writes.
        link.FlushInput();
        link.writeAttempts = 0;
        link.refuseWrite = c.refuse;
        for (const Bytes& r : c.replies)
            link.Reply(r);
        EXPECT_EQ(proto.WriteConfigData(0, 0, kTen.data(), 10), c.result);
        EXPECT_EQ(WrittenCodes(), c.codes);
        // The flush is compared only where a frame went out and no write was refused.
        if (!c.codes.empty() && c.refuse < 0)
        {
            EXPECT_EQ(link.flushedLast, c.flushed);
        }
        link.replies.clear();
    }
}

TEST_F(ProtocolTest, BlockReadAcceptsShortRepliesAndAsksForTheRest)
{
    link.Reply(RespLen(0xCC, 7, 0, {0x00, 0x08, 0x99})); // a longer opening answer is fine
    // The converter may send less than was asked for. The first request is for 8, the packet size;
    // after 5 bytes only 5 are left, so the second asks for min(8, 5) = 5.
    link.Reply(Resp(0xC9, 0, {0x00, 0x05, 1, 2, 3, 4, 5}));
    link.Reply(Resp(0xC9, 0, {0x00, 0x05, 6, 7, 8, 9, 10}));
    link.Reply(Resp(0xCA, 0));
    Bytes buffer(10, 0);
    EXPECT_EQ(proto.ReadConfigData(1, 3, buffer.data(), 10), 0);
    EXPECT_EQ(buffer, kTen);
    const std::vector<Bytes> expected = {
        {0x8C, 0x00, 0x07, 0x01, 0x03, 0x00, 0x0A},
        {0x89, 0x00, 0x05, 0x00, 0x08},
        {0x89, 0x00, 0x05, 0x00, 0x05},
        {0x8A, 0x00, 0x03},
    };
    EXPECT_EQ(link.written, expected);
    // Unlike a block write, a block read reports no progress.
    EXPECT_TRUE(progress.reports.empty());
}

TEST_F(ProtocolTest, BlockReadFailures)
{
    const struct
    {
        const char* what;
        // A data answer has 4 header bytes, a 2-byte count and the data, so length 14 promises 8
        // data bytes, of which the cut row sends 2. An announced count above what is left, 6 with
        // 5 to go, ends the read with -14 before it can overrun the buffer. Empty replies are
        // asked again, but the third in a row gives -14 too.
        std::vector<Bytes> replies;
        int result;
        Bytes codes;
    } cases[] = {
        {"opening answer with length 5", {RespLen(0xCC, 5, 0, {0})}, -5, {0x8C}},
        {"packet size 0", {Resp(0xCC, 0, {0, 0})}, -7, {0x8C}},
        {"reply longer than what is left",
         {Resp(0xCC, 0, {0, 8}), Resp(0xC9, 0, {0, 5, 1, 2, 3, 4, 5}), Resp(0xC9, 0, {0, 6})},
         -14,
         {0x8C, 0x89, 0x89}},
        {"count missing", {Resp(0xCC, 0, {0, 8}), RespLen(0xC9, 6, 0, {0})}, -4, {0x8C, 0x89}},
        {"data cut short",
         {Resp(0xCC, 0, {0, 8}), RespLen(0xC9, 14, 0, {0, 8, 1, 2})},
         -4,
         {0x8C, 0x89}},
        {"request refused by the converter",
         {Resp(0xCC, 0, {0, 8}), Resp(0xC9, 0xFC)},
         -17,
         {0x8C, 0x89}},
        {"three empty replies in a row",
         {Resp(0xCC, 0, {0, 8}), Resp(0xC9, 0, {0, 0}), Resp(0xC9, 0, {0, 0}),
          Resp(0xC9, 0, {0, 0}), Resp(0xC9, 0, {0, 8})},
         -14,
         {0x8C, 0x89, 0x89, 0x89}},
        {"two empty replies, then data",
         {Resp(0xCC, 0, {0, 10}), Resp(0xC9, 0, {0, 0}), Resp(0xC9, 0, {0, 0}),
          Resp(0xC9, 0, {0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), Resp(0xCA, 0)},
         0,
         {0x8C, 0x89, 0x89, 0x89, 0x8A}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.written.clear();
        link.FlushInput();
        for (const Bytes& r : c.replies)
            link.Reply(r);
        Bytes buffer(10, 0);
        EXPECT_EQ(proto.ReadConfigData(0, 0, buffer.data(), 10), c.result);
        EXPECT_EQ(WrittenCodes(), c.codes);
        // Every failed read ends with the input flushed, even for a bad opening length, where the
        // block write leaves it alone.
        EXPECT_EQ(link.flushedLast, c.result != 0);
        // A row can end with answers unused: the fourth data reply after three empty ones is not
        // asked for, and must not reach the next row.
        link.replies.clear();
    }
}

TEST_F(ProtocolTest, EmptyTransfersOnlyClose)
{
    // With a count of 0 the null buffer is not touched: no data frame goes out between opening and
    // close, but the opening answer still gives a usable packet size.
    link.Reply(Resp(0xCB, 0, {0, 4}));
    link.Reply(Resp(0xCA, 0));
    EXPECT_EQ(proto.WriteConfigData(0, 0, nullptr, 0), 0);
    link.Reply(Resp(0xCC, 0, {0, 4}));
    link.Reply(Resp(0xCA, 0));
    EXPECT_EQ(proto.ReadConfigData(0, 0, nullptr, 0), 0);
    EXPECT_EQ(WrittenCodes(), (Bytes{0x8B, 0x8A, 0x8C, 0x8A}));
}

TEST_F(ProtocolTest, PacketsNeverExceedTheFrameLengthField)
{
    // The frame length field has 16 bits and includes 5 bytes of overhead, so a packet holds at
    // most 65535 - 5 = 65530 bytes even when the packet size given is 0xFFFF. The 70000 bytes
    // become 65530 + 4470.
    const Bytes big(70000, 0x5A);
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xCA, 0));
    EXPECT_EQ(proto.SendData(big.data(), uint32(big.size()), 0xFFFF), 0);
    // SendData sends no opening frame, only the two packets and the close.
    ASSERT_EQ(link.written.size(), 3u);
    EXPECT_EQ(link.written[0].size(), 65535u);
    EXPECT_EQ(link.written[0][1], 0xFF);
    EXPECT_EQ(link.written[0][2], 0xFF);
    EXPECT_EQ(link.written[0][3], 0xFF); // 65,530 data bytes
    EXPECT_EQ(link.written[0][4], 0xFA);
    EXPECT_EQ(link.written[1].size(), 70000u - 65530u + 5u);
}

TEST_F(ProtocolTest, ConfigParameters)
{
    const Bytes value{0x12, 0x34};
    link.Reply(Resp(0xCD, 0));
    EXPECT_EQ(proto.WriteConfigParameter(1, 2, 0x0304, value.data(), 2), 0);
    // The frame is 3 header bytes, two ids, a 2-byte offset, a 2-byte count and the value: 3 + 2 +
    // 2 + 2 + 2 = 11.
    EXPECT_EQ(link.written.back(),
              (Bytes{0x8D, 0x00, 0x0B, 0x01, 0x02, 0x03, 0x04, 0x00, 0x02, 0x12, 0x34}));

    uint8 byte = 0;
    link.Reply(Resp(0xCE, 0, {0x00, 0x01, 0x42}));
    EXPECT_EQ(proto.ReadConfigParameter(1, 2, 0x0304, &byte, 1), 0);
    EXPECT_EQ(link.written.back(), (Bytes{0x8E, 0x00, 0x09, 0x01, 0x02, 0x03, 0x04, 0x00, 0x01}));
    EXPECT_EQ(byte, 0x42);

    // An answer with 2 bytes where 1 was asked for gives -8, and nothing of it stays behind to be
    // taken for the next answer.
    link.Reply(Resp(0xCE, 0, {0x00, 0x02, 0x42, 0x43}));
    EXPECT_EQ(proto.ReadConfigParameter(1, 2, 0x0304, &byte, 1), -8);
    EXPECT_EQ(link.Pending(), 0u);

    // The subblock calls return -3 without sending, so no reply is scripted for them.
    const size_t before = link.written.size();
    EXPECT_EQ(proto.WriteConfigSubblock(0, 0, 0, value.data(), 2), -3);
    EXPECT_EQ(proto.ReadConfigSubblock(0, 0, 0, &byte, 1), -3);
    EXPECT_EQ(link.written.size(), before);
}

TEST_F(ProtocolTest, ControlCommands)
{
    link.Reply(Resp(0xD2, 0));
    EXPECT_EQ(proto.RefreshFPGA(3, 4), 0);
    link.Reply(Resp(0xE0, 0));
    EXPECT_EQ(proto.ResetModule(), 0);
    // Status 0xFE from the converter maps to -4, the same result as no answer at all.
    link.Reply(Resp(0xD1, 0xFE));
    EXPECT_EQ(proto.SendAbort(), -4);
    const std::vector<Bytes> expected = {
        {0x92, 0x00, 0x05, 0x03, 0x04}, {0xA0, 0x00, 0x03}, {0x91, 0x00, 0x03}};
    EXPECT_EQ(link.written, expected);
}
} // namespace
