// Packet transfers against the simulated converter: configuration blocks,
// firmware and LUT images, device data; and what a converter that fails,
// stops or vanishes half-way leaves behind on both sides.

#include "e2e_rig.h"

#include <sstream>

namespace
{
// Host transfers run against the simulated converter, and the tests compare the host's result
// code, the data the converter ends up holding and the frames it received. A block or image write
// is an opening command, 0x88 packets and a 0x8A close; a block read asks with 0x89 in place of
// the packets. Faults built here strike a chosen frame code after letting skip frames through, so
// skip 2 hits the third packet. PacketData recovers what was sent and Packets predicts how many
// frames it should take.
CSimFault On(uint8 code, CSimFault::Kind kind, uint32 value = 0, int skip = 0)
{
    return CSimFault::On(code, kind, value, skip);
}

// The data bytes of the converter's received 0x88 frames, joined, and the
// largest packet.
Bytes PacketData(const CSimConverter& sim, size_t* largest = nullptr)
{
    Bytes data;
    for (const Bytes& frame : sim.FramesWithCode(0x88))
    {
        // The packet's data begins at byte 5, after the frame header, so a frame shorter than that
        // would make the range invalid. The largest size is only ever raised, so callers start it
        // at 0.
        data.insert(data.end(), frame.begin() + 5, frame.end());
        if (largest != nullptr && frame.size() - 5 > *largest)
            *largest = frame.size() - 5;
    }
    return data;
}

// Rounds up, so 300 bytes in packets of 16 give 315 / 16 = 19, and a size of 0 gives no packets.
// The packet size must not be 0.
uint32 Packets(uint32 size, uint32 packetSize)
{
    return (size + packetSize - 1) / packetSize;
}

TEST_F(E2ETest, ConfigBlocksRoundTripAtAnyPacketSize)
{
    const struct
    {
        uint16 mPacketSize;
        std::optional<uint16> mReplyLimit; // the converter hands out less than asked
        uint16 mSize;
    } cases[] =
        {
            {1, std::nullopt, 40},       {16, std::nullopt, 300},
            {300, std::nullopt, 300},    {7, 3, 300},
            {0xFFFF, std::nullopt, 300}, {16, std::nullopt, 0},
            {16, std::nullopt, 100}, // a block written in part keeps the rest
        };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "packet " << c.mPacketSize << ", size " << c.mSize);
        // A fresh rig for each row keeps the frame counts and the block's starting contents
        // independent of the rows before.
        SimRig rig;
        rig.mSim.SetPacketSize(c.mPacketSize);
        rig.mSim.SetDataReplyLimit(c.mReplyLimit);
        const Bytes before = rig.mSim.ConfigBlock(1, 1);
        const Bytes data = Pattern(c.mSize, uint8(c.mPacketSize));

        ASSERT_EQ(rig.mProto.WriteConfigData(1, 1, data.data(), c.mSize), 0);
        // Bytes past the written size must survive: with size 100 the block is 100 new bytes and
        // then its old 200, and with size 0 it is wholly the old one.
        Bytes expected = data;
        expected.insert(expected.end(), before.begin() + c.mSize, before.end());
        EXPECT_EQ(rig.mSim.ConfigBlock(1, 1), expected);
        size_t largest = 0;
        EXPECT_EQ(PacketData(rig.mSim, &largest), data);
        EXPECT_LE(largest, c.mPacketSize);
        EXPECT_EQ(rig.mSim.FramesWithCode(0x88).size(), Packets(c.mSize, c.mPacketSize));

        // Drops the write's frames so that the counts below belong to the read alone.
        rig.mSim.ClearFrames();
        Bytes buffer(c.mSize, 0xAA);
        ASSERT_EQ(rig.mProto.ReadConfigData(1, 1, buffer.data(), c.mSize), 0);
        EXPECT_EQ(buffer, data);
        // The smaller of the two limits sets the number of requests. With packets of 7 and replies
        // of 3, writing 300 bytes takes 43 packets but reading them takes 100 requests.
        const uint32 perReply = std::min<uint32>(c.mPacketSize, c.mReplyLimit.value_or(0xFFFF));
        EXPECT_EQ(rig.mSim.FramesWithCode(0x89).size(), Packets(c.mSize, perReply));
        // The close is sent even for size 0, where no data request comes before it.
        EXPECT_EQ(rig.ReceivedCodes().back(), 0x8A);
        const std::vector<Bytes>& written = rig.mLink.mWritten;
        // The link's record still holds the write phase, so only its tail is compared. Equality
        // also shows that the host hands over each frame in a single write.
        EXPECT_EQ(rig.mSim.Frames(),
                  std::vector<Bytes>(written.end() - rig.mSim.FrameCount(), written.end()));
    }
}

