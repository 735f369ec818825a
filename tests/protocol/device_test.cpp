// Device register access, and the configuration-block base.
#include "scriptedlink.h"

#include <sstream>

#include "protocol/configblockif.h"

namespace
{
// An immediate frame carries interface, device address, a 4-byte register address with the high
// byte first and a 1-byte count, then for a write the data. That is 3 + 1 + 1 + 4 + 1 = 10 bytes
// before any data.
TEST_F(ProtocolTest, ImmediateReadAndWriteFrames)
{
    uint8 buffer[2] = {0x11, 0x11};
    // The payload of a read answer is the count, then the data.
    link.Reply(Resp(0xDE, 0, {0x01, 0x2A}));
    EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 3, buffer, 1), 0);
    EXPECT_EQ(link.written.back(),
              (Bytes{0x9E, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01}));
    EXPECT_EQ(buffer[0], 0x2A);

    const uint8 value = 0x81;
    link.Reply(RespLen(0xDD, 9, 0)); // the length is not looked at
    // Register address 0x80100 goes out as 00 08 01 00, and one data byte makes the length 11.
    EXPECT_EQ(proto.WriteDeviceDataImmediate(kSPIControl, 0, 0x80100, &value, 1), 0);
    EXPECT_EQ(link.written.back(),
              (Bytes{0x9D, 0x00, 0x0B, 0x01, 0x00, 0x00, 0x08, 0x01, 0x00, 0x01, 0x81}));

    link.Reply(Resp(0xDD, 0));
    // A count of 0 is still sent as a whole frame and waits for its answer; the null pointer is
    // fine because there is no data to copy.
    EXPECT_EQ(proto.WriteDeviceDataImmediate(kI2C, 5, 0, nullptr, 0), 0);
    EXPECT_EQ(link.written.back(),
              (Bytes{0x9D, 0x00, 0x0A, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
    link.Reply(Resp(0xDE, 0, {0x00}));
    EXPECT_EQ(proto.ReadDeviceDataImmediate(kI2C, 5, 0, buffer, 0), 0);
}

TEST_F(ProtocolTest, ImmediateReadFailures)
{
    const struct
    {
        const char* what;
        // Each row asks for 2 bytes. The count is compared before any data is stored, so a
        // differing count leaves the buffer as it was.
        Bytes answer;
        int result;
        // Data goes straight into the caller's buffer: when the answer announces 2 bytes and stops
        // after one, that byte is already stored although the read fails with -4. Callers must not
        // rely on the old contents after a failure.
        Bytes buffer; // afterwards
    } cases[] = {
        {"count differs", Resp(0xDE, 0, {0x01, 0x2A}), -8, {0x11, 0x11}},
        {"count missing", RespLen(0xDE, 6, 0), -4, {0x11, 0x11}},
        {"data cut short", RespLen(0xDE, 7, 0, {0x02, 0x2A}), -4, {0x2A, 0x11}},
        {"converter refuses", Resp(0xDE, 0xFA), -19, {0x11, 0x11}},
        {"no answer", {}, -4, {0x11, 0x11}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        link.Reply(c.answer);
        Bytes buffer{0x11, 0x11};
        EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer.data(), 2), c.result);
        EXPECT_EQ(buffer, c.buffer);
        // Whatever the reason for the failure, the input is flushed, so the remains of one answer
        // cannot be taken for the next.
        EXPECT_TRUE(link.flushedLast);
    }
}

// Within a fuse, the first read that times out (no answer, an answer cut
// short) ends the talking: later commands send nothing and time out at once.
// Without one, and once it is gone, every command goes out again.
TEST_F(ProtocolTest, ATimeOutInsideTheFuseSendsNothingMore)
{
    uint8 buffer[2] = {};
    const Bytes answer = Resp(0xDE, 0, {0x01, 0x2A});
    // The two forms of silence are no bytes at all and a header cut off after 2 bytes; both must
    // blow the fuse.
    for (const Bytes& silence : {Bytes{}, Bytes{0xDE, 0x00}})
    {
        SCOPED_TRACE(silence.size());
        link.written.clear();
        {
            CTimeOutFuse fuse(proto);
            link.Reply(answer);
            EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), 0);
            EXPECT_FALSE(fuse.Blown());
            link.Reply(silence);
            EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), -4);
            EXPECT_TRUE(fuse.Blown());
            {
                CTimeOutFuse inner(proto); // a nested fuse keeps the outer one's state
                EXPECT_TRUE(inner.Blown());
            }
            // This answer stays queued while the fuse is blown, because the commands that follow
            // send nothing. It is used by the first read after the fuse is gone, which has no
            // reply scripted of its own.
            link.Reply(answer);
            EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), -4);
            EXPECT_EQ(proto.WriteDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), -4);
            // Only the good read and the one that timed out were sent; the two after them returned
            // -4 unsent.
            EXPECT_EQ(link.written.size(), 2u);
        }
        EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), 0);
        EXPECT_EQ(link.written.size(), 3u);
    }
    // No fuse: a time-out does not keep the next command from going out.
    link.Reply({});
    EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), -4);
    link.Reply(answer);
    EXPECT_EQ(proto.ReadDeviceDataImmediate(kSPIControl, 0, 0, buffer, 1), 0);
}

