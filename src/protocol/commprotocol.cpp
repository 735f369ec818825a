/*
 * Runs commands over the serial link: sends a frame, reads the four-byte header of its answer,
 * waits through busy answers and turns the outcome into a result code. Exchange joins SendFrame
 * and ReadAnswer, which hands any header but the plain success to JudgeOtherAnswer. On success the
 * payload is still in the input, for the caller to read with ReadPayload and its kin. Refusals,
 * unusable replies and time-outs go through NoteOutcome, which records them and can blow the fuse;
 * SendFrame then sends nothing more within the fuse's scope.
 */
#include "protocol/commprotocol.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>

#include "base/log/logcategories.h"
#include "protocol/commandlog.h"
#include "protocol/progressif.h"
#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

namespace
{
// Busy payloads are dropped through this much stack at a time, whatever
// length the converter claims.
constexpr uint32 kDiscardChunk = 256;
} // namespace

// The log clock gives wall-clock time, so a change of the system clock shows in the stamps; busy
// waits are measured with MonotonicMs instead.
CCommProtocol::CCommProtocol(CSerialIF& serial, CProgressIF& progress)
    : mSerial(serial), mProgress(progress),
      mLogClock([] { return int64(QDateTime::currentMSecsSinceEpoch()); })
{
}

CCommProtocol::~CCommProtocol() = default;

int CCommProtocol::TranslateResponseCode(uint8 status)
{
    // The status byte is read as a signed number: 0xFE is -2 and gives kTimedOut. The busy status
    // 0x02 has no case here and would come out as kUnknownError, so JudgeOtherAnswer sorts it out
    // before it calls this.
    switch (int8(status))
    {
    case 0:
        return kOK;
    case -1:
        return kUnknownCommand;
    case -2:
        return kTimedOut;
    case -3:
        return kBadCmdByteCount;
    case -4:
        return kBadConfigBlockID;
    case -5:
        return kInvalidConfigData;
    case -6:
        return kBadFPGAID;
    case -7:
        return kJtagTdoMismatch;
    case -8:
        return kJtagUnknownInstruction;
    default:
        return kUnknownError;
    }
}

