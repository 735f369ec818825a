// The answering state on its own, without a window: what counts as not
// answering, the pace of tries, when stderr names the converter, and the
// status-line texts.
#include <gtest/gtest.h>

#include <QStringList>

#include <string>

#include "app/answeringstate.h"
#include "protocol/commprotocol.h"

namespace
{
CExchangeRecord Made(ExchangeOutcome outcome, uint8 command = kReadDeviceDataImmediateCmd)
{
    return CExchangeRecord{outcome, command};
}

const CExchangeRecord kAnswered = Made(ExchangeOutcome::kAnswered);
const CExchangeRecord kSilent = Made(ExchangeOutcome::kSilent);

class AnsweringStateTest : public ::testing::Test
{
protected:
    AnsweringStateTest() : mState([this](const QString& line) { mLines << line; })
    {
        mState.SetConverter(QStringLiteral("/dev/ttyUSB0"), true);
    }
    // A try of the converter not answering, which came to record.
    void Try(const CExchangeRecord& record)
    {
        ASSERT_TRUE(mState.StartTry());
        mState.Record(record);
    }

    QStringList mLines;
    CAnsweringState mState;
};
} // namespace

// The next try after 1, 2, 4, then every 8 s; only a try that got every
// answer ends it, and the pace starts again from 1 s.
TEST_F(AnsweringStateTest, TriesComeLessAndLessOftenUntilOneIsAnswered)
{
    EXPECT_EQ(mState.IntervalMs(), 1000);
    mState.Record(kSilent);
    EXPECT_EQ(mState.GetState(), CAnsweringState::State::kNotAnswering);
    EXPECT_FALSE(mState.MayWrite());
    EXPECT_EQ(mState.IntervalMs(), 1000);
    for (int expected : {2000, 4000, 8000, 8000, 8000})
    {
        Try(kSilent);
        EXPECT_EQ(mState.IntervalMs(), expected);
    }
    // An answer outside a try (a panel's own read) does not bring it back.
    mState.Record(kAnswered);
    EXPECT_FALSE(mState.IsAnswering());
    // During the try nothing is written either.
    ASSERT_TRUE(mState.StartTry());
    EXPECT_FALSE(mState.StartTry());
    EXPECT_FALSE(mState.MayWrite());
    mState.Record(kAnswered);
    EXPECT_TRUE(mState.IsAnswering());
    EXPECT_TRUE(mState.MayWrite());
    EXPECT_EQ(mState.IntervalMs(), 1000);
    mState.Record(kSilent);
    EXPECT_EQ(mState.IntervalMs(), 1000);
    Try(kSilent);
    EXPECT_EQ(mState.IntervalMs(), 2000);

    // A try that could send nothing is none: the pace stays.
    Try(Made(ExchangeOutcome::kNothingSent));
    EXPECT_EQ(mState.GetState(), CAnsweringState::State::kNotAnswering);
    EXPECT_EQ(mState.IntervalMs(), 2000);
    // A new search starts from the first pace; the state stays.
    mState.RestartPace();
    Try(kSilent);
    EXPECT_EQ(mState.IntervalMs(), 1000);
}

