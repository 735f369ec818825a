#include "protocol/commprotocol.h"

#include <QDateTime>
#include <QDebug>
#include <QMetaMethod>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/log/logcategories.h"
#include "protocol/commandlog.h"
#include "protocol/progressif.h"
#include "protocol/serialif.h"
#include "protocol/wirebytes.h"

namespace
{
// The steady clock, read straight from the system: every exchange reads it.
int64 SteadyMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Busy payloads are dropped through this much stack at a time, whatever
// length the converter claims.
constexpr uint32 kDiscardChunk = 256;
} // namespace

CCommProtocol::CCommProtocol(CSerialIF& serial, CProgressIF& progress, QObject* parent)
    : QObject(parent), mSerial(serial), mProgress(progress),
      mLogClock([] { return int64(QDateTime::currentMSecsSinceEpoch()); })
{
}

CCommProtocol::~CCommProtocol() = default;

int CCommProtocol::TranslateResponseCode(uint8 status)
{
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
    if (result > 0 || -result >= kCount)
        return QStringLiteral("Unknown Status");
    return QString::fromLatin1(kNames[-result]);
}

void CCommProtocol::SetCommandLogSink(CCommandLogSinkIF* sink)
{
    mLogSink = sink;
}

void CCommProtocol::CapBusyWaitsOn(const QThread* thread, int64 capMs)
{
    mThreadBusyCapMs = capMs;
    mCappedThread = thread;
}

int64 CCommProtocol::MonotonicMs() const
{
    return mMonotonicClock ? mMonotonicClock() : SteadyMs();
}

int64 CCommProtocol::BusyLimitMs(int64 ownLimitMs, int64 startMs) const
{
    int64 limit = ownLimitMs;
    if (mBusyCapMs > 0 && mBusyCapMs < limit)
        limit = mBusyCapMs;
    int64 threadCap = mThreadBusyCapMs;
    if (ownLimitMs <= kBusyLimitMs && threadCap > 0 &&
        QThread::currentThread() == mCappedThread.load())
    {
        // What went before under the same fuse counts: one thing the window
        // does holds it for the cap in all.
        if (mFuseDepth > 0 && startMs > mFuseStartMs)
            threadCap = std::max<int64>(threadCap - (startMs - mFuseStartMs), 0);
        if (threadCap < limit)
            limit = threadCap;
    }
    return limit;
}

QString CCommProtocol::PortName() const
{
    return mSerial.PortName(mSerial.GetOpenPortIndex());
}

bool CCommProtocol::IsAnswering() const
{
    if (mAnswering)
        return true;
    const QString port = PortName();
    return std::none_of(mUnanswered.begin(), mUnanswered.end(),
                        [&port](const CUnanswered& named) { return named.mPort == port; });
}

void CCommProtocol::NoteAnswering() const
{
    if (!mAnswering)
        ForgetUnanswered(PortName(), nullptr);
}

void CCommProtocol::NoteUnanswered(uint8 code, const QString& what) const
{
    const QString port = PortName();
    const QString line =
        port + QStringLiteral(": expecting cmd 0x") + QString::number(code, 16) + what;
    if (!IsAnswering())
    {
        qCDebug(lcProtocol).noquote() << line;
        return;
    }
    // A converter that has gone is not waited for: the next on that port is
    // another one.
    if (!mSerial.IsDeviceGone())
    {
        mUnanswered.push_back({port, code});
        mAnswering = false;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

void CCommProtocol::NoteAnsweringAgain(uint8 code) const
{
    ForgetUnanswered(PortName(), &code);
}

void CCommProtocol::ForgetUnanswered(const QString& port, const uint8* code) const
{
    const auto named =
        std::find_if(mUnanswered.begin(), mUnanswered.end(),
                     [&](const CUnanswered& unanswered)
                     { return unanswered.mPort == port && (!code || unanswered.mCode == *code); });
    if (named == mUnanswered.end())
        return;
    mUnanswered.erase(named);
    mAnswering = mUnanswered.empty();
    std::fprintf(stderr, "%s: the converter answers again.\n", qUtf8Printable(port));
}

void CCommProtocol::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&CCommProtocol::CommandProtocol))
        mLinesEverConnected = true;
}

