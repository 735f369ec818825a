// Every command against the simulated converter: what it does to the
// converter when all goes well, and what each injected fault on its first
// answer makes of it.

#include "e2e_rig.h"

#include <functional>
#include <sstream>

namespace
{
// What a command left behind: its result, whether its output parameters
// still hold what they held before, and whether its effect shows (a read's
// outputs equal the converter's values, a write's value is in the converter).
struct Outcome
{
    int mResult = 0;
    bool mUntouched = true;
    bool mEffect = false;
};

// The result where the command does not look at what the fault breaks.
constexpr int kNotChecked = 0;

struct Command
{
    const char* mName;
    uint8 mCode;      // the code of the command's first frame
    int mLongAnswer;  // result when the answer carries one byte more, length to match
    int mShortLength; // result when the answer's length field is one short
    int mNoPayload;   // result when the answer stops after its header
    bool mImage;      // an image announcement: busy may last for minutes
    std::function<Outcome(CCommProtocol&, CSimConverter&)> mRun;
};

const Bytes kBlock = Pattern(40, 0x31);
const Bytes kImage = Pattern(100, 0x52);

bool HasImage(const CSimConverter& sim, ESimImageKind kind)
{
    std::optional<CSimImage> image = sim.LastImage(kind);
    return image && image->mData == kImage && image->mAnnouncedSize == kImage.size();
}

template <typename Send> Outcome SendImage(Send send, ESimImageKind kind, const CSimConverter& sim)
{
    std::istringstream in(AsString(kImage));
    const int result = send(in);
    return Outcome{result, true, HasImage(sim, kind)};
}

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"ReadProtocolVersion", 0x80, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             uint8 version = 0xAA;
             const int r = p.ReadProtocolVersion(version);
             return Outcome{r, version == 0xAA, version == 1};
         }},
        {"ReadModuleTypeID", 0x83, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             ModuleTypeID id = ModuleTypeID(99);
             const int r = p.ReadModuleTypeID(id);
             return Outcome{r, id == 99, id == 5};
         }},
        {"WriteModuleTypeID", 0x9F, -5, -5, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim) {
             return Outcome{p.WriteModuleTypeID(ModuleTypeID(7)), true, sim.ModuleTypeID() == 7};
         }},
        {"ReadReleaseVersion", 0x95, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             uint8 major = 0xAA, minor = 0xBB;
             const int r = p.ReadReleaseVersion(major, minor);
             return Outcome{r, major == 0xAA && minor == 0xBB, major == 4 && minor == 2};
         }},
        {"WriteReleaseVersion", 0x96, -5, -5, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             const int r = p.WriteReleaseVersion(2, 9);
             return Outcome{r, true, sim.ReleaseMajor() == 2 && sim.ReleaseMinor() == 9};
         }},
        {"ReadModuleName8", 0x97, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             QString name = QStringLiteral("before");
             const int r = p.ReadModuleName8(name);
             return Outcome{r, name == "before", name == "Tovrex B"};
         }},
        {"ReadModuleName16", 0xA3, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             QString name = QStringLiteral("before");
             const int r = p.ReadModuleName16(name);
             return Outcome{r, name == "before", name == "Tovrex Box 4K"};
         }},
        {"WriteModuleName8", 0x98, -5, -5, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim) {
             return Outcome{p.WriteModuleName8("Alpha"), true, sim.ModuleName() == "Alpha"};
         }},
        {"WriteModuleName16", 0x98, -5, -5, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             const int r = p.WriteModuleName16("Alpha Bravo Char");
             return Outcome{r, true, sim.ModuleName() == "Alpha Bravo Char"};
         }},
        {"ReadBoardAssemblyID", 0x99, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             QString id = QStringLiteral("before");
             const int r = p.ReadBoardAssemblyID(id);
             return Outcome{r, id == "before", id == "BA-001"};
         }},
        {"WriteBoardAssemblyID", 0x9A, -5, -5, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim) {
             return Outcome{p.WriteBoardAssemblyID("BA-777"), true,
                            sim.BoardAssemblyID() == "BA-777"};
         }},
        {"ReadSerialID", 0x9B, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             QString serial = QStringLiteral("before");
             const int r = p.ReadSerialID(serial);
             return Outcome{r, serial == "before", serial == "SN123456"};
         }},
        {"WriteSerialID", 0x9C, -5, -5, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim) {
             return Outcome{p.WriteSerialID("SN999"), true, sim.SerialID() == "SN999"};
         }},

        {"WriteConfigData", 0x8B, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             const int r = p.WriteConfigData(1, 0, kBlock.data(), uint16(kBlock.size()));
             return Outcome{r, true, sim.ConfigBlock(1, 0) == kBlock};
         }},
        // A longer opening answer is accepted; the extra bytes are discarded.
        {"ReadConfigData", 0x8C, kNotChecked, -5, -4, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             Bytes buffer(300, 0xAA);
             const int r = p.ReadConfigData(1, 1, buffer.data(), 300);
             return Outcome{r, buffer == Bytes(300, 0xAA), buffer == sim.ConfigBlock(1, 1)};
         }},
        {"WriteConfigParameter", 0x8D, kNotChecked, kNotChecked, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             const uint8 value[3] = {0x01, 0x02, 0x03};
             const int r = p.WriteConfigParameter(1, 0, 4, value, 3);
             const Bytes block = sim.ConfigBlock(1, 0);
             return Outcome{r, true, Bytes(block.begin() + 4, block.begin() + 7) == Bytes{1, 2, 3}};
         }},
        {"ReadConfigParameter", 0x8E, kNotChecked, kNotChecked, -4, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             Bytes buffer(3, 0xAA);
             const int r = p.ReadConfigParameter(1, 1, 10, buffer.data(), 3);
             const Bytes block = sim.ConfigBlock(1, 1);
             return Outcome{r, buffer == Bytes(3, 0xAA),
                            buffer == Bytes(block.begin() + 10, block.begin() + 13)};
         }},
        {"RefreshFPGA", 0x92, kNotChecked, kNotChecked, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim) {
             return Outcome{p.RefreshFPGA(1, 1), true, sim.RefreshCount() == 1};
         }},
        {"ResetModule", 0xA0, kNotChecked, kNotChecked, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim) {
             return Outcome{p.ResetModule(), true, sim.ResetCount() == 1};
         }},
        {"SendAbort", 0x91, kNotChecked, kNotChecked, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             // Leave a block write open on the converter for the abort to drop.
             const uint8 open[7] = {0x8B, 0x00, 0x07, 0x01, 0x00, 0x00, 0x28};
             sim.Write(open, sizeof(open));
             sim.DiscardOutput();
             sim.ClearFrames();
             const int r = p.SendAbort();
             return Outcome{r, true, !sim.TransferOpen()};
         }},

        {"ReadFPGAFirmwareRevision", 0x84, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             uint8 major = 0xAA, minor = 0xBB;
             const int r = p.ReadFPGAFirmwareRevision(kSPIControl, 0, 2, major, minor);
             return Outcome{r, major == 0xAA && minor == 0xBB, major == 3 && minor == 7};
         }},
        {"ReadLUTFirmwareRevision", 0xA2, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             uint8 major = 0xAA, minor = 0xBB;
             const int r = p.ReadLUTFirmwareRevision(kSPIControl, 0, 0, 0x60001, major, minor);
             return Outcome{r, major == 0xAA && minor == 0xBB, major == 2 && minor == 1};
         }},
        {"SafeBootFirmwareUpdate", 0x85, kNotChecked, -5, -4, true,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             return SendImage([&](std::istream& in) { return p.SafeBootFirmwareUpdate(in, 100); },
                              ESimImageKind::kSafeBoot, sim);
         }},
        {"CNCAppFirmwareUpdate", 0x86, kNotChecked, -5, -4, true,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             return SendImage([&](std::istream& in) { return p.CNCAppFirmwareUpdate(in, 100); },
                              ESimImageKind::kCNCApp, sim);
         }},
        {"FPGAFirmwareUpdate", 0x87, kNotChecked, -5, -4, true,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             return SendImage(
                 [&](std::istream& in)
                 { return p.FPGAFirmwareUpdate(kSPIControl, 0, 0x100000, in, 100, 0); },
                 ESimImageKind::kFPGA, sim);
         }},
        {"LUTFirmwareUpdate", 0xA1, kNotChecked, -5, -4, true,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             return SendImage(
                 [&](std::istream& in)
                 { return p.LUTFirmwareUpdate(kSPIControl, 0, 4, 0x80100, 0x60000, in, 100); },
                 ESimImageKind::kLUT, sim);
         }},

        {"WriteDeviceDataImmediate", 0x9D, kNotChecked, kNotChecked, kNotChecked, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             const uint8 value[2] = {0x81, 0x82};
             const int r = p.WriteDeviceDataImmediate(kSPIControl, 0, 0x80100, value, 2);
             return Outcome{r, true,
                            sim.Register(kSPIControl, 0, 0x80100) == 0x81 &&
                                sim.Register(kSPIControl, 0, 0x80101) == 0x82};
         }},
        {"ReadDeviceDataImmediate", 0x9E, kNotChecked, kNotChecked, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             Bytes buffer(4, 0xAA);
             const int r = p.ReadDeviceDataImmediate(kSPIControl, 0, 0x200, buffer.data(), 4);
             return Outcome{r, buffer == Bytes(4, 0xAA), buffer == Bytes{0x10, 0x11, 0x12, 0x13}};
         }},
        {"WriteDeviceData", 0x93, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             const int r = p.WriteDeviceData(kSPIConfig, 1, 0x7FFFFFF0, kBlock.data(), 40);
             bool stored = true;
             for (uint32 i = 0; i < 40; ++i)
                 stored = stored && sim.Register(kSPIConfig, 1, 0x7FFFFFF0 + i) == kBlock[i];
             return Outcome{r, true, stored};
         }},
        {"WriteDeviceData (stream)", 0x93, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter& sim)
         {
             std::istringstream in(AsString(kBlock));
             const int r = p.WriteDeviceData(kSPIConfig, 1, 0x1000, in, 40);
             bool stored = true;
             for (uint32 i = 0; i < 40; ++i)
                 stored = stored && sim.Register(kSPIConfig, 1, 0x1000 + i) == kBlock[i];
             return Outcome{r, true, stored};
         }},
        {"ReadDeviceData", 0x94, -5, -5, -4, false,
         [](CCommProtocol& p, CSimConverter&)
         {
             Bytes buffer(4, 0xAA);
             const int r = p.ReadDeviceData(kSPIControl, 0, 0x200, buffer.data(), 4);
             return Outcome{r, buffer == Bytes(4, 0xAA), buffer == Bytes{0x10, 0x11, 0x12, 0x13}};
         }},
    };
    return commands;
}

