#pragma once

// A command engine connected to a simulated converter of one classic model,
// set up from the model's own files in the program's resource folder, with
// the model's block hung on at every module-type change as the main window
// does it.

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "catalogue/assembliesxml.h"
#include "catalogue/moduletypexml.h"
#include "platform/appif.h"
#include "protocol/cmdengine.h"
#include "protocol/configblockif.h"
#include "protocol/errorreportif.h"
#include "protocol/interfacedefinition.h"
#include "simconverter.h"
#include "simresources.h"
#include "simseriallink.h"

using Bytes = std::vector<uint8>;

// The program's resource folder in the source tree.
inline QString ProgramResources()
{
    return QStringLiteral(VYR_PROGRAM_RESOURCES);
}

class CModelTestApp : public CAppIF
{
public:
    void ChangeModuleType() override
    {
        if (mOnChangeModuleType)
            mOnChangeModuleType();
    }
    void NewConnection() override {}
    void DisConnection() override {}
    bool IsManufacturingMode() const override { return false; }
    bool IsDevelopmentMode() const override { return false; }
    CModuleTypeXMLIF* GetModuleTypeXMLObject() const override { return new CModuleTypeXML; }
    CAssembliesXMLIF* GetAssembliesXMLObject() const override { return new CAssembliesXML; }
    CSerialIF* GetSerialIF() const override { return nullptr; }
    QString GetResourcePath() const override { return ProgramResources(); }
    QString GetFont() const override { return {}; }
    QString GetAppLevelCustomStyle() const override { return {}; }
    QString GetDeviceUICustomStyle() const override { return {}; }
    QString GetAppVersionNumber() const override { return {}; }

    std::function<void()> mOnChangeModuleType;
};

class CModelTestReport : public CErrorReportIF
{
public:
    void PostUserMessage(QString) override {}
};

// A fresh converter made from the model's definition and release files, as
// the program would find it, with a few identity texts.
inline ::testing::AssertionResult SetUpClassicConverter(CSimConverter& sim, ModuleTypeID type)
{
    const int loaded = SimConverterFromResources(sim, ProgramResources(), type);
    if (loaded != kSimLoadOk)
        return ::testing::AssertionFailure() << "the model's files did not load: " << loaded;
    sim.SetSerialID("SN000042");
    sim.SetModuleName("Bench unit");
    return ::testing::AssertionSuccess();
}

// Block is constructed as Block(engine, 0, 0), like the main window makes it.
template <class Block> class ModelSimRig
{
public:
    explicit ModelSimRig(ModuleTypeID type)
    {
        EXPECT_TRUE(SetUpClassicConverter(mSim, type));
        mLink = new CSimSerialLink(mSim);
        mEngine = std::make_unique<CCmdEngine>(mLink, mReport, mApp);
        mLink->OpenSerialPort(0);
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

    CSimConverter mSim;
    CSimSerialLink* mLink = nullptr; // owned by the engine
    CModelTestReport mReport;
    CModelTestApp mApp;
    std::unique_ptr<CCmdEngine> mEngine;
    std::unique_ptr<Block> mBlock;
};