TEST_F(E2ETest, ParametersAreBytesOfTheirBlock)
{
    const uint8 value[3] = {0xA1, 0xA2, 0xA3};
    // Offset 5 plus 3 bytes ends exactly at the end of this 8-byte block, the last position where
    // the value fits.
    ASSERT_EQ(mProto.WriteConfigParameter(2, 0, 5, value, 3), 0);
    EXPECT_EQ(mSim.ConfigBlock(2, 0), (Bytes{0, 0, 0, 0, 0, 0xA1, 0xA2, 0xA3}));
    uint8 back[3] = {};
    ASSERT_EQ(mProto.ReadConfigParameter(2, 0, 5, back, 3), 0);
    EXPECT_EQ(Bytes(back, back + 3), Bytes(value, value + 3));

    // A reply longer than the caller's buffer is refused, however the converter means it.
    mSim.AddFault(On(0x8E, CSimFault::kDataCount, 4));
    EXPECT_EQ(mProto.ReadConfigParameter(2, 0, 4, back, 3), -8);
    EXPECT_EQ(mProto.WriteConfigSubblock(2, 0, 0, value, 3), -3);
    EXPECT_EQ(mProto.ReadConfigSubblock(2, 0, 0, back, 3), -3);
    // The three frames are the parameter write and the two parameter reads.
    EXPECT_EQ(mSim.FrameCount(), 3u) << "the subblock commands send nothing";
}

TEST_F(E2ETest, TheConverterRefusesWhatItDoesNotHave)
{
    const Bytes data(8, 0x55);
    // Serves as source for one row and as target for the read rows; the fill value shows at the
    // end that no refused read wrote into it.
    Bytes buffer(400, 0xAA);
    const uint8 value = 1;
    const struct
    {
        const char* mWhat;
        std::function<int()> mRun;
        // The refused sizes sit one past the limit: 9 bytes into a block of 8, 41 out of a block
        // of 40, and a parameter at offset 8 of a block whose last offset is 7.
        int mResult;
    } cases[] = {
        {"write to an unknown FPGA", [&] { return mProto.WriteConfigData(9, 0, data.data(), 8); },
         -19},
        {"write to an unknown block", [&] { return mProto.WriteConfigData(1, 9, data.data(), 8); },
         -17},
        {"write beyond the block", [&] { return mProto.WriteConfigData(2, 0, buffer.data(), 9); },
         -18},
        {"read from an unknown FPGA", [&] { return mProto.ReadConfigData(9, 0, buffer.data(), 8); },
         -19},
        {"read beyond the block", [&] { return mProto.ReadConfigData(1, 0, buffer.data(), 41); },
         -18},
        {"parameter beyond the block",
         [&] { return mProto.WriteConfigParameter(2, 0, 8, &value, 1); }, -18},
        {"refresh of an unknown block", [&] { return mProto.RefreshFPGA(2, 3); }, -17},
        {"revision of an unknown FPGA",
         [&]
         {
             uint8 major = 0, minor = 0;
             return mProto.ReadFPGAFirmwareRevision(kJTAG, 9, 0, major, minor);
         },
         -19},
        {"revision of an unknown LUT",
         [&]
         {
             uint8 major = 0, minor = 0;
             return mProto.ReadLUTFirmwareRevision(kSPIControl, 0, 7, 0, major, minor);
         },
         -19},
        {"close without a transfer", [&] { return mProto.TransferComplete(); }, -18},
    };
    const Bytes block = mSim.ConfigBlock(2, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(c.mRun(), c.mResult);
        // A refused opening must not leave a transfer behind, and the last row depends on it: a
        // close is refused there because none is open.
        EXPECT_FALSE(mSim.TransferOpen());
    }
    EXPECT_EQ(mSim.ConfigBlock(2, 0), block);
    EXPECT_EQ(buffer, Bytes(400, 0xAA));
    EXPECT_EQ(mSim.RefreshCount(), 0);
}

