// Wire-level tests of the simulated converter: frames in, exact answers out.

#include "simwire.h"

#include <algorithm>
#include <random>
#include <string>

using namespace SimCode;

namespace
{
// Builds a fixed-width text field as the wire carries it. The resize pads a short text with the
// fill byte and cuts a long one, so "ABC" at width 8 becomes three letters and five zeros. No
// terminator is added when the text fills the field.
Bytes Text(const std::string& text, size_t width, uint8 fill = 0)
{
    Bytes field(text.begin(), text.end());
    field.resize(width, fill);
    return field;
}

// One row of a table-driven test: the frame sent and every byte expected back. The tests compare
// whole answers, so a wrong length or status fails as surely as wrong data.
struct Exchange
{
    // Streamed into the failure message, since the loop's line number alone would not tell which
    // row failed.
    const char* mWhat;
    Bytes mFrame;
    Bytes mAnswer;
};
} // namespace

// Gives the converter a known identity through its setters, so the read tests depend on no write
// command. The texts differ in how they fill their fields: the 16-character name fills the long
// form exactly, while the assembly and serial IDs are shorter than theirs and show the padding.
class SimIdentityTest : public SimWireTest
{
protected:
    void SetUp() override
    {
        mConverter.SetModuleInfo({0x02, 0x05, 0x01, 0x27, 0x81});
        mConverter.SetModuleTypeID(6);
        mConverter.SetReleaseVersion(3, 14);
        mConverter.SetModuleName("PAV-4K-PLUS-0001");
        mConverter.SetBoardAssemblyID("BA-771");
        mConverter.SetSerialID("ABC");
    }
};

TEST_F(SimIdentityTest, ReadsAnswerTheStoredIdentity)
{
    // Fields answer at fixed widths whatever the text length: "BA-771" comes back as six
    // characters and three zeros. The 8-byte name read returns the first half of the same stored
    // name, "PAV-4K-P", without any sign that it was cut.
    const Exchange cases[] = {
        {"protocol", Frame(kReadProtocolVersion), Ok(kReadProtocolVersion, {0x01})},
        {"module info", Frame(kReadModuleInfo),
         Ok(kReadModuleInfo, {0x02, 0x05, 0x01, 0x27, 0x81})},
        {"type", Frame(kReadModuleTypeID), Ok(kReadModuleTypeID, {0x06})},
        {"release", Frame(kReadReleaseVersion), Ok(kReadReleaseVersion, {3, 14})},
        {"name 8", Frame(kReadModuleName), Ok(kReadModuleName, Text("PAV-4K-P", 8))},
        {"name 16", Frame(kReadModuleName16), Ok(kReadModuleName16, Text("PAV-4K-PLUS-0001", 16))},
        {"assembly", Frame(kReadBoardAssemblyID), Ok(kReadBoardAssemblyID, Text("BA-771", 9))},
        {"serial", Frame(kReadSerialID), Ok(kReadSerialID, Text("ABC", 8))},
    };
    for (const Exchange& c : cases)
        EXPECT_EQ(Ask(c.mFrame), c.mAnswer) << c.mWhat;
}

TEST_F(SimIdentityTest, WritesStoreWhatTheReadsReturn)
{
    // Eight characters fill the serial field, so this write carries no padding at all. The answer
    // to a successful write has a status but no payload.
    EXPECT_EQ(Ask(Frame(kWriteSerialID, Text("XYZ12345", 8))), Ok(kWriteSerialID));
    // Five bytes of text, the last two being one UTF-8 character, padded with four zeros to nine.
    // The getter below must return the five bytes unchanged and without the padding.
    EXPECT_EQ(Ask(Frame(kWriteBoardAssemblyID, Text("caf\xC3\xA9", 9))), Ok(kWriteBoardAssemblyID));
    EXPECT_EQ(Ask(Frame(kWriteModuleTypeID, {0x20})), Ok(kWriteModuleTypeID));
    EXPECT_EQ(Ask(Frame(kWriteReleaseVersion, {2, 7})), Ok(kWriteReleaseVersion));

    EXPECT_EQ(Ask(Frame(kReadSerialID)), Ok(kReadSerialID, Text("XYZ12345", 8)));
    EXPECT_EQ(mConverter.BoardAssemblyID(), "caf\xC3\xA9");
    EXPECT_EQ(Ask(Frame(kReadModuleTypeID)), Ok(kReadModuleTypeID, {0x20}));
    EXPECT_EQ(Ask(Frame(kReadReleaseVersion)), Ok(kReadReleaseVersion, {2, 7}));
}

