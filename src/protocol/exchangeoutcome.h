#pragma once

#include <QString>

#include "base/vyrtypes.h"

// What an exchange with the converter came to: one command and its answer,
// or every exchange since a mark. Whoever judges whether the converter
// answers asks this, never the protocol's counters.
enum class ExchangeOutcome : uint8
{
    kNothingSent,   // no frame went out: held back after an earlier failure, or the link is lost
    kAnswered,      // every command got its answer
    kRefused,       // the converter answered with a refusal of its own (an error status,
                    // an unknown command)
    kWithheld,      // a refusal of a reading the caller cannot do without (an identity
                    // read before a write owed to one converter, a refresh's settings
                    // read; CRefusalWithholdsReading): it failed, as a silence does
    kNotUnderstood, // a reply of the wrong code or length: a garbling line, or a device
                    // that does not speak to us
    kBusy,          // busy answers past the command's bound
    kSilent,        // no answer, or one cut short, within the read time-out
};
// CExchangeRecord's questions read the order: a refusal, then the failures,
// a withheld reading first, then the outcomes without an answer, last.
static_assert(ExchangeOutcome::kRefused < ExchangeOutcome::kWithheld &&
              ExchangeOutcome::kWithheld < ExchangeOutcome::kNotUnderstood &&
              ExchangeOutcome::kNotUnderstood < ExchangeOutcome::kBusy &&
              ExchangeOutcome::kBusy < ExchangeOutcome::kSilent);

struct CExchangeRecord
{
    ExchangeOutcome mOutcome = ExchangeOutcome::kNothingSent;
    // The command the outcome is of (0x84, not its reply's 0xC4); 0 when nothing was sent.
    uint8 mCommand = 0;

    // The converter left the command without an answer we can use.
    // (The outcomes are ordered so that each question is one comparison or
    // two: every status tick asks them.)
    bool Unanswered() const { return mOutcome >= ExchangeOutcome::kNotUnderstood; }
    bool Refused() const
    {
        return mOutcome == ExchangeOutcome::kRefused || mOutcome == ExchangeOutcome::kWithheld;
    }
    // Whether the converter refusing command withholds a reading of its
    // state (its versions, identity, registers): no answer we can use. A
    // change it refuses is its answer; so is a refused probe of its protocol
    // version, module information, module type or settings, which the
    // connection answers with a result of its own.
    static bool RefusalWithholdsReading(uint8 command);
    // The one rule for "this exchange failed": the converter left it without
    // an answer we can use, or refused a reading of its state. Discovery,
    // the connection, the time-out fuse and the answering state all ask it.
    bool Failed() const
    {
        return mOutcome >= ExchangeOutcome::kWithheld ||
               (mOutcome == ExchangeOutcome::kRefused && RefusalWithholdsReading(mCommand));
    }
    bool operator==(const CExchangeRecord& other) const
    {
        return mOutcome == other.mOutcome && mCommand == other.mCommand;
    }
};

// A point in the run of exchanges, to ask what came after it.
struct CExchangeMark
{
    int64 mSequence = 0;
};

// What the converter did with the exchange that failed, in words ("the
// converter did not answer"), for the texts that say why a write, a read or
// an image did not go through.
QString ExchangeFailureWords(const CExchangeRecord& failed);