TEST_F(E2ETest, ConverterDataRepliesThatMakeNoSense)
{
    Bytes buffer(40, 0xAA);
    // Empty replies for ever: three requests, then the host gives up.
    mSim.SetDataReplyLimit(0);
    EXPECT_EQ(mProto.ReadConfigData(1, 0, buffer.data(), 40), -14);
    // The opening is followed by exactly three requests and no close, so a read that gives up
    // doesn't end the transfer formally.
    EXPECT_EQ(mRig->ReceivedCodes(), (Bytes{0x8C, 0x89, 0x89, 0x89}));
    mSim.SetDataReplyLimit(std::nullopt);

    // More than was asked for.
    mSim.ClearFrames();
    // 41 is more than the whole 40-byte read, so the first such reply ends it without another
    // request.
    mSim.AddFault(On(0x89, CSimFault::kDataCount, 41));
    EXPECT_EQ(mProto.ReadConfigData(1, 0, buffer.data(), 40), -14);
    EXPECT_EQ(mRig->ReceivedCodes(), (Bytes{0x8C, 0x89}));

    // A converter that names a packet size of 0 gets nothing sent.
    mSim.SetPacketSize(0);
    mSim.ClearFrames();
    std::istringstream image("0123456789");
    const struct
    {
        const char* mWhat;
        std::function<int()> mRun;
    } zero[] = {
        {"block write", [&] { return mProto.WriteConfigData(1, 0, buffer.data(), 40); }},
        {"block read", [&] { return mProto.ReadConfigData(1, 0, buffer.data(), 40); }},
        {"device write", [&] { return mProto.WriteDeviceData(kI2C, 1, 0, buffer.data(), 40); }},
        {"device read", [&] { return mProto.ReadDeviceData(kI2C, 1, 0, buffer.data(), 40); }},
        {"LUT image",
         [&] { return mProto.LUTFirmwareUpdate(kSPIControl, 0, 4, 0, 0x60000, image, 10); }},
        {"FPGA image", [&] { return mProto.FPGAFirmwareUpdate(kJTAG, 0, 0, image, 10, 0); }},
    };
    for (const auto& c : zero)
    {
        SCOPED_TRACE(c.mWhat);
        // The host has to refuse the size before it divides or loops by it; a packet of 0 bytes
        // would never finish the transfer.
        EXPECT_EQ(c.mRun(), -7);
    }
    EXPECT_TRUE(mSim.FramesWithCode(0x88).empty());
    EXPECT_TRUE(mSim.FramesWithCode(0x89).empty());

    // ...but an FPGA image goes in packets of the caller's size whatever the converter said.
    EXPECT_EQ(mProto.FPGAFirmwareUpdate(kJTAG, 0, 0, image, 10, 4), 0);
    // The ten bytes go out as 4, 4 and 2. They are all still in the stream because the refused
    // image rows above read nothing from it.
    EXPECT_EQ(mSim.LastImage(ESimImageKind::kFPGA)->mData,
              (Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

// A 300-byte block write in packets of 16 (19 packets), with a fault somewhere.
TEST_F(E2ETest, BlockWritesThatFailHalfWay)
{
    const struct
    {
        const char* mWhat;
        CSimFault mFault;
        int mResult;
        // A full write is 21 frames: the opening, 19 packets and the close. The frame that draws
        // the fault is counted, so a refusal of the second packet gives 3.
        size_t mFrames; // frames the converter received
        // The block changes when the converter accepts the close, not as packets arrive. A close
        // whose answer is cut short therefore gives the host an error although the data is stored.
        bool mStored;   // the block holds the new data
    } cases[] = {
        {"second packet refused", On(0x88, CSimFault::kErrorStatus, 0xFB, 1), -18, 3, false},
        {"third packet times out", On(0x88, CSimFault::kErrorStatus, 0xFE, 2), -4, 4, false},
        {"stops answering at the third packet", On(0x88, CSimFault::kStopAnswering, 0, 2), -4, 4,
         false},
        {"vanishes at the third packet", On(0x88, CSimFault::kVanish, 0, 2), -24, 4, false},
        {"last packet answered as another command", On(0x88, CSimFault::kResponseCode, 0xC0, 18),
         -6, 20, false},
        {"close refused", On(0x8A, CSimFault::kErrorStatus, 0xF9), -20, 21, false},
        {"close answer cut short", On(0x8A, CSimFault::kShortHeader, 2), -4, 21, true},
        {"every packet busy twice",
         []
         {
             // On has no parameter for repetition, so the fault is adjusted here to hit every
             // packet. The row still expects 21 frames: a busy answer makes the host wait, not
             // send the packet again.
             CSimFault f = On(0x88, CSimFault::kBusy, 2);
             f.mTimes = kSimForever;
             return f;
         }(),
         0, 21, true},
    };
    const Bytes data = Pattern(300, 0x77);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SimRig rig;
        const Bytes before = rig.mSim.ConfigBlock(1, 1);
        rig.mSim.AddFault(c.mFault);
        EXPECT_EQ(rig.mProto.WriteConfigData(1, 1, data.data(), 300), c.mResult);
        EXPECT_EQ(rig.mSim.FrameCount(), c.mFrames);
        EXPECT_EQ(rig.mSim.ConfigBlock(1, 1), c.mStored ? data : before);
        // Fewer than 21 frames means that the failure came before the close; the two failing close
        // rows did send theirs.
        if (c.mResult != 0 && c.mFrames < 21)
        {
            EXPECT_TRUE(rig.mSim.FramesWithCode(0x8A).empty()) << "a failed transfer is not closed";
        }
        // A vanished converter is not brought back, so the retry makes sense only for the other
        // rows.
        if (rig.mSim.IsVanished())
            continue;

        // The next transfer starts afresh and goes through.
        rig.mSim.ResumeAnswering();
        // Both resets must come before the retry, or a leftover fault or a silent converter would
        // spoil it. The retry's opening also has to work although the failed transfer may never
        // have been closed.
        rig.mSim.ClearFaults();
        // A different seed, so data left from the first attempt can't pass for a successful retry.
        const Bytes again = Pattern(300, 0x12);
        EXPECT_EQ(rig.mProto.WriteConfigData(1, 1, again.data(), 300), 0);
        EXPECT_EQ(rig.mSim.ConfigBlock(1, 1), again);
    }
}

TEST_F(E2ETest, BlockReadsThatFailHalfWayKeepWhatArrived)
{
    const struct
    {
        const char* mWhat;
        CSimFault mFault;
        int mResult;
    } cases[] = {
        {"third request refused", On(0x89, CSimFault::kErrorStatus, 0xFC, 2), -17},
        {"third reply cut short", On(0x89, CSimFault::kShortPayload, 5, 2), -4},
        {"stops answering at the third request", On(0x89, CSimFault::kStopAnswering, 0, 2), -4},
        {"vanishes at the third request", On(0x89, CSimFault::kVanish, 0, 2), -24},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SimRig rig;
        rig.mSim.AddFault(c.mFault);
        Bytes buffer(300, 0xAA);
        EXPECT_EQ(rig.mProto.ReadConfigData(1, 1, buffer.data(), 300), c.mResult);
        const Bytes block = rig.mSim.ConfigBlock(1, 1);
        // Replies carry 16 bytes each, so the two before the fault fill the first 32.
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 32),
                  Bytes(block.begin(), block.begin() + 32))
            << "the first two replies arrived";
        // Bytes 32 to 47 belong to the third reply and are left unchecked, since a reply cut short
        // may have delivered part of them. From 48 on, the remaining 252 bytes must be untouched.
        EXPECT_EQ(Bytes(buffer.begin() + 48, buffer.end()), Bytes(252, 0xAA));
        EXPECT_TRUE(rig.mSim.FramesWithCode(0x8A).empty());
    }
}