// The name has one store and two widths. A write is told apart by its payload length, 16 or 8
// bytes, under the same command code, while the reads have a code for each width.
TEST_F(SimIdentityTest, BothNameFormsShareOneField)
{
    // The long form fills the 16 bytes; the short form replaces the name whole.
    EXPECT_EQ(Ask(Frame(kWriteModuleName, Text("ZUNT-FULL-12G", 16))), Ok(kWriteModuleName));
    // "ZUNT-FULL-12G" has 13 characters, and the short read stops after the eighth.
    EXPECT_EQ(Ask(Frame(kReadModuleName)), Ok(kReadModuleName, Text("ZUNT-FUL", 8)));
    EXPECT_EQ(Ask(Frame(kWriteModuleName, Text("TULVA", 8))), Ok(kWriteModuleName));
    // Bytes 8 to 15 must be zero now. If the short write replaced only the first eight bytes, the
    // "L-12G" of the previous name would still follow "TULVA" here.
    EXPECT_EQ(Ask(Frame(kReadModuleName16)), Ok(kReadModuleName16, Text("TULVA", 16)));
}

// Unset fields read as 0xFF in every byte, which keeps them distinct from an empty text padded
// with zeros. The read itself still succeeds with an OK status.
TEST_F(SimWireTest, AFreshConverterReportsUnsetFields)
{
    EXPECT_EQ(Ask(Frame(kReadSerialID)), Ok(kReadSerialID, Bytes(8, 0xFF)));
    EXPECT_EQ(Ask(Frame(kReadModuleName16)), Ok(kReadModuleName16, Bytes(16, 0xFF)));
    EXPECT_EQ(Ask(Frame(kReadBoardAssemblyID)), Ok(kReadBoardAssemblyID, Bytes(9, 0xFF)));
    EXPECT_EQ(Ask(Frame(kReadModuleTypeID)), Ok(kReadModuleTypeID, {0xFF}));
    EXPECT_EQ(Ask(Frame(kReadReleaseVersion)), Ok(kReadReleaseVersion, {0xFF, 0xFF}));
}

TEST_F(SimWireTest, MalformedAndUnknownFramesAreRefused)
{
    // Length errors are answered under the command's own code with a bad count status. That covers
    // a wrong payload size as well as an inner count that disagrees with the bytes present: the
    // data packet announces 3 bytes and brings 2, the immediate write announces 2 and brings 1.
    // Codes the converter does not handle get the separate unknown-command response with status 0
    // instead, so a host must look at the code and not only at the status.
    const Exchange cases[] = {
        {"protocol with payload", Frame(kReadProtocolVersion, {0}),
         Refused(kReadProtocolVersion, kStatusBadCmdByteCount)},
        {"serial of 7 bytes", Frame(kWriteSerialID, Bytes(7)),
         Refused(kWriteSerialID, kStatusBadCmdByteCount)},
        {"name of 12 bytes", Frame(kWriteModuleName, Bytes(12)),
         Refused(kWriteModuleName, kStatusBadCmdByteCount)},
        {"packet count off", Frame(kSendData, {0x00, 0x03, 1, 2}),
         Refused(kSendData, kStatusBadCmdByteCount)},
        {"immediate write count off", Frame(kWriteDeviceDataImmediate, {1, 0, 0, 0, 0, 0, 2, 9}),
         Refused(kWriteDeviceDataImmediate, kStatusBadCmdByteCount)},
        {"empty module-type header", Frame(kWriteModuleInfo),
         Refused(kWriteModuleInfo, kStatusBadCmdByteCount)},
        {"subblock write", Frame(0x8F, Bytes(6)), Answer(kUnknownCommandResponse, 0)},
        {"subblock read", Frame(0x90, Bytes(6)), Answer(kUnknownCommandResponse, 0)},
        {"past the table", Frame(0xA4), Answer(kUnknownCommandResponse, 0)},
    };
    for (const Exchange& c : cases)
        EXPECT_EQ(Ask(c.mFrame), c.mAnswer) << c.mWhat;
}

