// The engine's result-code tables, and its block, register, identity, image
// and log operations against the simulator.

#include "enginefixture.h"

#include <sstream>
#include <thread>

namespace
{
using Events = std::vector<std::string>;
using R = CCmdEngine::ResultCode;
using T = CCmdEngine::MapTable;

// ---- result codes ----

TEST(EngineResultCodes, EveryProtocolResultMapsByItsTable)
{
    // Each row gives a protocol result and the engine code expected from every table. For example,
    // -7 becomes -13 in the two image tables and -11 in the other four. The codes are written as
    // numbers, so renumbering an enumerator fails here too.
    const struct
    {
        int protocol;
        int identity, reset, device, image, fpgaImage, moduleType;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {-24, -68, -68, -68, -68, -68, -68},
        {-2, -13, -24, -13, -13, -13, -13},
        {-5, -13, -13, -13, -13, -13, -13},
        {-6, -13, -13, -13, -13, -13, -13},
        {-7, -11, -11, -11, -13, -13, -11},
        {-4, -10, -10, -10, -10, -10, -10},
        {-9, -11, -11, -11, -14, -14, -14},
        {-10, -11, -11, -11, -12, -12, -11},
        {-11, -11, -11, -11, -12, -12, -11},
        {-15, -11, -11, -11, -17, -17, -11},
        {-16, -11, -11, -18, -11, -11, -11},
        {-19, -11, -11, -11, -11, -19, -11},
        {-20, -11, -11, -11, -11, -25, -11},
        {-21, -11, -11, -11, -11, -26, -11},
        // Rows of no table of their own.
        {-1, -11, -11, -11, -11, -11, -11},
        {-3, -11, -11, -11, -11, -11, -11},
        {-8, -11, -11, -11, -11, -11, -11},
        {-12, -11, -11, -11, -11, -11, -11},
        {-13, -11, -11, -11, -11, -11, -11},
        {-14, -11, -11, -11, -11, -11, -11},
        {-17, -11, -11, -11, -11, -11, -11},
        {-18, -11, -11, -11, -11, -11, -11},
        {-22, -11, -11, -11, -11, -11, -11},
        {-23, -11, -11, -11, -11, -11, -11},
    };
    for (const auto& row : rows)
    {
        // The assertions are shared by all rows, so the trace is what tells which protocol result
        // failed.
        SCOPED_TRACE(row.protocol);
        EXPECT_EQ(CCmdEngine::MapResult(row.protocol, T::kIdentity), row.identity);
        EXPECT_EQ(CCmdEngine::MapResult(row.protocol, T::kReset), row.reset);
        EXPECT_EQ(CCmdEngine::MapResult(row.protocol, T::kDevice), row.device);
        EXPECT_EQ(CCmdEngine::MapResult(row.protocol, T::kImage), row.image);
        EXPECT_EQ(CCmdEngine::MapResult(row.protocol, T::kFPGAImage), row.fpgaImage);
        EXPECT_EQ(CCmdEngine::MapResult(row.protocol, T::kModuleType), row.moduleType);
    }
}

TEST(EngineResultCodes, UserTexts)
{
    // Codes without a text of their own share one fallback, whether they lie between known codes
    // such as -22, beyond them such as -68, or above zero.
    const struct
    {
        int code;
        const char* text;
    } rows[] = {
        {0, "Ok"},
        {-1, "Unknown device"},
        {-2, "Protocol mismatch"},
        {-3, "Bad read of Module Type ID"},
        {-4, "No Module Type"},
        {-5, "Bad Module Type"},
        {-6, "No module information"},
        {-7, "Not connected"},
        {-8, "Bad FPGA version"},
        {-9, "Data config disabled"},
        {-10, "Unknown error code"},
        {-11, "Unknown error code"},
        {-21, "Type Support Not Installed"},
        {-22, "Unknown error code"},
        {-23, "Wrong module"},
        {-24, "Unknown error code"},
        {-68, "Unknown error code"},
        {1, "Unknown error code"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CCmdEngine::GetResultText(row.code), QString::fromUtf8(row.text)) << row.code;
}

// ---- configuration blocks ----

TEST_F(EngineTest, SetWritesTheAttachedBlockAndReportsItsWrite)
{
    ConnectQuietly();
    // Fills the block object's data, which Set has to carry to the converter. The comparison
    // covers all sixteen bytes, so a partial write fails.
    mBlocks[0]->mData.assign(16, 0x5A);

    EXPECT_TRUE(mEngine->Set(0, 0));
    EXPECT_EQ(mConverter.ConfigBlock(0, 0), Bytes(16, 0x5A));
    EXPECT_EQ(mEngine->mLastBlockWriteResult, 0);

    // A failed write is no longer reported as success; its result is kept.
    mConverter.FailWithStatus(0x8B, SimCode::kStatusInvalidConfigData);
    EXPECT_FALSE(mEngine->Set(0, 0));
    EXPECT_EQ(mEngine->mLastBlockWriteResult, CCommProtocol::kInvalidConfigData);
    // A planted status is used up by one reply. The first Flush takes this one, and the second
    // finds none left, succeeds and puts the kept result back to 0.
    mConverter.FailWithStatus(0x8B, SimCode::kStatusBadFPGAID);
    EXPECT_FALSE(mEngine->Flush(0, 0));
    EXPECT_EQ(mEngine->mLastBlockWriteResult, CCommProtocol::kBadFPGAID);
    EXPECT_TRUE(mEngine->Flush(0, 0));
    EXPECT_EQ(mEngine->mLastBlockWriteResult, 0);
}

TEST_F(EngineTest, SetOfAnUndefinedBlockSendsNothing)
{
    ConnectQuietly();
    // Block 7 is not defined on FPGA 0, and FPGA 4 has no blocks at all. Both are refused from the
    // definitions alone, before a frame is built.
    EXPECT_FALSE(mEngine->Set(0, 7));
    EXPECT_FALSE(mEngine->Flush(4, 0));
    EXPECT_FALSE(mEngine->SetFPGA(0, 7));
    EXPECT_TRUE(mConverter.Frames().empty());
}

TEST_F(EngineTest, DefinedBlockWithoutObjectIsTrueWithoutTraffic)
{
    // The hook has to go before the connect, because the block objects are attached when the
    // engine calls ChangeModuleType. The blocks then stay defined but have no object, which counts
    // as success, unlike an undefined block.
    mApp.mOnChangeModuleType = nullptr;
    ConnectQuietly();
    EXPECT_TRUE(mEngine->Set(0, 0));
    EXPECT_TRUE(mEngine->SetFPGA(0, 0));
    EXPECT_TRUE(mConverter.Frames().empty());
}

TEST_F(EngineTest, SetFPGAUsesTheBlocksDirectWrite)
{
    ConnectQuietly();
    mBlocks[2]->mData = {1, 2, 3, 4};
    EXPECT_TRUE(mEngine->SetFPGA(1, 0));
    // The single 0x9D frame shows that the direct write goes to the device registers and skips the
    // 0x8B configuration write that Set uses.
    EXPECT_EQ(Codes(), (Bytes{0x9D}));
    // Register 0x103 holds the fourth byte of the data, so the block's registers begin at 0x100.
    EXPECT_EQ(mConverter.Register(kSPIControl, 1, 0x103), 4);
}

TEST_F(EngineTest, GetConfigDataStopsAtTheFirstFailedBlock)
{
    ConnectQuietly();
    // The failure hits the first block read. Had the loop gone on, block 1 would show a second
    // read below.
    mConverter.FailWithStatus(0x8C, SimCode::kStatusBadConfigBlockID);
    EXPECT_EQ(mEngine->GetConfigData(), CCmdEngine::kConfigDataDisabled);
    EXPECT_FALSE(mEngine->mConfigDataValid);
    EXPECT_EQ(mBlocks[1]->mReads, 1); // only the connect's read

    // The planted failure is spent, so a complete pass succeeds and makes the data valid again
    // after the failed one had cleared the flag.
    EXPECT_EQ(mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_TRUE(mEngine->mConfigDataValid);
}

TEST_F(EngineTest, ParameterAccessWithoutDefinitionsHasNoTraffic)
{
    ConnectQuietly();
    // The casts select the 8, 16 and 32 bit overloads. A plain 5 is an int and would fit none of
    // them exactly. Without a parameter definition each overload returns 0 and sends nothing.
    EXPECT_EQ(mEngine->Set(1, 0, 0, uint8(5)), 0);
    EXPECT_EQ(mEngine->Set(1, 0, 0, uint16(5)), 0);
    EXPECT_EQ(mEngine->Set(1, 0, 0, uint32(5)), 0);
    EXPECT_EQ(mEngine->Get(1, 0, 0, uint8(0)), 0);
    EXPECT_EQ(mEngine->Get(1, 0, 0, uint16(0)), 0);
    EXPECT_EQ(mEngine->Get(1, 0, 0, uint32(0)), 0u);
    EXPECT_TRUE(mConverter.Frames().empty());
}

// ---- registers ----

TEST_F(EngineTest, PeekAndPokeMoveRegisterBytes)
{
    mConverter.SetRegister(kSPIControl, 0, 0x20, 0x11);
    mConverter.SetRegister(kSPIControl, 0, 0x21, 0x22);

    uint8 value = 0;
    // Reading 0x21 alone and then two bytes from 0x20 shows that the address is used as given and
    // that a buffer runs upwards from it.
    EXPECT_EQ(mEngine->PeekData(kSPIControl, 0, 0x21, value), CCmdEngine::kOk);
    EXPECT_EQ(value, 0x22);
    uint8 buffer[2] = {};
    EXPECT_EQ(mEngine->PeekDataBuffer(kSPIControl, 0, 0x20, buffer, 2), CCmdEngine::kOk);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x22);

    EXPECT_EQ(mEngine->PokeData(kI2C, 3, 0x300, 0x7E), CCmdEngine::kOk);
    EXPECT_EQ(mConverter.Register(kI2C, 3, 0x300), 0x7E);
    uint8 bytes[3] = {9, 8, 7};
    EXPECT_EQ(mEngine->PokeDataBuffer(kSPIConfig, 1, 0x10, bytes, 3), CCmdEngine::kOk);
    // Three bytes written from 0x10 end at 0x12, so the last one, 7, is found there.
    EXPECT_EQ(mConverter.Register(kSPIConfig, 1, 0x12), 7);
}

TEST_F(EngineTest, RegisterFailuresMapByTheDeviceTable)
{
    // All faults are aimed at 0x9E, the register read. Its proper answer is 0xDE, so 0xC0 is a
    // wrong response, and it maps to the same code as an unknown command.
    const struct
    {
        const char* what;
        CSimFault fault;
        int result;
    } cases[] = {
        {"no answer", {CSimFault::kNoAnswer, 0x9E}, -10},
        {"unknown command", {CSimFault::kResponseCode, 0x9E, 0, 1, 0xFF}, -13},
        {"wrong response", {CSimFault::kResponseCode, 0x9E, 0, 1, 0xC0}, -13},
        {"other count", {CSimFault::kDataCount, 0x9E, 0, 1, 1}, -11},
        {"bad FPGA status", {CSimFault::kErrorStatus, 0x9E, 0, 1, 0xFA}, -11},
        {"vanished", {CSimFault::kVanish, 0x9E}, -68},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A silent or vanished simulator would stay that way for the next case, so its state is
        // restored before the next fault is planted.
        mConverter.ResumeAnswering();
        mConverter.SetVanished(false);
        mConverter.ClearFaults();
        mConverter.AddFault(c.fault);
        uint8 buffer[2] = {0xEE, 0xEE};
        EXPECT_EQ(mEngine->PeekDataBuffer(kSPIControl, 0, 0, buffer, 2), c.result);
        // The buffer was filled with 0xEE beforehand, so this shows that a read failing in one of
        // these ways leaves the caller's bytes alone.
        EXPECT_EQ(buffer[0], 0xEE);
    }
}

TEST_F(EngineTest, ShortRegisterReplyKeepsTheBytesThatArrived)
{
    mConverter.SetRegister(kSPIControl, 0, 0, 0x42);
    mConverter.AddFault({CSimFault::kShortPayload, 0x9E, 0, 1, 2});
    uint8 buffer[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // A reply cut short differs from the failures above: the result is an error, yet the buffer is
    // partly overwritten. A caller must not take kTimedOut to mean that its buffer is unchanged.
    EXPECT_EQ(mEngine->PeekDataBuffer(kSPIControl, 0, 0, buffer, 4), CCmdEngine::kTimedOut);
    EXPECT_EQ(buffer[0], 0x42);
    EXPECT_EQ(buffer[3], 0xFF);
}

TEST_F(EngineTest, BadInterfaceIsRefusedWithoutTraffic)
{
    uint8 value = 0;
    // The cast makes a value outside the accepted interfaces. Peek and poke both check it before
    // sending, so the converter never sees it.
    EXPECT_EQ(mEngine->PokeData(InterfaceDefinition(4), 0, 0, 1), CCmdEngine::kBadInterface);
    EXPECT_EQ(mEngine->PeekData(InterfaceDefinition(4), 0, 0, value), CCmdEngine::kBadInterface);
    EXPECT_TRUE(mConverter.Frames().empty());
}

// ---- identity ----

TEST_F(EngineTest, ModuleNameFormFollowsTheControllerVersion)
{
    // The long form needs major 0 and minor 40 or more. Version 0.39 is just below the limit, and
    // 1.0 uses the short form although it is the higher number, so this is no plain "at least
    // 0.40" comparison.
    const struct
    {
        uint8 major, minor;
        bool longForm;
    } cases[] = {{0, 40, true}, {0, 99, true}, {0, 39, false}, {1, 0, false}, {255, 255, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.major) << "." << int(c.minor));
        // The version is set in the engine's own record, which is what the choice of form depends
        // on. The simulator is left as it is and answers both commands.
        mEngine->mModuleType.mCNCApp.mVersion = CVersion{c.major, c.minor, 0, false};
        // Leaves only this case's two frames to look at, the read at index 0 and the write at
        // index 1.
        mConverter.ClearFrames();
        QString name;
        EXPECT_EQ(mEngine->GetModuleName(name), CCmdEngine::kOk);
        // The short form carries eight characters, so "Studio A 3G" comes back as "Studio A".
        EXPECT_EQ(name, c.longForm ? "Studio A 3G" : "Studio A");
        EXPECT_EQ(mEngine->SetModuleName(QStringLiteral("Desk")), CCmdEngine::kOk);
        ASSERT_EQ(mConverter.Frames().size(), 2u);
        EXPECT_EQ(mConverter.Frames()[0][0], c.longForm ? 0xA3 : 0x97);
        // "Desk" has four letters in both cases, yet the frames are 19 and 11 bytes long, so the
        // name field has a fixed width that is eight bytes greater in the long form.
        EXPECT_EQ(mConverter.Frames()[1].size(), c.longForm ? 19u : 11u);
        // The write above left "Desk" in the simulator, and the next case expects to read the
        // original name.
        mConverter.SetModuleName("Studio A 3G");
    }
}

// The name, assembly and serial setters keep a text as the converter's only
// once the converter took it: one refused or unanswered leaves the one it has.
TEST_F(EngineTest, SettersMapFailuresAndKeepTheTextsTheConverterHas)
{
    using Set = CCmdEngine::ResultCode (CCmdEngine::*)(QString);
    // Member pointers let one loop run the same checks on three setters: set is the call, code the
    // command to disturb, kept the engine's copy and held the converter's text.
    const struct
    {
        const char* what;
        Set set;
        uint8 code;
        QString CModuleType::*kept;
        std::string (CSimConverter::*held)() const;
    } setters[] = {
        {"name", &CCmdEngine::SetModuleName, SimCode::kWriteModuleName, &CModuleType::mModuleName,
         &CSimConverter::ModuleName},
        {"assembly", &CCmdEngine::SetBoardAssemblyID, SimCode::kWriteBoardAssemblyID,
         &CModuleType::mBoardAssemblyID, &CSimConverter::BoardAssemblyID},
        {"serial", &CCmdEngine::SetSerialID, SimCode::kWriteSerialID, &CModuleType::mSerialID,
         &CSimConverter::SerialID},
    };
    for (const auto& s : setters)
    {
        SCOPED_TRACE(s.what);
        // As a connection read it.
        const QString before = QString::fromStdString((mConverter.*s.held)());
        mEngine->mModuleType.*s.kept = before;

        mConverter.FailWithStatus(s.code, SimCode::kStatusBadCmdByteCount);
        // The smart pointer has no ->* operator of its own, so the member pointer is applied to
        // the raw pointer from get().
        EXPECT_EQ((mEngine.get()->*s.set)(QStringLiteral("Gone")), CCmdEngine::kBadResponse);
        EXPECT_EQ(mEngine->mModuleType.*s.kept, before);
        EXPECT_EQ((mConverter.*s.held)(), before.toStdString());

        mConverter.AddFault({CSimFault::kNoAnswer, s.code});
        EXPECT_EQ((mEngine.get()->*s.set)(QStringLiteral("Gone")), CCmdEngine::kTimedOut);
        EXPECT_EQ(mEngine->mModuleType.*s.kept, before);

        // Both faults are used up by now, so the same setter succeeds and the new text has to
        // appear on both sides.
        EXPECT_EQ((mEngine.get()->*s.set)(QStringLiteral("Desk")), CCmdEngine::kOk);
        EXPECT_EQ(mEngine->mModuleType.*s.kept, QStringLiteral("Desk"));
        EXPECT_EQ((mConverter.*s.held)(), "Desk");
    }
}

TEST_F(EngineTest, ReleaseVersionIsStoredOnlyAfterAGoodWrite)
{
    // Starts from a known 1.0, so that a version stored too early would show as major 2 after the
    // refused write.
    mEngine->mModuleType.mReleaseVersion = CVersion{1, 0, 255, false};
    mConverter.FailWithStatus(0x96, SimCode::kStatusBadConfigBlockID);
    EXPECT_EQ(mEngine->SetReleaseVersion(2, 3), CCmdEngine::kProtocolFailure);
    EXPECT_EQ(mEngine->mModuleType.mReleaseVersion.mMajor, 1);

    // Repeats the refused call unchanged. Only the converter's answer differs, so the stored
    // version depends on that answer and not on the arguments.
    EXPECT_EQ(mEngine->SetReleaseVersion(2, 3), CCmdEngine::kOk);
    EXPECT_EQ(mEngine->mModuleType.mReleaseVersion.mMajor, 2);
    EXPECT_EQ(mEngine->mModuleType.mReleaseVersion.mMinor, 3);
    uint8 major = 0, minor = 0;
    EXPECT_EQ(mEngine->GetReleaseVersion(major, minor), CCmdEngine::kOk);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 3);
}

TEST_F(EngineTest, GettersWriteTheirOutputOnlyOnSuccess)
{
    QString serial = QStringLiteral("before");
    // Only the next 0x9B is answered as unknown. The first call must leave "before" in place, and
    // the second, which gets a normal answer, replaces it.
    mConverter.AnswerUnknown(0x9B);
    EXPECT_EQ(mEngine->GetSerialID(serial), CCmdEngine::kBadResponse);
    EXPECT_EQ(serial, "before");
    EXPECT_EQ(mEngine->GetSerialID(serial), CCmdEngine::kOk);
    EXPECT_EQ(serial, "SN000001");

    // This text differs from the converter's name, so the test can tell a copy left alone from one
    // read again.
    mEngine->mModuleType.mModuleName = QStringLiteral("kept");
    mConverter.AddFault({CSimFault::kNoAnswer, 0x97});
    EXPECT_EQ(mEngine->UpdateModuleName(), CCmdEngine::kTimedOut);
    EXPECT_EQ(mEngine->mModuleType.mModuleName, "kept");
    EXPECT_EQ(mEngine->UpdateModuleName(), CCmdEngine::kOk);
    EXPECT_EQ(mEngine->mModuleType.mModuleName, "Studio A");
}

TEST_F(EngineTest, SetModuleTypeWritesTypeReleaseHeaderAndBlocks)
{
    // Type and release are set to 0xFF, which makes the connect end in kBadModuleType.
    mConverter.SetModuleTypeID(0xFF);
    mConverter.SetReleaseVersion(0xFF, 0xFF);
    // The connect fails but is still needed: it reads the module information without which
    // SetModuleType refuses to write a type.
    ASSERT_EQ(mEngine->Connect(QString()), CCmdEngine::kBadModuleType);
    mConverter.ClearFrames();
    mApp.mEvents.clear();

    EXPECT_EQ(mEngine->SetModuleType(kPav3GModuleType, CVersion{1, 0, 0, false}), CCmdEngine::kOk);
    // The order matters as much as the codes. Type and release are written first, then the header.
    // The versions follow as one group of 0x84, 0x9E and 0xA2 for each of the two FPGAs, and the
    // blocks as one group of 0x8B, 0x88 and 0x8A for each of the three.
    const Bytes expected = {0x9F, 0x96, 0x81, 0x82,             // type, release, info, header
                            0x84, 0x9E, 0xA2, 0x84, 0x9E, 0xA2, // versions
                            0x8B, 0x88, 0x8A, 0x8B, 0x88, 0x8A, 0x8B, 0x88, 0x8A}; // blocks
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(mConverter.ModuleTypeID(), 1);
    EXPECT_EQ(mConverter.ReleaseMajor(), 1);
    EXPECT_EQ(mConverter.ReleaseMinor(), 0);
    EXPECT_EQ(mEngine->mModuleType.mModuleTypeID, 1);
    // The events were cleared after the failed connect, so this list holds just what SetModuleType
    // caused: the host learns of the new type but gets no NewConnection.
    EXPECT_EQ(mApp.mEvents, (Events{"ChangeModuleType"}));
    // The header names both FPGAs and their three blocks.
    EXPECT_EQ(mConverter.ModuleTypeHeader().size(), 1u + 2 * 4 + 3 * 5);
}

TEST_F(EngineTest, SetModuleTypeRefusals)
{
    ConnectQuietly();
    mConverter.FailWithStatus(0x9F, SimCode::kStatusBadCmdByteCount);
    EXPECT_EQ(mEngine->SetModuleType(kPav3GModuleType, CVersion{1, 0, 0, false}),
              CCmdEngine::kBadResponse);
    // A refused type write ends the sequence at once, so neither the release nor the header is
    // sent for a type the converter did not take.
    EXPECT_EQ(Codes(), (Bytes{0x9F}));

    mConverter.ClearFrames();
    // This failure comes later, when the module information is read back after the type and
    // release writes, and it has its own result code.
    mConverter.FailWithStatus(0x81, SimCode::kStatusTimedOut);
    EXPECT_EQ(mEngine->SetModuleType(kPav3GModuleType, CVersion{1, 0, 0, false}),
              CCmdEngine::kNoModuleInfo);

    // Without identity the type may not be written at all.
    mConverter.ClearFrames();
    mEngine->mModuleType.mModuleInfoValue = 0;
    EXPECT_EQ(mEngine->SetModuleType(kPav3GModuleType, CVersion{1, 0, 0, false}),
              CCmdEngine::kModuleTypeNotWritable);
    EXPECT_TRUE(mConverter.Frames().empty());
}

TEST_F(EngineTest, FailedFirstFPGARevisionReadsNoLUT)
{
    ConnectQuietly();
    // The simulator gets a version unlike the one read at connect, so a value stored despite the
    // failure would be noticed.
    mConverter.SetFPGAVersion(0, 8, 8);
    mConverter.FailWithStatus(0x84, SimCode::kStatusBadFPGAID);
    mEngine->checkFPGAReleaseVersion();
    // With the first revision read refused, the check stops after one frame. The version from the
    // connect, major 3, is kept.
    EXPECT_EQ(Codes(), (Bytes{0x84}));
    EXPECT_EQ(mEngine->mModuleType.GetFPGAFirmwareVersion(0)->mMajor, 3);

    EXPECT_EQ(mEngine->ReadFPGAVersion(), 11); // FPGA 1: 5 + 6
    mConverter.FailWithStatus(0x84, SimCode::kStatusBadFPGAID);
    // A refused read returns 0 in place of the sum of major and minor.
    EXPECT_EQ(mEngine->ReadFPGAVersion(), 0);
}

TEST_F(EngineTest, ResetAnsweredAsUnknownIsRefused)
{
    EXPECT_EQ(mEngine->ResetModule(), CCmdEngine::kOk);
    EXPECT_EQ(mConverter.ResetCount(), 1);
    mConverter.AnswerUnknown(0xA0);
    // Reset has a result of its own for an unknown command, where the identity calls report
    // kBadResponse.
    EXPECT_EQ(mEngine->ResetModule(), CCmdEngine::kResetRefused);
}

// ---- images ----

std::string Image(size_t size)
{
    std::string bytes(size, '\0');
    // Neighbouring bytes differ by 7 and the values wrap at 256, so byte 37 is 259 - 256 = 3. The
    // pattern repeats only after 256 bytes.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

TEST_F(EngineTest, FPGAImageGoesToTheFirmwareSlotAndRereadsTheVersion)
{
    ConnectQuietly();
    // Changed after the connect, so the engine still holds 5.6 and can only arrive at 6.0 by
    // reading the version again after the transfer.
    mConverter.SetFPGAVersion(1, 6, 0);
    std::istringstream image(Image(600));
    EXPECT_EQ(mEngine->FPGAFirmwareUpdate(1, image, 600, 0), CCmdEngine::kOk);
    const auto written = mConverter.FPGAImage(kSPIConfig, 2, 0x2000);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->mData.size(), 600u);
    const CVersion* version = mEngine->mModuleType.GetFPGAFirmwareVersion(1);
    EXPECT_EQ(version->mMajor, 6);
    EXPECT_EQ(version->mMinor, 0);
    // The simulator was given just a major and a minor number, and the patch field reads 255 after
    // the reread.
    EXPECT_EQ(version->mPatch, 255);
}

TEST_F(EngineTest, FPGAImageFailuresMapByTheFPGATable)
{
    ConnectQuietly();
    // The first three cases refuse the data command 0x87 with a status. The last plants no fault
    // but supplies 100 bytes where 300 are announced, so the stream runs out during the transfer.
    const struct
    {
        const char* what;
        uint8 status;
        uint32 streamSize;
        int result;
    } cases[] = {
        {"TDO mismatch", SimCode::kStatusJtagTdoMismatch, 300, -25},
        {"unknown instruction", SimCode::kStatusJtagUnknownInstruction, 300, -26},
        {"bad FPGA id", SimCode::kStatusBadFPGAID, 300, -19},
        {"image ends early", 0, 100, -12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes anything left from the case before, so that a status of 0 really runs without a
        // fault.
        mConverter.ClearFaults();
        if (c.status != 0)
            mConverter.FailWithStatus(0x87, c.status);
        std::istringstream image(Image(c.streamSize));
        EXPECT_EQ(mEngine->FPGAFirmwareUpdate(0, image, 300, 0), c.result);
    }
}

TEST_F(EngineTest, LUTImageTargets)
{
    ConnectQuietly();
    // With useDefinition set, FPGA and LUT number select the target from the module's definitions.
    // Without it the slot decides: slots 0 and 2 share device 1 and register 0x80100 and differ
    // only in the start address, 0x60000 or 0x70000.
    const struct
    {
        const char* what;
        uint8 fpga, lut;
        bool useDefinition;
        int slot;
        int result;
        uint8 interfaceId, device, lutDevice;
        uint32 start, lutRegister;
    } cases[] = {
        {"definition", 0, 0, true, 0, 0, kSPIControl, 0, 2, 0x100000, 0x40},
        {"second FPGA", 1, 3, true, 0, 0, kSPIControl, 1, 4, 0x200000, 0x50},
        {"slot 0", 0, 0, false, 0, 0, kSPIControl, 0, 1, 0x60000, 0x80100},
        {"slot 2", 0, 0, false, 2, 0, kSPIControl, 0, 1, 0x70000, 0x80100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::istringstream image(Image(512));
        EXPECT_EQ(mEngine->LookupTableUpdate(c.fpga, c.lut, image, 512, c.useDefinition, c.slot),
                  c.result);
        const auto written = mConverter.LastImage(ESimImageKind::kLUT);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(written->mInterface, c.interfaceId);
        EXPECT_EQ(written->mDevice, c.device);
        EXPECT_EQ(written->mLutDevice, c.lutDevice);
        EXPECT_EQ(written->mStartAddress, c.start);
        EXPECT_EQ(written->mLutRegisterAddress, c.lutRegister);
        EXPECT_EQ(written->mData.size(), 512u);
    }
}

TEST_F(EngineTest, LUTImageRefusalsSendNothing)
{
    ConnectQuietly();
    std::istringstream image(Image(64));
    // Slot 1 has no target, unlike 0 and 2, and is reported as a failure.
    EXPECT_EQ(mEngine->LookupTableUpdate(0, 0, image, 64, false, 1), CCmdEngine::kProtocolFailure);
    // An FPGA or LUT missing from the definitions gives kOk although nothing is sent, so kOk alone
    // does not tell a caller that an image was written.
    EXPECT_EQ(mEngine->LookupTableUpdate(9, 0, image, 64, true, 0), CCmdEngine::kOk);
    EXPECT_EQ(mEngine->LookupTableUpdate(0, 5, image, 64, true, 0), CCmdEngine::kOk);
    EXPECT_TRUE(mConverter.Frames().empty());
}

TEST_F(EngineTest, LUTImageRereadsTheDefinedVersion)
{
    ConnectQuietly();
    // Set after the connect, so 4.5 can reach the engine's record only through a new read
    // following the update.
    mConverter.SetLUTVersion(0, 0, 4, 5);
    std::istringstream image(Image(64));
    ASSERT_EQ(mEngine->LookupTableUpdate(0, 0, image, 64, true, 0), CCmdEngine::kOk);
    const CVersion* version = mEngine->mModuleType.GetLUTFirmwareVersion(0, 0);
    EXPECT_EQ(version->mMajor, 4);
    EXPECT_EQ(version->mMinor, 5);
}

TEST_F(EngineTest, ControllerImages)
{
    std::istringstream image(Image(1000));
    EXPECT_EQ(mEngine->CNCAppFirmwareUpdate(image, 1000), CCmdEngine::kOk);
    ASSERT_TRUE(mConverter.LastImage(ESimImageKind::kCNCApp).has_value());
    EXPECT_EQ(mConverter.LastImage(ESimImageKind::kCNCApp)->mData.size(), 1000u);

    // Too big for the 16-bit size field: refused before anything is flashed.
    std::istringstream big(Image(70000));
    mConverter.ClearFrames();
    EXPECT_EQ(mEngine->SafeBootFirmwareUpdate(big, 70000), CCmdEngine::kImageStreamFailed);
    EXPECT_FALSE(mConverter.LastImage(ESimImageKind::kSafeBoot).has_value());
}

// ---- progress and log ----

TEST_F(EngineTest, TransfersReportProgress)
{
    ConnectQuietly();
    // Starts from zero, so the 1.0 at the end must come from this transfer.
    mEngine->SetProgress(0.0f);
    std::istringstream image(Image(2048));
    ASSERT_EQ(mEngine->FPGAFirmwareUpdate(0, image, 2048, 0), CCmdEngine::kOk);
    EXPECT_FLOAT_EQ(mEngine->GetProgress(), 1.0f);
}

TEST_F(EngineTest, CommandLogCollectsOnlyWhileEnabled)
{
    uint8 value = 0;
    mEngine->PeekData(kSPIControl, 0, 0, value);
    EXPECT_TRUE(mEngine->mHtmlLog.isEmpty());
    EXPECT_TRUE(mEngine->mTextLog.isEmpty());

    mEngine->mLogEnabled = true;
    mEngine->PeekData(kSPIControl, 0, 0, value);
    const QString html = mEngine->mHtmlLog;
    // One peek logs two events, the command and its response, and each ends its line with a break.
    EXPECT_EQ(html.count(QStringLiteral("<br/>")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("kReadDeviceDataImmediateCmd")));
    EXPECT_EQ(mEngine->mTextLog.toString().count(QLatin1Char('\n')), 2);

    mEngine->mLogEnabled = false;
    mEngine->PeekData(kSPIControl, 0, 0, value);
    // Switching the log off stops new lines but keeps the collected ones. Only ClearCommandLog
    // empties both texts.
    EXPECT_EQ(mEngine->mTextLog.toString().count(QLatin1Char('\n')), 2);

    mEngine->ClearCommandLog();
    EXPECT_TRUE(mEngine->mHtmlLog.isEmpty());
    EXPECT_TRUE(mEngine->mTextLog.isEmpty());
}
} // namespace

namespace
{
TEST_F(EngineTest, KeptLogReadsAsTheLinesOfEachEvent)
{
    int64 now = 1000;
    int clockReads = 0;
    // A clock under the test's control makes the time stamps predictable, and counting its reads
    // shows whether an event was processed at all.
    mEngine->mProtocol.SetLogClock(
        [&]
        {
            ++clockReads;
            return now;
        });
    uint8 value = 0;
    mEngine->PeekData(kSPIControl, 0, 0, value);
    EXPECT_EQ(clockReads, 0) << "nobody keeps the log: no time stamp, no line";

    mEngine->mLogEnabled = true;
    // Stamps are relative to the base: 1000 - 988 gives the 12ms expected below.
    mEngine->mProtocol.SetLogTimeBase(988);
    mEngine->PeekData(kSPIControl, 0, 0, value);
    mEngine->mLogEnabled = false;
    // A job's end resets the base before its dump reads the log.
    mEngine->mProtocol.SetLogTimeBase(0);
    // One read for the command and one for the response. Turning the texts into strings later must
    // not read the clock again.
    EXPECT_EQ(clockReads, 2);

    // The lines still say 12ms although the base is 0 by now, so an event keeps the base that
    // applied when it was logged. The columns are padded to 10, 10, 40 and 10 characters, and the
    // closing result name is not padded.
    EXPECT_EQ(
        mEngine->mTextLog.toString(),
        "12ms      \t0x9e      \tkReadDeviceDataImmediateCmd             \n"
        "12ms      \t0xde      \tkReadDeviceDataImmediateResponse        \t0         \tkOK\n");
    EXPECT_EQ(mEngine->mHtmlLog.toString(),
              "<span class=\"cmd\"><span class=\"ts\">12ms</span><span "
              "class=\"cmdCode\">0x9e</span><span "
              "class=\"cmdStr\">kReadDeviceDataImmediateCmd</span></span><br/>"
              "<span class=\"response\"><span class=\"ts\">12ms</span><span "
              "class=\"cmdCode\">0xde</span><span "
              "class=\"cmdStr\">kReadDeviceDataImmediateResponse</span><span "
              "class=\"resCode\">0</span><span class=\"resStr\">kOK</span></span><br/>");

    // Texts set by hand stay, and later events follow them.
    mEngine->mTextLog = QStringLiteral("earlier\n");
    mEngine->mLogEnabled = true;
    mEngine->PeekData(kSPIControl, 0, 0, value);
    const QString text = mEngine->mTextLog;
    // With the base back at 0 the stamp is the clock value itself, 1000ms, and the new line
    // directly follows the text set by hand.
    EXPECT_TRUE(text.startsWith(QStringLiteral("earlier\n1000ms    \t0x9e"))) << text.toStdString();
    // One line set by hand plus the command and the response of the last peek.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 3);
}

TEST_F(EngineTest, WorkerThreadEventsAreKeptWithoutTheEventLoop)
{
    // A transfer's thread hands its events to the log directly; nothing waits
    // in the GUI thread's queue for them.
    ConnectQuietly();
    // The flag is set before the thread starts and cleared after it is joined, so it does not
    // change while the transfer runs.
    mEngine->mLogEnabled = true;
    std::thread worker(
        [this]
        {
            std::istringstream image(Image(2048));
            EXPECT_EQ(mEngine->FPGAFirmwareUpdate(0, image, 2048, 1024), CCmdEngine::kOk);
        });
    // Joining runs no event loop, so events queued for this thread would still be missing when the
    // log is read below.
    worker.join();
    mEngine->mLogEnabled = false;
    const QString text = mEngine->mTextLog;
    // The 2048 bytes go out in pieces of 1024, the last argument of the update, which makes two
    // data commands and two responses.
    EXPECT_EQ(text.count(QStringLiteral("kSendDataCmd")), 2);
    EXPECT_EQ(text.count(QStringLiteral("kSendDataResponse")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("kTransferCompleteResponse")));
}
} // namespace
