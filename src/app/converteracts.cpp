/*
 * Counts nested acts by depth, so that only the one that raises it from zero asks the answering
 * state what may be sent, and only its end reports back. The acts share two marks, the outermost
 * one's start and the last one's end, and each result is the run of exchanges since a mark.
 */
#include "app/converteracts.h"

CConverterActs::Act::Act(CConverterActs& acts, CCommProtocol* protocol, ActKind kind,
                         bool countBetween)
    : mActs(acts), mProtocol(protocol), mKind(kind)
{
    // Without a protocol the depth stays untouched, so such an act never makes a later one nested.
    if (!mProtocol)
        return;
    mOutermost = mActs.mDepth++ == 0;
    if (mOutermost)
    {
        CAnsweringState& state = mActs.mState;
        const bool wasAnswering = state.IsAnswering();
        const CExchangeRecord between =
            countBetween ? mProtocol->Since(mActs.mEnd) : CExchangeRecord();
        // Moved on even when countBetween is false, so those exchanges are dropped, not left for
        // the next act.
        mActs.mEnd = mProtocol->Mark();
        mStart = state.BeginAct(kind, between);
        if (wasAnswering && !state.IsAnswering())
            mStartChange = Change::kStoppedAnswering;
        else if (mStart == ActStart::kTry)
            mStartChange = Change::kTrying;
    }
    // Held, the fuse is blown from the start: nothing is sent. A nested act
    // holds the outermost one's fuse.
    mFuse.emplace(*mProtocol, mStart == ActStart::kHold);
    mMark = mProtocol->Mark();
    if (mOutermost)
        mActs.mStart = mMark;
}

CExchangeRecord CConverterActs::Act::SoFar() const
{
    return mProtocol ? mProtocol->Since(mMark) : CExchangeRecord();
}

CConverterActs::Change CConverterActs::Act::End(CExchangeRecord* came)
{
    if (!mProtocol || mEnded)
        return Change::kNone;
    mEnded = true;
    --mActs.mDepth;
    const CExchangeRecord record = mProtocol->Since(mActs.mStart);
    // The outermost act's record takes in its nested acts' exchanges; a nested one reports its
    // own.
    if (came)
        *came = mOutermost ? record : SoFar();
    mFuse.reset();
    if (!mOutermost)
        return Change::kNone;
    CAnsweringState& state = mActs.mState;
    const CAnsweringState::State before = state.GetState();
    state.EndAct(mKind, record);
    mActs.mEnd = mProtocol->Mark();
    if (state.IsAnswering())
        return before == CAnsweringState::State::kTrying && state.IsConnected() ? Change::kBack
                                                                                : Change::kNone;
    // An act that sent nothing has nothing new to show.
    const bool sent = record.mOutcome != ExchangeOutcome::kNothingSent;
    // A try that sent nothing falls from kTrying to kNotAnswering, yet gives kNone.
    return sent || before == CAnsweringState::State::kAnswering ? Change::kStoppedAnswering
                                                                : Change::kNone;
}

CExchangeRecord CConverterActs::SoFar(const CCommProtocol& protocol) const
{
    return protocol.Since(mDepth > 0 ? mStart : mEnd);
}

void CConverterActs::ForgetSoFar(const CCommProtocol& protocol)
{
    // An act under way still counts them, as its record runs from mStart.
    mEnd = protocol.Mark();
}