// stderr: one line when it stops (port, command, how), one when it answers
// again, whatever the tries in between; none for a converter that goes.
TEST_F(AnsweringStateTest, StderrNamesItOnceWhenItStopsAndOnceWhenItIsBack)
{
    const struct
    {
        CExchangeRecord record;
        const char* line;
    } cases[] = {
        {Made(ExchangeOutcome::kSilent, 0x84),
         "The converter on /dev/ttyUSB0 is not answering (command 0x84: silent)"},
        {Made(ExchangeOutcome::kBusy, 0x9e),
         "The converter on /dev/ttyUSB0 is busy and does not take commands (command 0x9e)"},
        {Made(ExchangeOutcome::kRefused, 0x9b),
         "The converter on /dev/ttyUSB0 is not answering (command 0x9b: refused)"},
        {Made(ExchangeOutcome::kNotUnderstood, 0x89),
         "The converter on /dev/ttyUSB0 is not answering (command 0x89: not understood)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        mLines.clear();
        mState.Record(c.record);
        Try(kSilent);
        Try(Made(ExchangeOutcome::kNotUnderstood));
        EXPECT_EQ(mLines, QStringList{QString::fromLatin1(c.line)});
        Try(kAnswered);
        EXPECT_EQ(mLines,
                  (QStringList{QString::fromLatin1(c.line),
                               QStringLiteral("The converter on /dev/ttyUSB0 answers again")}));
    }
    mLines.clear();
    mState.Record(kSilent);
    mState.Reset();
    mState.SetConverter(QStringLiteral("/dev/ttyUSB1"), true);
    mState.Record(kAnswered);
    EXPECT_EQ(mLines.size(), 1);
    EXPECT_TRUE(mState.IsAnswering());
}

// The status line: how it failed, when it is tried next, and where, while
// it is not connected. One that answers busy is busy, not silent.
TEST_F(AnsweringStateTest, TheStatusLineSaysHowAndWhenItIsTriedNext)
{
    EXPECT_EQ(mState.StatusText(), QString());
    const struct
    {
        CExchangeRecord record;
        bool connected;
        const char* text;
    } cases[] = {
        {kSilent, true, "The converter is not answering (next try in 1 s)"},
        {Made(ExchangeOutcome::kBusy), true,
         "The converter is busy and does not take commands (next try in 1 s)"},
        {Made(ExchangeOutcome::kBusy), false,
         "The converter on /dev/ttyUSB0 is busy and does not take commands (next try in 1 s)"},
        {Made(ExchangeOutcome::kNotUnderstood), true,
         "The converter is not answering: its replies are not understood (next try in 1 s)"},
        {Made(ExchangeOutcome::kRefused, kReadSerialIDCmd), true,
         "The converter is not answering: it refuses to be read (next try in 1 s)"},
        {kSilent, false, "The converter on /dev/ttyUSB0 is not answering (next try in 1 s)"},
        {Made(ExchangeOutcome::kNotUnderstood), false,
         "The converter on /dev/ttyUSB0 is not answering: its replies are not understood (next "
         "try in 1 s)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        mState.Reset();
        mState.SetConverter(QStringLiteral("/dev/ttyUSB0"), c.connected);
        mState.Record(c.record);
        EXPECT_EQ(mState.StatusText(), QString::fromLatin1(c.text));
    }
    Try(kSilent);
    EXPECT_TRUE(mState.StatusText().endsWith(QStringLiteral("(next try in 2 s)")));
}

// How the converter failed last is what the line says: busy after a silent
// try, silent after a busy one; and so at a close, without a next try.
TEST_F(AnsweringStateTest, TheLineSaysHowTheLastTryFailed)
{
    const CExchangeRecord busy = Made(ExchangeOutcome::kBusy);
    mState.Record(kSilent);
    EXPECT_EQ(mState.StatusText(),
              QStringLiteral("The converter is not answering (next try in 1 s)"));
    ASSERT_TRUE(mState.StartTry());
    EXPECT_EQ(mState.StatusText(), QStringLiteral("The converter is not answering (trying again)"));
    mState.Record(busy);
    EXPECT_EQ(mState.StatusText(),
              QStringLiteral("The converter is busy and does not take commands (next try in 2 s)"));
    EXPECT_EQ(mState.ClosingText(),
              QStringLiteral("The converter is busy and does not take commands"));
    ASSERT_TRUE(mState.StartTry());
    EXPECT_EQ(mState.StatusText(),
              QStringLiteral("The converter is busy and does not take commands (trying again)"));
    mState.Record(kSilent);
    EXPECT_EQ(mState.StatusText(),
              QStringLiteral("The converter is not answering (next try in 4 s)"));
    EXPECT_EQ(mState.ClosingText(), QStringLiteral("The converter is not answering"));

    mState.Reset();
    mState.SetConverter(QStringLiteral("/dev/ttyUSB0"), false);
    mState.Record(busy);
    EXPECT_EQ(mState.ClosingText(),
              QStringLiteral("The converter on /dev/ttyUSB0 is busy and does not take commands"));
}

// What an act may send, by its kind and what came before it: one stall, not
// two. A write, or a panel's own read between the acts, that met the
// converter not answering was this interval's wait: nothing tries it before
// the status tick after the next one.
TEST_F(AnsweringStateTest, EachKindOfActSendsTriesOrHolds)
{
    using Kind = CAnsweringState::ActKind;
    using Start = CAnsweringState::ActStart;
    const CExchangeRecord none;
    // Answering, every act sends.
    for (const Kind kind : {Kind::kAsk, Kind::kRefresh, Kind::kTick})
        EXPECT_EQ(mState.BeginAct(kind, none), Start::kSend);

    // A tick that went unanswered: the next tick tries, a write never does.
    mState.EndAct(Kind::kTick, kSilent);
    EXPECT_EQ(mState.BeginAct(Kind::kAsk, none), Start::kHold);
    mState.EndAct(Kind::kAsk, none);
    EXPECT_EQ(mState.BeginAct(Kind::kTick, none), Start::kTry);
    EXPECT_TRUE(mState.StatusText().endsWith(QStringLiteral("(trying again)")))
        << mState.StatusText().toStdString();
    mState.EndAct(Kind::kTick, kAnswered);
    EXPECT_TRUE(mState.IsAnswering());

    // A write that went unanswered: the next tick holds, the one after tries;
    // so does a refresh after that tick.
    EXPECT_EQ(mState.BeginAct(Kind::kAsk, none), Start::kSend);
    mState.EndAct(Kind::kAsk, Made(ExchangeOutcome::kBusy, kWriteConfigDataCmd));
    EXPECT_EQ(mState.BeginAct(Kind::kRefresh, none), Start::kHold);
    mState.EndAct(Kind::kRefresh, none);
    EXPECT_EQ(mState.BeginAct(Kind::kTick, none), Start::kHold);
    mState.EndAct(Kind::kTick, none);
    EXPECT_EQ(mState.BeginAct(Kind::kRefresh, none), Start::kTry);
    mState.EndAct(Kind::kRefresh, kAnswered);
    EXPECT_TRUE(mState.IsAnswering());

    // A panel's own read between the acts that went unanswered: the act it
    // comes before holds, and so does the next tick.
    EXPECT_EQ(mState.BeginAct(Kind::kRefresh, kSilent), Start::kHold);
    EXPECT_FALSE(mState.IsAnswering());
    mState.EndAct(Kind::kRefresh, none);
    EXPECT_EQ(mState.BeginAct(Kind::kTick, none), Start::kHold);
    mState.EndAct(Kind::kTick, none);
    EXPECT_EQ(mState.BeginAct(Kind::kTick, none), Start::kTry);
    mState.EndAct(Kind::kTick, kSilent);
    // A reload that met it was a try of its own: the stall is forgotten.
    EXPECT_EQ(mState.BeginAct(Kind::kAsk, none), Start::kHold);
    mState.EndAct(Kind::kAsk, none);
    mState.ForgetStall();
    EXPECT_EQ(mState.BeginAct(Kind::kTick, none), Start::kTry);
}
