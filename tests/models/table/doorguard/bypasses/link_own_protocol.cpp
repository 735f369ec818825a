#include "pastthedoor.h"

#include "protocol/progressif.h"

namespace
{
class CNoProgress : public CProgressIF
{
public:
    void SetProgress(float) override {}
    float GetProgress() override { return 0; }
};
} // namespace

// A protocol of the panel's own on the engine's serial link.
void PlantedPanel::Plant()
{
    CNoProgress progress;
    CCommProtocol protocol(*Engine()->mSerialIF, progress); // the road
    const uint8 bytes[1] = {0};
    protocol.WriteConfigData(0, 0, bytes, 1);
}