// The length field of the command's first answer when nothing goes wrong.
uint32 FirstAnswerLength(const Command& command)
{
    SimRig rig;
    command.mRun(rig.mProto, rig.mSim);
    const Bytes& in = rig.mLink.mRead;
    return in.size() >= 3 ? uint32(in[1] << 8 | in[2]) : 0;
}

CSimFault On(const Command& command, CSimFault::Kind kind, uint32 value)
{
    return CSimFault::On(command.mCode, kind, value);
}

// Stand-ins for the results that depend on the command.
constexpr int kLongAnswerResult = 1;
constexpr int kShortLengthResult = 2;
constexpr int kNoPayloadResult = 3;

struct Fault
{
    const char* mName;
    CSimFault::Kind mKind;
    uint32 mValue;
    int mResult;
    bool mRefused;          // the converter did not carry the command out
    uint16 mBusyLength = 4; // for kBusy
};

const Fault kFaults[] = {
    {"status 0xFE", CSimFault::kErrorStatus, 0xFE, -4, true},
    {"status 0xFD", CSimFault::kErrorStatus, 0xFD, -5, true},
    {"status 0xFC", CSimFault::kErrorStatus, 0xFC, -17, true},
    {"status 0xFB", CSimFault::kErrorStatus, 0xFB, -18, true},
    {"status 0xFA", CSimFault::kErrorStatus, 0xFA, -19, true},
    {"status 0xF9", CSimFault::kErrorStatus, 0xF9, -20, true},
    {"status 0xF8", CSimFault::kErrorStatus, 0xF8, -21, true},
    {"status 0xFF", CSimFault::kErrorStatus, 0xFF, -2, true},
    {"status 0xF7", CSimFault::kErrorStatus, 0xF7, -1, true},
    {"status 0x01", CSimFault::kErrorStatus, 0x01, -1, true},
    {"unknown command", CSimFault::kResponseCode, 0xFF, -2, true},
    {"wrong response code", CSimFault::kResponseCode, 0, -6, false},
    {"three header bytes", CSimFault::kShortHeader, 3, -4, false},
    {"no answer", CSimFault::kNoAnswer, 0, -4, true},
    {"one byte more", CSimFault::kExtraPayload, 1, kLongAnswerResult, false},
    {"length field one short", CSimFault::kLengthField, 0, kShortLengthResult, false},
    {"payload missing", CSimFault::kShortPayload, 0, kNoPayloadResult, false},
    {"busy three times", CSimFault::kBusy, 3, 0, false},
    {"busy answer with length 7", CSimFault::kBusy, 1, 0, false, 7},
    {"busy answer with length 2", CSimFault::kBusy, 1, -5, false, 2},
    {"stops answering", CSimFault::kStopAnswering, 0, -4, true},
    {"vanishes", CSimFault::kVanish, 0, -24, true},
};

