#include "pastthedoor.h"

// A receiver of one of the engine's signals, handed the engine as its
// sender(), to write with.
void PlantedPanel::Plant()
{
    const auto write = [this] { dynamic_cast<CCmdEngine*>(sender())->Set(0, 0); };
    const QObject* engine = Engine(); // the road
    QObject::connect(engine, &QObject::objectNameChanged, this, write);
}
