#include "app/answeringstate.h"

#include <QCoreApplication>

#include <cstdio>
#include <utility>

namespace
{
// Past the longest interval, counting on gains nothing.
constexpr int kMostFailures = 16;

QString Tr(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// How the converter failed, for stderr.
const char* HowName(ExchangeOutcome outcome)
{
    switch (outcome)
    {
    case ExchangeOutcome::kRefused:
    case ExchangeOutcome::kWithheld:
        return "refused";
    case ExchangeOutcome::kNotUnderstood:
        return "not understood";
    case ExchangeOutcome::kBusy:
        return "busy";
    default:
        return "silent";
    }
}
} // namespace

CAnsweringState::CAnsweringState(std::function<void(const QString&)> warn) : mWarn(std::move(warn))
{
}

void CAnsweringState::Reset()
{
    mState = State::kAnswering;
    mPort.clear();
    mShownPort.clear();
    mConnected = false;
    mFailures = 0;
    mFailure = CExchangeRecord();
    mNamed = false;
    mLeft = false;
    mStalled = false;
}

void CAnsweringState::SetConverter(const QString& port, bool connected, const QString& shown)
{
    mPort = port;
    mShownPort = shown.isEmpty() ? port : shown;
    mConnected = connected;
}

void CAnsweringState::RestartPace()
{
    mFailures = 0;
}

void CAnsweringState::ConverterLeft()
{
    // Only a converter named not answering is named when another takes
    // its place: for one that answered, stderr had nothing to say.
    mLeft = mNamed;
    mNamed = false;
}

bool CAnsweringState::TakeLeft()
{
    const bool left = mLeft;
    mLeft = false;
    return left;
}

void CAnsweringState::NameAnother(const QString& type, const QString& serial) const
{
    Warn(
        QStringLiteral("Another converter answers on %1 (%2, serial %3)").arg(mPort, type, serial));
}

void CAnsweringState::Record(const CExchangeRecord& record)
{
    if (record.mOutcome == ExchangeOutcome::kNothingSent)
    {
        // A try that could ask nothing (the port would not open) is no try.
        if (mState == State::kTrying)
            mState = State::kNotAnswering;
        return;
    }
    if (record.Failed())
        Fail(record);
    else
        Answered();
}

CAnsweringState::ActStart CAnsweringState::BeginActNotAnswering(ActKind kind,
                                                                const CExchangeRecord& between)
{
    // Found not answering just now, between the acts, it is not asked again
    // at once: that was this interval's try.
    const bool notAnsweringBefore = !IsAnswering();
    if (between.Failed())
    {
        mStalled = true;
        Record(between);
    }
    const bool stalled = mStalled;
    if (kind == ActKind::kTick)
        mStalled = false;
    if (IsAnswering())
        return ActStart::kSend;
    const bool mayTry = kind != ActKind::kAsk && notAnsweringBefore && !stalled;
    return mayTry && StartTry() ? ActStart::kTry : ActStart::kHold;
}

bool CAnsweringState::StartTry()
{
    if (mState != State::kNotAnswering)
        return false;
    mState = State::kTrying;
    return true;
}

void CAnsweringState::Fail(const CExchangeRecord& record)
{
    mFailure = record;
    mState = State::kNotAnswering;
    if (mFailures < kMostFailures)
        ++mFailures;
    if (mNamed)
        return;
    mNamed = true;
    // A converter that answers busy does answer: it is busy, as the line says.
    if (record.mOutcome == ExchangeOutcome::kBusy)
        Warn(QStringLiteral("The converter on %1 is busy and does not take commands (command 0x%2)")
                 .arg(mPort)
                 .arg(record.mCommand, 2, 16, QLatin1Char('0')));
    else
        Warn(QStringLiteral("The converter on %1 is not answering (command 0x%2: %3)")
                 .arg(mPort)
                 .arg(record.mCommand, 2, 16, QLatin1Char('0'))
                 .arg(QLatin1String(HowName(record.mOutcome))));
}

void CAnsweringState::Answered()
{
    // An answer outside a try says nothing of the commands a converter
    // not answering left: only a whole read brings it back.
    if (mState == State::kNotAnswering)
        return;
    mState = State::kAnswering;
    mFailures = 0;
    if (!mNamed)
        return;
    mNamed = false;
    Warn(QStringLiteral("The converter on %1 answers again").arg(mPort));
}

int CAnsweringState::IntervalMs() const
{
    if (mFailures <= 1)
        return kIntervalMs;
    const int interval = kIntervalMs << (mFailures - 1);
    return interval < kLongestIntervalMs ? interval : kLongestIntervalMs;
}

QString CAnsweringState::StatusText() const
{
    if (mState == State::kAnswering)
        return QString();
    // The try waits for its answer up to a read time-out: "next try in 1 s"
    // would stand there for three.
    return Text(mState == State::kTrying ? Tr("trying again")
                                         : Tr("next try in %1 s").arg(IntervalMs() / 1000));
}

QString CAnsweringState::ClosingText() const
{
    return mState == State::kAnswering ? QString() : Text(QString());
}

QString CAnsweringState::ShortText() const
{
    if (mState == State::kAnswering)
        return QString();
    return mFailure.mOutcome == ExchangeOutcome::kBusy ? Tr("The converter is busy")
                                                       : Tr("The converter is not answering");
}

QString CAnsweringState::Text(const QString& when) const
{
    // A converter that answers busy does answer: it is busy, not silent.
    if (mFailure.mOutcome == ExchangeOutcome::kBusy)
    {
        if (when.isEmpty())
            return mConnected
                       ? Tr("The converter is busy and does not take commands")
                       : Tr("The converter on %1 is busy and does not take commands").arg(mShownPort);
        if (mConnected)
            return Tr("The converter is busy and does not take commands (%1)").arg(when);
        return Tr("The converter on %1 is busy and does not take commands (%2)")
            .arg(mShownPort, when);
    }
    QString how;
    if (mFailure.mOutcome == ExchangeOutcome::kNotUnderstood)
        how = Tr(": its replies are not understood");
    else if (mFailure.Refused())
        how = Tr(": it refuses to be read");
    if (when.isEmpty())
        return mConnected ? Tr("The converter is not answering%1").arg(how)
                          : Tr("The converter on %1 is not answering%2").arg(mShownPort, how);
    if (mConnected)
        return Tr("The converter is not answering%1 (%2)").arg(how, when);
    return Tr("The converter on %1 is not answering%2 (%3)").arg(mShownPort, how, when);
}

QString CAnsweringState::BusyText(const QString& doing, int64 busyMs, int64 limitMs)
{
    const qint64 seconds = busyMs / 1000;
    const qint64 limit = (limitMs + 999) / 1000;
    if (doing.isEmpty())
        return Tr("The converter has been busy for %1 s (given up after %2 s)")
            .arg(seconds)
            .arg(limit);
    return Tr("The converter has been busy for %1 s %2 (given up after %3 s)")
        .arg(seconds)
        .arg(doing)
        .arg(limit);
}

void CAnsweringState::Warn(const QString& line) const
{
    if (mWarn)
        mWarn(line);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}
