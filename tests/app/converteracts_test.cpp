// The window's acts on their own, over the simulated converter's link and
// without a window: which act is the outermost and holds the fuse, what a
// held act sends, what went on the link between two acts, and what the
// answering state makes of an act's start and end.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/converteracts.h"
#include "protocol/commprotocol.h"
#include "protocol/progressif.h"
#include "simconverter.h"
#include "simseriallink.h"

namespace
{
class NoProgress : public CProgressIF
{
public:
    void SetProgress(float) override {}
    float GetProgress() override { return 0; }
};

using Change = CConverterActs::Change;
using Kind = CAnsweringState::ActKind;

class ConverterActsTest : public ::testing::Test
{
protected:
    ConverterActsTest()
    {
        EXPECT_TRUE(mLink.OpenSerialPort(0));
        // Each look at the clock moves it on: a silence's deadline passes at once.
        mProtocol.SetMonotonicClock([this] { return mClockMs += 50; });
        mState.SetConverter(QStringLiteral("port"), true);
    }

    // One status read; true when it was answered.
    bool Read()
    {
        uint8 value = 0;
        return mProtocol.ReadDeviceDataImmediate(kSPIControl, 0, 0, &value, 1) ==
               CCommProtocol::kOK;
    }
    void Silence()
    {
        mSim.AddFault(CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kNoAnswer, 0, 0,
                                    kSimForever));
    }
    size_t Reads() const { return mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate).size(); }

    CSimConverter mSim;
    CSimSerialLink mLink{mSim};
    NoProgress mProgress;
    CCommProtocol mProtocol{mLink, mProgress};
    QStringList mLines;
    CAnsweringState mState{[this](const QString& line) { mLines << line; }};
    CConverterActs mActs{mState};
    int64 mClockMs = 0;
};
} // namespace

// Nested acts are one: the outermost holds the fuse, so that a converter
// falling silent in an inner act costs one time-out, and only the outermost
// tells the state, once.
TEST_F(ConverterActsTest, NestedActsAreOneActWithOneTimeOut)
{
    CConverterActs::Act outer(mActs, &mProtocol, Kind::kRefresh, true);
    EXPECT_TRUE(outer.IsOutermost());
    ASSERT_TRUE(Read());
    Silence();
    {
        CConverterActs::Act inner(mActs, &mProtocol, Kind::kAsk, true);
        EXPECT_FALSE(inner.IsOutermost());
        EXPECT_FALSE(Read());
        EXPECT_FALSE(Read());
        EXPECT_TRUE(inner.SoFar().Failed());
        EXPECT_EQ(inner.End(), Change::kNone);
    }
    EXPECT_EQ(Reads(), 2u) << "the fuse let a second read go to a silent converter";
    EXPECT_TRUE(mState.IsAnswering()) << "an inner act judged the converter";
    EXPECT_EQ(outer.End(), Change::kStoppedAnswering);
    EXPECT_FALSE(mState.IsAnswering());
    EXPECT_EQ(mLines.size(), 1);
}

// A converter not answering: an act that may not try sends nothing and
// changes nothing; the next try is an act that reads it whole, and one
// that is answered brings it back.
TEST_F(ConverterActsTest, HeldActsSendNothingAndATryBringsTheConverterBack)
{
    Silence();
    {
        CConverterActs::Act tick(mActs, &mProtocol, Kind::kTick, true);
        Read();
        ASSERT_EQ(tick.End(), Change::kStoppedAnswering);
    }
    const size_t reads = Reads();
    {
        CConverterActs::Act write(mActs, &mProtocol, Kind::kAsk, true);
        EXPECT_FALSE(write.MaySend());
        EXPECT_FALSE(Read());
        EXPECT_EQ(write.SoFar().mOutcome, ExchangeOutcome::kNothingSent);
        EXPECT_EQ(write.End(), Change::kNone);
    }
    EXPECT_EQ(Reads(), reads) << "a held act sent a frame";

    mSim.ClearFaults();
    CConverterActs::Act tick(mActs, &mProtocol, Kind::kTick, true);
    EXPECT_TRUE(tick.BeganTry());
    EXPECT_EQ(tick.StartChange(), Change::kTrying);
    EXPECT_TRUE(Read());
    EXPECT_EQ(tick.End(), Change::kBack);
    EXPECT_TRUE(mState.IsAnswering());
}

// What went on the link between two acts (a panel's own timer) is the
// converter's answer at the next act's start, unless it was forgotten (an
// update's steps judge theirs themselves) or the act does not count it.
TEST_F(ConverterActsTest, WhatWentBetweenTheActsCountsAtTheNextStart)
{
    {
        CConverterActs::Act act(mActs, &mProtocol, Kind::kTick, true);
        ASSERT_TRUE(Read());
    }
    Silence();
    Read();
    EXPECT_TRUE(mActs.SoFar(mProtocol).Failed());
    mActs.ForgetSoFar(mProtocol);
    EXPECT_FALSE(mActs.SoFar(mProtocol).Failed());
    {
        CConverterActs::Act act(mActs, &mProtocol, Kind::kTick, true);
        EXPECT_EQ(act.StartChange(), Change::kNone);
    }
    EXPECT_TRUE(mState.IsAnswering());

    Read();
    {
        CConverterActs::Act uncounted(mActs, &mProtocol, Kind::kTick, false);
        EXPECT_EQ(uncounted.StartChange(), Change::kNone);
    }
    Read();
    CConverterActs::Act counted(mActs, &mProtocol, Kind::kTick, true);
    EXPECT_EQ(counted.StartChange(), Change::kStoppedAnswering);
    EXPECT_FALSE(counted.MaySend());
}

// While another thread owns the link the window's acts are inert: no fuse,
// nothing judged.
TEST_F(ConverterActsTest, AnActWithoutTheLinkJudgesNothing)
{
    Silence();
    CConverterActs::Act act(mActs, nullptr, Kind::kTick, true);
    EXPECT_FALSE(act.IsOutermost());
    EXPECT_TRUE(act.MaySend());
    Read();
    Read();
    EXPECT_EQ(Reads(), 2u);
    EXPECT_EQ(act.End(), Change::kNone);
    EXPECT_TRUE(mState.IsAnswering());
}