// Framing works on a byte stream, not on writes: a frame may arrive in pieces, and one write may
// hold several frames.
TEST_F(SimWireTest, FramesAreAnsweredOnlyWhenWhole)
{
    const Bytes frame = Frame(kReadProtocolVersion);
    // Sends all bytes but the last, one per write. Each must be kept and leave the converter
    // silent, so that the last byte alone completes the frame.
    for (size_t i = 0; i + 1 < frame.size(); ++i)
        EXPECT_TRUE(Ask({frame[i]}).empty());
    EXPECT_EQ(Ask({frame.back()}), Ok(kReadProtocolVersion, {1}));

    // Two frames in one write, behind line noise the converter skips.
    const Bytes noise{0x00, 0x41, 0x7F, 0x80, 0x00, 0x01};
    // The first three noise bytes have the top bit clear. The next three look like a frame header,
    // but their length field says 1, less than the three bytes of code and length that a frame
    // starts with, so they cannot begin a frame either. Both real frames behind them are then
    // answered in order.
    EXPECT_EQ(Ask(Cat({noise, Frame(kReadModuleTypeID), Frame(kReadProtocolVersion)})),
              Cat({Ok(kReadModuleTypeID, {0xFF}), Ok(kReadProtocolVersion, {1})}));
    // All six bytes count as discarded, including the false header, and no byte of the real frames
    // does.
    EXPECT_EQ(mConverter.DiscardedBytes(), noise.size());

    const auto frames = mConverter.Frames();
    // One frame came byte by byte and two came in a single write. The assertion must stop the test
    // on a wrong count, because the next line indexes the list.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], frame);
    EXPECT_EQ(mConverter.FramesWithCode(kReadModuleTypeID).size(), 1u);
}

// A module-type header sent over the wire sets up the FPGAs and config blocks that other tests add
// through setters.
TEST_F(SimWireTest, ModuleTypeHeaderDefinesBlocks)
{
    // One FPGA (id 1, bus 0xFF, device 3) with blocks 0 (0x10, 32 bytes) and 2 (0x40, 4 bytes).
    const Bytes header{0x01, 0x01, 0x02, 0xFF, 0x03, 0x00, 0x00, 0x10,
                       0x00, 0x20, 0x02, 0x00, 0x40, 0x00, 0x04};
    // The length field counts the whole frame: 3 bytes of code and length plus the 15 of the
    // header give 0x12. In the header, five bytes describe the FPGA and its block count, and each
    // block adds five more: its ID, a 16-bit address and a 16-bit size, high byte first.
    const Bytes frame = Frame(kWriteModuleInfo, header);
    EXPECT_EQ(frame.size(), 0x12u);
    EXPECT_EQ(Ask(frame), Ok(kWriteModuleInfo));
    EXPECT_EQ(mConverter.ModuleTypeHeader(), header);
    EXPECT_EQ(mConverter.ConfigBlock(1, 0).size(), 32u);
    EXPECT_EQ(mConverter.ConfigBlock(1, 2).size(), 4u);
    // Stops the test if the FPGA is missing, since the next line dereferences the result.
    ASSERT_TRUE(mConverter.FPGA(1));
    EXPECT_EQ(mConverter.FPGA(1)->mDeviceId, 3);

    // A header whose counts overrun it is kept as sent and changes nothing.
    const Bytes broken{0x01, 0x05, 0x03, 0x00, 0x00, 0x00};
    // The broken header names FPGA 5 with three blocks, which would need 15 bytes of block
    // entries, but a single byte is left after the bus and device bytes. It has to be parsed
    // completely before FPGA 5 may appear.
    EXPECT_EQ(Ask(Frame(kWriteModuleInfo, broken)),
              Refused(kWriteModuleInfo, kStatusInvalidConfigData));
    EXPECT_EQ(mConverter.ModuleTypeHeader(), broken);
    EXPECT_FALSE(mConverter.FPGA(5));
}

// One FPGA, ID 0 on interface 1 and device 0, with a 10-byte block 0. The packet size of 4 does
// not divide 10, so a full transfer takes packets of 4, 4 and 2 and exercises the short last one.
class SimBlockTest : public SimWireTest
{
protected:
    void SetUp() override
    {
        mConverter.AddFPGA(0, 1, 0);
        mConverter.AddConfigBlock(0, 0, 10);
        mConverter.SetPacketSize(4);
    }

