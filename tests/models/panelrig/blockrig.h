#pragma once

// A simulated converter on the in-process link with an engine whose protocol
// talks to it: enough to move a model's block to and from the converter
// without a window. BlockRig gives a blank converter with one configuration
// block; ModelSimRig a converter made from the model's own files in the
// program's resource folder, with the model's block hung on at every
// module-type change as the main window does it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/cmdengine.h"
#include "protocol/configblockif.h"
#include "protocol/interfacedefinition.h"
#include "simconverter.h"
#include "simresources.h"
#include "simseriallink.h"
#include "testhost.h"

using Bytes = std::vector<uint8>;

// base with the bytes at the given indices changed.
inline Bytes WithBytes(Bytes base, const std::vector<std::pair<int, uint8>>& changes)
{
    for (const auto& [index, value] : changes)
        base[size_t(index)] = value;
    return base;
}

// The bytes a block would send now are wire.
template <class Block> void ExpectConfigBytes(const Block& block, const Bytes& wire)
{
    for (unsigned short i = 0; i < wire.size(); ++i)
        EXPECT_EQ(block.GetConfigByte(i), wire[i]) << "byte " << i;
}

// An engine without a link: enough for a block whose status is decoded by hand.
struct OfflineEngine
{
    CFakeHost mApp;
    CNullReport mReport;
    CCmdEngine mEngine{nullptr, mReport, mApp};
};

// A register image (every other register 0) and what a block decodes from it.
template <class Block> struct RegisterImageCase
{
    const char* mName;
    std::vector<std::pair<int, uint8>> mRegisters;
    std::function<void(const Block&)> mCheck;
};

// Each case's image decoded by a fresh block.
template <class Block>
void ExpectEachStatusDecodes(const std::vector<RegisterImageCase<Block>>& cases)
{
    OfflineEngine offline;
    for (const RegisterImageCase<Block>& c : cases)
    {
        SCOPED_TRACE(c.mName);
        uint8 registers[256] = {};
        for (const auto& [reg, value] : c.mRegisters)
            registers[reg] = value;
        Block block(offline.mEngine, 0, 0);
        block.ParseHardwareStatusRegisters(registers);
        c.mCheck(block);
    }
}

// The program's resource folder in the source tree.
inline QString ProgramResources()
{
    return QStringLiteral(VYR_PROGRAM_RESOURCES);
}

// The program's resources with every file one model's release names and the
// program does not ship (its firmware images) present and empty: an update
// passes the window's check for installed images, and its first step then
// fails at once on the empty image. Path() is empty if the copy failed.
class CResourcesWithEmptyImages
{
public:
    explicit CResourcesWithEmptyImages(const QString& typeFolder)
    {
        const QDir program(ProgramResources() + QStringLiteral("/types"));
        const QDir types(mDir.path() + QStringLiteral("/types"));
        if (!mDir.isValid() || !QDir().mkpath(types.path()))
            return;
        for (const QString& name : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name != typeFolder &&
                !QFile::link(program.absoluteFilePath(name), types.absoluteFilePath(name)))
                return;
        const QDir own(program.absoluteFilePath(typeFolder));
        if (!types.mkdir(typeFolder))
            return;
        QStringList named;
        for (const QString& file : own.entryList(QDir::Files))
        {
            if (!QFile::copy(own.absoluteFilePath(file), types.filePath(typeFolder + '/' + file)))
                return;
            QFile xml(own.absoluteFilePath(file));
            if (file.endsWith(QLatin1String(".xml")) && xml.open(QIODevice::ReadOnly))
            {
                static const QRegularExpression kFileName(QStringLiteral("filename=\"([^\"]+)\""));
                auto match = kFileName.globalMatch(QString::fromUtf8(xml.readAll()));
                while (match.hasNext())
                    named << match.next().captured(1);
            }
        }
        for (const QString& name : named)
        {
            QFile image(mDir.filePath(name));
            if (!image.exists() && !image.open(QIODevice::WriteOnly))
                return;
        }
        mPath = mDir.path();
    }

    QString Path() const { return mPath; }

private:
    QTemporaryDir mDir;
    QString mPath;
};

// A fresh converter made from the model's definition and release files, as
// the program would find it, with a few identity texts.
inline ::testing::AssertionResult SetUpModelConverter(CSimConverter& sim, ModuleTypeID type)
{
    const int loaded = SimConverterFromResources(sim, ProgramResources(), type);
    if (loaded != kSimLoadOk)
        return ::testing::AssertionFailure() << "the model's files did not load: " << loaded;
    sim.SetSerialID("SN000042");
    sim.SetModuleName("Bench unit");
    return ::testing::AssertionSuccess();
}

class BlockRig
{
public:
    // A blank converter with one configuration block (FPGA 0, block 0).
    explicit BlockRig(uint16 blockLength)
    {
        mSim.SetPacketSize(16);
        mSim.AddFPGA(0, kSPIControl, 0, 1);
        mSim.AddConfigBlock(0, 0, blockLength);
        OpenEngine();
    }

    CCommProtocol& Protocol() { return mEngine->mProtocol; }
    // Register writes straight through the engine, as a panel's door writes them.
    CRegisterWriter Writer()
    {
        return [this](const CRegisterWrites& writes) { return mEngine->WriteRegisters(writes); };
    }
    Bytes Stored() const { return mSim.ConfigBlock(0, 0); }
    void Store(const Bytes& bytes) { ASSERT_TRUE(mSim.SetConfigBlock(0, 0, bytes)); }