// The names serve the log lines and the trace. In this table a response's code is its command's
// plus 0x40, as 0x88 and 0xC8 for kSendDataCmd and kSendDataResponse; only 0xFF stands outside
// that pattern.
QString CCommProtocol::CommandCodeName(uint8 code)
{
    const char* name = nullptr;
    switch (code)
    {
    // clang-format off
    case 0x80: name = "kReadProtocolVersionCmd"; break;
    case 0x81: name = "kReadModuleInfoCmd"; break;
    case 0x82: name = "kWriteModuleInfoCmd"; break;
    case 0x83: name = "kReadModuleTypeIDCmd"; break;
    case 0x84: name = "kReadFPGAFirmwareVersionCmd"; break;
    case 0x85: name = "kSafeBootFirmwareUpdateCmd"; break;
    case 0x86: name = "kCNCAppFirmwareUpdateCmd"; break;
    case 0x87: name = "kFPGAFirmwareUpdateCmd"; break;
    case 0x88: name = "kSendDataCmd"; break;
    case 0x89: name = "kRequestDataCmd"; break;
    case 0x8A: name = "kTransferCompleteCmd"; break;
    case 0x8B: name = "kWriteConfigDataCmd"; break;
    case 0x8C: name = "kReadConfigDataCmd"; break;
    case 0x8D: name = "kWriteConfigParameterCmd"; break;
    case 0x8E: name = "kReadConfigParameterCmd"; break;
    case 0x8F: name = "kWriteConfigSubblockCmd"; break;
    case 0x90: name = "kReadConfigSubblockCmd"; break;
    case 0x91: name = "kAbortCmd"; break;
    case 0x92: name = "kRefreshConfigCmd"; break;
    case 0x93: name = "kWriteDeviceDataCmd"; break;
    case 0x94: name = "kReadDeviceDataCmd"; break;
    case 0x95: name = "kReadReleaseVersionCmd"; break;
    case 0x96: name = "kWriteReleaseVersionCmd"; break;
    case 0x97: name = "kReadModuleNameCmd"; break;
    case 0x98: name = "kWriteModuleNameCmd"; break;
    case 0x99: name = "kReadBoardAssemblyIDCmd"; break;
    case 0x9A: name = "kWriteBoardAssemblyIDCmd"; break;
    case 0x9B: name = "kReadSerialIDCmd"; break;
    case 0x9C: name = "kWriteSerialIDCmd"; break;
    case 0x9D: name = "kWriteDeviceDataImmediateCmd"; break;
    case 0x9E: name = "kReadDeviceDataImmediateCmd"; break;
    case 0x9F: name = "kWriteModuleTypeIDCmd"; break;
    case 0xA0: name = "kResetCmd"; break;
    case 0xA1: name = "kLUTFirmwareUpdateCmd"; break;
    case 0xA2: name = "kReadLUTFirmwareVersionCmd"; break;
    case 0xC0: name = "kReadProtocolVersionResponse"; break;
    case 0xC1: name = "kReadModuleInfoResponse"; break;
    case 0xC2: name = "kWriteModuleInfoResponse"; break;
    case 0xC3: name = "kReadModuleTypeIDResponse"; break;
    case 0xC4: name = "kReadFPGAFirmwareVersionResponse"; break;
    case 0xC5: name = "kSafeBootFirmwareUpdateResponse"; break;
    case 0xC6: name = "kCNCAppFirmwareUpdateResponse"; break;
    case 0xC7: name = "kFPGAFirmwareUpdateResponse"; break;
    case 0xC8: name = "kSendDataResponse"; break;
    case 0xC9: name = "kRequestDataResponse"; break;
    case 0xCA: name = "kTransferCompleteResponse"; break;
    case 0xCB: name = "kWriteConfigDataResponse"; break;
    case 0xCC: name = "kReadConfigDataResponse"; break;
    case 0xCD: name = "kWriteConfigParameterResponse"; break;
    case 0xCE: name = "kReadConfigParameterResponse"; break;
    case 0xCF: name = "kWriteConfigSubblockResponse"; break;
    case 0xD0: name = "kReadConfigSubblockResponse"; break;
    case 0xD1: name = "kAbortResponse"; break;
    case 0xD2: name = "kRefreshConfigResponse"; break;
    case 0xD3: name = "kWriteDeviceDataResponse"; break;
    case 0xD4: name = "kReadDeviceDataResponse"; break;
    case 0xD5: name = "kReadReleaseVersionResponse"; break;
    case 0xD6: name = "kWriteReleaseVersionResponse"; break;
    case 0xD7: name = "kReadModuleNameResponse"; break;
    case 0xD8: name = "kWriteModuleNameResponse"; break;
    case 0xD9: name = "kReadBoardAssemblyIDResponse"; break;
    case 0xDA: name = "kWriteBoardAssemblyIDResponse"; break;
    case 0xDB: name = "kReadSerialIDResponse"; break;
    case 0xDC: name = "kWriteSerialIDResponse"; break;
    case 0xDD: name = "kWriteDeviceDataImmediateResponse"; break;
    case 0xDE: name = "kReadDeviceDataImmediateResponse"; break;
    case 0xDF: name = "kWriteModuleTypeIDResponse"; break;
    case 0xE0: name = "kResetResponse"; break;
    case 0xE1: name = "kLUTFirmwareUpdateResponse"; break;
    case 0xE2: name = "kReadLUTFirmwareVersionResponse"; break;
    case 0xFF: name = "kUnknownCommandResponse"; break;
    default: name = "Unknown Command"; break;
        // clang-format on
    }
    return QString::fromLatin1(name);
}