    // No value is zero, so stored data cannot be mistaken for a block that was never written.
    const Bytes mData{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

// Follows the whole transfer protocol in both directions: a command opens the transfer with FPGA,
// block and 16-bit byte count, its answer announces the packet size, packets move the data, and
// the transfer-complete command closes it.
TEST_F(SimBlockTest, WriteAndReadBackInPackets)
{
    EXPECT_EQ(Ask(Frame(kWriteConfigData, {0, 0, 0x00, 0x0A})), Ok(kWriteConfigData, {0x00, 0x04}));
    EXPECT_EQ(Ask(DataPacket({1, 2, 3, 4})), Ok(kSendData));
    EXPECT_EQ(Ask(DataPacket({5, 6, 7, 8})), Ok(kSendData));
    EXPECT_EQ(Ask(DataPacket({9, 10})), Ok(kSendData));
    // All ten bytes have arrived, yet the block still holds zeros. Packets go to a buffer, and
    // only the closing command copies it into the block.
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), Bytes(10, 0)) << "stored only when complete";
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), mData);

    EXPECT_EQ(Ask(Frame(kReadConfigData, {0, 0, 0x00, 0x0A})), Ok(kReadConfigData, {0x00, 0x04}));
    EXPECT_EQ(Ask(Frame(kRequestData, {0x00, 0x04})), Ok(kRequestData, {0x00, 0x04, 1, 2, 3, 4}));
    // A request may ask for less than the packet size, and the read position moves by what was
    // delivered. After 4 and 3 bytes, three remain.
    EXPECT_EQ(Ask(Frame(kRequestData, {0x00, 0x03})), Ok(kRequestData, {0x00, 0x03, 5, 6, 7}));
    // Asks for 4 with 3 left. The count in the answer is the real one, so the host learns the end
    // of the data from it.
    EXPECT_EQ(Ask(Frame(kRequestData, {0x00, 0x04})), Ok(kRequestData, {0x00, 0x03, 8, 9, 10}));
    // A read has to be closed as well, or the transfer stays open.
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));
    EXPECT_FALSE(mConverter.TransferOpen());
}

TEST_F(SimBlockTest, BadTransfersAreRefused)
{
    // None of these rows opens a transfer, so the last three meet the converter without one. The
    // two checks on IDs have statuses of their own; a size of 11 for the 10-byte block is reported
    // as invalid config data.
    const Exchange cases[] = {
        {"unknown FPGA", Frame(kWriteConfigData, {7, 0, 0, 10}),
         Refused(kWriteConfigData, kStatusBadFPGAID)},
        {"unknown block", Frame(kReadConfigData, {0, 3, 0, 10}),
         Refused(kReadConfigData, kStatusBadConfigBlockID)},
        {"larger than the block", Frame(kWriteConfigData, {0, 0, 0, 11}),
         Refused(kWriteConfigData, kStatusInvalidConfigData)},
        {"packet without transfer", DataPacket({1}), Refused(kSendData, kStatusInvalidConfigData)},
        {"request without transfer", Frame(kRequestData, {0, 1}),
         Refused(kRequestData, kStatusInvalidConfigData)},
        {"complete without transfer", Frame(kTransferComplete),
         Refused(kTransferComplete, kStatusInvalidConfigData)},
    };
    for (const Exchange& c : cases)
        EXPECT_EQ(Ask(c.mFrame), c.mAnswer) << c.mWhat;

    // Packets over the announced size, and data past the announced count.
    Ask(Frame(kWriteConfigData, {0, 0, 0, 6}));
    // Five bytes exceed the packet size of 4. The packet is refused as a whole and the transfer
    // stays open, which is why the next four bytes are accepted as the first.
    EXPECT_EQ(Ask(DataPacket({1, 2, 3, 4, 5})), Refused(kSendData, kStatusBadCmdByteCount));
    EXPECT_EQ(Ask(DataPacket({1, 2, 3, 4})), Ok(kSendData));
    // This packet is small enough, but 4 bytes taken plus 3 make 7, over the announced 6. The
    // status differs from that of an oversized packet.
    EXPECT_EQ(Ask(DataPacket({5, 6, 7})), Refused(kSendData, kStatusInvalidConfigData));
    // Closing before every byte arrived stores nothing.
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Refused(kTransferComplete, kStatusInvalidConfigData));
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), Bytes(10, 0));
}

// Covers the edges of a transfer: a count of zero, and replies shorter than the host asked for.
TEST_F(SimBlockTest, EmptyTransfersAndShortDataReplies)
{
    // A transfer of zero bytes is opened like any other and is complete at once, so it can be
    // closed without a packet.
    EXPECT_EQ(Ask(Frame(kWriteConfigData, {0, 0, 0, 0})), Ok(kWriteConfigData, {0, 4}));
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));

    mConverter.SetConfigBlock(0, 0, mData);
    // Caps each data reply below both the request and the packet size: 4 bytes asked, 3 delivered.
    mConverter.SetDataReplyLimit(uint16(3));
    Ask(Frame(kReadConfigData, {0, 0, 0, 10}));
    EXPECT_EQ(Ask(Frame(kRequestData, {0, 4})), Ok(kRequestData, {0, 3, 1, 2, 3}));
    mConverter.SetDataReplyLimit(uint16(0));
    // Seven bytes are still unread, so the empty reply comes from the limit and not from the end
    // of the data. A host loop that waits for progress meets an OK status with a count of 0 here.
    EXPECT_EQ(Ask(Frame(kRequestData, {0, 4})), Ok(kRequestData, {0, 0}));
}