// The results of a reply the host refuses for its code or its length.
bool IsRefusedReply(int result)
{
    return result == CCommProtocol::kWrongResponse || result == CCommProtocol::kBadCmdByteCount ||
           result == CCommProtocol::kParameterLengthMismatch ||
           result == CCommProtocol::kByteCountMismatch;
}

// What the command's exchanges come to with the fault on its first answer:
// a refusal of the converter's own, a reply not understood, silence, or an
// answer; a converter gone takes the frame with it.
ExchangeOutcome ExpectedOutcome(const Fault& f, int result)
{
    if (f.mKind == CSimFault::kVanish)
        return ExchangeOutcome::kNothingSent;
    if (f.mKind == CSimFault::kErrorStatus ||
        (f.mKind == CSimFault::kResponseCode && f.mValue == 0xFF))
        return ExchangeOutcome::kRefused;
    if (result == 0)
        return ExchangeOutcome::kAnswered;
    return IsRefusedReply(result) ? ExchangeOutcome::kNotUnderstood : ExchangeOutcome::kSilent;
}

TEST(E2ECommandTest, EveryCommandChangesTheConverterAsItShould)
{
    for (const Command& command : Commands())
    {
        SCOPED_TRACE(command.mName);
        SimRig rig;
        const Outcome out = command.mRun(rig.mProto, rig.mSim);
        EXPECT_EQ(out.mResult, 0);
        EXPECT_TRUE(out.mEffect);

        // The two sides agree on the framing: every write was one whole frame
        // to the converter, nothing was dropped to find a frame start, and
        // every frame has exactly one command line in the log.
        EXPECT_EQ(rig.mSim.Frames(), rig.mLink.mWritten);
        EXPECT_EQ(rig.mSim.DiscardedBytes(), 0u);
        EXPECT_EQ(rig.mSim.Frames().front()[0], command.mCode);
        EXPECT_EQ(rig.CommandLines(), int(rig.mSim.FrameCount()));
        EXPECT_EQ(rig.ResponseLines("kOK"), int(rig.mSim.FrameCount()));
        EXPECT_EQ(rig.mSim.PendingOutput(), 0u) << "every answer byte was read";
        EXPECT_FALSE(rig.mSim.TransferOpen());
    }
}