QString CCommProtocol::ResultCodeName(int result)
{
    // Indexed by the negated result code, so the order is fixed: -4 finds "kTimedOut". A name put
    // in the middle would shift all those after it.
    static const char* const kNames[] = {
        "kOK",
        "kUnknownError",
        "kUnknownCommand",
        "kUnimplementedCommand",
        "kTimedOut",
        "kBadCmdByteCount",
        "kWrongResponse",
        "kPacketSizeOfZero",
        "kParameterLengthMismatch",
        "kCannotAllocateMemory",
        "kCannotReadFromStream",
        "kBadByteCountFromStream",
        "kIllegalArgument",
        "kBufNotBigEnough",
        "kByteCountMismatch",
        "kOpAborted",
        "kBadInterface",
        "kBadConfigBlockID",
        "kInvalidConfigData",
        "kBadFPGAID",
        "kJtagTdoMismatch",
        "kJtagUnknownInstruction",
        "kBadDevice",
        "kNotDoneYet",
    };
    constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0]));
    // The 24 names cover 0 down to -23; 1 or -24 gives "Unknown Status".
    if (result > 0 || -result >= kCount)
        return QStringLiteral("Unknown Status");
    return QString::fromLatin1(kNames[-result]);
}

void CCommProtocol::SetCommandLogSink(CCommandLogSinkIF* sink)
{
    // An exchange under way goes on with the sink LogTargets gave it, so the old sink must outlive
    // that exchange. Null means no sink.
    mLogSink = sink;
}

// Sets, changes or, with a cap of zero or less, removes the limit on busy waits for one thread. A
// slot whose thread is null is free. When a new thread finds no free slot, the call changes
// nothing and the thread stays uncapped.
void CCommProtocol::CapBusyWaitsOn(const QThread* thread, int64 capMs)
{
    // The thread's own slot is looked for first, so that a second call changes its cap instead of
    // taking another slot.
    for (CThreadCap& cap : mThreadCaps)
        if (cap.mThread.load() == thread)
        {
            cap.mCapMs = capMs;
            if (capMs <= 0)
                cap.mThread = nullptr;
            return;
        }
    if (capMs <= 0)
        return;
    for (CThreadCap& cap : mThreadCaps)
        if (cap.mThread.load() == nullptr)
        {
            // The cap goes in before the thread: BusyLimitMs picks a slot by its thread and could
            // otherwise read the cap the slot had before.
            cap.mCapMs = capMs;
            cap.mThread = thread;
            return;
        }
}

int64 CCommProtocol::BusyLimitMs(int64 ownLimitMs, int64 startMs) const
{
    // A command that asks for more than the usual limit keeps it whole; the thread's cap does not
    // shorten it.
    if (ownLimitMs > kBusyLimitMs)
        return ownLimitMs;
    const QThread* current = QThread::currentThread();
    int64 threadCap = 0;
    for (const CThreadCap& cap : mThreadCaps)
        if (cap.mThread.load() == current)
            threadCap = cap.mCapMs;
    // No slot names this thread, or its cap is zero: the command's own limit holds.
    if (threadCap <= 0)
        return ownLimitMs;
    // What went before under the same fuse counts: one thing done on the
    // thread holds it for the cap in all.
    if (mFuseDepth > 0 && startMs > mFuseStartMs)
        threadCap = std::max<int64>(threadCap - (startMs - mFuseStartMs), 0);
    // With a cap of 500 ms and a fuse lit 200 ms before this wait began, 300 ms are left, or the
    // command's own limit if that is shorter. After 600 ms the remainder is 0 rather than
    // negative.
    return std::min(ownLimitMs, threadCap);
}

CExchangeRecord CCommProtocol::LastExchange() const
{
    return mLast;
}

bool CExchangeRecord::RefusalWithholdsReading(uint8 command)
{
    // The list is kept by hand: a read command added to the protocol gives false until it is named
    // here. kReadProtocolVersionCmd, kReadModuleInfoCmd, kReadModuleTypeIDCmd and
    // kReadConfigDataCmd are not on it.
    switch (command)
    {
    case kReadFPGAFirmwareVersionCmd:
    case kReadConfigParameterCmd:
    case kReadConfigSubblockCmd:
    case kReadDeviceDataCmd:
    case kReadReleaseVersionCmd:
    case kReadModuleNameCmd:
    case kReadBoardAssemblyIDCmd:
    case kReadSerialIDCmd:
    case kReadDeviceDataImmediateCmd:
    case kReadLUTFirmwareVersionCmd:
    case kReadModuleName16Cmd:
        return true;
    default:
        return false;
    }
}

