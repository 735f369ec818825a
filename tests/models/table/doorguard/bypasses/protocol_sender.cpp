#include "pastthedoor.h"

// A receiver of the protocol's command-log lines, handed the protocol that
// sent them as its sender(), to write with.
void PlantedPanel::Plant()
{
    const auto write = [this] { dynamic_cast<CCommProtocol*>(sender())->ResetModule(); };
    const CCommProtocol& lines = Engine()->mProtocol;
    QObject::connect(&lines, &CCommProtocol::CommandProtocol, this, write); // the road
}
