#pragma once

// A simulated converter with one configuration block (FPGA 0, block 0) on
// the in-process link, and an engine whose protocol talks to it: enough to
// move a model's block to and from the converter without a window.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "catalogue/assembliesxml.h"
#include "catalogue/moduletypexml.h"
#include "platform/appif.h"
#include "protocol/cmdengine.h"
#include "protocol/errorreportif.h"
#include "simconverter.h"
#include "simseriallink.h"

using Bytes = std::vector<uint8>;

class CBlockRigApp : public CAppIF
{
public:
    void ChangeModuleType() override {}
    void NewConnection() override {}
    void DisConnection() override {}
    bool IsManufacturingMode() const override { return false; }
    bool IsDevelopmentMode() const override { return false; }
    CModuleTypeXMLIF* GetModuleTypeXMLObject() const override { return new CModuleTypeXML; }
    CAssembliesXMLIF* GetAssembliesXMLObject() const override { return new CAssembliesXML; }
    CSerialIF* GetSerialIF() const override { return nullptr; }
    QString GetResourcePath() const override { return QString(); }
    QString GetFont() const override { return {}; }
    QString GetAppLevelCustomStyle() const override { return {}; }
    QString GetDeviceUICustomStyle() const override { return {}; }
    QString GetAppVersionNumber() const override { return {}; }
};

class CBlockRigReport : public CErrorReportIF
{
public:
    void PostUserMessage(QString) override {}
};

class BlockRig
{
public:
    explicit BlockRig(uint16 blockLength)
    {
        mSim.SetPacketSize(16);
        mSim.AddFPGA(0, kSPIControl, 0, 1);
        mSim.AddConfigBlock(0, 0, blockLength);
        mLink = new CSimSerialLink(mSim);
        mEngine = std::make_unique<CCmdEngine>(mLink, mReport, mApp);
        mLink->OpenSerialPort(0);
    }

    CCommProtocol& Protocol() { return mEngine->mProtocol; }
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
    CSimSerialLink* mLink; // owned by the engine
    CBlockRigApp mApp;
    CBlockRigReport mReport;
    std::unique_ptr<CCmdEngine> mEngine;
    QTemporaryDir mDir;
};