TEST_F(SimBlockTest, ParametersAddressBytesOfTheBlock)
{
    // The payload is FPGA, block, 16-bit offset, 16-bit count and then the data. Unlike a buffered
    // transfer, the bytes are in the block as soon as this one command is answered.
    EXPECT_EQ(Ask(Frame(kWriteConfigParameter, {0, 0, 0x00, 0x03, 0x00, 0x02, 0xAA, 0xBB})),
              Ok(kWriteConfigParameter));
    // The parentheses around the braced list are needed: the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), (Bytes{0, 0, 0, 0xAA, 0xBB, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Ask(Frame(kReadConfigParameter, {0, 0, 0x00, 0x04, 0x00, 0x01})),
              Ok(kReadConfigParameter, {0x00, 0x01, 0xBB}));
    // The offset 9 is inside the block, but 9 + 2 = 11 runs past its 10 bytes. The read is refused
    // rather than shortened.
    EXPECT_EQ(Ask(Frame(kReadConfigParameter, {0, 0, 0x00, 0x09, 0x00, 0x02})),
              Refused(kReadConfigParameter, kStatusInvalidConfigData));

    int hooked = 0;
    // Adds 1 for the call plus both IDs, so the sum is 1 only after a single call for FPGA 0 and
    // block 0.
    mConverter.SetBlockWriteHook([&](CSimConverter&, uint8 fpga, uint8 block)
                                 { hooked += 1 + fpga + block; });
    Ask(Frame(kWriteConfigParameter, {0, 0, 0, 0, 0, 1, 7}));
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(Ask(Frame(kRefreshConfig, {0, 0})), Ok(kRefreshConfig));
    EXPECT_EQ(Ask(Frame(kRefreshConfig, {0, 1})), Refused(kRefreshConfig, kStatusBadConfigBlockID));
    // The refresh of unknown block 1 was refused and must not be counted.
    EXPECT_EQ(mConverter.RefreshCount(), 1);
}