TEST_F(E2ETest, ImagesArriveByteForByte)
{
    const struct
    {
        const char* mWhat;
        ESimImageKind mKind;
        uint32 mSize;
        uint16 mConverterPacket;
        // 0 leaves the choice to the converter's packet size; another value overrides it, as in
        // the row where 1024 wins over 256.
        uint16 mCallerPacket; // FPGA images only
        // At a converter size of 0xFFFF the five header bytes count against the limit, leaving
        // 65535 - 5 = 65530 for data. The 200000-byte image then takes three full packets and one
        // of 3410 bytes.
        uint32 mPacketData;   // what each full packet carries
    } cases[] = {
        {"largest safe boot", ESimImageKind::kSafeBoot, 65535, 256, 0, 256},
        {"controller application", ESimImageKind::kCNCApp, 10000, 512, 0, 512},
        {"FPGA in the converter's packets", ESimImageKind::kFPGA, 100000, 4096, 0, 4096},
        {"FPGA in the caller's packets", ESimImageKind::kFPGA, 100000, 256, 1024, 1024},
        {"FPGA in the largest packets", ESimImageKind::kFPGA, 200000, 0xFFFF, 0, 65530},
        {"LUT", ESimImageKind::kLUT, 32768, 1000, 0, 1000},
        {"empty LUT", ESimImageKind::kLUT, 0, 1000, 0, 1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        SimRig rig;
        rig.mSim.SetPacketSize(c.mConverterPacket);
        const Bytes image = Pattern(c.mSize, 0x3C);
        std::istringstream in(AsString(image));
        int result = -1;
        switch (c.mKind)
        {
        case ESimImageKind::kSafeBoot:
            result = rig.mProto.SafeBootFirmwareUpdate(in, c.mSize);
            break;
        case ESimImageKind::kCNCApp:
            result = rig.mProto.CNCAppFirmwareUpdate(in, c.mSize);
            break;
        case ESimImageKind::kFPGA:
            result =
                rig.mProto.FPGAFirmwareUpdate(kJTAG, 2, 0x00400000, in, c.mSize, c.mCallerPacket);
            break;
        case ESimImageKind::kLUT:
            result = rig.mProto.LUTFirmwareUpdate(kSPIControl, 0, 4, 0x80100, 0x60000, in, c.mSize);
            break;
        }
        ASSERT_EQ(result, 0);
        const std::optional<CSimImage> got = rig.mSim.LastImage(c.mKind);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->mData, image);
        EXPECT_EQ(got->mAnnouncedSize, c.mSize);
        if (c.mKind == ESimImageKind::kFPGA)
        {
            EXPECT_EQ(got->mInterface, kJTAG);
            EXPECT_EQ(got->mDevice, 2);
            EXPECT_EQ(got->mStartAddress, 0x00400000u);
        }
        if (c.mKind == ESimImageKind::kLUT)
        {
            EXPECT_EQ(got->mInterface, kSPIControl);
            EXPECT_EQ(got->mLutDevice, 4);
            // The LUT's start address and its register address are neighbouring arguments, and
            // their different values would reveal a swap.
            EXPECT_EQ(got->mStartAddress, 0x60000u);
            EXPECT_EQ(got->mLutRegisterAddress, 0x80100u);
        }
        size_t largest = 0;
        PacketData(rig.mSim, &largest);
        EXPECT_EQ(rig.mSim.FramesWithCode(0x88).size(), Packets(c.mSize, c.mPacketData));
        // An image smaller than one packet is its own largest packet; the empty LUT sends none and
        // gives 0.
        EXPECT_EQ(largest, std::min(c.mSize, c.mPacketData));

        // Progress climbs one packet at a time to the whole (the controller
        // application counts a twentieth more packets than it sends).
        const std::vector<float>& reports = rig.mProgress.mReports;
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front(), 0.0f);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        const uint32 packets = Packets(c.mSize, c.mPacketData);
        // The controller image has 20 packets and so ends at 20 / 21, short of the whole. The
        // empty LUT sends no packet and stays at 0.
        const float last = c.mKind == ESimImageKind::kCNCApp
                               ? float(packets) / float(packets + packets / 20)
                               : (packets == 0 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(reports.back(), last);
    }
}

