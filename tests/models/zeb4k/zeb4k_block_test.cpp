// The ZEB-4K block against the simulated converter: factory bytes, masking,
// the live and the block writes, the reload from the register image, the
// status decoder, presets and the mailbox's byte order.

#include <gtest/gtest.h>

#include <functional>

#include "blockrig.h"
#include "models/common/widgetmailbox.h"
#include "models/zeb4k/zeb4kblock.h"
#include "simmodels.h"
#include "twelvegsim.h"

namespace
{
// The factory block, byte n for device address n + 4.
Bytes FactoryBlockWire()
{
    Bytes wire(72, 0);
    wire[5] = 0x40;  // SDI audio sample-rate conversion on
    wire[7] = 0x10;  // HDMI audio sample-rate conversion on
    wire[10] = 10;   // the raw byte at 14
    wire[47] = 0x10; // SDI pad/crop off
    wire[63] = 0x16; // intensity 5, maker logo
    wire[64] = 3;    // timeout 5 minutes
    const int metadata[12] = {13250, 34500, 7500, 3000, 34000, 16000,
                              15635, 16450, 1000, 5,    1000,  400};
    for (size_t i = 0; i < 12; ++i)
    {
        wire[20 + 2 * i] = uint8(metadata[i] & 0xFF);
        wire[21 + 2 * i] = uint8(metadata[i] >> 8);
    }
    return wire;
}

Bytes With(Bytes wire, std::initializer_list<std::pair<int, uint8>> bytes)
{
    for (const auto& [address, value] : bytes)
        wire[size_t(address - 4)] = value;
    return wire;
}

class Zeb4KBlockTest : public ModelBlockTest<CZeb4K>
{
protected:
    Zeb4KBlockTest() : ModelBlockTest(kZeb4KModuleType)
    {
        EXPECT_TRUE(AttachSimModel(mRig.mSim, kZeb4KModuleType, CSimSwitches()));
    }

    Bytes Frames(uint8 code) const
    {
        Bytes addresses;
        for (const auto& frame : mRig.mSim.FramesWithCode(code))
            addresses.push_back(frame[8]);
        return addresses;
    }

    uint8 Register(uint32 address) const { return mRig.mSim.Register(kSPIControl, 0, address); }
};

TEST_F(Zeb4KBlockTest, FactoryBlockAndMasking)
{
    // The connection read the converter's blank block into the members.
    Block().ClearToFactoryDefaults();
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0), FactoryBlockWire());

    ExpectEachCaseSends({
        {"genlock cut to three bits", [](CZeb4K& b) { b.mInGenlockSelect = 9; },
         With(FactoryBlockWire(), {{5, 0x10}})},
        {"intensity cut to five bits",
         [](CZeb4K& b) { b.mScreenSaverControlDisplayIntensity = 33; },
         With(FactoryBlockWire(), {{67, 0x06}})},
        {"audio offset 100 frames, high member cut to its nibble",
         [](CZeb4K& b)
         {
             b.mOutSDIControlAudioOffsetHigh = 0x16;
             b.mOutSDIControlAudioOffsetLow = 0x40;
         },
         With(FactoryBlockWire(), {{54, 0x06}, {55, 0x40}})},
        {"mute delays and loss",
         [](CZeb4K& b)
         {
             b.mInSystemLossOfSignal = 2;
             b.mInSystemMuteDelay = 44;
             b.mOutHDMIControlAudioMuteDelay = 7;
             b.mOutHDMIControlLossOfInput = 1;
         },
         With(FactoryBlockWire(), {{6, 0x2C}, {59, 0x17}})},
        {"EDID 2048x1080p48 and HDMI input overrides",
         [](CZeb4K& b)
         {
             b.mEDIDFrameRate = 4;
             b.mEDIDPreferredVideoFormat = 8;
             b.mInHDMIEOTF = 3;
             b.mInHDMIColorimetry = 4;
             b.mEDIDYCbCrSupport = 1;
             b.mEDIDMaxAudioChannels = 1;
         },
         With(FactoryBlockWire(), {{12, 0x73}, {13, 0x48}})},
        {"metadata words little-endian", [](CZeb4K& b) { b.mMaxCLL = 0x1234; },
         With(FactoryBlockWire(), {{44, 0x34}, {45, 0x12}})},
    });
}

