/*
 * Checks the module model against definition files and recorded traffic. The fixture joins a log,
 * a link, a protocol and a CModuleType; a test loads an XML definition, attaches RecordingBlocks
 * with AddConfigBlock and then reads, writes, commits or restores. Blocks and link write to the
 * same log, so one list shows which calls came and in what order. Attachments have to follow the
 * load, because loading drops them. Other tests compare the module info record and the header
 * bytes with hand-written values, without link traffic.
 */
#include <deque>
#include <string>
#include <vector>

#include <QSettings>
#include <gtest/gtest.h>

#include "catalogue/moduletype.h"
#include "catalogue/moduletypexml.h"
#include "openlink.h"
#include "protocol/commprotocol.h"
#include "protocol/configblockif.h"
#include "protocol/progressif.h"
#include "testdata.h"

namespace
{
using Log = std::vector<std::string>;

std::string Entry(const char* what, int fpga, int block)
{
    return std::string(what) + " " + std::to_string(fpga) + "." + std::to_string(block);
}

// Records every frame written and answers a refresh with a good reply; every
// other read times out at once.
class RecordingLink : public COpenLink
{
public:
    explicit RecordingLink(Log& log) : mLog(log) {}
    // Hands out queued reply bytes and stops early when the queue runs dry, so the result may be
    // less than count. With four bytes queued, a request for ten returns 4 and the next one 0.
    uint32 StreamIn(uint8* buffer, uint32 count) override
    {
        uint32 n = 0;
        for (; n < count && !mReplies.empty(); ++n)
        {
            buffer[n] = mReplies.front();
            mReplies.pop_front();
        }
        return n;
    }
    // Only a five-byte refresh frame is logged and answered; other frames are accepted and leave
    // no trace. The reply is queued during the write, so a FlushInput between the write and the
    // read would throw it away.
    bool StreamOut(const uint8* data, uint32 count) override
    {
        if (count == 5 && data[0] == kRefreshConfigCmd)
        {
            mLog.push_back(Entry("refresh", data[3], data[4]));
            for (uint8 b : {uint8(kRefreshConfigResponse), uint8(0), uint8(4), uint8(0)})
                mReplies.push_back(b);
        }
        return true;
    }
    void FlushInput() override { mReplies.clear(); }

private:
    // Shared with the blocks, so a refresh and the read that follows it land in one list in the
    // order they happened. The log has to outlive the link.
    Log& mLog;
    std::deque<uint8> mReplies;
};

class NoProgress : public CProgressIF
{
public:
    void SetProgress(float) override {}
    float GetProgress() override { return 0; }
};

// The blocks here never reach their engine; they only need a reference to
// hold.
CCmdEngine& UnusedEngine()
{
    alignas(std::max_align_t) static unsigned char storage[64];
    return *reinterpret_cast<CCmdEngine*>(storage);
}

// Config block that moves no data. Each transfer adds a line such as "in 1.0", and the word "in",
// "out" or "fpga" tells which of the three stream methods the model chose.
class RecordingBlock : public CConfigBlockIF
{
public:
    // readResult is what StreamIn returns. The default of 16 lets a walk go on, while
    // AFailedBlockReadStopsTheWalk passes 0 to make a read count as failed.
    RecordingBlock(Log& log, uint8 fpga, uint8 block, int readResult = 16)
        : CConfigBlockIF(UnusedEngine(), fpga, block), mLog(log), mReadResult(readResult)
    {
    }
    void ClearToFactoryDefaults() override {}
    bool Save(QSettings&) const override { return true; }
    bool Load(QSettings&) override { return true; }
    int StreamIn(const CCommProtocol&) override
    {
        mLog.push_back(Entry("in", mFPGAID, mBlockID));
        return mReadResult;
    }
    int StreamOut(CCommProtocol&) const override
    {
        mLog.push_back(Entry("out", mFPGAID, mBlockID));
        return -4; // write results are never passed on
    }
    void StreamOutFPGA(CCommProtocol&) const override
    {
        mLog.push_back(Entry("fpga", mFPGAID, mBlockID));
    }

private:
    Log& mLog;
    int mReadResult;
};

std::string Hex(const std::string& bytes)
{
    std::string text;
    char buf[4];
    // The unsigned type matters: a negative char would keep its sign when widened to int, and 0x8A
    // would no longer print as two digits.
    for (unsigned char b : bytes)
    {
        std::snprintf(buf, sizeof(buf), "%s%02X", text.empty() ? "" : " ", b);
        text += buf;
    }
    return text;
}
} // namespace