    // An INI file in a folder of its own, with the group a preset would open.
    std::unique_ptr<QSettings> Preset(const char* group)
    {
        auto settings = std::make_unique<QSettings>(mDir.filePath(QStringLiteral("preset.ini")),
                                                    QSettings::IniFormat);
        settings->beginGroup(QLatin1String(group));
        return settings;
    }

    CSimConverter mSim;
    CSimSerialLink* mLink = nullptr; // owned by the engine
    CFakeHost mApp;
    CNullReport mReport;
    std::unique_ptr<CCmdEngine> mEngine;
    QTemporaryDir mDir;

protected:
    // For a converter the derived rig sets up itself before OpenEngine().
    BlockRig() = default;

    void OpenEngine()
    {
        mLink = new CSimSerialLink(mSim);
        mEngine = std::make_unique<CCmdEngine>(mLink, mReport, mApp);
        mLink->OpenSerialPort(0);
    }
};

// Block is constructed as Block(engine, 0, 0), like the main window makes it.
template <class Block> class ModelSimRig : public BlockRig
{
public:
    explicit ModelSimRig(ModuleTypeID type)
    {
        EXPECT_TRUE(SetUpModelConverter(mSim, type));
        mApp.mResources = ProgramResources();
        OpenEngine();
        mApp.mOnChangeModuleType = [this]
        {
            mBlock = std::make_unique<Block>(*mEngine, 0, 0);
            mEngine->AddConfigBlock(*mBlock);
        };
    }

    ~ModelSimRig()
    {
        // The engine's module model points at the block: the engine goes first.
        mEngine.reset();
    }

    ::testing::AssertionResult Connect()
    {
        const CCmdEngine::ResultCode result = mEngine->Connect(QString());
        if (result != CCmdEngine::kOk)
            return ::testing::AssertionFailure() << "Connect returned " << int(result);
        if (!mBlock)
            return ::testing::AssertionFailure() << "no block was attached";
        mSim.ClearFrames();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Block> mBlock;
};

// A test with the model's block on an engine connected to a converter of
// the model.
template <class ModelBlock> class ModelBlockTest : public ::testing::Test
{
protected:
    explicit ModelBlockTest(ModuleTypeID type) : mRig(type) {}

    void SetUp() override { ASSERT_TRUE(mRig.Connect()); }

    ModelBlock& Block() { return *mRig.mBlock; }

    // Sends the block as it stands: the converter gets wire, the block packs
    // to it, and what the converter gives back packs to it again.
    void WriteAndReadBack(const Bytes& wire)
    {
        ASSERT_TRUE(mRig.mEngine->Set(0, 0));
        EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), wire);
        for (unsigned short i = 0; i < wire.size(); ++i)
            EXPECT_EQ(Block().GetConfigByte(i), wire[i]) << "byte " << i;

        Block().ClearToFactoryDefaults();
        ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
        for (unsigned short i = 0; i < wire.size(); ++i)
            EXPECT_EQ(Block().GetConfigByte(i), wire[i]) << "read back, byte " << i;
    }

    // Settings on the factory block and the wire bytes they make.
    struct WireCase
    {
        const char* mName;
        std::function<void(ModelBlock&)> mSet;
        Bytes mWire;
    };

    // The stored write of each case's settings, from the factory block (and
    // what prepare changes first): the converter gets exactly its wire bytes.
    void ExpectEachCaseSends(const std::vector<WireCase>& cases,
                             const std::function<void(ModelBlock&)>& prepare = {})
    {
        for (const WireCase& c : cases)
        {
            SCOPED_TRACE(c.mName);
            Block().ClearToFactoryDefaults();
            if (prepare)
                prepare(Block());
            c.mSet(Block());
            ASSERT_TRUE(mRig.mEngine->Set(0, 0));
            EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), c.mWire);
        }
    }

    // WriteAndReadBack for each case, from the factory block.
    void ExpectEachCaseWrites(const std::vector<WireCase>& cases)
    {
        for (const WireCase& c : cases)
        {
            SCOPED_TRACE(c.mName);
            Block().ClearToFactoryDefaults();
            c.mSet(Block());
            WriteAndReadBack(c.mWire);
        }
    }

    ModelSimRig<ModelBlock> mRig;
};

// A model's block on an engine without a link, and a preset file open at
// the model's group: what a preset's Save and Load need.
template <class Block> class ModelPresetTest : public ::testing::Test
{
protected:
    explicit ModelPresetTest(const char* group)
        : mSettings(mDir.filePath(QStringLiteral("preset.ini")), QSettings::IniFormat)
    {
        mSettings.beginGroup(QLatin1String(group));
    }

    // The block's preset keys are expected, in that order, and Save writes
    // exactly those.
    void ExpectPresetKeys(const std::vector<std::string>& expected)
    {
        std::vector<std::string> keys;
        for (const auto& field : mBlock.Fields())
            if (field.mKey)
                keys.emplace_back(field.mKey);
        EXPECT_EQ(keys, expected);

        ASSERT_TRUE(mBlock.Save(mSettings));
        std::vector<std::string> saved;
        for (const QString& key : mSettings.childKeys())
            saved.push_back(key.toStdString());
        std::sort(saved.begin(), saved.end());
        std::vector<std::string> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(saved, sorted);
    }

    QTemporaryDir mDir;
    QSettings mSettings;
    CFakeHost mApp{ProgramResources()};
    CNullReport mReport;
    CCmdEngine mEngine{nullptr, mReport, mApp};
    Block mBlock{mEngine, 0, 0};
};
