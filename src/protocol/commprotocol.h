#pragma once

#include <QString>
#include <QThread>

#include <array>
#include <atomic>
#include <ctime>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "base/vyrtypes.h"
#include "protocol/exchangeoutcome.h"
#include "protocol/interfacedefinition.h"
#include "protocol/moduletypeid.h"
#include "protocol/serialif.h"

class CProgressIF;
class CCommandLogSinkIF;
struct CCommandLogEvent;

// The converter's module-information record: the safe boot's version (major,
// minor), the controller application's, and a status byte. The module model
// of the catalogue decodes it.
using CModuleInfoRecord = std::array<uint8, 5>;

// Command codes, and the converter's response codes (command + 0x40).
enum CmdResponseByteCode : uint8
{
    kReadProtocolVersionCmd = 0x80,
    kReadModuleInfoCmd = 0x81,
    kWriteModuleInfoCmd = 0x82,
    kReadModuleTypeIDCmd = 0x83,
    kReadFPGAFirmwareVersionCmd = 0x84,
    kSafeBootFirmwareUpdateCmd = 0x85,
    kCNCAppFirmwareUpdateCmd = 0x86,
    kFPGAFirmwareUpdateCmd = 0x87,
    kSendDataCmd = 0x88,
    kRequestDataCmd = 0x89,
    kTransferCompleteCmd = 0x8A,
    kWriteConfigDataCmd = 0x8B,
    kReadConfigDataCmd = 0x8C,
    kWriteConfigParameterCmd = 0x8D,
    kReadConfigParameterCmd = 0x8E,
    kWriteConfigSubblockCmd = 0x8F,
    kReadConfigSubblockCmd = 0x90,
    kAbortCmd = 0x91,
    kRefreshConfigCmd = 0x92,
    kWriteDeviceDataCmd = 0x93,
    kReadDeviceDataCmd = 0x94,
    kReadReleaseVersionCmd = 0x95,
    kWriteReleaseVersionCmd = 0x96,
    kReadModuleNameCmd = 0x97,
    kWriteModuleNameCmd = 0x98,
    kReadBoardAssemblyIDCmd = 0x99,
    kWriteBoardAssemblyIDCmd = 0x9A,
    kReadSerialIDCmd = 0x9B,
    kWriteSerialIDCmd = 0x9C,
    kWriteDeviceDataImmediateCmd = 0x9D,
    kReadDeviceDataImmediateCmd = 0x9E,
    kWriteModuleTypeIDCmd = 0x9F,
    kResetCmd = 0xA0,
    kLUTFirmwareUpdateCmd = 0xA1,
    kReadLUTFirmwareVersionCmd = 0xA2,
    // The 16-byte module-name read; the converter's code table has no name for it,
    // so the command log shows it as an unknown command.
    kReadModuleName16Cmd = 0xA3,

    kReadProtocolVersionResponse = 0xC0,
    kReadModuleInfoResponse = 0xC1,
    kWriteModuleInfoResponse = 0xC2,
    kReadModuleTypeIDResponse = 0xC3,
    kReadFPGAFirmwareVersionResponse = 0xC4,
    kSafeBootFirmwareUpdateResponse = 0xC5,
    kCNCAppFirmwareUpdateResponse = 0xC6,
    kFPGAFirmwareUpdateResponse = 0xC7,
    kSendDataResponse = 0xC8,
    kRequestDataResponse = 0xC9,
    kTransferCompleteResponse = 0xCA,
    kWriteConfigDataResponse = 0xCB,
    kReadConfigDataResponse = 0xCC,
    kWriteConfigParameterResponse = 0xCD,
    kReadConfigParameterResponse = 0xCE,
    kWriteConfigSubblockResponse = 0xCF,
    kReadConfigSubblockResponse = 0xD0,
    kAbortResponse = 0xD1,
    kRefreshConfigResponse = 0xD2,
    kWriteDeviceDataResponse = 0xD3,
    kReadDeviceDataResponse = 0xD4,
    kReadReleaseVersionResponse = 0xD5,
    kWriteReleaseVersionResponse = 0xD6,
    kReadModuleNameResponse = 0xD7,
    kWriteModuleNameResponse = 0xD8,
    kReadBoardAssemblyIDResponse = 0xD9,
    kWriteBoardAssemblyIDResponse = 0xDA,
    kReadSerialIDResponse = 0xDB,
    kWriteSerialIDResponse = 0xDC,
    kWriteDeviceDataImmediateResponse = 0xDD,
    kReadDeviceDataImmediateResponse = 0xDE,
    kWriteModuleTypeIDResponse = 0xDF,
    kResetResponse = 0xE0,
    kLUTFirmwareUpdateResponse = 0xE1,
    kReadLUTFirmwareVersionResponse = 0xE2,
    kReadModuleName16Response = 0xE3,