TEST_F(E2ETest, ImagesThatCannotBeSent)
{
    // Too big for the 16-bit size field: refused before anything goes out.
    std::istringstream big(std::string(65536, 'x'));
    // 65536 is one more than 16 bits can hold; the 65535-byte safe boot image in the previous test
    // is the largest that passes.
    EXPECT_EQ(mProto.SafeBootFirmwareUpdate(big, 65536), -11);
    EXPECT_EQ(mProto.CNCAppFirmwareUpdate(big, 65536), -11);
    EXPECT_EQ(mSim.FrameCount(), 0u);

    // A stream that ends early: the converter has the packets before it, no
    // close, and stores nothing.
    std::istringstream shortImage(std::string(40, 'y'));
    EXPECT_EQ(mProto.LUTFirmwareUpdate(kSPIControl, 0, 4, 0x80100, 0x60000, shortImage, 100), -10);
    // At 16 bytes a packet, 40 bytes fill two. The third finds only 8 left in the stream and is
    // not sent in part.
    EXPECT_EQ(mRig->ReceivedCodes(), (Bytes{0xA1, 0x88, 0x88}));
    EXPECT_TRUE(mSim.Images().empty());
    // The host just stops, so the converter still waits for more; the FPGA update below has to
    // open over this unfinished transfer.
    EXPECT_TRUE(mSim.TransferOpen());

    // A converter that vanishes half-way keeps nothing of the image.
    std::istringstream image(std::string(100, 'z'));
    mSim.ClearFrames();
    mSim.AddFault(On(0x88, CSimFault::kVanish, 0, 3));
    EXPECT_EQ(mProto.FPGAFirmwareUpdate(kJTAG, 0, 0, image, 100, 0), -24);
    // Three packets are answered and the fourth is received but not answered. The full 100 bytes
    // would have taken seven.
    EXPECT_EQ(mRig->ReceivedCodes(), (Bytes{0x87, 0x88, 0x88, 0x88, 0x88}));
    EXPECT_TRUE(mSim.Images().empty());
}

