// The connect sequence against the simulator: the exact command order, the
// result, the connected flag and the host notifications on every path.

#include "enginefixture.h"
#include "protocoltrace.h"
#include "simwire.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{
using Events = std::vector<std::string>;

// The order is part of the contract: the host hears of the new module type before it hears of the
// connection. A converter whose release is missing from the catalogue still brings both events,
// although its connect ends with -9.
const Events kChangeAndNew = {"ChangeModuleType", "NewConnection"};
// For a converter that counts as connected while no type change is announced: its module info ends
// the sequence early, its type is out of range, or its type has no folder.
const Events kNewOnly = {"NewConnection"};
// Goes with the rows that end unconnected: a connect that breaks off tells the host nothing.
const Events kNone = {};

// Identity reads up to and including the name, after a good type read.
const Bytes kIdentity = {0x80, 0x81, 0x9B, 0x95, 0x99, 0x83, 0x97};
// FPGA 0: revision, patch register, LUT 0; FPGA 1: the same with LUT 3.
const Bytes kVersions = {0x84, 0x9E, 0xA2, 0x84, 0x9E, 0xA2};
// Blocks (0,0), (0,1), (1,0), each open, one data request, close.
const Bytes kBlocks = {0x8C, 0x89, 0x8A, 0x8C, 0x89, 0x8A, 0x8C, 0x89, 0x8A};

// One path through the connect. The result and the connected flag are separate expectations,
// because a connect can fail and still leave the converter connected: a type of 0xFF gives -5, an
// unreadable first block -9, both with the flag set.
struct ConnectCase
{
    const char* name;
    // Puts the simulator into the state of the case; it has to run before the connect, which sends
    // its first command at once.
    std::function<void(CSimConverter&)> setUp;
    const char* expectedSerial;
    int result;
    // The command codes in the order they are sent. Where a failure breaks the sequence off, the
    // last code is the command it broke off at, as 0x9B for the wrong serial.
    Bytes codes;
    bool connected;
    Events events;
    // The type ID left in the engine's model. It can be set without a type change being announced:
    // type 5 has no folder, yet the model holds 5 and the host hears of the connection alone.
    int moduleType;
};