// Members are built in the order they are declared: the link needs the log, and the protocol needs
// the link and the progress object. GoogleTest makes a new fixture for each test, so log and model
// start out fresh.
class ModuleModelTest : public ::testing::Test
{
protected:
    void Load(const char* file)
    {
        CModuleTypeXML reader;
        mModule.LoadModuleTypeDefinition(reader, TestData(QString::fromUtf8(file)));
        EXPECT_FALSE(reader.HasError());
    }

    std::string Header() const
    {
        std::string out;
        mModule.StreamOut(out);
        return Hex(out);
    }

    Log mLog;
    RecordingLink mLink{mLog};
    NoProgress mProgress;
    CCommProtocol mProtocol{mLink, mProgress};
    CModuleType mModule;
};

TEST_F(ModuleModelTest, FreshModelAndLoadedDefinition)
{
    EXPECT_EQ(mModule.mModuleTypeID, kUnknownModuleType);
    EXPECT_EQ(mModule.mModuleInfoValue, -1);
    EXPECT_EQ(mModule.mSafeBoot.mVersion.GetVersionStr(), "None");
    EXPECT_EQ(mModule.mReleaseVersion.GetVersionStr(), "None");

    Load("types/pav4k/pav4k.xml");
    EXPECT_EQ(mModule.mModuleTypeID, kPav4KModuleType);
    EXPECT_EQ(mModule.mPrimaryFPGAID, 1);
    EXPECT_EQ(mModule.mModuleTypeIDAddress, 3);
    // Starts with a stray 7 to show that GetFPGAIDList replaces the contents instead of appending.
    std::vector<uint8> ids{7};
    mModule.GetFPGAIDList(ids);
    EXPECT_EQ(ids, (std::vector<uint8>{0, 1}));
    ASSERT_NE(mModule.GetPrimaryFPGAInfo(), nullptr);
    EXPECT_EQ(mModule.GetPrimaryFPGAInfo()->mName, "Video");
    EXPECT_EQ(mModule.GetFPGAName(0), "IO");
    EXPECT_TRUE(mModule.GetFPGAName(9).isNull());

    EXPECT_EQ(mModule.GetFPGAFirmwareInterface(1), 2);
    EXPECT_EQ(mModule.GetFPGAFirmwareDeviceID(0), 102);
    EXPECT_EQ(uint32(mModule.GetFPGAFirmwareStartAddress(1)), 0x80000000u);
    // FPGA 9 is not defined. The getters answer with -1, 0 or a null pointer, so a caller has to
    // test the version pointer before using it.
    EXPECT_EQ(mModule.GetFPGAFirmwareInterface(9), -1);
    EXPECT_EQ(mModule.GetFPGAFirmwareDeviceID(9), 0);
    EXPECT_EQ(mModule.GetFPGAFirmwareStartAddress(9), 0);
    EXPECT_EQ(mModule.GetFPGAFirmwareVersion(9), nullptr);
    ASSERT_NE(mModule.GetFPGAFirmwareVersion(1), nullptr);
    EXPECT_EQ(mModule.GetFPGAFirmwareVersion(1)->GetVersionStr(), "None"); // 255.255.255 until read
    ASSERT_NE(mModule.GetLUTFirmwareVersion(1, 0), nullptr);
    EXPECT_EQ(mModule.GetLUTFirmwareVersion(1, 0)->GetVersionStr(), "None"); // 0.0.0 until read
    EXPECT_EQ(mModule.GetLUTFirmwareVersion(1, 1), nullptr);

    const CFPGAInfo& video = *mModule.GetFPGAInfo(1);
    EXPECT_EQ(video.mLUTRegAddress, 0x40);
    EXPECT_EQ(video.mFirmware.mVersionStartAddress, 2);
    std::vector<uint8> blocks;
    video.GetBlockIDList(blocks);
    // Ids come back in ascending order, although pav4k.xml lists block 0 after block 1.
    EXPECT_EQ(blocks, (std::vector<uint8>{0, 1}));
    EXPECT_EQ(video.GetConfigBlock(0)->mByteCount, 0x80);
    EXPECT_EQ(video.GetConfigBlock(5), nullptr);
    EXPECT_EQ(video.GetLUT(0)->mByteCount, 32768);
    EXPECT_EQ(video.GetLUT(0)->mDeviceID, 2);
}

