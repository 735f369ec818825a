#pragma once

#include <QString>

// How a write of the door goes out (flags).
struct CWriteHow
{
    enum Flags : unsigned
    {
        kStored = 0,      // the block as the converter keeps it: applied and stored
        kLive = 1,        // its live registers only (a drag's values; a later write stores them)
        kThenRefresh = 2, // the window reads the converter back and shows it after the write
        kOwnWrite = 4,    // the panel's own write, not a user's change: nothing is said of it
    };
};

// What the door's writes came to, from the best to the worst: an act that
// writes whole settings (a preset, the factory settings) says what its
// writes came to, not what its other exchanges did (an FPGA's probe
// answered is no write).
enum class WriteCame
{
    kNothing,    // no write went
    kWritten,    // the converter took it
    kHeld,       // held, to be written when the converter can take it
    kNotDone,    // not written, for the reason given (an FPGA that does not answer)
    kNotSent,    // not sent: the converter does not answer, or the link is taken
    kUnanswered, // the converter left it without an answer we can use
    kRefused,    // the converter refused it
};

// What several writes came to, as one: the worst.
struct CWritesOutcome
{
    WriteCame came = WriteCame::kNothing;
    // For kHeld and kNotDone: why, in words ("the converter's FPGA does not
    // answer").
    QString why;
    // A store of these writes was left without an answer we can use: the
    // converter's storage, read once it answers again, settles it.
    bool inDoubt = false;

    void Add(WriteCame write, const QString& writeWhy)
    {
        if (write < came)
            return;
        came = write;
        why = writeWhy;
    }
};
