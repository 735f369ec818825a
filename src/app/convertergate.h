#pragma once

#include "app/converterid.h"
#include "base/vyrtypes.h"

class MainWindow;

// What a write that goes after a wait was made for: the converter, and how
// many times the window had lost a converter (found it not answering, or let
// it go) when the write was made; made while the converter did not answer,
// it waits across a silence already.
struct CWriteMadeFor
{
    CConverterId to;
    uint64 breaks = 0;
    bool inSilence = false;
};

// The gate before every write that reaches a converter after a wait: a
// change's store released by its pause, a write owed (a put-back, a
// restore, the storage check's settings, a slot's erase) and a change held
// for an FPGA. A box can be swapped behind its adapter at any time, also
// between two status reads with no answer lost: the converter that answers
// is asked its serial number and module type in the act under way, by the
// window's one identity read (the one its tries after a silence ask), and
// both are compared with the converter the write was made for, not with
// the one the window believes connected. Another converter answering is
// connected as new and written nothing. A converter whose serial number is
// unset cannot be told from another of its kind: it is written what was
// made for it only while the window has lost no converter since (no
// silence, no reconnection came between).
class CConverterGate
{
public:
    explicit CConverterGate(MainWindow& window) : mWindow(window) {}

    // A write made now, for the converter connected now.
    CWriteMadeFor MadeForNow() const;

    enum class Verdict
    {
        kPass,         // the converter it was made for answers: it may go
        kNotAnswering, // the converter left the identity read without an answer we can use
        kAnother,      // another converter answers (it is connected as new), or is connected
        kNotTellable,  // one with no serial number, after a converter was lost since
        kNotSent,      // no converter, or the link is another's: nothing was asked
    };
    // Asks in an act under way (or one of its own) whether a write made for
    // madeFor may go now. The identity is read once an act.
    Verdict Ask(const CWriteMadeFor& madeFor);

private:
    MainWindow& mWindow;
};