// Checks the order of the two callbacks after a block write: the write hook first, correcting the
// stored data, then the model, which derives registers from the corrected block. In the other
// order the register would show 9 instead of 3 after the second write.
TEST_F(SimBlockTest, ModelBehaviourFollowsWhatTheConverterKept)
{
    // The model mirrors byte 0 into status register 5; the converter keeps
    // no value above 3 there.
    mConverter.SetBlockWriteHook(
        [](CSimConverter& sim, uint8, uint8)
        {
            Bytes block = sim.ConfigBlock(0, 0);
            // The explicit int is needed because a uint8 and an int literal give std::min two
            // different types to deduce from.
            block[0] = static_cast<uint8>(std::min<int>(block[0], 3));
            // Stores the corrected block from inside the hook. This neither calls the hook again
            // without end nor adds a run of the model, as the count of 3 below shows.
            sim.SetConfigBlock(0, 0, block);
        });
    int runs = 0;
    // Setting the behaviour runs it once immediately, so the registers match the block before any
    // command arrives.
    mConverter.SetModelBehaviour(
        [&runs](CSimConverter& sim)
        {
            ++runs;
            sim.SetRegister(1, 0, 5, sim.ConfigBlock(0, 0)[0]);
        });
    EXPECT_EQ(runs, 1) << "the status follows from the start";

    Ask(Frame(kWriteConfigParameter, {0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(mConverter.Register(1, 0, 5), 2);
    Ask(Frame(kWriteConfigData, {0, 0, 0, 4}));
    Ask(DataPacket({9, 0, 0, 0}));
    Ask(Frame(kTransferComplete));
    EXPECT_EQ(mConverter.Register(1, 0, 5), 3);
    // One run at setup, one for the parameter write and one for the completed transfer. Opening
    // the transfer and sending its packet add none, since the block has not changed yet.
    EXPECT_EQ(runs, 3);

    // A refused write changes nothing the model reports.
    Ask(Frame(kWriteConfigParameter, {0, 0, 0, 9, 0, 2, 1, 1}));
    // Offset 9 with 2 bytes overruns the block, so neither the data nor the run count may move.
    EXPECT_EQ(runs, 3);
}

// Helpers for firmware images, which use the same packets and closing command as config blocks but
// are kept as separate image records.
class SimImageTest : public SimWireTest
{
protected:
    // Sends an image in packets of the given size; returns the answers.
    Bytes SendImage(const Bytes& image, size_t packet)
    {
        Bytes answers;
        for (size_t at = 0; at < image.size(); at += packet)
        {
            // The last packet is cut at the end of the image: 1000 bytes in packets of 256 leave
            // 232 for the fourth.
            Bytes part(image.begin() + at, image.begin() + std::min(image.size(), at + packet));
            answers = Cat({answers, Ask(DataPacket(part))});
        }
        return answers;
    }

    // A repeatable pattern in which neighbouring bytes differ. The cast keeps the low eight bits,
    // so byte 37 is 259 - 256 = 3.
    Bytes Image(size_t size)
    {
        Bytes image(size);
        for (size_t i = 0; i < size; ++i)
            image[i] = static_cast<uint8>(i * 7);
        return image;
    }
};

TEST_F(SimImageTest, ControllerImagesAreStoredWhenClosed)
{
    mConverter.SetPacketSize(256);
    const Bytes image = Image(1000);
    // The announced size is 0x03E8 = 1000, and the answer gives the packet size 0x0100 = 256, both
    // high byte first.
    EXPECT_EQ(Ask(Frame(kCNCAppFirmwareUpdate, {0x03, 0xE8})),
              Ok(kCNCAppFirmwareUpdate, {0x01, 0x00}));
    EXPECT_EQ(SendImage(image, 256),
              Cat({Ok(kSendData), Ok(kSendData), Ok(kSendData), Ok(kSendData)}));
    // Every byte has arrived, but no image exists before the closing command.
    EXPECT_FALSE(mConverter.LastImage(ESimImageKind::kCNCApp));
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));
    auto stored = mConverter.LastImage(ESimImageKind::kCNCApp);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mData, image);
    EXPECT_EQ(stored->mAnnouncedSize, 1000u);

    // An announcement left open by the next one is dropped.
    Ask(Frame(kSafeBootFirmwareUpdate, {0x00, 0x10}));
    // Sends 8 of the 16 announced bytes, so this transfer is unfinished when the next announcement
    // arrives.
    SendImage(Image(8), 8);
    Ask(Frame(kSafeBootFirmwareUpdate, {0x00, 0x04}));
    SendImage(Image(4), 4);
    Ask(Frame(kTransferComplete));
    // The controller image and the second safe-boot image. The abandoned first safe-boot transfer
    // leaves no record, and none of its bytes appear in front of the new ones.
    ASSERT_EQ(mConverter.Images().size(), 2u);
    EXPECT_EQ(mConverter.LastImage(ESimImageKind::kSafeBoot)->mData, Image(4));
}

// Each image record carries the address data of its announcement, so a later lookup can tell
// images for different devices apart.
TEST_F(SimImageTest, FPGAAndLUTImagesKeepTheirTargets)
{
    mConverter.SetPacketSize(16);
    // FPGA images may come in packets larger than the size announced.
    Ask(Frame(kFPGAFirmwareUpdate, {0x02, 0x01, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}));
    // 64 bytes in one packet against an announced packet size of 16. A config block transfer
    // refuses such a packet.
    EXPECT_EQ(SendImage(Image(64), 64), Ok(kSendData));
    Ask(Frame(kTransferComplete));
    // The lookup key is interface 2, device 1 and start address 0x00100000, the first six bytes of
    // the announcement. The last four are the size, 0x40 = 64.
    auto fpga = mConverter.FPGAImage(2, 1, 0x100000);
    ASSERT_TRUE(fpga);
    EXPECT_EQ(fpga->mData, Image(64));

    // After three bytes of interface and device numbers come three 32-bit values, high byte first:
    // start address 0x60000, size 0x20 = 32 and register address 0x80100.
    const Bytes lut{0x01, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x20, 0x00, 0x08, 0x01, 0x00};
    EXPECT_EQ(Ask(Frame(kLUTFirmwareUpdate, lut)), Ok(kLUTFirmwareUpdate, {0x00, 0x10}));
    SendImage(Image(32), 16);
    int hooked = 0;
    // Installed after the packets but before the closing command, which is early enough because
    // the hook runs when the image is stored. It may change the converter it is called from, here
    // by putting the image size into a register.
    mConverter.SetImageHook(
        [&](CSimConverter& converter, const CSimImage& image)
        {
            ++hooked;
            converter.SetRegister(1, 0, 3, static_cast<uint8>(image.mData.size()));
        });
    Ask(Frame(kTransferComplete));
    auto table = mConverter.LastImage(ESimImageKind::kLUT);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->mInterface, 1);
    EXPECT_EQ(table->mLutDevice, 1);
    EXPECT_EQ(table->mStartAddress, 0x60000u);
    EXPECT_EQ(table->mLutRegisterAddress, 0x80100u);
    EXPECT_EQ(table->mData.size(), 32u);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(mConverter.Register(1, 0, 3), 32);
}