TEST_F(Zeb4KBlockTest, LiveWriteIsTwoRegisterWritesMirroredAtFour)
{
    Block().mOutHDMIControlAudioOffsetHigh = 1;
    Block().mOutHDMIControlAudioOffsetLow = 0x23;
    mRig.mSim.ClearFrames();
    mRig.mEngine->SetFPGA(0, 0);
    EXPECT_EQ(Frames(SimCode::kWriteDeviceDataImmediate), (Bytes{4, 37}));
    for (const auto& frame : mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate))
        EXPECT_EQ(frame[9], 33);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteConfigData).empty());
    EXPECT_EQ(Register(61), 0x01);
    EXPECT_EQ(Register(62), 0x23);
    EXPECT_NE(mRig.mSim.ConfigBlock(0, 0)[58], 0x23) << "the converter runs it, keeps it not";

    mRig.mSim.ClearFrames();
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.FramesWithCode(SimCode::kWriteConfigData).size(), 1u);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate).empty());
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[58], 0x23);
}

// The settings come from the FPGA's registers once it answers; until then
// from the block the converter keeps, read into the members. The block is
// read either way: a read counts only when the converter gave it.
TEST_F(Zeb4KBlockTest, StreamInReadsTheKeptBlockUntilTheFpgaAnswers)
{
    CCommProtocol& protocol = mRig.Protocol();
    const Bytes kept = With(FactoryBlockWire(), {{17, 0x01}, {44, 0x34}, {45, 0x12}});
    ASSERT_TRUE(mRig.mSim.SetConfigBlock(0, 0, kept));
    mRig.mSim.ClearFrames();
    EXPECT_EQ(Block().StreamIn(protocol), 25); // trusting: no probe
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate).empty());
    EXPECT_EQ(mRig.mSim.FramesWithCode(SimCode::kReadConfigData).size(), 1u);
    EXPECT_EQ(Block().mScalerSource, 1);
    EXPECT_EQ(Block().mMaxCLL, 0x1234);

    struct Case
    {
        SimTwelveG::EProbe probe;
        CFpgaProbe::State after;
        size_t blockReads;
    };
    const Case cases[] = {
        {SimTwelveG::EProbe::kNoFpga, CFpgaProbe::State::kProbing, 1},
        // A failed read is "not yet": the next tick probes again.
        {SimTwelveG::EProbe::kReadFails, CFpgaProbe::State::kProbing, 1},
        {SimTwelveG::EProbe::kUnknownCommand, CFpgaProbe::State::kReachable, 1},
        {SimTwelveG::EProbe::kAnswers, CFpgaProbe::State::kReachable, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.probe));
        mRig.mSim.ClearFaults();
        SimTwelveG::SetProbe(mRig.mSim, c.probe);
        Block().mProbe.Rearm();
        Block().mProbe.StartProbing();
        mRig.mSim.ClearFrames();
        EXPECT_EQ(Block().StreamIn(protocol), 25);
        EXPECT_EQ(Block().mProbe.GetState(), c.after);
        EXPECT_EQ(mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate).size(), 1u);
        EXPECT_EQ(mRig.mSim.FramesWithCode(SimCode::kReadConfigData).size(), c.blockReads);
    }
    // Reachable: no further probe, and the members keep what the register
    // image gave them, not what the converter keeps.
    Block().mMaxCLL = 0x0777;
    mRig.mSim.ClearFrames();
    EXPECT_EQ(Block().StreamIn(protocol), 25);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate).empty());
    EXPECT_EQ(mRig.mSim.FramesWithCode(SimCode::kReadConfigData).size(), 1u);
    EXPECT_EQ(Block().mMaxCLL, 0x0777);
    // A read the converter does not give, or one that cannot go (the
    // converter does not answer), is no read, whatever the FPGA's state.
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData, 1);
    EXPECT_EQ(Block().StreamIn(protocol), 0);
    mRig.mSim.StopAnswering();
    EXPECT_EQ(Block().StreamIn(protocol), 0);
    mRig.mSim.ResumeAnswering();
    EXPECT_EQ(Block().mMaxCLL, 0x0777);

    // Not answered and the kept block not read: not a block to write from.
    Block().mProbe.Rearm();
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData,
                             kSimForever);
    EXPECT_EQ(Block().StreamIn(protocol), 0);
}

TEST_F(Zeb4KBlockTest, NothingIsSentWhileTheFpgaDoesNotAnswer)
{
    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kNoFpga);
    Block().mProbe.StartProbing();
    Block().mScalerSource = 1;
    mRig.mSim.ClearFrames();
    mRig.mEngine->Set(0, 0);
    mRig.mEngine->SetFPGA(0, 0);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteConfigData).empty());
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteDeviceDataImmediate).empty());
    // The change waits in the block and goes out once the FPGA answers.
    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kAnswers);
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(Register(17), 0x01);
}

