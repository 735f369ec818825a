#include "pastthedoor.h"

#include <QTimer>

// The pause a change waits in, stopped through the timer the door shows: the
// change would wait past its pause, for the window's next flush.
void PlantedPanel::Plant()
{
    PendingWrite* pending = NewPendingWrite(100, [] { return true; });
    pending->Start();
    pending->Timer()->stop(); // the road
}
