#include "pastthedoor.h"

#include <QTimer>

// A panel's own timer reading through the engine its status read is handed:
// it would read while a job or a discovery owns the link.
void PlantedPanel::Plant()
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this,
            [this]
            {
                uint8 value = 0;
                StatusEngine().PeekData(kSPIControl, 0, 208, value); // the road
            });
}