    kUnknownCommandResponse = 0xFF,
};

// The converter command protocol: one command frame, then its response, over
// the serial link. Every command returns 0 or a negative ResultCode.
//
// Its const face reads and nothing else: a configuration block's StreamIn
// and model code get the protocol as const. It is no QObject, so that no
// signal of its hands a receiver the protocol as a writable sender().
class CCommProtocol
{
public:
    enum ResultCode : int
    {
        kOK = 0,
        kUnknownError = -1,
        kUnknownCommand = -2,
        kUnimplementedCommand = -3,
        kTimedOut = -4,
        kBadCmdByteCount = -5,
        kWrongResponse = -6,
        kPacketSizeOfZero = -7,
        kParameterLengthMismatch = -8,
        kCannotAllocateMemory = -9,
        kCannotReadFromStream = -10,
        kBadByteCountFromStream = -11,
        kIllegalArgument = -12,
        kBufNotBigEnough = -13,
        kByteCountMismatch = -14,
        kOpAborted = -15,
        kBadInterface = -16,
        kBadConfigBlockID = -17,
        kInvalidConfigData = -18,
        kBadFPGAID = -19,
        kJtagTdoMismatch = -20,
        kJtagUnknownInstruction = -21,
        kBadDevice = -22,
        kNotDoneYet = -23,
        kWriteFailed = -24, // a frame could not be written completely
    };

    // How long a converter may keep answering busy to one command before we
    // give up. Image announcements and the close of an image transfer may
    // take a flash erase, so they get much longer (SetImageBusyLimitMs).
    static constexpr int64 kBusyLimitMs = 30 * 1000;
    static constexpr int64 kImageBusyLimitMs = 10 * 60 * 1000;

    // The exchange under way while the converter keeps answering it busy:
    // its command, how long it has been busy and how long it is waited for.
    struct CBusyWait
    {
        uint8 mCommand = 0;
        int64 mBusyMs = 0;  // busy answers for this long so far; 0: none waits
        int64 mLimitMs = 0; // it is given up after this long
        bool Any() const { return mLimitMs > 0; }
    };

    // The frame length field is 16 bits and a data packet has 5 header bytes.
    static constexpr uint16 kMaxPacketData = 65530;

    // A safe-boot or controller-application image announces its size in 16 bits.
    static constexpr uint32 kMaxControllerImageSize = 65535;

    CCommProtocol(CSerialIF& serial, CProgressIF& progress);
    ~CCommProtocol();

    CCommProtocol(const CCommProtocol&) = delete;
    CCommProtocol& operator=(const CCommProtocol&) = delete;

    // --- frames, responses, names ---
    int ReadResponse(uint8* header, CmdResponseByteCode expected,
                     int64 busyLimitMs = kBusyLimitMs) const;
    static int TranslateResponseCode(uint8 status);
    int ReadProtocolVersion(uint8& version) const;
    static QString CommandCodeName(uint8 code);
    static QString ResultCodeName(int result);

    // Where the command log's events go while someone keeps them; not owned.
    void SetCommandLogSink(CCommandLogSinkIF* sink);
    // Whoever watches the command log as lines (a test, a benchmark) is
    // handed, for every frame sent and every response header received, one
    // HTML line and the same event as one tab-separated text line, on the
    // thread that runs the command. Set it before any command runs; unset,
    // no line is formatted.
    using CLineWatch = std::function<void(const QString& html, const QString& text)>;
    void WatchCommandLines(CLineWatch watch) { mLineWatch = std::move(watch); }