void CCommProtocol::NoteOutcome(ExchangeOutcome outcome, const QString& what) const
{
    // The two depths say how the code around the exchange takes a refusal. As an answer, it blows
    // no fuse and is not kept in mLastRefused. This test comes first, so it wins when both depths
    // are set.
    if (outcome == ExchangeOutcome::kRefused && mRefusalIsAnswerDepth > 0)
        outcome = ExchangeOutcome::kAnswered;
    else if (outcome == ExchangeOutcome::kRefused && mRefusalWithheldDepth > 0)
        outcome = ExchangeOutcome::kWithheld;
    // mCommand is the command SendFrame last tried to write, so the outcome is booked on that one.
    mLast = CExchangeRecord{outcome, mCommand};
    switch (outcome)
    {
    case ExchangeOutcome::kAnswered:
        NoteAnswered();
        return;
    case ExchangeOutcome::kNothingSent:
        return;
    case ExchangeOutcome::kRefused:
    case ExchangeOutcome::kWithheld:
        // Kept with the exchange's number, which tells a refusal of this exchange from an older
        // one.
        mLastRefused = CNumbered{mExchanges, mLast};
        // A reading the converter withholds is no answer: nothing more is
        // asked under the fuse. A change it refuses is its answer.
        if (mFuseDepth > 0 && mLast.Failed())
            mFuseBlown = true;
        break;
    case ExchangeOutcome::kNotUnderstood:
    case ExchangeOutcome::kBusy:
    case ExchangeOutcome::kSilent:
        // No usable answer came, so the fuse blows whatever the command was, unlike for a refusal,
        // where Failed() decides.
        mLastUnanswered = CNumbered{mExchanges, mLast};
        if (mFuseDepth > 0)
            mFuseBlown = true;
        break;
    }
    // Asked first so that the text is not put together when nobody reads the trace.
    if (lcProtocol().isDebugEnabled())
        qCDebug(lcProtocol).noquote()
            << QStringLiteral("%1: command 0x%2 (%3)%4")
                   .arg(mSerial.PortName(mSerial.GetOpenPortIndex()))
                   .arg(mCommand, 2, 16, QLatin1Char('0'))
                   .arg(CommandCodeName(mCommand),
                        what.isEmpty() ? QString() : QStringLiteral(": ") + what);
}

// Every exchange asks: inline, for the exchanges below.
inline CCommProtocol::CLogTargets CCommProtocol::LogTargets() const
{
    CLogTargets targets;
    // The pointer is copied once, so the sink that is asked is also the one that gets the events,
    // even if SetCommandLogSink is called in between.
    if (CCommandLogSinkIF* sink = mLogSink; sink && sink->IsKeepingCommandLog())
        targets.mSink = sink;
    targets.mLines = bool(mLineWatch);
    return targets;
}

void CCommProtocol::LogEvent(const CCommandLogEvent& event, CLogTargets targets) const
{
    if (targets.mSink)
        targets.mSink->KeepCommandLogEvent(event);
    // The sink gets the bare event and can format it later; the line watch gets both finished
    // lines at once.
    if (targets.mLines)
    {
        QString html;
        QString text;
        AppendCommandLogLines(event, &html, &text);
        mLineWatch(html, text);
    }
}

void CCommProtocol::LogResponse(uint8 code, int result, CLogTargets targets) const
{
    if (!targets.Any())
        return;
    CCommandLogEvent event;
    event.mStamp = mLogClock() - mLogTimeBase;
    event.mCode = code;
    event.mResult = result;
    event.mResponse = true;
    LogEvent(event, targets);
}

void CCommProtocol::ReportProgress() const
{
    // Busy ticks count on both sides of the fraction: 30 packets of 100 with 10 ticks give 40/110,
    // about 0.36 instead of 0.30. So the bar moves during a busy wait, yet reaches 1 only when all
    // the expected packets are sent.
    const uint32 done = uint32(mPacketsSent) + uint32(mBusyTicks);
    const uint32 total = uint32(mBusyTicks) + uint32(mPacketsExpected);
    float fraction = total == 0 ? 0.0f : float(done) / float(total);
    // Written as a negation so that a NaN, which fails every comparison, becomes 0 too. More
    // packets sent than expected are held at 1.
    if (!(fraction >= 0.0f))
        fraction = 0.0f;
    else if (fraction > 1.0f)
        fraction = 1.0f;
    mProgress.SetProgress(fraction);
}