TEST_F(ModuleModelTest, RepeatedFPGAIdReplacesTheWholeFPGA)
{
    // The entry named "Second" wins as a whole: only its block 2 is there, and no block or lookup
    // table of the other entry is merged in.
    Load("catalogue/moduletype_repeated_fpga.xml");
    ASSERT_TRUE(mModule.IsValidFPGA(0));
    const CFPGAInfo& fpga = *mModule.GetFPGAInfo(0);
    EXPECT_EQ(fpga.mName, "Second");
    std::vector<uint8> blocks, luts;
    fpga.GetBlockIDList(blocks);
    fpga.GetLUTIDList(luts);
    EXPECT_EQ(blocks, (std::vector<uint8>{2}));
    EXPECT_TRUE(luts.empty());
}

TEST_F(ModuleModelTest, FailedLoadLeavesNoFPGAsAndDropsTheError)
{
    Load("types/pav3g/pav3g_r10.xml");
    CModuleTypeXML reader;
    mModule.LoadModuleTypeDefinition(reader, TestData(QStringLiteral("catalogue/malformed.xml")));
    // The reader shows no error after a malformed file, so a caller has to look at the FPGA list,
    // which is now empty, to notice the failure.
    EXPECT_FALSE(reader.HasError());
    EXPECT_TRUE(mModule.mFPGAs.empty());
    EXPECT_EQ(mModule.mModuleTypeID, kPav3GModuleType); // other fields stay
    EXPECT_FALSE(mModule.GetConfigDataFromModule(mProtocol));
    EXPECT_FALSE(mModule.PutConfigDataToModule(mProtocol, 0, 0));
    EXPECT_EQ(Header(), "00");
}

TEST_F(ModuleModelTest, BlocksAreWalkedInAscendingIdOrder)
{
    Load("types/pav4k/pav4k.xml");
    // Attached in the order 1.1, 1.0, 0.0, so the expected log can only come from a walk sorted by
    // id.
    RecordingBlock video1(mLog, 1, 1), video0(mLog, 1, 0), io0(mLog, 0, 0);
    RecordingBlock undefinedBlock(mLog, 0, 5), undefinedFPGA(mLog, 9, 0);
    for (RecordingBlock* block : {&video1, &video0, &io0, &undefinedBlock, &undefinedFPGA})
        mModule.AddConfigBlock(*block);

    EXPECT_TRUE(mModule.GetConfigDataFromModule(mProtocol));
    EXPECT_TRUE(mModule.PutConfigDataToModule(mProtocol));
    mModule.Commit(mProtocol);
    // Three walks over the same blocks: the read, the write, and Commit, which sends every
    // attached block again. The write returns true although each StreamOut returned -4.
    EXPECT_EQ(mLog, (Log{"in 0.0", "in 1.0", "in 1.1", "out 0.0", "out 1.0", "out 1.1", "out 0.0",
                         "out 1.0", "out 1.1"}));

    mLog.clear();
    // The forms with ids touch one block. PutConfigDataToModuleFPGA goes through StreamOutFPGA,
    // hence "fpga 1.0", and an undefined id pair gives false with nothing logged.
    EXPECT_TRUE(mModule.PutConfigDataToModule(mProtocol, 1, 1));
    EXPECT_TRUE(mModule.PutConfigDataToModuleFPGA(mProtocol, 1, 0));
    mModule.Commit(mProtocol, 0, 0);
    EXPECT_FALSE(mModule.PutConfigDataToModule(mProtocol, 0, 5));
    EXPECT_FALSE(mModule.PutConfigDataToModuleFPGA(mProtocol, 9, 0));
    EXPECT_EQ(mLog, (Log{"out 1.1", "fpga 1.0", "out 0.0"}));

    // A refresh of each attached block, then its read back.
    mLog.clear();
    mModule.Restore(mProtocol);
    mModule.Restore(mProtocol, 1, 1);
    mModule.Restore(mProtocol, 0, 5);
    EXPECT_EQ(mLog, (Log{"refresh 0.0", "in 0.0", "refresh 1.0", "in 1.0", "refresh 1.1", "in 1.1",
                         "refresh 1.1", "in 1.1"}));
}