    // Commands sent on that thread wait out busy answers for no longer than
    // capMs, as a silent converter is waited for, and the converter is then
    // taken as not answering; under a time-out fuse, for no longer than capMs
    // from the fuse's start. The window caps its own thread so, discovery its
    // own; capMs 0 lifts a thread's cap. Image announcements and closes keep
    // their longer bound: they run on worker threads.
    void CapBusyWaitsOn(const QThread* thread, int64 capMs);

    // How long an image announcement or close may stay busy (a flash
    // erase): kImageBusyLimitMs, or what the caller sets (an update, the
    // minutes it was announced to take); 0 sets it back. Any thread.
    void SetImageBusyLimitMs(int64 ms) { mImageBusyLimitMs = ms > 0 ? ms : kImageBusyLimitMs; }
    int64 ImageBusyLimitMs() const { return mImageBusyLimitMs; }
    // The busy wait under way, on whatever thread: the window names a
    // converter a job's exchange waits for. Any thread.
    CBusyWait BusyWait() const;

    // --- what the exchanges came to ---
    // The last exchange: its command and how the converter answered it.
    CExchangeRecord LastExchange() const;
    // A point to ask Since about.
    CExchangeMark Mark() const { return CExchangeMark{mExchanges}; }
    // Everything sent after mark, as one: the last command left unanswered
    // (silent, busy or not understood) if any; else the last one refused;
    // else answered when anything was answered; else nothing sent.
    // Inline, as Mark: every act asks both, the status tick's too.
    CExchangeRecord Since(CExchangeMark mark) const
    {
        if (mLastUnanswered.mExchange > mark.mSequence)
            return mLastUnanswered.mRecord;
        if (mLastRefused.mExchange > mark.mSequence)
            return mLastRefused.mRecord;
        if (mLastAnswered > mark.mSequence)
            return CExchangeRecord{ExchangeOutcome::kAnswered, mLast.mCommand};
        return CExchangeRecord{};
    }
    // Whether any frame went out after mark.
    bool SentSince(CExchangeMark mark) const { return mExchanges != mark.mSequence; }
    // Whether a time-out fuse is held (CTimeOutFuse), and whether an
    // exchange under it went unanswered; never blown while none is held.
    bool FuseHeld() const { return mFuseDepth > 0; }
    bool FuseBlown() const { return mFuseBlown; }
    // Subtracted from the command-log time stamps; 0 gives absolute times.
    void SetLogTimeBase(int64 ms) { mLogTimeBase = ms; }
    int64 LogTimeBase() const { return mLogTimeBase; }
    // Monotonic milliseconds, for the busy bound; empty, the system's steady
    // clock. Replaceable so that the bound can be tested without waiting.
    void SetMonotonicClock(std::function<int64()> clock) { mMonotonicClock = std::move(clock); }
    // The clock set, or the system's steady one read straight: inline, as
    // every exchange and every outermost fuse reads it. Public for whoever
    // bounds busy waits by a time of its own (an update's end).
    int64 MonotonicMs() const
    {
        if (mMonotonicClock)
            return mMonotonicClock();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return int64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    // Milliseconds since the epoch, for the command-log time stamps.
    void SetLogClock(std::function<int64()> clock) { mLogClock = std::move(clock); }

    // --- configuration data and packet transfer ---
    int WriteConfigData(uint8 fpgaId, uint8 blockId, const uint8* data, uint16 size);
    int ReadConfigData(uint8 fpgaId, uint8 blockId, uint8* buffer, uint16 size) const;
    int SendData(const uint8* data, uint32 count, uint16 packetSize);
    int RequestData(uint8* buffer, uint32 count, uint16 packetSize) const;
    // Closes a transfer, a write's as well as a read's: not const.
    int TransferComplete(int64 busyLimitMs = kBusyLimitMs);
    int WriteConfigParameter(uint8 fpgaId, uint8 blockId, uint16 parameterId, const uint8* data,
                             uint16 count);
    int ReadConfigParameter(uint8 fpgaId, uint8 blockId, uint16 parameterId, uint8* buffer,
                            uint16 count) const;
    int WriteConfigSubblock(uint8 fpgaId, uint8 blockId, uint16 subblock, const uint8* data,
                            uint16 count);
    int ReadConfigSubblock(uint8 fpgaId, uint8 blockId, uint16 subblock, uint8* buffer,
                           uint16 count);
    int RefreshFPGA(uint8 fpgaId, uint8 blockId);
    int ResetModule();
    int SendAbort();

    // --- module information and identity ---
    // record is set only when the whole record arrived.
    int ReadModuleInfo(CModuleInfoRecord& record);
    // The module-type header: the FPGA count, then each FPGA's entry, as
    // the module model builds it.
    int WriteModuleInfo(const std::string& moduleTypeHeader);
    int ReadModuleTypeID(ModuleTypeID& id);
    int WriteModuleTypeID(ModuleTypeID id);
    int ReadReleaseVersion(uint8& major, uint8& minor) const;
    int WriteReleaseVersion(uint8 major, uint8 minor);
    int ReadModuleName8(QString& name) const;
    int ReadModuleName16(QString& name) const;
    int WriteModuleName8(QString name);
    int WriteModuleName16(QString name);
    int ReadBoardAssemblyID(QString& id) const;
    int WriteBoardAssemblyID(QString id);
    int ReadSerialID(QString& serial) const;
    int WriteSerialID(QString serial);

    // --- firmware and LUT images ---
    int ReadFPGAFirmwareRevision(InterfaceDefinition interface, uint8 device, uint16 address,
                                 uint8& major, uint8& minor) const;
    int ReadLUTFirmwareRevision(InterfaceDefinition interface, uint8 device, uint8 lutId,
                                uint32 address, uint8& major, uint8& minor);
    // The size is taken whole so that an image too big for the 16-bit field is
    // refused (kBadByteCountFromStream) instead of being cut short and flashed.
    int SafeBootFirmwareUpdate(std::istream& image, uint32 size);
    int CNCAppFirmwareUpdate(std::istream& image, uint32 size);
    int FPGAFirmwareUpdate(InterfaceDefinition interface, uint8 device, uint32 startAddress,
                           std::istream& image, uint32 size, uint16 packetSize);
    int LUTFirmwareUpdate(InterfaceDefinition interface, uint8 device, uint8 lutDevice,
                          uint32 lutRegisterAddress, uint32 startAddress, std::istream& image,
                          uint32 size);
    int SendData(std::istream& image, uint32 count, uint16 packetSize);

    // --- device registers ---
    int WriteDeviceDataImmediate(InterfaceDefinition interface, uint8 device, uint32 address,
                                 const uint8* data, uint8 count);
    int ReadDeviceDataImmediate(InterfaceDefinition interface, uint8 device, uint32 address,
                                uint8* buffer, uint8 count) const;
    int WriteDeviceData(InterfaceDefinition interface, uint8 device, uint32 address,
                        const uint8* data, uint32 count);
    int WriteDeviceData(InterfaceDefinition interface, uint8 device, uint32 address,
                        std::istream& in, uint32 count);
    int ReadDeviceData(InterfaceDefinition interface, uint8 device, uint32 address, uint8* buffer,
                       uint32 count) const;

private:
    friend class CTimeOutFuse;
    friend class CRefusalIsAnswer;
    friend class CRefusalWithholdsReading;
    // The tests' reach into the transfer counters (tests/common/protocolprobe.h).
    friend class CProtocolProbe;

    CSerialIF& mSerial;     // not owned
    CProgressIF& mProgress; // not owned; the engine
    std::atomic<CCommandLogSinkIF*> mLogSink{nullptr};
    CLineWatch mLineWatch;
    // The threads whose busy waits are capped, each with its cap.
    struct CThreadCap
    {
        std::atomic<const QThread*> mThread{nullptr};
        std::atomic<int64> mCapMs{0};
    };
    static constexpr int kCappedThreads = 4;
    std::array<CThreadCap, kCappedThreads> mThreadCaps;

    // --- what the exchanges came to (mutable: const reads note their answers) ---
    // Frames handed to the link, each one exchange; the last one's number.
    mutable int64 mExchanges = 0;
    // The command of the exchange under way.
    mutable uint8 mCommand = 0;
    mutable CExchangeRecord mLast;
    // The last exchange left unanswered, refused and answered, by number.
    struct CNumbered
    {
        int64 mExchange = 0;
        CExchangeRecord mRecord;
    };
    mutable CNumbered mLastUnanswered;
    mutable CNumbered mLastRefused;
    mutable int64 mLastAnswered = 0;
    // While above 0, a refusal is the answer the caller looks for (a probe
    // of a device that may not be there), not a reading withheld.
    mutable int mRefusalIsAnswerDepth = 0;
    // While above 0, a refusal withholds a reading the caller needs.
    mutable int mRefusalWithheldDepth = 0;

    // Transfer counters for the progress report; busy answers waited out.
    mutable int32 mBusyTicks = 0;
    mutable int32 mPacketsSent = 0;
    mutable int32 mPacketsExpected = 0;
    mutable int64 mBusyAnswers = 0;
    int64 mLogTimeBase = 0;

    // While a CTimeOutFuse lives (above 0), the first exchange that goes
    // unanswered, or a frame the link did not take, blows the fuse, and from
    // then on no frame is sent: each command returns kTimedOut at once. One
    // thing the window does holds one, so that a converter that fell silent
    // costs it one time-out, however many reads a panel or a helper still
    // asks for.
    int mFuseDepth = 0;
    mutable bool mFuseBlown = false;
    // When the outermost fuse was set (monotonic ms): on a thread whose busy
    // waits are capped, what is done under one fuse waits out busy answers
    // for no longer than the cap in all.
    int64 mFuseStartMs = 0;

    std::function<int64()> mMonotonicClock;
    std::atomic<int64> mImageBusyLimitMs{kImageBusyLimitMs};
    // The busy wait under way (BusyWait), written by the thread that waits.
    mutable std::atomic<uint8> mBusyCommand{0};
    mutable std::atomic<int64> mBusyMs{0};
    mutable std::atomic<int64> mBusyLimitMs{0};
    std::function<int64()> mLogClock;

private:
    // Where a command-log event goes: the sink while it keeps the log, the
    // lines while something watches them. An exchange asks once, so
    // that its frame and its answers are logged alike.
    struct CLogTargets
    {
        CCommandLogSinkIF* mSink = nullptr;
        bool mLines = false;
        bool Any() const { return mSink || mLines; }
    };

    // The frame, logged to log once it is written.
    int SendFrame(const uint8* frame, uint32 length, CLogTargets log) const;
    // The link's StreamIn; a short read is a time-out, which blows the fuse.
    // Inline: every field of every answer comes through here.
    uint32 ReadIn(uint8* buffer, uint32 count) const
    {
        const uint32 got = mSerial.StreamIn(buffer, count);
        if (got < count)
            NoteTimeOut();
        return got;
    }
    void NoteTimeOut() const;
    // The busy bound of a command whose own is ownLimitMs, sent at startMs,
    // on this thread.
    int64 BusyLimitMs(int64 ownLimitMs, int64 startMs) const;
    // How the exchange under way ended; what: the trace's detail.
    void NoteOutcome(ExchangeOutcome outcome, const QString& what = QString()) const;
    // The answer nearly every exchange gets, noted in place: no trace, no
    // fuse, no text to make.
    void NoteAnswered() const
    {
        mLast = CExchangeRecord{ExchangeOutcome::kAnswered, mCommand};
        mLastAnswered = mExchanges;
    }
    // A reply refused for its code or length: not understood; returns result.
    int RefuseReply(int result) const;
    // ReadResponse, its lines logged to log.
    int ReadAnswer(uint8* header, CmdResponseByteCode expected, int64 busyLimitMs,
                   CLogTargets log) const;
    // ReadResponse's answers other than done as asked: no whole header; an
    // unknown command, a wrong code or an error status, each ending the
    // command; or a busy answer, read whole and counted (kNotDoneYet).
    Q_DECL_COLD_FUNCTION int HeaderTimedOut(const uint8* header, CmdResponseByteCode expected,
                                            uint32 got) const;
    Q_DECL_COLD_FUNCTION int JudgeOtherAnswer(const uint8* header, CmdResponseByteCode expected,
                                              CLogTargets log) const;
    // The frame, then its response header. A failed send returns as it is; a
    // bad response is flushed (with a diagnostic line when a name is given).
    int Exchange(const uint8* frame, uint32 length, CmdResponseByteCode expected, uint8* header,
                 const char* name = nullptr, int64 busyLimitMs = kBusyLimitMs) const;
    // An exchange whose answer must be the header alone; a longer one is flushed.
    int ExchangeBare(const uint8* frame, uint32 length, CmdResponseByteCode expected);
    // The next count bytes of the answer into buffer; an answer cut short is
    // flushed and timed out.
    int ReadPayload(uint8* buffer, uint32 count) const;
    // The 16-bit count after a response header; a time-out flushes.
    int ReadField16(uint16& value) const;
    // The packet size a converter names for a transfer; none or 0 flushes.
    int ReadPacketSize(uint16& packetSize) const;
    // The transfer-complete exchange. Const for RequestData, whose read it
    // closes; TransferComplete is its public face.
    int CloseTransfer(int64 busyLimitMs) const;
    CLogTargets LogTargets() const;
    void LogEvent(const CCommandLogEvent& event, CLogTargets targets) const;
    void LogResponse(uint8 code, int result, CLogTargets targets) const;
    void ReportProgress() const;

    int SimpleCommand(CmdResponseByteCode code, bool flushFirst);
    int ReadTextField(CmdResponseByteCode code, int width, const char* name, QString& out) const;
    int WriteTextField(int width, uint8 code, const QString& text);
    int ReadRevision(const uint8* frame, uint32 length, CmdResponseByteCode expected, uint8& major,
                     uint8& minor) const;
    int ImageTransfer(const uint8* frame, uint32 length, CmdResponseByteCode expected,
                      bool flushFirst, bool controllerApp, uint16 callerPacketSize,
                      std::istream& image, uint32 size);
    int AnnounceTransfer(const uint8* frame, CmdResponseByteCode expected, bool flushOnBadLength,
                         uint16& packetSize) const;
    // A transfer's data phase: count bytes in packets of at most packetSize,
    // each packet's data put in place by fill (kOK, or the code that ends the
    // transfer), then the completion, busy for up to busyLimitMs.
    int SendPackets(uint32 count, uint16 packetSize,
                    const std::function<int(uint8* data, uint32 n)>& fill, int64 busyLimitMs);
};

// Holds the protocol's time-out fuse for as long as it lives (see
// CCommProtocol::mFuseDepth); the outermost one clears it again.
class CTimeOutFuse
{
public:
    // blown: the converter is known not to answer (it just failed someone
    // else), so that nothing is sent from the start.
    explicit CTimeOutFuse(CCommProtocol& protocol, bool blown = false) : mProtocol(protocol)
    {
        if (mProtocol.mFuseDepth++ == 0)
        {
            mProtocol.mFuseBlown = blown;
            mProtocol.mFuseStartMs = mProtocol.MonotonicMs();
        }
    }
    ~CTimeOutFuse()
    {
        if (--mProtocol.mFuseDepth == 0)
            mProtocol.mFuseBlown = false;
    }
    CTimeOutFuse(const CTimeOutFuse&) = delete;
    CTimeOutFuse& operator=(const CTimeOutFuse&) = delete;