void CCommProtocol::NoteTimeOut() const
{
    NoteOutcome(ExchangeOutcome::kSilent, QStringLiteral("no answer within the read time-out"));
}

// For an answer that came but cannot be used. Within a fuse's scope this blows the fuse. The
// result comes back unchanged, so a caller can note it and return in one statement.
int CCommProtocol::RefuseReply(int result) const
{
    NoteOutcome(ExchangeOutcome::kNotUnderstood,
                QStringLiteral("reply not understood (%1)").arg(ResultCodeName(result)));
    return result;
}

// Writes one frame, whose first byte must be the command code. Returns kOK once it is written,
// kWriteFailed when the link does not take it, and kTimedOut without touching the link when the
// fuse has blown.
int CCommProtocol::SendFrame(const uint8* frame, uint32 length, CLogTargets log) const
{
    // A converter that did not answer within the fuse's scope is not asked again.
    if (mFuseDepth > 0 && mFuseBlown)
    {
        // mExchanges and mCommand stay as they were, since no exchange took place; only the record
        // names the command that was held back.
        mLast = CExchangeRecord{ExchangeOutcome::kNothingSent, frame[0]};
        return kTimedOut;
    }
    // Stamped before it is written, logged once it was.
    const int64 stamp = log.Any() ? mLogClock() : 0;
    ++mExchanges;
    mCommand = frame[0];
    // Stands until an answer or a time-out is noted, and so remains the record when the write
    // fails.
    mLast = CExchangeRecord{ExchangeOutcome::kNothingSent, mCommand};
    if (!mSerial.StreamOut(frame, length))
    {
        // The link is lost: nothing more goes out under the fuse either.
        if (mFuseDepth > 0)
            mFuseBlown = true;
        return kWriteFailed;
    }
    if (log.Any())
    {
        CCommandLogEvent event;
        event.mStamp = stamp - mLogTimeBase;
        event.mCode = frame[0];
        LogEvent(event, log);
    }
    return kOK;
}

// Sends a frame and waits for its answer. The header must have room for four bytes. After kOK it
// holds the answer's code, length and status, and the caller has to read the length minus 4 bytes
// that follow, or they would be taken for the next header. A null name leaves out the trace line.
int CCommProtocol::Exchange(const uint8* frame, uint32 length, CmdResponseByteCode expected,
                            uint8* header, const char* name, int64 busyLimitMs) const
{
    // The frame and its answers are logged alike: the log is asked once.
    const CLogTargets log = LogTargets();
    int result = SendFrame(frame, length, log);
    // Nothing was asked, so there is no answer to flush.
    if (result != kOK)
        return result;

    result = ReadAnswer(header, expected, busyLimitMs, log);
    if (result != kOK)
    {
        // A converter that does not answer is no protocol fault: ReadResponse
        // has said so once.
        if (name && result != kTimedOut)
            qCDebug(lcProtocol, "%s: bad response (%d), flushing", name, result);
        // Whatever is left of a failed answer must not be read as the start of the next one.
        mSerial.FlushInput();
    }
    return result;
}