TEST(E2ECommandTest, FaultsOnTheFirstAnswerGiveTheTableResults)
{
    for (const Command& command : Commands())
    {
        for (const Fault& f : kFaults)
        {
            SCOPED_TRACE(std::string(command.mName) + ", " + f.mName);
            SimRig rig;
            CSimFault fault = On(command, f.mKind, f.mValue);
            fault.mBusyLength = f.mBusyLength;
            if (f.mKind == CSimFault::kResponseCode && f.mValue == 0)
                fault.mValue = command.mCode == 0x80 ? 0xC1 : 0xC0;
            if (f.mKind == CSimFault::kLengthField)
                fault.mValue = FirstAnswerLength(command) - 1;
            rig.mSim.AddFault(fault);

            const CExchangeMark before = rig.mProto.Mark();
            const Outcome out = command.mRun(rig.mProto, rig.mSim);
            const CExchangeRecord record = rig.mProto.Since(before);
            int expected = f.mResult;
            if (expected == kLongAnswerResult)
                expected = command.mLongAnswer;
            else if (expected == kShortLengthResult)
                expected = command.mShortLength;
            else if (expected == kNoPayloadResult)
                expected = command.mNoPayload;
            EXPECT_EQ(out.mResult, expected);
            if (out.mResult != 0)
            {
                EXPECT_TRUE(out.mUntouched) << "outputs are written only on success";
            }
            else
            {
                EXPECT_TRUE(out.mEffect);
            }
            if (f.mRefused)
            {
                EXPECT_FALSE(out.mEffect) << "the converter did not carry it out";
            }

            // Each frame the host logged reached the converter; a vanishing
            // converter takes the last one with it unlogged.
            const int unlogged = f.mKind == CSimFault::kVanish ? 1 : 0;
            EXPECT_EQ(rig.CommandLines() + unlogged, int(rig.mSim.FrameCount()));
            if (f.mKind == CSimFault::kBusy)
            {
                EXPECT_EQ(rig.ResponseLines("kNotDoneYet"), int(f.mValue));
            }
            // A reply whose code or length the host cannot take is told apart
            // from the converter's own refusals and from silence, and the
            // command named.
            EXPECT_EQ(int(record.mOutcome), int(ExpectedOutcome(f, out.mResult)));
            if (record.mOutcome != ExchangeOutcome::kAnswered &&
                record.mOutcome != ExchangeOutcome::kNothingSent)
            {
                EXPECT_EQ(record.mCommand, command.mCode);
            }

            // The next command finds a clean line, unless the converter is gone.
            rig.mSim.ResumeAnswering();
            uint8 version = 0;
            EXPECT_EQ(rig.mProto.ReadProtocolVersion(version),
                      f.mKind == CSimFault::kVanish ? -24 : 0);
        }
    }
}

