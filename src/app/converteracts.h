#pragma once

#include <optional>

#include "app/answeringstate.h"
#include "app/converterid.h"
#include "protocol/commprotocol.h"
#include "protocol/exchangeoutcome.h"

// The window's acts on the converter, on the protocol's run of exchanges: one
// thing the window does, from its start to its end (a status tick, a
// refresh, a connection, a change written and the refresh after it). The
// outermost of those nested on the window's thread is the act: it holds the
// protocol's time-out fuse, so that a converter that stops answering costs it
// one read time-out at most, and the answering state is told when it begins
// (with what went on the link since the last act ended: a panel's own timer)
// and what it came to. The state answers what the act may send. GUI thread
// only.
class CConverterActs
{
public:
    using ActKind = CAnsweringState::ActKind;
    using ActStart = CAnsweringState::ActStart;

    explicit CConverterActs(CAnsweringState& state) : mState(state) {}

    // How the answering state changed at an act's edge, for the window to show.
    enum class Change
    {
        kNone,
        kStoppedAnswering, // found not answering (at the start: between the acts)
        kTrying,           // the act began a try
        kBack,             // a try read the converter whole: it answers again
    };

    class Act
    {
    public:
        // protocol null, or busy: an act that holds no fuse and judges nothing
        // (a job or a discovery owns the link from its own thread).
        // countBetween: what went since the last act is the converter's
        // answer (not while an update's steps judge it themselves).
        Act(CConverterActs& acts, CCommProtocol* protocol, ActKind kind, bool countBetween);
        // Ended already (ConverterAct ends its act itself), there is nothing
        // to do: that costs no call.
        ~Act()
        {
            if (mProtocol && !mEnded)
                End();
        }
        Act(const Act&) = delete;
        Act& operator=(const Act&) = delete;

        bool IsOutermost() const { return mOutermost; }
        // This act began a try of a converter not answering.
        bool BeganTry() const { return mStart == ActStart::kTry; }
        // This act may send anything at all.
        bool MaySend() const { return mStart != ActStart::kHold; }
        // What this act's exchanges came to so far.
        CExchangeRecord SoFar() const;
        // The change its start made.
        Change StartChange() const { return mStartChange; }
        // Ends the act now (the destructor then does nothing): what the
        // state made of it, and what it came to.
        Change End(CExchangeRecord* record = nullptr);

    private:
        CConverterActs& mActs;
        CCommProtocol* mProtocol = nullptr;
        std::optional<CTimeOutFuse> mFuse;
        CExchangeMark mMark;
        ActKind mKind;
        ActStart mStart = ActStart::kSend;
        Change mStartChange = Change::kNone;
        bool mOutermost = false;
        bool mEnded = false;
    };

    // What the converter's exchanges came to since the outermost act began,
    // or, between acts, since the last one ended.
    CExchangeRecord SoFar(const CCommProtocol& protocol) const;
    // What the link carried until now is not the converter's answer (an
    // update's steps, discovery's probes of every port): the next act does
    // not count it.
    void ForgetSoFar(const CCommProtocol& protocol);

    // Who answered the identity read in the act under way: what waits for
    // that converter may go in this act without asking again. (An act in
    // which it was read sent its reads: the next act starts at a later
    // mark.)
    void NoteIdentity(const CConverterId& who)
    {
        mIdentityAct = mStart.mSequence;
        mIdentity = who;
    }
    // The identity read in the act under way; null when none was.
    const CConverterId* IdentityRead() const
    {
        return mDepth > 0 && mIdentityAct == mStart.mSequence ? &mIdentity : nullptr;
    }

private:
    CAnsweringState& mState;
    int mDepth = 0;
    // Where the act in which the converter last said who it is began, and
    // what it said.
    int64 mIdentityAct = -1;
    CConverterId mIdentity;
    CExchangeMark mStart; // the outermost act's
    CExchangeMark mEnd;   // the last act's
};