TEST_F(Zeb4KBlockTest, RegisterImageRoundTrip)
{
    CZeb4K& b = Block();
    b.mInGenlockSelect = 3;
    b.mInSystemMuteDelay = 9;
    b.mInSDIEOTF = 4;
    b.mScalerPreferredVideoFormat = 8;
    b.mScalerDownToSD = 4;
    b.mScalerSDUpFromSD = 2;
    b.mOutSDIControlAudioOffsetHigh = 6;
    b.mOutSDIControlAudioOffsetLow = 0x40;
    b.mWhitePointX = 0xBEEF;
    b.mRawByte14 = 0x5A;
    b.mScreenSaverControlTimeout = 5;
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    uint8 image[256];
    for (uint32 i = 0; i < 256; ++i)
        image[i] = Register(i);
    const Bytes sent = mRig.mSim.ConfigBlock(0, 0);

    b.ClearToFactoryDefaults();
    b.StreamIn_Immediate(image);
    EXPECT_EQ(b.mScalerDownToSD, 0); // not reported by the converter
    b.mScalerDownToSD = 4;
    for (unsigned short i = 0; i < 72; ++i)
        EXPECT_EQ(b.GetConfigByte(i), sent[i]) << "byte " << i;
    EXPECT_EQ(b.mWhitePointX, 0xBEEF);
}

// The converter does not report its down-conversion and the panel has no
// control for it: a preset's Letterbox (4) is not taken but counted as
// replaced, and the block write and the live write both carry 0.
TEST_F(Zeb4KBlockTest, APresetsDownConversionIsNotTaken)
{
    QTemporaryDir folder;
    QSettings preset(folder.filePath(QStringLiteral("zeb4k.ini")), QSettings::IniFormat);
    preset.beginGroup(QStringLiteral("ZEB-4K"));
    Block().mScalerSDUpFromSD = 2;
    ASSERT_TRUE(Block().Save(preset));
    preset.setValue(QStringLiteral("_scalerDownToSD"), 4);

    ASSERT_TRUE(Block().Load(preset));
    EXPECT_EQ(Block().mScalerDownToSD, 0);
    EXPECT_EQ(Block().PresetTally().mReplaced, 1);
    EXPECT_EQ(Block().PresetTally().mMissing, 0);
    mRig.mSim.ClearFrames();
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[18 - 4], 0x20); // up-conversion 2, down-conversion 0
    mRig.mEngine->SetFPGA(0, 0);
    EXPECT_EQ(Frames(SimCode::kWriteDeviceDataImmediate), (Bytes{4, 37}));
    EXPECT_EQ(Register(18), 0x20);
}

TEST_F(Zeb4KBlockTest, StatusDecoding)
{
    CZeb4K& b = Block();
    b.ParseHardwareStatusRegisters(nullptr); // nothing, no crash
    EXPECT_EQ(b.mStatSDIInLinkRate, 0);

    uint8 ones[256];
    std::fill(std::begin(ones), std::end(ones), 0xFF);
    b.ParseHardwareStatusRegisters(ones);
    EXPECT_EQ(b.mStatSDIInLinkRate, 7);
    EXPECT_EQ(b.mStatGenlockSource, 7);
    EXPECT_EQ(b.mStatSDIInAudioDataType, 31);
    EXPECT_EQ(b.mStatDieTemperature, 255);
    EXPECT_EQ(b.mStatHDMIInMaxFALL, 65535);
    EXPECT_EQ(b.mStatHDMIOutMaxDisplayMasteringLuminance, 65535);
    EXPECT_EQ(b.mStatHDMIInHDRInfoFrame, 1);
    EXPECT_TRUE(b.mStatPicxo1Good && b.mStatPicxo2Good && b.mFanDetected && b.mFanError);

    uint8 image[256] = {};
    image[97] = 5;
    image[163] = 0xC2;
    image[164] = 0x33;
    image[140] = 0x80; // bits no field covers
    image[112] = 0x0C;
    image[125] = 0xFE;
    image[217] = 0x35;
    image[160] = 0x14;
    image[207] = 0xE8;
    image[208] = 0x03;
    b.ParseHardwareStatusRegisters(image);
    EXPECT_TRUE(b.mStatPicxo1Good);
    EXPECT_FALSE(b.mStatPicxo2Good);
    EXPECT_EQ(b.mStatHDMIInPrimariesX[0], 13250);
    EXPECT_EQ(b.mStatHDMIOutRGBRange + b.mStatHDMIOutScan, 0);
    EXPECT_EQ(b.mStatGenlockLocked + b.mStatGenlockSource + b.mStatGenlockRateFamily, 0);
    EXPECT_EQ(b.mStatHDMIInHDRInfoFrame, 0);
    EXPECT_EQ(b.mStatOutHDMIHDRState, 3);
    EXPECT_EQ(b.mStatOutHDMIMetadata, 5);
    EXPECT_EQ(b.mStatSDIInEOTF, CZeb4K::kStatEOTF_PQ);
    EXPECT_EQ(b.mStatSDIInColorimetry, CZeb4K::kStatColorimetry_BT2020);
    EXPECT_EQ(b.mStatHDMIOutMaxDisplayMasteringLuminance, 1000);
    EXPECT_FALSE(b.mFanDetected);
}