// Both FPGAs share interface 1 and device 0, so only the bus value, 0x0002 or 0x0010, can tell
// which version to return.
TEST_F(SimWireTest, RevisionReadsFindTheFPGAByItsBus)
{
    mConverter.AddFPGA(0, 1, 0, 0x0002);
    mConverter.SetFPGAVersion(0, 3, 7);
    mConverter.AddFPGA(1, 1, 0, 0x0010);
    mConverter.SetFPGAVersion(1, 4, 1);
    mConverter.AddLUT(0, 1, 1, 0x60000);
    mConverter.SetLUTVersion(0, 1, 2, 9);

    EXPECT_EQ(Ask(Frame(kReadFPGAFirmwareVersion, {1, 0, 0x00, 0x02})),
              Ok(kReadFPGAFirmwareVersion, {3, 7}));
    EXPECT_EQ(Ask(Frame(kReadFPGAFirmwareVersion, {1, 0, 0x00, 0x10})),
              Ok(kReadFPGAFirmwareVersion, {4, 1}));
    // The bus value exists, but on interface 1. All parts of the address must match.
    EXPECT_EQ(Ask(Frame(kReadFPGAFirmwareVersion, {2, 0, 0x00, 0x02})),
              Refused(kReadFPGAFirmwareVersion, kStatusBadFPGAID));
    // The address sent is 0x60001, one above the 0x60000 given to AddLUT, and still finds that
    // table.
    EXPECT_EQ(Ask(Frame(kReadLUTFirmwareVersion, {1, 0, 1, 0x00, 0x06, 0x00, 0x01})),
              Ok(kReadLUTFirmwareVersion, {2, 9}));
    EXPECT_EQ(Ask(Frame(kReadLUTFirmwareVersion, {1, 0, 2, 0x00, 0x06, 0x00, 0x01})),
              Refused(kReadLUTFirmwareVersion, kStatusBadFPGAID));
}

// Immediate access moves register bytes inside one command: interface, device, 32-bit address and
// an 8-bit count, with no transfer to open or close.
TEST_F(SimWireTest, ImmediateRegisterAccess)
{
    mConverter.SetRegister(1, 0, 3, 0x2A);
    EXPECT_EQ(Ask(Frame(kReadDeviceDataImmediate, {0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01})),
              Ok(kReadDeviceDataImmediate, {0x01, 0x2A}));
    EXPECT_EQ(Ask(Frame(kWriteDeviceDataImmediate,
                        {0x01, 0x00, 0x00, 0x08, 0x01, 0x00, 0x02, 0x81, 0x82})),
              Ok(kWriteDeviceDataImmediate));
    // The two data bytes go to consecutive addresses from 0x80100 on.
    EXPECT_EQ(mConverter.Register(1, 0, 0x80100), 0x81);
    EXPECT_EQ(mConverter.Register(1, 0, 0x80101), 0x82);
    // Starts one address early, at 0x800FF. A register never written reads as 0 and does not make
    // the read fail.
    EXPECT_EQ(Ask(Frame(kReadDeviceDataImmediate, {0x01, 0x00, 0x00, 0x08, 0x00, 0xFF, 0x03})),
              Ok(kReadDeviceDataImmediate, {0x03, 0x00, 0x81, 0x82}));
    // A count of zero is valid and returns just the count.
    EXPECT_EQ(Ask(Frame(kReadDeviceDataImmediate, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})),
              Ok(kReadDeviceDataImmediate, {0x00}));
    EXPECT_EQ(Ask(Frame(kReadDeviceDataImmediate, {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01})),
              Refused(kReadDeviceDataImmediate, kStatusBadFPGAID));

    // A status register that mirrors a setting: the hook runs before each read.
    mConverter.SetRegisterReadHook(
        [](CSimConverter& converter, uint8 interfaceId, uint8 device, uint32, uint32) {
            converter.SetRegister(interfaceId, device, 0x10,
                                  converter.Register(1, 0, 0x80100) ^ 0xFF);
        });
    // Register 0x10 was never set directly. The hook computes it during this read as 0x81 ^ 0xFF =
    // 0x7E, so it must run before the answer is built.
    EXPECT_EQ(Ask(Frame(kReadDeviceDataImmediate, {0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01})),
              Ok(kReadDeviceDataImmediate, {0x01, 0x7E}));
}

