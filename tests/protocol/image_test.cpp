// Firmware and LUT image transfers, with their progress, and the revision reads.
#include "scriptedlink.h"

#include <sstream>
#include <string>

namespace
{
// Runs whole image transfers against the scripted link: an announcement with the image size, data
// packets read from the stream, then a close. Each step needs its own answer before the next is
// sent, so tests queue the announcement's answer first, then one 0xC8 per packet and 0xCA for the
// close. Progress starts from a reset, assumes 200 packets until the packet size is known and is
// then rescaled to the real count. The failing transfers here stop without a close. Revision reads
// are single exchanges and share only the link and its checks.
std::string Image(size_t size)
{
    std::string s(size, '\0');
    // Neighbouring bytes differ and the values wrap at 256, so byte 37 holds 259-256=3; shifted
    // data would show in a comparison.
    for (size_t i = 0; i < size; ++i)
        s[i] = char(i * 7);
    return s;
}

// Queues the answers of the data phase. Replies are used up in the order they were queued, so the
// announcement's answer must go in before AckPackets is called. The close's answer can be
// replaced, for example by a busy one followed by the final one.
class ProtocolImageTest : public ProtocolTest
{
protected:
    // Acknowledge `packets` data packets and the close.
    void AckPackets(int packets, const Bytes& closing = Resp(0xCA, 0))
    {
        for (int i = 0; i < packets; ++i)
            link.Reply(Resp(0xC8, 0));
        link.Reply(closing);
    }
};

TEST_F(ProtocolImageTest, ControllerApplicationInPackets)
{
    const std::string bytes = Image(1000);
    std::istringstream image(bytes);
    // The payload 0x0100 is a packet size of 256, so 1000 bytes go out as 256, 256, 256 and 232.
    link.Reply(Resp(0xC6, 0, {0x01, 0x00}));
    AckPackets(4);
    EXPECT_EQ(proto.CNCAppFirmwareUpdate(image, 1000), 0);
    ASSERT_EQ(link.written.size(), 6u);
    EXPECT_EQ(link.written[0], (Bytes{0x86, 0x00, 0x05, 0x03, 0xE8}));
    for (int i = 1; i <= 3; ++i)
    {
        // Five bytes precede the data: the code, a two-byte frame length and a two-byte data
        // count. A full packet is 256+5=261, or 0x0105, and the last one 232+5=237.
        EXPECT_EQ(link.written[i].size(), 261u);
        EXPECT_EQ(link.written[i][1], 0x01);
        EXPECT_EQ(link.written[i][2], 0x05);
    }
    EXPECT_EQ(link.written[4].size(), 237u);
    EXPECT_EQ(link.written[4][4], 232);
    EXPECT_EQ(Bytes(link.written[4].begin() + 5, link.written[4].end()),
              Bytes(bytes.begin() + 768, bytes.end()));
    EXPECT_EQ(link.written[5], (Bytes{0x8A, 0x00, 0x03}));
    // A twentieth of 4 is 0 in whole numbers, so nothing is added to the count.
    EXPECT_EQ(CProtocolProbe(proto).PacketsExpected(), 4);
}

TEST_F(ProtocolImageTest, ControllerApplicationCountsATwentiethMore)
{
    std::istringstream image(Image(1000));
    // Packets of 10 bytes make 100, and 100/20 adds 5 to the expected count. Those 5 are never
    // sent, so this transfer ends at 100/105 and not at 1.
    link.Reply(Resp(0xC6, 0, {0x00, 0x0A}));
    AckPackets(100);
    EXPECT_EQ(proto.CNCAppFirmwareUpdate(image, 1000), 0);
    EXPECT_EQ(CProtocolProbe(proto).PacketsExpected(), 105);
    ASSERT_EQ(progress.reports.size(), 101u); // the reset, then one per packet
    EXPECT_FLOAT_EQ(progress.reports.back(), 100.0f / 105.0f);
}

TEST_F(ProtocolImageTest, ProgressOfTheWorkedExample)
{
    std::istringstream image(Image(10000));
    link.Reply(Cat({Busy(0xC6), Busy(0xC6), Busy(0xC6), Resp(0xC6, 0, {0x02, 0x00})}));
    AckPackets(20, Cat({Busy(0xCA), Resp(0xCA, 0)}));
    EXPECT_EQ(proto.CNCAppFirmwareUpdate(image, 10000), 0);

    // With 200 packets assumed, the three busy answers give 2/202, 4/204 and 6/206. Packet size
    // 512 then makes 20 packets plus 20/20=1, and the 6 ticks shrink to 6*21/200, which is 0 in
    // whole numbers. The busy close adds 2 to both parts again: (20+2)/(21+2).
    std::vector<float> expected = {0.0f, 2.0f / 202, 4.0f / 204, 6.0f / 206};
    for (int i = 1; i <= 20; ++i)
        expected.push_back(float(i) / 21);
    expected.push_back(22.0f / 23);
    ASSERT_EQ(progress.reports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(progress.reports[i], expected[i]) << i;
}

TEST_F(ProtocolImageTest, BusyTicksAreRescaledToTheRealPacketCount)
{
    std::istringstream image(Image(400));
    // Three busy answers are 6 ticks against the assumed 200 packets. Packet size 1 makes 400
    // packets, so the ticks become 6*400/200=12 and keep their share. No twentieth is added for
    // this image.
    link.Reply(Cat({Busy(0xC7), Busy(0xC7), Busy(0xC7), Resp(0xC7, 0, {0x00, 0x01})}));
    // The transfer stops at the first packet: only the counters matter here.
    link.Reply(Resp(0xC8, 0xFE));
    EXPECT_EQ(proto.FPGAFirmwareUpdate(kSPIControl, 0, 0, image, 400, 0), -4);
    EXPECT_EQ(CProtocolProbe(proto).BusyTicks(), 12);
    EXPECT_EQ(CProtocolProbe(proto).PacketsExpected(), 400);
    EXPECT_EQ(WrittenCodes(), (Bytes{0x87, 0x88})); // no further packet, no close
}

TEST_F(ProtocolImageTest, AnnouncementsAndPacketSizes)
{
    // A caller's size other than 0 overrides the converter's; with 0 the converter's counts, and
    // if that is 0 too the result is -7. At 1024 the 1500 bytes make packets of 1024 and 476,
    // hence two 0x88 codes and a first frame of 1024+5=1029.
    const struct
    {
        const char* what;
        uint16 callerPacketSize;
        Bytes answer;
        int result;
        Bytes codes;
        size_t packetFrame; // size of the first data packet frame
    } cases[] = {
        {"caller's size wins",
         1024,
         Resp(0xC7, 0, {0x00, 0x10}),
         0,
         {0x87, 0x88, 0x88, 0x8A},
         1029},
        {"caller's size even when the converter says 0",
         1024,
         Resp(0xC7, 0, {0, 0}),
         0,
         {0x87, 0x88, 0x88, 0x8A},
         1029},
        {"no size at all", 0, Resp(0xC7, 0, {0, 0}), -7, {0x87}, 0},
        {"length 5", 0, RespLen(0xC7, 5, 0, {0x04}), -5, {0x87}, 0},
        {"length 8, extra bytes dropped",
         0,
         Resp(0xC7, 0, {0x04, 0x00, 0xEE, 0xEE}),
         0,
         {0x87, 0x88, 0x88, 0x8A},
         1029},
        {"packet size missing", 0, RespLen(0xC7, 6, 0, {0x04}), -4, {0x87}, 0},
        {"converter refuses", 0, Resp(0xC7, 0xF9), -20, {0x87}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Refused rows leave their acknowledgements queued, and these would answer the next row's
        // announcement.
        link.written.clear();
        link.replies.clear();
        link.Reply(c.answer);
        AckPackets(2);
        std::istringstream image(Image(1500));
        EXPECT_EQ(
            proto.FPGAFirmwareUpdate(kSPIControl, 2, 0x10000, image, 1500, c.callerPacketSize),
            c.result);
        EXPECT_EQ(WrittenCodes(), c.codes);
        // Address and image size take four bytes each, high byte first: 0x10000 and 1500, which is
        // 0x05DC.
        EXPECT_EQ(link.written[0], (Bytes{0x87, 0x00, 0x0D, 0x01, 0x02, 0x00, 0x01, 0x00, 0x00,
                                          0x00, 0x00, 0x05, 0xDC}));
        // Refused rows write only the announcement, so there is no second frame to look at.
        if (c.packetFrame)
        {
            EXPECT_EQ(link.written[1].size(), c.packetFrame);
        }
        EXPECT_EQ(link.flushedLast, c.result != 0);
    }
}

TEST_F(ProtocolImageTest, LutAnnouncementFrame)
{
    std::istringstream image(Image(32768));
    link.Reply(Resp(0xE1, 0, {0x40, 0x00}));
    AckPackets(2);
    EXPECT_EQ(proto.LUTFirmwareUpdate(kSPIControl, 0, 1, 0x80100, 0x60000, image, 32768), 0);
    // The frame does not follow the argument order: 0x60000 comes first, then the size 0x8000, and
    // 0x80100 goes last.
    EXPECT_EQ(link.written[0], (Bytes{0xA1, 0x00, 0x12, 0x01, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00,
                                      0x00, 0x00, 0x80, 0x00, 0x00, 0x08, 0x01, 0x00}));
    EXPECT_EQ(WrittenCodes(), (Bytes{0xA1, 0x88, 0x88, 0x8A}));
}

TEST_F(ProtocolImageTest, StreamAndPacketFailuresEndTheTransfer)
{
    // The stream ends after 600 of 1000 bytes: the third packet cannot be read.
    std::istringstream shortImage(Image(600));
    link.Reply(Resp(0xC5, 0, {0x01, 0x00}));
    AckPackets(4);
    EXPECT_EQ(proto.SafeBootFirmwareUpdate(shortImage, 1000), -10);
    // Two packets take 512 of the 600 bytes. The remaining 88 are not sent as a short packet, and
    // no close follows.
    EXPECT_EQ(WrittenCodes(), (Bytes{0x85, 0x88, 0x88}));

    // The first transfer left three replies unused; they must not answer the second one.
    link.written.clear();
    link.replies.clear();
    link.FlushInput();
    std::istringstream image(Image(1000));
    link.Reply(Resp(0xC5, 0, {0x01, 0x00}));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xC8, 0xFE));
    EXPECT_EQ(proto.SafeBootFirmwareUpdate(image, 1000), -4);
    EXPECT_EQ(WrittenCodes(), (Bytes{0x85, 0x88, 0x88}));
    EXPECT_TRUE(link.flushedLast);
}

TEST_F(ProtocolImageTest, EmptyImageOnlyCloses)
{
    std::istringstream image;
    link.Reply(Resp(0xC6, 0, {0x01, 0x00}));
    link.Reply(Resp(0xCA, 0));
    EXPECT_EQ(proto.CNCAppFirmwareUpdate(image, 0), 0);
    EXPECT_EQ(WrittenCodes(), (Bytes{0x86, 0x8A}));
}

TEST_F(ProtocolImageTest, ControllerImagesTooBigForTheSizeFieldAreRefused)
{
    const std::string bytes = Image(65536);
    std::istringstream a(bytes), b(bytes);
    // 65536 does not fit the two-byte size field. The refusal comes before anything is sent, so no
    // reply is queued.
    EXPECT_EQ(proto.SafeBootFirmwareUpdate(a, 65536), -11);
    EXPECT_EQ(proto.CNCAppFirmwareUpdate(b, 65536), -11);
    EXPECT_TRUE(link.written.empty());
    EXPECT_TRUE(html.isEmpty());

    // The largest image that fits still goes.
    std::istringstream c(bytes);
    // A packet size of 0xFFFF cannot be used in full, because the two-byte frame length also
    // counts the 5 bytes before the data. The last 5 image bytes go in a second packet of 10.
    link.Reply(Resp(0xC5, 0, {0xFF, 0xFF}));
    AckPackets(2);
    EXPECT_EQ(proto.SafeBootFirmwareUpdate(c, 65535), 0);
    EXPECT_EQ(link.written[0], (Bytes{0x85, 0x00, 0x05, 0xFF, 0xFF}));
    EXPECT_EQ(link.written[1].size(), 65535u); // 65,530 data bytes, the most a frame holds
    EXPECT_EQ(link.written[2].size(), 10u);
}

TEST_F(ProtocolImageTest, ImageAnnouncementsMayStayBusyForMinutes)
{
    monoStep = 20000; // twenty seconds per clock reading
    std::istringstream image(Image(10));
    link.Reply(Cat({Repeat(Busy(0xC7), 25), Resp(0xC7, 0, {0x00, 0x10})})); // 500 s
    link.Reply(Resp(0xC8, 0));
    // The time is counted for each exchange on its own: 500 s twice is more than ten minutes, yet
    // both pass.
    link.Reply(Cat({Repeat(Busy(0xCA), 25), Resp(0xCA, 0)})); // the close, 500 s
    EXPECT_EQ(proto.FPGAFirmwareUpdate(kSPIControl, 0, 0, image, 10, 0), 0);

    // Beyond ten minutes it gives up.
    monoNow = 0;
    std::istringstream again(Image(10));
    link.replies.clear();
    link.Reply(Repeat(Busy(0xC7), 40)); // 800 s
    EXPECT_EQ(proto.FPGAFirmwareUpdate(kSPIControl, 0, 0, again, 10, 0), -4);
    EXPECT_TRUE(link.flushedLast);
    // The busy answers beyond the limit must be gone as well, not only those that were waited for.
    EXPECT_EQ(link.Pending(), 0u);

    // A data packet is an ordinary command: two busy answers are already 40 s.
    monoNow = 0;
    std::istringstream third(Image(10));
    link.replies.clear();
    link.Reply(Resp(0xC7, 0, {0x00, 0x10}));
    link.Reply(Repeat(Busy(0xC8), 5));
    EXPECT_EQ(proto.FPGAFirmwareUpdate(kSPIControl, 0, 0, third, 10, 0), -4);
}

TEST_F(ProtocolImageTest, RevisionReads)
{
    uint8 major = 0, minor = 0;
    link.Reply(Resp(0xC4, 0, {3, 7}));
    EXPECT_EQ(proto.ReadFPGAFirmwareRevision(kSPIControl, 0, 2, major, minor), 0);
    // The address takes two bytes here, where the update announcement uses four.
    EXPECT_EQ(link.written.back(), (Bytes{0x84, 0x00, 0x07, 0x01, 0x00, 0x00, 0x02}));
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 7);

    // The length must be exactly 6. An extra byte is refused here, while an update announcement's
    // answer may carry some.
    link.Reply(RespLen(0xC4, 7, 0, {4, 8, 0}));
    EXPECT_EQ(proto.ReadFPGAFirmwareRevision(kSPIControl, 0, 2, major, minor), -5);
    // Only the first of the two revision bytes arrives. The 4 must not reach major, which keeps
    // the 3 of the first read.
    link.Reply(RespLen(0xE2, 6, 0, {4}));
    EXPECT_EQ(proto.ReadLUTFirmwareRevision(kSPIControl, 0, 1, 0x60001, major, minor), -4);
    EXPECT_EQ(link.written.back(),
              (Bytes{0xA2, 0x00, 0x0A, 0x01, 0x00, 0x01, 0x00, 0x06, 0x00, 0x01}));
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 7);
    EXPECT_TRUE(link.flushedLast);
}
} // namespace
