#include "pastthedoor.h"

// A write owed whose function keeps the block of the connection it was owed
// on: once that converter is let go, the block is gone, and a later
// connection's block is another.
void PlantedPanel::Plant()
{
    CConfigBlockIF* kept = ConfigBlock();
    NewOwedWrite(QString(), QString(), [kept](CConfigBlockIF&) { return kept != nullptr; }); // the road
}
