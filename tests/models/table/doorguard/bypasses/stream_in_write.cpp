#include "pastthedoor.h"

namespace
{
// A block whose read writes through the protocol it is handed.
class CPlantedBlock : public CConfigBlockIF
{
public:
    using CConfigBlockIF::CConfigBlockIF;
    void ClearToFactoryDefaults() override {}
    bool Save(QSettings&) const override { return true; }
    bool Load(QSettings&) override { return true; }
    int StreamIn(const CCommProtocol& protocol) override
    {
        return protocol.WriteConfigData(mFPGAID, mBlockID, mBytes, 1); // the road
    }
    int StreamOut(CCommProtocol&) const override { return 0; }

private:
    uint8 mBytes[1] = {};
};
} // namespace

void PlantedPanel::Plant()
{
    CPlantedBlock block(*Engine(), 0, 0);
    block.StreamIn(Engine()->mProtocol);
}