CCommProtocol::CLogTargets CCommProtocol::LogTargets() const
{
    CLogTargets targets;
    if (CCommandLogSinkIF* sink = mLogSink; sink && sink->IsKeepingCommandLog())
        targets.mSink = sink;
    if (mLinesEverConnected)
    {
        static const QMetaMethod lines = QMetaMethod::fromSignal(&CCommProtocol::CommandProtocol);
        targets.mLines = isSignalConnected(lines);
    }
    return targets;
}

void CCommProtocol::LogEvent(const CCommandLogEvent& event, CLogTargets targets) const
{
    if (targets.mSink)
        targets.mSink->KeepCommandLogEvent(event);
    if (targets.mLines)
    {
        QString html;
        QString text;
        AppendCommandLogLines(event, &html, &text);
        // Logging does not change the protocol; the signal is non-const only
        // because Qt signals are.
        emit const_cast<CCommProtocol*>(this)->CommandProtocol(html, text);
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
    const uint32 done = uint32(mPacketsSent) + uint32(mBusyTicks);
    const uint32 total = uint32(mBusyTicks) + uint32(mPacketsExpected);
    float fraction = total == 0 ? 0.0f : float(done) / float(total);
    if (!(fraction >= 0.0f))
        fraction = 0.0f;
    else if (fraction > 1.0f)
        fraction = 1.0f;
    mProgress.SetProgress(fraction);
}

void CCommProtocol::NoteTimeOut() const
{
    ++mTimeOuts;
    mLastReadTimedOut = true;
    if (mFuseDepth > 0)
        mFuseBlown = true;
}

int CCommProtocol::RefuseReply(int result) const
{
    ++mRefusedReplies;
    NoteUnanswered(mAwaited, QStringLiteral(": its reply is not understood."));
    return result;
}

int CCommProtocol::SendFrame(const uint8* frame, uint32 length, CLogTargets log) const
{
    // A converter that did not answer within the fuse's scope is not asked again.
    if (mFuseDepth > 0 && mFuseBlown)
        return kTimedOut;
    // Stamped before it is written, logged once it was.
    const int64 stamp = log.Any() ? mLogClock() : 0;
    ++mFramesSent;
    if (!mSerial.StreamOut(frame, length))
        return kWriteFailed;
    if (log.Any())
    {
        CCommandLogEvent event;
        event.mStamp = stamp - mLogTimeBase;
        event.mCode = frame[0];
        LogEvent(event, log);
    }
    return kOK;
}

int CCommProtocol::Exchange(const uint8* frame, uint32 length, CmdResponseByteCode expected,
                            uint8* header, const char* name, int64 busyLimitMs) const
{
    // The frame and its answers are logged alike: the log is asked once.
    const CLogTargets log = LogTargets();
    int result = SendFrame(frame, length, log);
    if (result != kOK)
        return result;

    result = ReadAnswer(header, expected, busyLimitMs, log);
    if (result != kOK)
    {
        // A converter that does not answer is no protocol fault: ReadResponse
        // has said so once.
        if (name && result != kTimedOut)
            std::printf("\t%s: Bad response (%d), flushing\n", name, result);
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
    if (wire::Get16(header + 1) != 4)
    {
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    return kOK;
}

int CCommProtocol::ReadPayload(uint8* buffer, uint32 count) const
{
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
    if (result == kOK)
        value = wire::Get16(field);
    return result;
}

int CCommProtocol::ReadPacketSize(uint16& packetSize) const
{
    const int result = ReadField16(packetSize);
    if (result != kOK)
        return result;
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
    return ReadAnswer(header, expected, busyLimitMs, LogTargets());
}

int CCommProtocol::ReadAnswer(uint8* header, CmdResponseByteCode expected, int64 busyLimitMs,
                              CLogTargets log) const
{
    const int64 start = MonotonicMs();
    mAwaited = expected;
    for (;;)
    {
        const uint32 got = ReadIn(header, 4);
        if (got < 4)
            return HeaderTimedOut(header, expected, got);
        mLastReadTimedOut = false;
        // What nearly every command gets: done, as asked.
        if (header[0] == expected && header[3] == 0x00)
        {
            if (!mAnswering)
                NoteAnsweringAgain(expected);
            if (log.Any())
                LogResponse(expected, kOK, log);
            return kOK;
        }
        const int result = JudgeOtherAnswer(header, expected, log);
        if (result != kNotDoneYet)
            return result;
        const int64 limitMs = BusyLimitMs(busyLimitMs, start);
        if (MonotonicMs() - start > limitMs)
        {
            mSerial.FlushInput();
            NoteTimeOut();
            NoteUnanswered(expected, QStringLiteral(": still busy after %1 ms.").arg(limitMs));
            return kTimedOut;
        }
    }
}

int CCommProtocol::HeaderTimedOut(const uint8* header, CmdResponseByteCode expected,
                                  uint32 got) const
{
    mSerial.FlushInput();
    qCDebug(lcProtocol).noquote() << QStringLiteral("[%1] 0x%2 %3 %4 %5")
                                         .arg(QDateTime::currentDateTime().toString(
                                             Qt::ISODateWithMs))
                                         .arg(header[0], 0, 16)
                                         .arg(CommandCodeName(header[0]))
                                         .arg(int(kTimedOut))
                                         .arg(QStringLiteral("kTimedOut"));
    NoteUnanswered(expected, QStringLiteral(" Wanted 4 bytes, got %1.").arg(got));
    return kTimedOut;
}

int CCommProtocol::JudgeOtherAnswer(const uint8* header, CmdResponseByteCode expected,
                                    CLogTargets log) const
{
    const uint8 code = header[0];
    const uint16 length = wire::Get16(header + 1);
    const uint8 status = header[3];

    if (code == kUnknownCommandResponse)
    {
        // A refusal of its own is an answer.
        if (!mAnswering)
            NoteAnsweringAgain(expected);
        LogResponse(code, kUnknownCommand, log);
        mSerial.FlushInput();
        return kUnknownCommand;
    }
    if (code != expected)
    {
        LogResponse(code, kWrongResponse, log);
        std::printf("\t%s: Error: Got the wrong responsde code (%02x), expecting %02x, "
                    "flushing\n",
                    "ReadResponse", unsigned(code), unsigned(expected));
        mSerial.FlushInput();
        return RefuseReply(kWrongResponse);
    }
    if (status != 0x02)
    {
        if (!mAnswering)
            NoteAnsweringAgain(code);
        const int result = TranslateResponseCode(status);
        LogResponse(code, result, log);
        std::printf("\t%s: Error receiving response code(%02x), flushing\n", "ReadResponse",
                    unsigned(status));
        mSerial.FlushInput();
        return result;
    }

    // Busy: the converter is still working on the command.
    LogResponse(code, kNotDoneYet, log);
    if (length < 4)
    {
        std::printf("\t%s: Error: busy answer with length %u, flushing\n", "ReadResponse",
                    unsigned(length));
        mSerial.FlushInput();
        return RefuseReply(kBadCmdByteCount);
    }
    uint32 left = uint32(length) - 4;
    uint8 discard[kDiscardChunk];
    while (left > 0)
    {
        const uint32 n = left < kDiscardChunk ? left : kDiscardChunk;
        if (ReadIn(discard, n) < n)
        {
            std::printf("\t%s: Error: busy answer cut short, flushing\n", "ReadResponse");
            mSerial.FlushInput();
            return kTimedOut;
        }
        left -= n;
    }
    mBusyTicks += 2;
    ReportProgress();
    return kNotDoneYet;
}

int CCommProtocol::ReadProtocolVersion(uint8& version) const
{
    mSerial.FlushInput();
    const uint8 frame[3] = {kReadProtocolVersionCmd, 0x00, 0x03};
    uint8 header[4] = {};
    const int result =
        Exchange(frame, sizeof(frame), kReadProtocolVersionResponse, header, "ReadProtocolVersion");
    if (result != kOK)
        return result;
    const uint16 length = wire::Get16(header + 1);
    if (length != 5)
    {
        std::printf("\t%s: Too few bytes(%d), flushing\n", "ReadProtocolVersion", int(length));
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
    version = value;
    return kOK;
}