// Buffered access uses the packet protocol of the config blocks, but with a 32-bit address and a
// 32-bit count.
TEST_F(SimWireTest, BufferedRegisterTransfers)
{
    mConverter.SetPacketSize(4);
    const Bytes address{0x00, 0x00, 0x20, 0x00};
    EXPECT_EQ(Ask(Frame(kWriteDeviceData, Cat({{2, 5}, address, {0, 0, 0, 6}}))),
              Ok(kWriteDeviceData, {0, 4}));
    Ask(DataPacket({1, 2, 3, 4}));
    Ask(DataPacket({5, 6}));
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));
    // Six bytes from 0x2000 on end at 0x2005, so this checks the last byte of the short second
    // packet.
    EXPECT_EQ(mConverter.Register(2, 5, 0x2005), 6);

    EXPECT_EQ(Ask(Frame(kReadDeviceData, Cat({{2, 5}, address, {0, 0, 0, 6}}))),
              Ok(kReadDeviceData, {0, 4}));
    EXPECT_EQ(Ask(Frame(kRequestData, {0, 4})), Ok(kRequestData, {0, 4, 1, 2, 3, 4}));
    // Four bytes asked, two left: the count shrinks as it does for config blocks.
    EXPECT_EQ(Ask(Frame(kRequestData, {0, 4})), Ok(kRequestData, {0, 2, 5, 6}));
    EXPECT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));
    EXPECT_EQ(Ask(Frame(kWriteDeviceData, Cat({{4, 0}, address, {0, 0, 0, 1}}))),
              Refused(kWriteDeviceData, kStatusBadFPGAID));
}

TEST_F(SimWireTest, ResetAndAbortDropAnOpenTransfer)
{
    int resets = 0;
    mConverter.SetResetHook([&](CSimConverter&) { ++resets; });
    // Both commands must close the transfer, but only the reset may call the hook and raise the
    // reset count, hence the expected 1 after two rounds.
    for (uint8 code : {kAbort, kReset})
    {
        Ask(Frame(kSafeBootFirmwareUpdate, {0x00, 0x01}));
        // Makes sure there is something to drop; otherwise the check after the command would prove
        // nothing.
        EXPECT_TRUE(mConverter.TransferOpen());
        EXPECT_EQ(Ask(Frame(code)), Ok(code));
        EXPECT_FALSE(mConverter.TransferOpen());
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(mConverter.ResetCount(), 1);
}

// Arbitrary bytes must never break the converter: it answers or stays silent.
TEST_F(SimWireTest, SurvivesRandomInput)
{
    // With an FPGA and a block present, random commands can get past the ID checks and reach the
    // code that handles data.
    mConverter.AddFPGA(0, 1, 0);
    mConverter.AddConfigBlock(0, 0, 64);
    // The fixed seed repeats the same input on every run, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round)
    {
        Bytes bytes(random() % 40);
        for (uint8& byte : bytes)
            byte = static_cast<uint8>(random());
        // About half of the inputs get the top bit that a command code needs. Pure noise would
        // mostly be skipped before it reached a command.
        if (!bytes.empty() && random() % 2)
            bytes[0] |= 0x80;
        if (bytes.size() >= 3 && random() % 2)
        {
            bytes[1] = 0;
            // Sets the length field to the real size, so that many inputs form one whole frame and
            // are carried out instead of waiting for more bytes.
            bytes[2] = static_cast<uint8>(bytes.size());
        }
        Ask(bytes);
    }
    // The last round may leave an unfinished frame that still waits for bytes. Its 16-bit length
    // can ask for at most 0xFFFF, so this many zeros complete it, and the zeros left over are
    // skipped as noise. The protocol read must then be answered, its last byte being version 1.
    EXPECT_EQ(Ask(Cat({Bytes(0xFFFF, 0), Frame(kReadProtocolVersion)})).back(), 1);
}