int CCommProtocol::ExchangeBare(const uint8* frame, uint32 length, CmdResponseByteCode expected)
{
    uint8 header[4] = {};
    const int result = Exchange(frame, length, expected, header);
    if (result != kOK)
        return result;
    // The length counts the header itself, so 4 means no payload. A length of 6 would leave two
    // bytes in the input, which the flush removes.
    if (wire::Get16(header + 1) != 4)
    {
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    return kOK;
}

int CCommProtocol::ReadPayload(uint8* buffer, uint32 count) const
{
    // A short read is a failure as a whole: the buffer may be partly filled and must not be used.
    if (ReadIn(buffer, count) < count)
    {
        mSerial.FlushInput();
        return kTimedOut;
    }
    return kOK;
}

int CCommProtocol::ReadField16(uint16& value) const
{
    uint8 field[2] = {};
    const int result = ReadPayload(field, 2);
    // On a time-out the caller's value keeps what it held.
    if (result == kOK)
        value = wire::Get16(field);
    return result;
}

int CCommProtocol::ReadPacketSize(uint16& packetSize) const
{
    const int result = ReadField16(packetSize);
    if (result != kOK)
        return result;
    // No transfer could get ahead in packets of zero bytes. The caller's packetSize is 0 by now,
    // so only the result tells it to stop.
    if (packetSize == 0)
    {
        mSerial.FlushInput();
        return kPacketSizeOfZero;
    }
    return kOK;
}

int CCommProtocol::ReadResponse(uint8* header, CmdResponseByteCode expected,
                                int64 busyLimitMs) const
{
    // For an answer read apart from its frame, so the log targets are asked here and not taken
    // over from SendFrame.
    return ReadAnswer(header, expected, busyLimitMs, LogTargets());
}

// A picture of the wait under way, for display. The limit is 0 once a wait has ended; the
// milliseconds and the command stay those of the last one, so they mean something only beside a
// limit.
CCommProtocol::CBusyWait CCommProtocol::BusyWait() const
{
    CBusyWait wait;
    wait.mLimitMs = mBusyLimitMs;
    wait.mBusyMs = mBusyMs;
    wait.mCommand = mBusyCommand;
    return wait;
}

// Reads headers until one settles the exchange. Success returns at once, and JudgeOtherAnswer
// gives kNotDoneYet for a busy answer alone, which is the one case that goes round again.
int CCommProtocol::ReadAnswer(uint8* header, CmdResponseByteCode expected, int64 busyLimitMs,
                              CLogTargets log) const
{
    // Taken before the first read, so the time spent waiting for the first header counts toward
    // the busy limit.
    const int64 start = MonotonicMs();
    // The busy wait is shown while it lasts (BusyWait), and no longer.
    struct CBusyWaitEnd
    {
        const CCommProtocol& mProtocol;
        bool mBusy = false;
        // Runs at every return below, so that no way out leaves the wait on show. Without a busy
        // answer there is nothing to reset.
        ~CBusyWaitEnd()
        {
            if (mBusy)
                mProtocol.mBusyLimitMs = 0;
        }
    } busyWait{*this};
    for (;;)
    {
        const uint32 got = ReadIn(header, 4);
        if (got < 4)
            return HeaderTimedOut(header, expected, got);
        // What nearly every command gets: done, as asked.
        if (header[0] == expected && header[3] == 0x00)
        {
            NoteAnswered();
            if (log.Any())
                LogResponse(expected, kOK, log);
            return kOK;
        }
        const int result = JudgeOtherAnswer(header, expected, log);
        if (result != kNotDoneYet)
            return result;
        // Worked out again for each busy answer, so a cap set or lifted by CapBusyWaitsOn during
        // the wait takes effect. The limit on show stays the one found at the first busy answer.
        const int64 limitMs = BusyLimitMs(busyLimitMs, start);
        const int64 busyMs = MonotonicMs() - start;
        if (!busyWait.mBusy)
        {
            busyWait.mBusy = true;
            mBusyCommand = mCommand;
            mBusyLimitMs = limitMs;
        }
        mBusyMs = busyMs;
        // Tested only when a busy answer has come in: with a limit of 1000 ms and answers at 400,
        // 900 and 1300 ms, the third ends the wait. A converter that falls silent is caught by the
        // short header read instead.
        if (busyMs > limitMs)
        {
            mSerial.FlushInput();
            NoteOutcome(ExchangeOutcome::kBusy,
                        QStringLiteral("still busy after %1 ms").arg(limitMs));
            return kTimedOut;
        }
    }
}

int CCommProtocol::HeaderTimedOut(const uint8* header, CmdResponseByteCode expected,
                                  uint32 got) const
{
    // One to three bytes may have come; they would shift every later header if they stayed in the
    // input.
    mSerial.FlushInput();
    // ReadIn noted the exchange silent; the trace says how much came.
    qCDebug(lcProtocol, "expecting 0x%02x: wanted 4 bytes, got %u (0x%02x)", unsigned(expected),
            unsigned(got), unsigned(got > 0 ? header[0] : 0));
    return kTimedOut;
}

// Sorts out every complete header but the plain success. The order matters: the code is checked
// before the status, because the status of some other command's answer says nothing about this
// one. Except for kNotDoneYet, the results end the exchange.
int CCommProtocol::JudgeOtherAnswer(const uint8* header, CmdResponseByteCode expected,
                                    CLogTargets log) const
{
    const uint8 code = header[0];
    const uint16 length = wire::Get16(header + 1);
    const uint8 status = header[3];

    // Checked before the comparison with expected, which would report the converter's refusal as a
    // wrong response.
    if (code == kUnknownCommandResponse)
    {
        NoteOutcome(ExchangeOutcome::kRefused, QStringLiteral("unknown command"));
        LogResponse(code, kUnknownCommand, log);
        mSerial.FlushInput();
        return kUnknownCommand;
    }
    if (code != expected)
    {
        LogResponse(code, kWrongResponse, log);
        qCDebug(lcProtocol,
                "ReadResponse: the wrong response code (%02x), expecting %02x, flushing",
                unsigned(code), unsigned(expected));
        mSerial.FlushInput();
        return RefuseReply(kWrongResponse);
    }
    // A status of 0x00 with the expected code was taken by ReadAnswer, so what is left besides
    // busy is an error: 0xFC, for one, is -4 and gives kBadConfigBlockID.
    if (status != 0x02)
    {
        const int result = TranslateResponseCode(status);
        NoteOutcome(ExchangeOutcome::kRefused,
                    QStringLiteral("error status %1").arg(status, 2, 16, QLatin1Char('0')));
        LogResponse(code, result, log);
        mSerial.FlushInput();
        return result;
    }

    // Busy: the converter is still working on the command.
    LogResponse(code, kNotDoneYet, log);
    // The length includes the four header bytes. Without this check a length of 3 would wrap below
    // to 4294967295 bytes to discard.
    if (length < 4)
    {
        qCDebug(lcProtocol, "ReadResponse: busy answer with length %u, flushing", unsigned(length));
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    // The payload has to be read off so that the next read starts at a header. A length of 604
    // leaves 600 bytes, taken as 256, 256 and 88.
    uint32 left = uint32(length) - 4;
    uint8 discard[kDiscardChunk];
    while (left > 0)
    {
        const uint32 n = left < kDiscardChunk ? left : kDiscardChunk;
        if (ReadIn(discard, n) < n)
        {
            qCDebug(lcProtocol, "ReadResponse: busy answer cut short, flushing");
            mSerial.FlushInput();
            // No outcome is noted here, as ReadIn has done so for the bytes that did not come.
            return kTimedOut;
        }
        left -= n;
    }
    // The ticks feed the fraction in ReportProgress, so each busy answer moves the bar a little.
    mBusyTicks += 2;
    ++mBusyAnswers;
    ReportProgress();
    return kNotDoneYet;
}

int CCommProtocol::ReadProtocolVersion(uint8& version) const
{
    // Bytes left over from before would otherwise be read as this answer's header.
    mSerial.FlushInput();
    // The command code, then the frame's length with the high byte first: three bytes, itself
    // included.
    const uint8 frame[3] = {kReadProtocolVersionCmd, 0x00, 0x03};
    uint8 header[4] = {};
    const int result =
        Exchange(frame, sizeof(frame), kReadProtocolVersionResponse, header, "ReadProtocolVersion");
    if (result != kOK)
        return result;
    const uint16 length = wire::Get16(header + 1);
    // Four header bytes and one version byte; a longer answer is refused as well as a shorter one.
    if (length != 5)
    {
        qCDebug(lcProtocol, "ReadProtocolVersion: too few bytes (%d), flushing", int(length));
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    qCDebug(lcProtocol, "\t%s:Streaming in", "ReadProtocolVersion");
    uint8 value = 0;
    // A good header without its version byte is no answer at all.
    const int read = ReadPayload(&value, 1);
    if (read != kOK)
        return read;
    qCDebug(lcProtocol, "\t Version: %x", unsigned(value));
    // Set only here, so after any failure the caller's version is unchanged.
    version = value;
    return kOK;
}