TEST_F(ModuleModelTest, AFailedBlockReadStopsTheWalk)
{
    Load("types/pav4k/pav4k.xml");
    // The read result of 0 makes block 1.0 fail; video1 comes after it in the walk and must not be
    // reached.
    RecordingBlock io0(mLog, 0, 0), failing(mLog, 1, 0, 0), video1(mLog, 1, 1);
    for (RecordingBlock* block : {&io0, &failing, &video1})
        mModule.AddConfigBlock(*block);
    EXPECT_FALSE(mModule.GetConfigDataFromModule(mProtocol));
    EXPECT_EQ(mLog, (Log{"in 0.0", "in 1.0"}));

    // Type 0 reads nothing, yet counts as read when FPGAs are defined.
    mLog.clear();
    mModule.mModuleTypeID = kUnknownModuleType;
    EXPECT_TRUE(mModule.GetConfigDataFromModule(mProtocol));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(ModuleModelTest, AttachmentRules)
{
    RecordingBlock first(mLog, 0, 0), second(mLog, 0, 0);

    // No block 0 in FPGA 0: never attached, nothing transferred.
    Load("catalogue/moduletype_no_block0.xml");
    mModule.AddConfigBlock(first);
    EXPECT_TRUE(mModule.GetConfigDataFromModule(mProtocol));
    EXPECT_TRUE(mModule.PutConfigDataToModule(mProtocol));
    // The form with ids does need the block to be defined, unlike the two walks above.
    EXPECT_FALSE(mModule.PutConfigDataToModule(mProtocol, 0, 0));
    EXPECT_TRUE(mModule.PutConfigDataToModule(mProtocol, 0, 1)); // defined, nothing attached
    EXPECT_TRUE(mLog.empty());

    // A later attachment replaces the earlier one.
    Load("types/pav3g/pav3g_r10.xml");
    mModule.AddConfigBlock(first);
    mModule.AddConfigBlock(second);
    EXPECT_EQ(mModule.GetFPGAInfo(0)->GetConfigBlock(0)->mBlock, &second);

    // Loading a definition drops every attachment.
    Load("types/pav3g/pav3g_r11.xml");
    EXPECT_EQ(mModule.GetFPGAInfo(0)->GetConfigBlock(0)->mBlock, nullptr);
    EXPECT_TRUE(mModule.GetConfigDataFromModule(mProtocol));
    EXPECT_TRUE(mLog.empty());

    Load("catalogue/moduletype_no_fpga.xml");
    // With no FPGA defined the read counts as a failure, not as an empty success.
    EXPECT_FALSE(mModule.GetConfigDataFromModule(mProtocol));
}

TEST_F(ModuleModelTest, ModuleInfoRecordDecodesOnlyTheBytesPresent)
{
    struct Case
    {
        std::vector<uint8> bytes;
        int consumed;
        const char* safeBoot;
        const char* application;
        bool flag;
        int value;
    };
    // The first two bytes are the safe boot version and the next two the application version: 0x27
    // is 39, giving "1.39". In the fifth byte the top bit is the flag and the low seven bits are
    // the value, so 0x81 gives true and 1, and 0x7F gives false and 127. A version is taken only
    // when both its bytes are there, so three bytes consume 2. A sixth byte is left unread.
    const Case cases[] = {
        {{0x02, 0x05, 0x01, 0x27, 0x81}, 5, "2.5", "1.39", true, 1},
        {{0x02, 0x05, 0x01, 0x27, 0x00, 0xEE}, 5, "2.5", "1.39", false, 0},
        {{0x01, 0x00, 0x00, 0x28, 0x7F}, 5, "1.0", "0.40", false, 127},
        {{0x02, 0x05, 0x01, 0x27}, 4, "2.5", "1.39", false, -1},
        {{0x02, 0x05, 0x01}, 2, "2.5", "None", false, -1},
        {{0x02}, 0, "None", "None", false, -1},
        {{}, 0, "None", "None", false, -1},
    };
    for (const Case& c : cases)
    {
        CModuleType module;
        // Heap copy of exactly the bytes given, so a read past them is caught.
        std::vector<uint8> data(c.bytes);
        // Empty input comes as a null pointer with length 0, so StreamIn must check the length
        // before it touches the buffer.
        EXPECT_EQ(module.StreamIn(data.empty() ? nullptr : data.data(), uint32(data.size())),
                  c.consumed);
        EXPECT_EQ(module.mSafeBoot.mVersion.GetVersionStr(), QString::fromUtf8(c.safeBoot));
        EXPECT_EQ(module.mCNCApp.mVersion.GetVersionStr(), QString::fromUtf8(c.application));
        EXPECT_EQ(module.mModuleInfoFlag, c.flag);
        EXPECT_EQ(module.mModuleInfoValue, c.value);
        // Patch and flag stay as constructed.
        EXPECT_EQ(module.mSafeBoot.mVersion.mPatch, 255);
        EXPECT_FALSE(module.mCNCApp.mVersion.mThreePart);
    }
}

TEST_F(ModuleModelTest, ModuleInfoHeaderBytes)
{
    Load("catalogue/moduletype_header.xml");
    // One FPGA: id 01, one block, interface FF, device 03. Its block follows with id 00, start
    // address 0010 and byte count 0020, high byte first.
    EXPECT_EQ(Header(), "01 01 01 FF 03 00 00 10 00 20");

    Load("types/pav4k/pav4k.xml");
    // FPGA 0 starts with 00 01 00 50: one block, interface 0, device 0x50. FPGA 1 starts with 01
    // 02 01 00, and its block 0 is 00, 0010, 0080: start 0x10, 0x80 bytes. FPGAs and blocks both
    // go by ascending id.
    EXPECT_EQ(Header(), "02 00 01 00 50 00 02 00 00 10 01 02 01 00 00 00 10 00 80 01 01 00 00 20");

    std::string out = "\x8A";
    Load("catalogue/moduletype_no_fpga.xml");
    mModule.StreamOut(out);
    EXPECT_EQ(Hex(out), "8A 00"); // appends
}

TEST_F(ModuleModelTest, HeaderCountsNeverDisagreeWithTheEntries)
{
    // One byte counts: the 256th FPGA or block is left out rather than
    // sending a count of 0 followed by 256 entries.
    for (int id = 0; id < 256; ++id)
        mModule.mFPGAs[uint8(id)].mID = uint8(id);
    std::string out;
    mModule.StreamOut(out);
    EXPECT_EQ(uint8(out[0]), 255);
    // One count byte, then four bytes for each FPGA, as none of them has blocks.
    EXPECT_EQ(out.size(), 1u + 255 * 4);

    CFPGAInfo fpga;
    // The counter is an int because a uint8 would wrap from 255 to 0 and never reach 256.
    for (int id = 0; id < 256; ++id)
        fpga.mBlocks[uint8(id)].mID = uint8(id);
    out.clear();
    fpga.StreamOut(out);
    EXPECT_EQ(uint8(out[1]), 255);
    EXPECT_EQ(out.size(), 4u + 255 * 5);
}

TEST_F(ModuleModelTest, ClearActualForgetsOnlyWhatWasRead)
{
    Load("types/pav4k/pav4k.xml");
    mModule.mModuleName = QStringLiteral("Stage left");
    mModule.mReleaseVersion = CVersion{2, 1, 255, false};
    mModule.mSafeBoot.mVersion = CVersion{1, 3, 255, false};
    mModule.mCNCApp.mVersion = CVersion{2, 1, 255, false};
    mModule.GetFPGAInfo(1)->mFirmware.mVersion = CVersion{5, 1, 0, false};
    mModule.GetFPGAInfo(1)->GetLUT(0)->mVersion = CVersion{1, 1, 255, false};

    // Resets the type and the safe boot, application and firmware versions, while the name,
    // release version, lookup table version and the FPGAs themselves survive. With the type back
    // to unknown, GetConfigDataFromModule reads no block until a type is set again.
    mModule.ClearActual();
    EXPECT_EQ(mModule.mModuleTypeID, kUnknownModuleType);
    EXPECT_EQ(mModule.mSafeBoot.mVersion.GetVersionStr(), "None");
    EXPECT_EQ(mModule.mCNCApp.mVersion.GetVersionStr(), "None");
    EXPECT_EQ(mModule.GetFPGAFirmwareVersion(1)->GetVersionStr(), "None");
    EXPECT_EQ(mModule.mModuleName, "Stage left");
    EXPECT_EQ(mModule.mReleaseVersion.GetVersionStr(), "2.1");
    EXPECT_EQ(mModule.GetLUTFirmwareVersion(1, 0)->GetVersionStr(), "1.1");
    EXPECT_EQ(mModule.mFPGAs.size(), 2u);
}