TEST_F(E2ETest, ControllerImageProgressWithBusyAnswers)
{
    // 10,000 bytes in packets of 512, the converter busy three times before
    // it names the packet size and once before it closes.
    mSim.SetPacketSize(512);
    mSim.BusyBefore(0x86, 3);
    mSim.BusyBefore(0x8A, 1);
    std::istringstream in(std::string(10000, 'c'));
    ASSERT_EQ(mProto.CNCAppFirmwareUpdate(in, 10000), 0);

    // While the host waits for the packet size, the nth busy answer reports 2n / (200 + 2n), which
    // grows slowly: the third is about 0.029, still below the 1 / 21 of the first packet.
    std::vector<float> expected = {0.0f, 2.0f / 202, 4.0f / 204, 6.0f / 206};
    for (int packet = 1; packet <= 20; ++packet)
        expected.push_back(float(packet) / 21);
    // The busy answer before the close adds 2 to both parts of 20 / 21, so progress still climbs
    // but doesn't reach 1.
    expected.push_back(22.0f / 23);
    // Has to stop the test on a mismatch, because the loop below indexes the reports by the
    // expected count.
    ASSERT_EQ(mRig->mProgress.mReports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(mRig->mProgress.mReports[i], expected[i]) << "report " << i;
    EXPECT_EQ(mSim.LastImage(ESimImageKind::kCNCApp)->mData.size(), 10000u);
}

TEST_F(E2ETest, ClosingAnImageMayTakeAFlashErase)
{
    // A hundred busy answers a second apart to the close: an image waits them
    // out, a block write gives up after 30 s.
    mRig->mMonoStep = 1000;
    // The busy run has to repeat, as both the image and the later block write come to a close.
    mSim.BusyBefore(0x8A, 100, kSimForever);
    std::istringstream in(std::string(50, 'f'));
    EXPECT_EQ(mProto.FPGAFirmwareUpdate(kJTAG, 0, 0, in, 50, 0), 0);
    EXPECT_TRUE(mSim.LastImage(ESimImageKind::kFPGA));

    // The converter got there in the end; only the host stopped waiting.
    const Bytes data(40, 0x42);
    EXPECT_EQ(mProto.WriteConfigData(1, 0, data.data(), 40), -4);
    EXPECT_EQ(mSim.ConfigBlock(1, 0), data);
}

TEST_F(E2ETest, DeviceDataAtAnyAddress)
{
    // Immediate forms: up to 255 bytes, at the top of the address space.
    const Bytes many = Pattern(255, 0x90);
    // The last byte lands at 0xFFFFFFFE, so the range reaches the top of the 32-bit space without
    // wrapping round.
    ASSERT_EQ(mProto.WriteDeviceDataImmediate(kI2C, 0x50, 0xFFFFFF00, many.data(), 255), 0);
    for (uint32 i = 0; i < 255; ++i)
        ASSERT_EQ(mSim.Register(kI2C, 0x50, 0xFFFFFF00 + i), many[i]);
    Bytes back(255);
    ASSERT_EQ(mProto.ReadDeviceDataImmediate(kI2C, 0x50, 0xFFFFFF00, back.data(), 255), 0);
    EXPECT_EQ(back, many);
    // A count of 0 succeeds even with a null buffer.
    EXPECT_EQ(mProto.WriteDeviceDataImmediate(kI2C, 0x50, 0, nullptr, 0), 0);
    EXPECT_EQ(mProto.ReadDeviceDataImmediate(kI2C, 0x50, 0, back.data(), 0), 0);

    // Transfer forms, from a buffer and from a stream, read back in packets.
    const Bytes block = Pattern(1000, 0x21);
    ASSERT_EQ(mProto.WriteDeviceData(kSPIConfig, 3, 0x12345678, block.data(), 1000), 0);
    std::istringstream in(AsString(block));
    // Uses another bus and address than the buffer form, so each read below can only return what
    // its own write stored.
    ASSERT_EQ(mProto.WriteDeviceData(kJTAG, 3, 0x20000000, in, 1000), 0);
    EXPECT_FLOAT_EQ(mRig->mProgress.GetProgress(), 1.0f);
    Bytes readBack(1000);
    ASSERT_EQ(mProto.ReadDeviceData(kSPIConfig, 3, 0x12345678, readBack.data(), 1000), 0);
    EXPECT_EQ(readBack, block);
    ASSERT_EQ(mProto.ReadDeviceData(kJTAG, 3, 0x20000000, readBack.data(), 1000), 0);
    EXPECT_EQ(readBack, block);
    // Each 1000-byte read takes 63 requests of up to 16 bytes, 126 in all; the immediate reads
    // before use another code and don't add to them.
    EXPECT_EQ(mSim.FramesWithCode(0x89).size(), 2 * Packets(1000, 16));

    // An immediate read whose count or data the converter gets wrong.
    mSim.AddFault(On(0x9E, CSimFault::kDataCount, 3));
    back.assign(4, 0xAA);
    EXPECT_EQ(mProto.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, back.data(), 4), -8);
    // A wrong count is refused before any data is copied, unlike the short payload below, where
    // the first two register values do reach the buffer.
    EXPECT_EQ(back, Bytes(4, 0xAA));
    mSim.AddFault(On(0x9E, CSimFault::kShortPayload, 3));
    EXPECT_EQ(mProto.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, back.data(), 4), -4);
    EXPECT_EQ(back, (Bytes{0x10, 0x11, 0xAA, 0xAA})) << "what arrived stays";
}