const ConnectCase kCases[] = {
    {"identified", [](CSimConverter&) {}, "", 0, Cat({kIdentity, kVersions, kBlocks}), true,
     kChangeAndNew, 1},
    {"expected serial matches", [](CSimConverter&) {}, "SN000001", 0,
     Cat({kIdentity, kVersions, kBlocks}), true, kChangeAndNew, 1},
    {"unset serial passes any expected one", [](CSimConverter& c) { c.UnsetIdentityTexts(); },
     "SN999999", 0, Cat({kIdentity, kVersions, kBlocks}), true, kChangeAndNew, 1},
    {"release 1.1 loads its own definition", [](CSimConverter& c) { c.SetReleaseVersion(1, 1); },
     "", 0, Cat({kIdentity, {0x84, 0x9E, 0x8C, 0x89, 0x8A}}), true, kChangeAndNew, 1},
    {"module info not 1",
     [](CSimConverter& c) {
         // With this info the sequence stops after two commands and still counts as a success:
         // result 0 and connected, but type 0, with no identity, version or block read.
         c.SetModuleInfo({1, 0, 2, 0, 0x80});
     },
     "",
     0,
     {0x80, 0x81},
     true,
     kNewOnly,
     0},
    {"type unset", [](CSimConverter& c) { c.SetModuleTypeID(0xFF); }, "", -5, kIdentity, true,
     kNewOnly, 0},
    {"type 0", [](CSimConverter& c) { c.SetModuleTypeID(0); }, "", -5, kIdentity, true, kNewOnly,
     0},
    {"type past the table", [](CSimConverter& c) { c.SetModuleTypeID(kModuleTypeCount); }, "", -5,
     kIdentity, true, kNewOnly, 0},
    {"type without a folder", [](CSimConverter& c) { c.SetModuleTypeID(5); }, "", -9, kIdentity,
     true, kNewOnly, 5},
    {"release not in the catalogue", [](CSimConverter& c) { c.SetReleaseVersion(9, 9); }, "", -9,
     kIdentity, true, kChangeAndNew, 1},
    {"first block unreadable",
     [](CSimConverter& c) { c.FailWithStatus(0x8C, SimCode::kStatusBadConfigBlockID); }, "", -9,
     Cat({kIdentity, kVersions, {0x8C}}), true, kChangeAndNew, 1},
    {"protocol 2",
     [](CSimConverter& c) { c.SetProtocolVersion(2); },
     "",
     -2,
     {0x80},
     false,
     kNone,
     0},
    {"no answer",
     [](CSimConverter& c) { c.StopAnsweringAfter(0); },
     "",
     -1,
     {0x80},
     false,
     kNone,
     0},
    {"module info refused",
     [](CSimConverter& c) { c.FailWithStatus(0x81, SimCode::kStatusTimedOut); },
     "",
     -6,
     {0x80, 0x81},
     false,
     kNone,
     0},
    {"wrong serial", [](CSimConverter&) {}, "SN999999", -23, {0x80, 0x81, 0x9B}, false, kNone, 0},
    {"stops answering after the module info",
     [](CSimConverter& c) { c.StopAnsweringAfter(2); },
     "",
     -10,
     {0x80, 0x81, 0x9B, 0x95, 0x99, 0x83},
     false,
     kNone,
     0},
    {"type read answered as unknown",
     [](CSimConverter& c) { c.AnswerUnknown(0x83); },
     "",
     -13,
     {0x80, 0x81, 0x9B, 0x95, 0x99, 0x83},
     false,
     kNone,
     0},
    {"type read with a bad byte count",
     [](CSimConverter& c) { c.FailWithStatus(0x83, SimCode::kStatusBadCmdByteCount); },
     "",
     -13,
     {0x80, 0x81, 0x9B, 0x95, 0x99, 0x83},
     false,
     kNone,
     0},
    {"vanishes at the type read",
     [](CSimConverter& c) { c.VanishAfter(5); },
     "",
     -68,
     {0x80, 0x81, 0x9B, 0x95, 0x99, 0x83},
     false,
     kNone,
     0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConnectCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ConnectCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConnectTest : public EngineTest, public ::testing::WithParamInterface<ConnectCase>
{
};

TEST_P(ConnectTest, RunsTheSequence)
{
    const ConnectCase& c = GetParam();
    c.setUp(mConverter);

    EXPECT_EQ(mEngine->Connect(QString::fromUtf8(c.expectedSerial)), c.result);
    // Whole lists are compared, so a missing, additional or reordered command fails the case.
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(mEngine->isConnected(), c.connected);
    EXPECT_EQ(mApp.mEvents, c.events);
    EXPECT_EQ(mEngine->mModuleType.mModuleTypeID, c.moduleType);
    // Result 0 is not enough for valid configuration data: the "module info not 1" case succeeds
    // with type 0 and has read no block.
    EXPECT_EQ(mEngine->mConfigDataValid, c.result == 0 && c.moduleType != 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, ConnectTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConnectCase>& info)
                         {
                             std::string name = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "type 0" becomes "type_0". The results must also stay
                             // unique: two case names that differ in punctuation alone would
                             // collide.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(EngineTest, ConnectFillsTheModuleModelAndReadsTheBlocks)
{
    ASSERT_EQ(mEngine->Connect(QString()), CCmdEngine::kOk);
    const CModuleType& module = mEngine->mModuleType;
    EXPECT_EQ(module.mSerialID, "SN000001");
    EXPECT_EQ(module.mBoardAssemblyID, "BA-17");
    // The connect reads the short form of the name.
    EXPECT_EQ(module.mModuleName, "Studio A");
    // The release and LUT 3 below come out with patch 255, whereas FPGA 0 gets a real third
    // number, 9, from its register.
    EXPECT_EQ(module.mReleaseVersion.mMajor, 1);
    EXPECT_EQ(module.mReleaseVersion.mMinor, 0);
    EXPECT_EQ(module.mReleaseVersion.mPatch, 255);

    // The FPGA version takes its third number from control register 3.
    const CVersion* fpga0 = module.GetFPGAFirmwareVersion(0);
    ASSERT_NE(fpga0, nullptr);
    EXPECT_EQ(fpga0->mMajor, 3);
    EXPECT_EQ(fpga0->mMinor, 4);
    EXPECT_EQ(fpga0->mPatch, 9);
    const CVersion* lut3 = module.GetLUTFirmwareVersion(1, 3);
    ASSERT_NE(lut3, nullptr);
    EXPECT_EQ(lut3->mMajor, 7);
    EXPECT_EQ(lut3->mMinor, 8);
    EXPECT_EQ(lut3->mPatch, 255);

    // The bytes are compared with the simulator's own block, so a read that merely succeeds is not
    // enough.
    EXPECT_EQ(mBlocks[0]->mData, mConverter.ConfigBlock(0, 0));
    for (const auto& block : mBlocks)
        EXPECT_EQ(block->mReads, 1);

    // The revision reads address each FPGA by its bus and version address.
    const auto revisions = mConverter.FramesWithCode(0x84);
    ASSERT_EQ(revisions.size(), 2u);
    // The second and third bytes hold the length of the whole frame, header included: 0x0007 for
    // these 7 bytes, 0x000A for the 10 bytes of the LUT frame below.
    EXPECT_EQ(revisions[1], (Bytes{0x84, 0x00, 0x07, 0x01, 0x01, 0x00, 0x20}));
    const auto luts = mConverter.FramesWithCode(0xA2);
    ASSERT_EQ(luts.size(), 2u);
    EXPECT_EQ(luts[0], (Bytes{0xA2, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01}));
}

// Connects twice on purpose. The first connect fills the model with type 1 and its texts, so the
// empty values at the end show that the second one cleared them, not that they were never set.
TEST_F(EngineTest, ConverterWithoutIdentityIsTypeZeroWithEmptyTexts)
{
    ASSERT_EQ(mEngine->Connect(QString()), CCmdEngine::kOk);
    mConverter.SetModuleInfo({1, 0, 2, 0, 0x00});
    ASSERT_EQ(mEngine->Connect(QString()), CCmdEngine::kOk);

    const CModuleType& module = mEngine->mModuleType;
    EXPECT_EQ(module.mModuleTypeID, 0);
    EXPECT_TRUE(module.mModuleName.isEmpty());
    EXPECT_TRUE(module.mSerialID.isEmpty());
    EXPECT_TRUE(module.mBoardAssemblyID.isEmpty());
    EXPECT_EQ(module.mReleaseVersion.mMajor, 0);
    EXPECT_EQ(module.mReleaseVersion.mMinor, 0);
    EXPECT_EQ(module.mReleaseVersion.mPatch, 255);
}

// The probe says what it found; whoever probes judges the converter and
// names it (stderr holds nothing of the engine's): the failure is traced.
TEST_F(EngineTest, UnansweredProtocolReadIsTracedNotPrinted)
{
    mConverter.StopAnsweringAfter(0);
    ::testing::internal::CaptureStderr();
    {
        const CProtocolTrace trace;
        EXPECT_EQ(mEngine->CheckModule(), CCmdEngine::kUnknownDevice);
        // The trace carries the read's own code, -4, and the next check the port and command; the
        // caller of CheckModule gets just kUnknownDevice.
        EXPECT_TRUE(trace.Has(QStringLiteral("ReadProtocolVersion failed -4")))
            << trace.All().toStdString();
        EXPECT_TRUE(trace.Has(QStringLiteral("Port:0: command 0x80 (kReadProtocolVersionCmd)")))
            << trace.All().toStdString();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    mConverter.ResumeAnswering();
    // The same engine recovers without being rebuilt: a failed probe does not spoil the next one.
    EXPECT_EQ(mEngine->CheckModule(), CCmdEngine::kOk);
    mConverter.SetProtocolVersion(3);
    EXPECT_EQ(mEngine->CheckModule(), CCmdEngine::kProtocolMismatch);
    // Holds although one of the probes above returned kOk: checking a module does not by itself
    // connect it.
    EXPECT_FALSE(mEngine->isConnected());
}

// What a probe came to is the protocol's record of it: silent, or refused
// (an unknown command), with the command.
TEST_F(EngineTest, AProbeLeavesWhatItCameToOnTheProtocol)
{
    mConverter.StopAnsweringAfter(0);
    // The mark is taken before the probe, since the record asked for below covers what happened
    // after it.
    const CExchangeMark silent = mEngine->mProtocol.Mark();
    EXPECT_EQ(mEngine->CheckModule(), CCmdEngine::kUnknownDevice);
    EXPECT_EQ(mEngine->mProtocol.Since(silent),
              (CExchangeRecord{ExchangeOutcome::kSilent, kReadProtocolVersionCmd}));

    mConverter.ResumeAnswering();
    mConverter.AnswerUnknown(SimCode::kReadProtocolVersion, 2);
    // A fresh mark keeps the silent exchange above out of this record. Both probes return
    // kUnknownDevice, so the record is what tells a silent converter from one that refused.
    const CExchangeMark refused = mEngine->mProtocol.Mark();
    EXPECT_EQ(mEngine->CheckModule(), CCmdEngine::kUnknownDevice);
    EXPECT_EQ(mEngine->mProtocol.Since(refused),
              (CExchangeRecord{ExchangeOutcome::kRefused, kReadProtocolVersionCmd}));
}

TEST_F(EngineTest, DisconnectTellsTheHostAndClosesThePort)
{
    // The connect's own events must not remain in the host's list, or the exact comparison below
    // would find more than the disconnection.
    ConnectQuietly();
    ASSERT_TRUE(mEngine->isConnected());
    mEngine->Disconnect();
    EXPECT_FALSE(mEngine->isConnected());
    EXPECT_FALSE(mLink->IsSerialPortOpen());
    EXPECT_EQ(mApp.mEvents, (Events{"DisConnection"}));
    // The module model of the last converter stays.
    EXPECT_EQ(mEngine->mModuleType.mModuleTypeID, 1);
}

TEST_F(EngineTest, ClosedPortIsNotConnected)
{
    ConnectQuietly();
    mLink->CloseSerialPort();
    // The flag alone is not the answer: it stays set when the port closes underneath, and
    // isConnected() also has to take the port into account.
    EXPECT_TRUE(mEngine->mConnected);
    EXPECT_FALSE(mEngine->isConnected());
}

TEST_F(EngineTest, ChangeToATypeWithoutFolderChangesNothing)
{
    ConnectQuietly();
    mEngine->ChangeModuleType(kKivModuleType, CVersion::_nullVersion);
    EXPECT_EQ(mEngine->mModuleType.mModuleTypeID, 1);
    // Two FPGAs are the definition of release 1.0, so the loaded definition survived along with
    // the type ID.
    EXPECT_EQ(mEngine->mModuleType.mFPGAs.size(), 2u);
    EXPECT_TRUE(mApp.mEvents.empty());
    EXPECT_TRUE(mConverter.Frames().empty());
}

// Runs without a connect: the definition comes from the resource folder, and the host is told of
// the type change but of no connection.
TEST_F(EngineTest, ChangeWithTheNullVersionLoadsTheNewestRelease)
{
    mEngine->ChangeModuleType(kPav3GModuleType, CVersion::_nullVersion);
    EXPECT_EQ(mEngine->mModuleType.mModuleTypeID, 1);
    // Release 1.1 defines FPGA 0 alone.
    EXPECT_EQ(mEngine->mModuleType.mFPGAs.size(), 1u);
    EXPECT_EQ(mApp.mEvents, (Events{"ChangeModuleType"}));
}

TEST_F(EngineTest, LoadAssemblyDefinitionsReadsTheTypeFolder)
{
    CAssemblies assemblies;
    mEngine->LoadAssemblyDefinitions(kPav3GModuleType, assemblies);
    EXPECT_EQ(assemblies.mAssemblies.size(), 2u);

    // A type without a folder leaves the catalogue as it was.
    mEngine->LoadAssemblyDefinitions(kKivModuleType, assemblies);
    // Still 2: the failed load neither emptied the catalogue nor added to it.
    EXPECT_EQ(assemblies.mAssemblies.size(), 2u);
}

TEST(EngineConstruction, InitialTypeWithAFolderIsLoaded)
{
    // Declared before the engine so that it is destroyed after it; the link given to the engine
    // refers to this converter.
    CSimConverter converter;
    CNullReport report;
    CFakeHost app(EngineResources());
    CCmdEngine engine(new CSimSerialLink(converter), report, app, kPav3GModuleType);
    EXPECT_EQ(engine.mModuleType.mModuleTypeID, 1);
    EXPECT_FALSE(engine.mModuleType.mFPGAs.empty());
    EXPECT_EQ(app.mEvents, (std::vector<std::string>{"ChangeModuleType"}));
    EXPECT_FALSE(engine.isConnected());
    // Loading the initial type sends nothing to the converter.
    EXPECT_TRUE(converter.Frames().empty());
}

TEST(EngineConstruction, WithoutASerialLinkEveryCommandFailsAsUnwritable)
{
    CNullReport report;
    CFakeHost app(EngineResources());
    // A null link is a valid way to build the engine. Commands then fail with a result code, and a
    // connect reports an unknown device just as it does for a silent converter.
    CCmdEngine engine(nullptr, report, app);
    uint8 value = 0;
    EXPECT_EQ(engine.PeekData(kSPIControl, 0, 0, value), CCmdEngine::kWriteFailed);
    EXPECT_EQ(engine.Connect(QString()), CCmdEngine::kUnknownDevice);
    // Disconnecting an engine that never connected and has no link must be harmless.
    engine.Disconnect();
    EXPECT_FALSE(engine.isConnected());
}
} // namespace
