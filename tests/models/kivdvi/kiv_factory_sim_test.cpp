// A simulated converter of the KIV family comes with the block its factory
// stored, as a real one does: the block a fresh block object packs.

#include <gtest/gtest.h>

#include "blockrig.h"
#include "models/kiv/kivblock.h"
#include "models/kivdp/kivdpblock.h"
#include "models/kivdvi/kivdviblock.h"
#include "models/kivdvi/kivsdiblock.h"
#include "simmodels.h"

namespace
{

template <class Block> Bytes FreshBlock()
{
    OfflineEngine offline;
    const Block block(offline.mEngine, 0, 0);
    Bytes image(Block::kBlockSize);
    for (unsigned short i = 0; i < image.size(); ++i)
        image[i] = block.GetConfigByte(i);
    return image;
}

Bytes SimulatedBlock(ModuleTypeID type)
{
    CSimConverter sim;
    EXPECT_TRUE(SetUpModelConverter(sim, type));
    EXPECT_TRUE(AttachSimModel(sim, type));
    return sim.ConfigBlock(0, 0);
}

} // namespace

TEST(KivFactorySim, AFreshConverterStoresItsFactoryBlock)
{
    const struct
    {
        const char* name;
        ModuleTypeID type;
        Bytes factory;
    } cases[] = {
        {"KIV", kKivModuleType, FreshBlock<CVik>()},
        {"KIV-DP", kKivDpModuleType, FreshBlock<CKivDp>()},
        {"KIV-DVI", kKivDviModuleType, FreshBlock<CKivDvi>()},
        {"KIV-HDMI", kKivHdmiModuleType, FreshBlock<CKivHdmi>()},
        {"KIV-SDI", kKivSdiModuleType, FreshBlock<CKivSdi>()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SimulatedBlock(c.type), c.factory);
    }
}