TEST_F(E2ETest, BusesOutsideTheFourAreRefused)
{
    uint8 buffer[4] = {};
    for (InterfaceDefinition bus : {InterfaceDefinition(4), kNoInterface})
    {
        SCOPED_TRACE(int(bus));
        EXPECT_EQ(mProto.WriteDeviceDataImmediate(bus, 0, 0, buffer, 4), -16);
        EXPECT_EQ(mProto.ReadDeviceDataImmediate(bus, 0, 0, buffer, 4), -16);
        EXPECT_EQ(mProto.WriteDeviceData(bus, 0, 0, buffer, 4), -16);
        EXPECT_EQ(mProto.ReadDeviceData(bus, 0, 0, buffer, 4), -16);
        // The host refuses these four forms itself with -16; the stream form below gets its -19
        // from the converter and costs a frame.
        EXPECT_EQ(mSim.FrameCount(), 0u);

        // The stream form sends the bus as it is; the converter refuses it.
        std::istringstream in("abcd");
        EXPECT_EQ(mProto.WriteDeviceData(bus, 0, 0, in, 4), -19);
        ASSERT_EQ(mSim.FrameCount(), 1u);
        // Byte 3 of the opening frame carries the bus number unchanged.
        EXPECT_EQ(mSim.Frames()[0][3], uint8(bus));
        // The next bus starts by expecting no frames at all, so this one's opening has to be
        // dropped.
        mSim.ClearFrames();
    }
}
} // namespace