TEST(E2ECommandTest, BusyStormsAreBoundedByTheClock)
{
    // One busy answer a second, for ever, or a hundred of them: ordinary
    // commands give up after 30 s, image announcements wait out a flash erase
    // of up to 10 minutes.
    for (const Command& command : Commands())
    {
        for (uint32 storm : {uint32(100), kSimBusyForever})
        {
            SCOPED_TRACE(std::string(command.mName) + (storm == 100 ? ", 100 busy" : ", for ever"));
            SimRig rig;
            rig.mMonoStep = 1000;
            rig.mSim.BusyBefore(command.mCode, storm);

            const Outcome out = command.mRun(rig.mProto, rig.mSim);
            const bool waits = command.mImage && storm == 100;
            EXPECT_EQ(out.mResult, waits ? 0 : -4);
            // A converter busy for ever never gets to it; one that answers
            // busy a hundred times does it after all, though the host gave up.
            if (waits || storm == kSimBusyForever)
            {
                EXPECT_EQ(out.mEffect, waits);
            }
            if (!waits)
            {
                EXPECT_TRUE(out.mUntouched);
            }
            const int64 bound =
                command.mImage ? CCommProtocol::kImageBusyLimitMs : CCommProtocol::kBusyLimitMs;
            const int busy = rig.ResponseLines("kNotDoneYet");
            if (waits)
            {
                EXPECT_EQ(busy, 100);
            }
            else
            {
                EXPECT_EQ(busy, std::min<int64>(bound / 1000 + 1, storm));
            }

            // The converter gets over it with the next frame.
            uint8 version = 0;
            EXPECT_EQ(rig.mProto.ReadProtocolVersion(version), 0);
        }
    }
}
} // namespace

