// The module model over the wire: every attached block streams to the
// converter and back in ascending FPGA id, then block id, whatever order the
// definition file lists them in.
#include "enginefixture.h"

#include "catalogue/moduletype.h"
#include "catalogue/moduletypexml.h"
#include "simresources.h"

namespace
{
using BlockId = std::pair<uint8, uint8>;

std::vector<BlockId> BlockIdsOf(const std::vector<Bytes>& frames)
{
    std::vector<BlockId> ids;
    for (const Bytes& frame : frames)
        ids.emplace_back(frame.at(3), frame.at(4));
    return ids;
}
} // namespace

TEST_F(EngineTest, ModuleModelStreamsEveryBlockInAscendingIdOrder)
{
    // types/pav4k lists FPGA 1 before FPGA 0, and block 1 before block 0.
    const QString data = QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA"));
    CSimConverter sim;
    ASSERT_EQ(SimConverterFromResources(sim, data, QStringLiteral("PAV-4K")), kSimLoadOk);
    CSimSerialLink link(sim);
    ASSERT_TRUE(link.OpenSerialPort(0));
    CCommProtocol protocol(link, *mEngine);

    CModuleType module;
    CModuleTypeXML reader;
    module.LoadModuleTypeDefinition(reader, data + QStringLiteral("/types/pav4k/pav4k.xml"));
    CTestBlock settings(*mEngine, 1, 0, 128), hdr(*mEngine, 1, 1, 32), routing(*mEngine, 0, 0, 16);
    CTestBlock* blocks[] = {&settings, &hdr, &routing};
    uint8 fill = 1;
    for (CTestBlock* block : blocks)
    {
        module.AddConfigBlock(*block);
        for (uint8& byte : block->mData)
            byte = fill++;
    }
    const std::vector<BlockId> ascending = {{0, 0}, {1, 0}, {1, 1}};

    ASSERT_TRUE(module.PutConfigDataToModule(protocol));
    EXPECT_EQ(BlockIdsOf(sim.FramesWithCode(0x8B)), ascending);
    for (CTestBlock* block : blocks)
        EXPECT_EQ(sim.ConfigBlock(block->mFPGAID, block->mBlockID), block->mData);

    std::vector<Bytes> written;
    for (CTestBlock* block : blocks)
    {
        written.push_back(block->mData);
        block->ClearToFactoryDefaults();
    }
    sim.ClearFrames();
    ASSERT_TRUE(module.GetConfigDataFromModule(protocol));
    EXPECT_EQ(BlockIdsOf(sim.FramesWithCode(0x8C)), ascending);
    for (size_t i = 0; i < std::size(blocks); ++i)
        EXPECT_EQ(blocks[i]->mData, written[i]);
}