TEST_F(ProtocolTest, BadInterfacesSendNothing)
{
    uint8 buffer[4] = {};
    for (InterfaceDefinition bad : {InterfaceDefinition(4), kNoInterface})
    {
        // A stale byte is put in the input by hand. It is gone after the four calls, so the input
        // is discarded although no frame is sent.
        link.input = {0xEE};
        link.readPos = 0;
        EXPECT_EQ(proto.ReadDeviceDataImmediate(bad, 0, 0, buffer, 1), -16);
        EXPECT_EQ(proto.WriteDeviceDataImmediate(bad, 0, 0, buffer, 1), -16);
        EXPECT_EQ(proto.WriteDeviceData(bad, 0, 0, buffer, 4), -16);
        EXPECT_EQ(proto.ReadDeviceData(bad, 0, 0, buffer, 4), -16);
        EXPECT_EQ(link.Pending(), 0u);
    }
    EXPECT_TRUE(link.written.empty());
    // The refusal comes before anything is logged.
    EXPECT_TRUE(html.isEmpty());

    // The stream form has no interface test: the byte goes as it is.
    std::istringstream in("abcd");
    link.Reply(Resp(0xD3, 0xFC));
    // The interface byte 4 reaches the converter, whose status 0xFC comes back as -17, not the -16
    // of the host's own test.
    EXPECT_EQ(proto.WriteDeviceData(InterfaceDefinition(4), 0, 0, in, 4), -17);
    EXPECT_EQ(link.written.back(), (Bytes{0x93, 0x00, 0x0D, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x04}));
}

TEST_F(ProtocolTest, BufferedDeviceTransfers)
{
    const Bytes ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    link.Reply(Resp(0xD3, 0, {0x00, 0x04}));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xC8, 0));
    link.Reply(Resp(0xCA, 0));
    EXPECT_EQ(proto.WriteDeviceData(kSPIConfig, 1, 0x01020304, ten.data(), 10), 0);
    // The announcement has a 4-byte count where the immediate frame has one byte, so its length is
    // 3 + 1 + 1 + 4 + 4 = 13.
    EXPECT_EQ(link.written[0], (Bytes{0x93, 0x00, 0x0D, 0x02, 0x01, 0x01, 0x02, 0x03, 0x04, 0x00,
                                      0x00, 0x00, 0x0A}));
    EXPECT_EQ(WrittenCodes(), (Bytes{0x93, 0x88, 0x88, 0x88, 0x8A}));
    // The third packet holds the last 2 of the ten bytes: 5 + 2 = 7.
    EXPECT_EQ(link.written[3].size(), 7u);

    link.written.clear();
    link.Reply(Resp(0xD4, 0, {0x00, 0x08}));
    // The answers follow the requests: 8 bytes, the packet size, then the 2 that are left.
    link.Reply(Resp(0xC9, 0, {0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8}));
    link.Reply(Resp(0xC9, 0, {0x00, 0x02, 9, 10}));
    link.Reply(Resp(0xCA, 0));
    Bytes buffer(10, 0);
    EXPECT_EQ(proto.ReadDeviceData(kSPIControl, 0, 0, buffer.data(), 10), 0);
    EXPECT_EQ(buffer, ten);
    EXPECT_EQ(WrittenCodes(), (Bytes{0x94, 0x89, 0x89, 0x8A}));

    // Announcement answers with a bad length: only the buffer write keeps the input.
    const Bytes badLength = RespLen(0xD3, 7, 0, {0x00, 0x04, 0x00});
    link.Reply(badLength);
    EXPECT_EQ(proto.WriteDeviceData(kSPIControl, 0, 0, ten.data(), 10), -5);
    // The 4 header bytes were read and the 3 payload bytes remain. The next command still ends in
    // -5 for its own answer; had it read the leftover 0x00 as a response code, the result would be
    // that of a wrong code.
    EXPECT_EQ(link.Pending(), 3u);
    link.Reply(badLength);
    std::istringstream in("abcdefghij");
    EXPECT_EQ(proto.WriteDeviceData(kSPIControl, 0, 0, in, 10), -5);
    EXPECT_EQ(link.Pending(), 0u);
    link.Reply(RespLen(0xD4, 7, 0, {0x00, 0x04, 0x00}));
    EXPECT_EQ(proto.ReadDeviceData(kSPIControl, 0, 0, buffer.data(), 10), -5);
    EXPECT_EQ(link.Pending(), 0u);
    link.Reply(Resp(0xD3, 0, {0x00, 0x00}));
    // A packet size of 0 could not move any data, so it is refused with -7 before the first
    // packet.
    EXPECT_EQ(proto.WriteDeviceData(kSPIControl, 0, 0, ten.data(), 10), -7);
}

// The base of the model blocks: a minimal model that counts its calls.
class TestBlock : public CConfigBlockIF
{
public:
    using CConfigBlockIF::CConfigBlockIF;
    // The overrides do nothing and touch no link. StreamOutFPGA is not among them, so the test
    // below reaches the base's own version.
    void ClearToFactoryDefaults() override {}
    bool Save(QSettings&) const override { return true; }
    bool Load(QSettings&) override { return true; }
    int StreamIn(const CCommProtocol&) override { return 0; }
    int StreamOut(CCommProtocol&) const override { return 0; }
};

TEST_F(ProtocolTest, ConfigBlockBaseStoresItsIdsAndSendsNothingToTheFPGA)
{
    // The engine is only referred to, never used, by the base.
    alignas(std::max_align_t) static unsigned char engineStorage[64];
    // No engine is constructed in the storage, so only the address of this reference has a
    // meaning. It is enough to check that the block keeps a reference to the engine it was given.
    CCmdEngine& engine = *reinterpret_cast<CCmdEngine*>(engineStorage);
    TestBlock block(engine, 3, 7);
    EXPECT_EQ(&block.mCmdEngine, &engine);
    EXPECT_EQ(block.mFPGAID, 3);
    EXPECT_EQ(block.mBlockID, 7);

    // Calling through a const base reference shows that StreamOutFPGA can be used on a block that
    // must not change.
    const CConfigBlockIF& base = block;
    base.StreamOutFPGA(proto);
    EXPECT_TRUE(link.written.empty());
}
} // namespace