namespace
{
// The number of busy answers a command waited out from a converter busy for
// ever, with the window's thread capped at 2 s and the clock moving 1 s a
// look, run on the capped thread or on a worker.
int BusyAnswersWaitedOut(const Command& command, bool onCappedThread)
{
    SimRig rig;
    rig.mMonoStep = 1000;
    rig.mProto.CapBusyWaitsOn(QThread::currentThread(), 2000);
    rig.mSim.BusyBefore(command.mCode, kSimBusyForever);
    Outcome out;
    if (onCappedThread)
    {
        out = command.mRun(rig.mProto, rig.mSim);
    }
    else
    {
        std::unique_ptr<QThread> worker(
            QThread::create([&] { out = command.mRun(rig.mProto, rig.mSim); }));
        worker->start();
        worker->wait();
    }
    EXPECT_EQ(out.mResult, -4);
    EXPECT_TRUE(out.mUntouched);
    return rig.ResponseLines("kNotDoneYet");
}
} // namespace

TEST(E2ECommandTest, TheWindowsThreadWaitsOutBusyAnswersNoLongerThanItsCap)
{
    // Ordinary commands give up after the cap on the capped thread and after
    // their own 30 s elsewhere; image announcements keep their own bound
    // everywhere (they run on worker threads).
    for (const Command& command : Commands())
    {
        SCOPED_TRACE(command.mName);
        const int64 bound =
            command.mImage ? CCommProtocol::kImageBusyLimitMs : CCommProtocol::kBusyLimitMs;
        const int own = int(bound / 1000 + 1);
        EXPECT_EQ(BusyAnswersWaitedOut(command, true), command.mImage ? own : 3);
        EXPECT_EQ(BusyAnswersWaitedOut(command, false), own);
    }
}

