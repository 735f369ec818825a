#pragma once

#include <QString>

#include <functional>

#include "protocol/exchangeoutcome.h"

// Whether the converter the window deals with answers: the one connected, or
// one on a port that did not answer its connection or discovery's probe.
//
// A converter that does not answer as it should is one state, whatever the
// step and whatever the command: silent, busy past its bound, replies that
// are not understood, or a reading it refuses (a change it refuses is an
// answer: it did not take the change). The state is named once on stderr,
// with the port, the command and how, when it begins, and once when the
// converter answers again, or another one answers in its place. The
// converter is then asked again after 1, 2, 4, then every 8 s, each time by
// a try that reads it whole; nothing is written to it until a try got every
// answer.
//
// The window tells it when each thing it does with the converter (an act)
// begins and what it came to (the protocol's CExchangeRecord), and asks it
// what the act may send, what to show, when to try next and whether it may
// write. GUI thread only.
class CAnsweringState
{
public:
    enum class State
    {
        kAnswering,
        kNotAnswering, // until the next try
        kTrying,       // a try reads it whole
    };

    static constexpr int kIntervalMs = 1000;
    static constexpr int kLongestIntervalMs = 8000;

    // What the window does with the converter, as the try rule sees it.
    enum class ActKind
    {
        kAsk,     // a write, a reload: never a try
        kRefresh, // a refresh, a connection: a try once the converter was found not answering
        kTick,    // a status pass: a try at the poll's pace
    };
    // What an act may do, answered at its start.
    enum class ActStart
    {
        kSend, // the converter answers: whatever the act needs
        kTry,  // a try: the act reads the converter whole
        kHold, // nothing is sent
    };

    // Where the stderr lines go; stderr when empty.
    explicit CAnsweringState(std::function<void(const QString& line)> warn = {});

    // --- the converter ---
    // Another converter, or none: answering, at the first pace, not named.
    void Reset();
    // The converter is on port and connected (or only found there); shown:
    // the port as the window's line names it ("Port:0" where the device list
    // shows it so, else its device path), port itself when empty. stderr
    // names the port as it is.
    void SetConverter(const QString& port, bool connected, const QString& shown = QString());
    QString Port() const { return mPort; }
    bool IsConnected() const { return mConnected; }
    // A new search for it (a Refresh, a plug event): the next try is at
    // the first pace again; a converter not answering stays named.
    void RestartPace();
    // A try asked who answers, and another converter did: the one named
    // not answering has left the port, it is not back. The try's answers
    // do not say it answers again; the one that answers is named once it is
    // connected (TakeLeft, NameAnother).
    void ConverterLeft();
    // Whether the converter named left the port to another since the last
    // call; the connection of the one that answers asks it before a Reset.
    bool TakeLeft();
    // stderr: another converter answers on the port where the one named
    // was, its type and serial as it gave them.
    void NameAnother(const QString& type, const QString& serial) const;

    // --- what the window does ---
    // An act begins; between is what went on the link since the last act
    // ended (a panel's own read between the acts), recorded first. While
    // the converter answers, the act sends; while it does not, a refresh or
    // a tick tries it, but for one stall, not two: once a write (an ask) or
    // what went between the acts found it not answering, nothing tries it
    // before the status tick after the next one. An ask never tries.
    // Inline for a converter that answers, as on every status tick.
    ActStart BeginAct(ActKind kind, const CExchangeRecord& between)
    {
        if (!IsAnswering() || between.Failed())
            return BeginActNotAnswering(kind, between);
        if (kind == ActKind::kTick)
            mStalled = false;
        return ActStart::kSend;
    }
    // The act that began last ended; record is what it came to.
    void EndAct(ActKind kind, const CExchangeRecord& record)
    {
        // Answering, an act that failed nothing changes nothing: the pace
        // is the first, nothing is named.
        if (IsAnswering() && !record.Failed())
            return;
        Record(record);
        // A write that met the converter not answering was this interval's
        // stall: the poll's next tick does not ask again.
        if (kind == ActKind::kAsk && record.Failed())
            mStalled = true;
    }
    // The poll's next tick may try again: what met the converter not
    // answering was a try of its own (a reload, a new connection).
    void ForgetStall() { mStalled = false; }

    // Whatever the window did with the converter (or what went between its
    // acts) came to record. Ends a try. Nothing sent changes nothing.
    void Record(const CExchangeRecord& record);
    // A try begins: only while not answering (false otherwise).
    bool StartTry();

    // --- what it says ---
    State GetState() const { return mState; }
    bool IsAnswering() const { return mState == State::kAnswering; }
    bool IsTrying() const { return mState == State::kTrying; }
    // Settings go to a converter only while it answers: not while it does
    // not, nor while a try reads it.
    bool MayWrite() const { return mState == State::kAnswering; }
    // The wait before the next try, or the status poll's next tick.
    int IntervalMs() const;
    // The status line while not answering (during a try, that it is tried
    // now: the wait for the try's answer follows); empty while answering.
    QString StatusText() const;
    // The same as the window closes, when no try comes: without one.
    QString ClosingText() const;
    // The state in the fewest words, for a line without room for the whole
    // ("The converter is not answering"); empty while answering.
    QString ShortText() const;
    // The status line while a firmware update's or a job's exchange has had
    // busy answers for busyMs, and is given up after limitMs, the converter
    // doing what doing says ("rewriting FPGA 1", "writing 3D-LUT Slot A";
    // empty: unknown).
    static QString BusyText(const QString& doing, int64 busyMs, int64 limitMs);

private:
    ActStart BeginActNotAnswering(ActKind kind, const CExchangeRecord& between);
    void Fail(const CExchangeRecord& record);
    void Answered();
    void Warn(const QString& line) const;
    // The state's text, when (the next try) in parentheses unless empty.
    QString Text(const QString& when) const;

    std::function<void(const QString&)> mWarn;
    State mState = State::kAnswering;
    QString mPort;
    QString mShownPort;
    bool mConnected = false;
    // Tries in a row without an answer, which set the pace.
    int mFailures = 0;
    // The failure that began the state, or the last try's: the status line
    // says how the converter fails now (stderr named the first).
    CExchangeRecord mFailure;
    bool mNamed = false;
    // The converter named left the port to another: that one is named once
    // it is connected.
    bool mLeft = false;
    // A write, or what went between the acts, found the converter not
    // answering since the last status tick: no try before the next one.
    bool mStalled = false;
};
