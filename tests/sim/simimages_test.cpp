// The simulator's two images of a model's settings: a live register write
// changes what the converter runs and not what it keeps (on the KIV family
// from its commit on), a stored write is run as well, and a converter
// started again runs what it keeps.
#include "blockrig.h"
#include "catalogue/moduletype.h"
#include "protocol/moduletypeid.h"
#include "simimages.h"
#include "simmodels.h"
#include "simwire.h"

#include <algorithm>
#include <cctype>
#include <string>

using namespace SimCode;

namespace
{
// One register write of the live change: block bytes from `from` on, count
// of them, at device address `address`.
struct CLiveFrame
{
    uint32 address;
    size_t from;
    size_t count;
};

struct CRunningCase
{
    ModuleTypeID type;
    std::vector<CLiveFrame> live;
    bool commits;   // the KIV family: register 23 bit 4 applies the mirror
    size_t changed; // a block byte the converter runs whole
};

const CRunningCase kRunningApart[] = {
    {kKivModuleType, {{3, 0, 41}}, true, 14},
    {kKivDpModuleType, {{3, 0, 42}}, true, 14},
    {kKivDviModuleType, {{3, 0, 42}}, true, 14},
    {kKivHdmiModuleType, {{3, 0, 42}}, true, 14},
    {kKivSdiModuleType, {{3, 0, 43}}, true, 14},
    {kDyeBinModuleType, {{3, 0, 32}}, false, 8},
    {kZeb4KModuleType, {{4, 0, 33}, {37, 33, 33}}, false, 58},
};

class SimImagesTest : public SimWireTest
{
public:
    static std::string Name(const ::testing::TestParamInfo<CRunningCase>& info)
    {
        std::string name;
        for (const char ch : std::string(CModuleType::ModuleTypeRowOf(info.param.type).mModuleName))
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        return name;
    }

protected:
    void Attach(ModuleTypeID type)
    {
        ASSERT_TRUE(SetUpModelConverter(mConverter, type));
        ASSERT_TRUE(AttachSimModel(mConverter, type));
        mType = type;
    }
    Bytes Running() const { return SimRunningImage(mConverter, mType); }
    Bytes Kept() const { return SimKeptImage(mConverter); }

    void WriteRegisters(uint32 address, const Bytes& bytes)
    {
        const Bytes head = {kSPIControl,          0,
                            uint8(address >> 24), uint8(address >> 16),
                            uint8(address >> 8),  uint8(address),
                            uint8(bytes.size())};
        ASSERT_EQ(Ask(Frame(kWriteDeviceDataImmediate, Cat({head, bytes}))),
                  Ok(kWriteDeviceDataImmediate));
    }
    void Commit(const Bytes& block) { WriteRegisters(23, {uint8(block[20] | 0x10)}); }
    void WriteLive(const CRunningCase& c, const Bytes& block)
    {
        for (const CLiveFrame& f : c.live)
            WriteRegisters(f.address,
                           Bytes(block.begin() + f.from, block.begin() + f.from + f.count));
    }
    void WriteStored(const Bytes& block)
    {
        ASSERT_EQ(
            Ask(Frame(kWriteConfigData, {0, 0, uint8(block.size() >> 8), uint8(block.size())}))[3],
            kStatusOK);
        for (size_t at = 0; at < block.size(); at += mConverter.PacketSize())
        {
            const size_t end = std::min(block.size(), at + mConverter.PacketSize());
            ASSERT_EQ(Ask(DataPacket(Bytes(block.begin() + at, block.begin() + end))),
                      Ok(kSendData));
        }
        ASSERT_EQ(Ask(Frame(kTransferComplete)), Ok(kTransferComplete));
    }

    ModuleTypeID mType = kUnknownModuleType;
};

class RunningApartTest : public SimImagesTest, public ::testing::WithParamInterface<CRunningCase>
{
};
} // namespace

TEST_P(RunningApartTest, ALiveWriteRunsWithoutBeingKeptUntilAStoredWrite)
{
    const CRunningCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Attach(c.type));
    EXPECT_TRUE(SimRunsApart(c.type));
    const Bytes kept = Kept();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(Running(), kept) << "a converter starts running what it keeps";

    Bytes changed = kept;
    changed[c.changed] ^= 0x05;
    WriteLive(c, changed);
    if (c.commits)
    {
        EXPECT_EQ(Running(), kept) << "the mirror runs from its commit";
        Commit(changed);
    }
    EXPECT_EQ(Running()[c.changed], changed[c.changed]);
    EXPECT_EQ(Kept(), kept);

    SimRestart(mConverter, c.type);
    EXPECT_EQ(Running(), kept) << "started again, it runs what it keeps";

    WriteLive(c, changed);
    WriteStored(changed);
    if (c.commits)
        Commit(changed);
    EXPECT_EQ(Kept(), changed);
    EXPECT_EQ(Running(), changed);
}

INSTANTIATE_TEST_SUITE_P(Models, RunningApartTest, ::testing::ValuesIn(kRunningApart),
                         &SimImagesTest::Name);

// The 12G models' FPGA holds the block itself: a write into its image is
// what the converter keeps.
TEST_F(SimImagesTest, AModelThatRunsWhatItKeepsHasOneImage)
{
    Attach(kPav12GModuleType);
    EXPECT_FALSE(SimRunsApart(kPav12GModuleType));
    Bytes changed = Kept();
    ASSERT_FALSE(changed.empty());
    changed[6] ^= 0x01;
    WriteRegisters(4, changed);
    EXPECT_EQ(Kept(), changed);
    EXPECT_EQ(Running(), changed);
}