TEST_F(Zeb4KBlockTest, MailboxByteOrder)
{
    CWidgetMailbox mailbox(*mRig.mEngine, Block().mFPGAID, mRig.Writer());
    mailbox.WriteWidgetData("12", "3", "ABC");
    EXPECT_EQ(Register(250), 0x12);
    EXPECT_EQ(Register(251), 0x00);
    EXPECT_EQ(Register(249), 0x03);
    EXPECT_EQ(Register(252), 0xBC);
    EXPECT_EQ(Register(253), 0x0A);
    EXPECT_EQ(Register(254), 0x00);
    EXPECT_EQ(Register(248) & 0x01, 0x01);
    EXPECT_EQ(SimTwelveG::WidgetRegister(mRig.mSim, 0x12, 3), 0xABCu);

    SimTwelveG::SetWidgetRegister(mRig.mSim, 0x1234, 0xFF, 0x01FF000A);
    mailbox.GetWidgetDataReady("1234", "FF");
    EXPECT_EQ(Register(250), 0x34);
    EXPECT_EQ(Register(251), 0x12);
    EXPECT_EQ(Register(248) & 0x01, 0x00);
    EXPECT_EQ(mailbox.GetWidgetDataAct(), QStringLiteral("01ff000a"));
}

class Zeb4KPresetTest : public ModelPresetTest<CZeb4K>
{
protected:
    Zeb4KPresetTest() : ModelPresetTest("ZEB-4K") {}
};

TEST_F(Zeb4KPresetTest, FiftyNineKeysAndFactoryValues)
{
    mBlock.Save(mSettings);
    const QStringList keys = mSettings.childKeys();
    EXPECT_EQ(keys.size(), 59);
    const std::pair<const char*, int> nonZero[] = {
        {"_inSDIAudioSrc", 1},
        {"_inHDMIAudioSrc", 1},
        {"_outSDIControlPadCrop", 1},
        {"_screenSaverControlScreenSaver", 2},
        {"_screenSaverControlDisplayIntensity", 5},
        {"_screenSaverControlTimeout", 3},
    };
    int nonZeroFound = 0;
    for (const QString& key : keys)
    {
        int expected = 0;
        for (const auto& [name, value] : nonZero)
            if (key == QLatin1String(name))
            {
                expected = value;
                ++nonZeroFound;
            }
        EXPECT_EQ(mSettings.value(key).toInt(), expected) << key.toStdString();
    }
    EXPECT_EQ(nonZeroFound, 6);
    EXPECT_TRUE(keys.contains(QStringLiteral("_inSystemMuteDelay")));
}

TEST_F(Zeb4KPresetTest, LoadStartsFromFactoryAndKeepsKeylessValuesOut)
{
    mBlock.mScalerSource = 1;
    mBlock.mMaxCLL = 77;
    mBlock.mOutHDMIControlAudioOffsetLow = 9;
    mSettings.setValue("_inGenlockSelect", 3);
    mBlock.Load(mSettings);
    CZeb4K factory(mEngine, 0, 0);
    factory.mInGenlockSelect = 3;
    for (unsigned short i = 0; i < 72; ++i)
        EXPECT_EQ(mBlock.GetConfigByte(i), factory.GetConfigByte(i)) << "byte " << i;

    // The mute delay takes the spin box's 0 to 15 seconds: 300 loads as the
    // factory value, counted as replaced.
    mSettings.setValue("_inSystemMuteDelay", 300);
    mBlock.Load(mSettings);
    EXPECT_EQ(mBlock.mInSystemMuteDelay, 0);
    EXPECT_EQ(mBlock.PresetTally().mReplaced, 1);
    EXPECT_EQ(mBlock.GetConfigByte(2) & 0x0F, 0);

    // Save then load restores every keyed setting.
    mBlock.mOutHDMIControlColorSpace = 4;
    mBlock.mEDIDPreferredVideoFormat = 7; // 1920x1080i60
    mBlock.mEDIDFrameRate = 7;
    mBlock.mInSystemMuteDelay = 12;
    mBlock.mMaxFALL = 123;
    mBlock.Save(mSettings);
    CZeb4K loaded(mEngine, 0, 0);
    loaded.Load(mSettings);
    EXPECT_EQ(loaded.mOutHDMIControlColorSpace, 4);
    EXPECT_EQ(loaded.mEDIDPreferredVideoFormat, 7);
    EXPECT_EQ(loaded.mEDIDFrameRate, 7);
    EXPECT_EQ(loaded.mInSystemMuteDelay, 12);
    EXPECT_EQ(loaded.mMaxFALL, 400);
}
} // namespace