// Under a time-out fuse the first exchange left unanswered (silent, busy past
// the bound, a reply not understood) or a reading refused is the last one
// sent: every command after it returns at once, unsent. A change the
// converter refuses is its answer: what follows is sent. The protocol names
// nobody on stderr: whoever judges the converter does.
TEST(E2ECommandTest, UnderAFuseNothingIsSentAfterTheFirstExchangeThatFailed)
{
    struct Case
    {
        const char* what;
        std::function<void(CSimConverter&)> fault;
        ExchangeOutcome outcome;
        bool sendsOn;
    };
    const Case cases[] = {
        {"silent", [](CSimConverter& sim) { sim.StopAnswering(); }, ExchangeOutcome::kSilent,
         false},
        {"busy",
         [](CSimConverter& sim)
         { sim.BusyBefore(SimCode::kReadSerialID, kSimBusyForever, kSimForever); },
         ExchangeOutcome::kBusy, false},
        {"garbled", [](CSimConverter& sim) { sim.GarbleAnswers(SimCode::kReadSerialID); },
         ExchangeOutcome::kNotUnderstood, false},
        {"read refused",
         [](CSimConverter& sim)
         { sim.AddFault(CSimFault::On(SimCode::kReadSerialID, CSimFault::kErrorStatus, 0xFB)); },
         ExchangeOutcome::kRefused, false},
        {"write refused",
         [](CSimConverter& sim)
         { sim.AddFault(CSimFault::On(0x9C, CSimFault::kErrorStatus, 0xFB)); },
         ExchangeOutcome::kRefused, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SimRig rig;
        rig.mMonoStep = 1000;
        rig.mProto.CapBusyWaitsOn(QThread::currentThread(), 2000);
        c.fault(rig.mSim);
        const bool write = c.sendsOn;
        ::testing::internal::CaptureStderr();
        {
            CTimeOutFuse fuse(rig.mProto);
            const CExchangeMark before = rig.mProto.Mark();
            QString serial;
            if (write)
                rig.mProto.WriteSerialID(QStringLiteral("SN000001"));
            else
                rig.mProto.ReadSerialID(serial);
            const CExchangeRecord failed = rig.mProto.LastExchange();
            EXPECT_EQ(int(failed.mOutcome), int(c.outcome));
            EXPECT_EQ(failed.mCommand, write ? 0x9C : SimCode::kReadSerialID);
            EXPECT_EQ(fuse.Blown(), !c.sendsOn);

            const size_t frames = rig.mSim.FrameCount();
            uint8 major = 0, minor = 0;
            const int next = rig.mProto.ReadReleaseVersion(major, minor);
            EXPECT_EQ(rig.mSim.FrameCount() > frames, c.sendsOn);
            EXPECT_EQ(next == CCommProtocol::kTimedOut, !c.sendsOn);
            // What the fuse held is no exchange: the failure stands for them all.
            EXPECT_EQ(rig.mProto.Since(before), failed);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// Since a mark: the last failure, else the last refusal, else an answer, else
// nothing sent; a failure before the mark is not counted after it.
TEST(E2ECommandTest, SinceAMarkTellsWhatTheExchangesAfterItCameTo)
{
    SimRig rig;
    uint8 version = 0;
    EXPECT_EQ(int(rig.mProto.Since(rig.mProto.Mark()).mOutcome),
              int(ExchangeOutcome::kNothingSent));
    rig.mSim.AddFault(CSimFault::On(SimCode::kReadProtocolVersion, CSimFault::kNoAnswer));
    const CExchangeMark start = rig.mProto.Mark();
    rig.mProto.ReadProtocolVersion(version);
    const CExchangeMark afterSilence = rig.mProto.Mark();
    rig.mSim.AddFault(CSimFault::On(0x9C, CSimFault::kErrorStatus, 0xFB));
    rig.mProto.WriteSerialID(QStringLiteral("SN000001"));
    const CExchangeMark afterRefusal = rig.mProto.Mark();
    ASSERT_EQ(rig.mProto.ReadProtocolVersion(version), 0);

    const CExchangeRecord all = rig.mProto.Since(start);
    EXPECT_EQ(int(all.mOutcome), int(ExchangeOutcome::kSilent));
    EXPECT_EQ(all.mCommand, SimCode::kReadProtocolVersion);
    const CExchangeRecord refused = rig.mProto.Since(afterSilence);
    EXPECT_EQ(int(refused.mOutcome), int(ExchangeOutcome::kRefused));
    EXPECT_EQ(refused.mCommand, 0x9C);
    EXPECT_EQ(int(rig.mProto.Since(afterRefusal).mOutcome), int(ExchangeOutcome::kAnswered));
}

// The one rule for a failed exchange, which discovery, the connection, the
// fuse and the answering state all ask.
TEST(ExchangeRecordRule, WhatCountsAsAFailedExchange)
{
    const auto made = [](ExchangeOutcome outcome, uint8 command) {
        return CExchangeRecord{outcome, command};
    };
    const struct
    {
        CExchangeRecord record;
        bool failed;
    } cases[] = {
        {made(ExchangeOutcome::kNothingSent, 0), false},
        {made(ExchangeOutcome::kAnswered, SimCode::kReadDeviceDataImmediate), false},
        {made(ExchangeOutcome::kSilent, SimCode::kReadDeviceDataImmediate), true},
        {made(ExchangeOutcome::kBusy, SimCode::kWriteConfigData), true},
        {made(ExchangeOutcome::kNotUnderstood, SimCode::kRequestData), true},
        // A reading withheld is no answer; a change refused is one.
        {made(ExchangeOutcome::kRefused, SimCode::kReadSerialID), true},
        {made(ExchangeOutcome::kRefused, SimCode::kReadDeviceDataImmediate), true},
        {made(ExchangeOutcome::kRefused, SimCode::kWriteDeviceDataImmediate), false},
        {made(ExchangeOutcome::kRefused, SimCode::kWriteConfigData), false},
        {made(ExchangeOutcome::kRefused, 0x9C), false},
        // The connection answers these refusals with results of its own: a
        // refused probe is a port without a converter of ours.
        {made(ExchangeOutcome::kRefused, SimCode::kReadProtocolVersion), false},
        {made(ExchangeOutcome::kRefused, SimCode::kReadModuleInfo), false},
        {made(ExchangeOutcome::kRefused, SimCode::kReadConfigData), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(int(c.record.mOutcome)) + " of " +
                     std::to_string(c.record.mCommand));
        EXPECT_EQ(c.record.Failed(), c.failed);
    }
}
