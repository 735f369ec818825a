#pragma once

// An engine over the in-process simulator link, with a host that records the
// engine's notifications and, like the main window, hangs test blocks on the
// module model whenever the module type changes.

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/assemblies.h"
#include "engine/cmdengine.h"
#include "protocol/configblockif.h"
#include "simconverter.h"
#include "simseriallink.h"
#include "testhost.h"

using Bytes = std::vector<uint8>;

inline QString EngineResources()
{
    return QString::fromLocal8Bit(qgetenv("VYR_TEST_DATA")) + QStringLiteral("/engine");
}

// A configuration block of fixed size that moves its bytes as one block.
class CTestBlock : public CConfigBlockIF
{
public:
    CTestBlock(const CCmdEngine& engine, uint8 fpga, uint8 block, uint16 size)
        : CConfigBlockIF(engine, fpga, block), mData(size, 0)
    {
    }

    void ClearToFactoryDefaults() override { std::fill(mData.begin(), mData.end(), 0); }
    bool Save(QSettings&) const override { return true; }
    bool Load(QSettings&) override { return true; }
    int StreamIn(const CCommProtocol& protocol) override
    {
        ++mReads;
        Bytes buffer(mData.size());
        if (protocol.ReadConfigData(mFPGAID, mBlockID, buffer.data(), uint16(buffer.size())) != 0)
            return 0;
        mData = buffer;
        return int(mData.size());
    }
    int StreamOut(CCommProtocol& protocol) const override
    {
        return protocol.WriteConfigData(mFPGAID, mBlockID, mData.data(), uint16(mData.size()));
    }
    void StreamOutFPGA(CCommProtocol& protocol) const override
    {
        protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, 0x100, mData.data(),
                                          uint8(mData.size()));
    }

    Bytes mData;
    int mReads = 0;
};

class EngineTest : public ::testing::Test
{
protected:
    EngineTest()
    {
        mLink = new CSimSerialLink(mConverter);
        mEngine = std::make_unique<CCmdEngine>(mLink, mReport, mApp);
        mLink->OpenSerialPort(0);
        // The blocks the type pav3g defines, hung on at every type change.
        mApp.mOnChangeModuleType = [this]
        {
            for (auto& block : mBlocks)
                mEngine->AddConfigBlock(*block);
        };
        mBlocks.push_back(std::make_unique<CTestBlock>(*mEngine, 0, 0, 16));
        mBlocks.push_back(std::make_unique<CTestBlock>(*mEngine, 0, 1, 8));
        mBlocks.push_back(std::make_unique<CTestBlock>(*mEngine, 1, 0, 4));
        SetUpPav3G(mConverter);
    }

    // A converter of type 1, release 1.0, as types/pav3g/pav3g_r10.xml describes it.
    static void SetUpPav3G(CSimConverter& converter)
    {
        converter.SetModuleTypeID(1);
        converter.SetReleaseVersion(1, 0);
        converter.SetSerialID("SN000001");
        converter.SetBoardAssemblyID("BA-17");
        converter.SetModuleName("Studio A 3G");
        converter.AddFPGA(0, kSPIControl, 0, 0x10);
        converter.SetFPGAVersion(0, 3, 4);
        converter.AddConfigBlock(0, 0, 16);
        converter.AddConfigBlock(0, 1, 8);
        converter.AddLUT(0, 0, 2, 0x100000);
        converter.SetLUTVersion(0, 0, 1, 2);
        converter.AddFPGA(1, kSPIControl, 1, 0x20);
        converter.SetFPGAVersion(1, 5, 6);
        converter.AddConfigBlock(1, 0, 4);
        converter.AddLUT(1, 3, 4, 0x200000);
        converter.SetLUTVersion(1, 3, 7, 8);
        converter.SetRegister(kSPIControl, 0, 3, 9);
        Bytes block(16);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = uint8(0xA0 + i);
        converter.SetConfigBlock(0, 0, block);
    }

    // Connects to the converter as set up and forgets the traffic.
    void ConnectQuietly()
    {
        ASSERT_EQ(mEngine->Connect(QString()), CCmdEngine::kOk);
        mConverter.ClearFrames();
        mApp.mEvents.clear();
    }

    Bytes Codes() const
    {
        Bytes codes;
        for (const Bytes& frame : mConverter.Frames())
            codes.push_back(frame.empty() ? 0 : frame[0]);
        return codes;
    }

    CSimConverter mConverter;
    CSimSerialLink* mLink; // owned by the engine
    CNullReport mReport;
    CFakeHost mApp{EngineResources()};
    std::unique_ptr<CCmdEngine> mEngine;
    std::vector<std::unique_ptr<CTestBlock>> mBlocks;
};