    // Whether an exchange went unanswered since the outermost fuse was set.
    bool Blown() const { return mProtocol.mFuseBlown; }

private:
    CCommProtocol& mProtocol;
};

// While it lives, a refusal is an answer: a probe of a device that may not
// be there is answered so.
class CRefusalIsAnswer
{
public:
    explicit CRefusalIsAnswer(const CCommProtocol& protocol) : mProtocol(protocol)
    {
        ++mProtocol.mRefusalIsAnswerDepth;
    }
    ~CRefusalIsAnswer() { --mProtocol.mRefusalIsAnswerDepth; }
    CRefusalIsAnswer(const CRefusalIsAnswer&) = delete;
    CRefusalIsAnswer& operator=(const CRefusalIsAnswer&) = delete;

private:
    const CCommProtocol& mProtocol;
};

// While it lives, a refusal is no answer: the reading it withholds (who the
// converter is, what it keeps) is one the caller cannot go on without, so
// the exchange failed as a silent one does.
class CRefusalWithholdsReading
{
public:
    explicit CRefusalWithholdsReading(const CCommProtocol& protocol) : mProtocol(protocol)
    {
        ++mProtocol.mRefusalWithheldDepth;
    }
    ~CRefusalWithholdsReading() { --mProtocol.mRefusalWithheldDepth; }
    CRefusalWithholdsReading(const CRefusalWithholdsReading&) = delete;
    CRefusalWithholdsReading& operator=(const CRefusalWithholdsReading&) = delete;

private:
    const CCommProtocol& mProtocol;
};
