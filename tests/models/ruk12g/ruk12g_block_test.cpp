// The RUK-12G block against a simulated RUK-12G made from the program's own
// files: the wire layout, the preset keys, the status decoding and the
// diagnostics latch.
#include "blockrig.h"

#include "models/ruk12g/ruk12gblock.h"
#include "simmodels.h"
#include "twelvegsim.h"

namespace
{
// Runs the block against a simulated converter. The constructor hands the module type to the base
// rig and then attaches the model's own simulation to the same converter, so register 208 already
// holds a latched value when a test starts.
class Ruk12GBlockTest : public ModelBlockTest<CRuk12G>
{
protected:
    Ruk12GBlockTest() : ModelBlockTest(kRuk12GModuleType)
    {
        AttachSimModel(mRig.mSim, kRuk12GModuleType);
    }
};

// Checks the twelve wire bytes twice: the factory block, then one with a distinct value in each
// field set here, so that a field packed at the wrong shift or into the wrong byte shows up.
TEST_F(Ruk12GBlockTest, Packing)
{
    Block().ClearToFactoryDefaults();
    // The factory block is not all zeros. Byte 11 is 0x10, which is EOTF 2 in bits 5-3 with HDR
    // mode 0 and colorimetry 0.
    WriteAndReadBack({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10});

    // These three share byte 11: mode 2 in bits 7-6, EOTF 3 in bits 5-3 and colorimetry 4 in bits
    // 2-0 give 0x80 + 0x18 + 0x04 = 0x9C.
    Block().mHdrMode = 2;
    Block().mEotf = 3;
    Block().mColorimetry = 4;
    // The mutes are the high half of byte 6, pair 1 at 0x10 up to pair 4 at 0x80. With the group
    // select (0x04) and the rate converter bypass (0x02) the byte is 0xF6.
    Block().mPair1Mute = Block().mPair2Mute = Block().mPair3Mute = Block().mPair4Mute = true;
    Block().mOutCtrlAudGroupSel = 1;
    Block().mCtrlBypassAudSampleRateConvert = true;
    Block().mInputHdmiFreeze = true;
    Block().mInPpc = true;
    Block().mInCtrlColorRange = 2;
    Block().mEdidSampStr = 1;
    Block().mOutCtrlEDIDOverride = 17;
    Block().mOutCtrlColorRange = 2;
    Block().mOutCtrlSampStr = 3;
    Block().mOutCtrl4k2kCrop = 2;
    Block().mOutCtrlPsF = 1;
    Block().mOutCtrlFreeRun = 1;
    Block().mOutCtrlBitDepth = 3;
    Block().mOutCtrlSdiLevelB = 1;
    Block().mAudioNONPCMPass = 1;
    Block().mCtrlEnableAnlgAudio = true;
    Block().mOutputAnalogAudioSrc = 3;
    Block().mFrc = 2;
    Block().mCtrlAudDelay = -5; // never on the wire
    WriteAndReadBack({0xC2, 0x51, 0xBA, 0x1D, 0, 0, 0xF6, 0, 0x8B, 0, 0x02, 0x9C});
}

TEST_F(Ruk12GBlockTest, ResetLatchClearsRegister208)
{
    // The latch must start non-zero, or the zero after the reset would prove nothing.
    ASSERT_EQ(mRig.mSim.Register(kSPIControl, 0, 208), 0x11);
    EXPECT_EQ(mRig.Writer()({Block().LatchReset()}), 0);
    EXPECT_EQ(mRig.mSim.Register(kSPIControl, 0, 208), 0x00);
}

TEST_F(Ruk12GBlockTest, StatusDecoding)
{
    // Two-byte values come low byte first: 0x33C2 is 13250 and 0x0190 is 400. Register 16 = 0xA2
    // splits into present (0x80), HDMI (0x20) and rate code 2. Register 31 = 0x31 is audio status
    // 1 above the five format bits, 17.
    uint8 registers[256] = {};
    registers[83] = 0xC2;
    registers[84] = 0x33;
    registers[105] = 0x90;
    registers[106] = 0x01;
    registers[16] = 0xA2;
    registers[31] = 0x31;
    registers[109] = 0x84;
    Block().ParseHardwareStatusRegisters(registers);
    EXPECT_EQ(Block().mInDigitalPrimariesX0, 13250);
    EXPECT_EQ(Block().mInMaxFall, 400);
    EXPECT_TRUE(Block().mInputPresent);
    EXPECT_TRUE(Block().mInputHdmi);
    EXPECT_EQ(Block().mInputRateCode, 2);
    EXPECT_EQ(Block().mEdidAudioStatus, 1);
    EXPECT_EQ(Block().mEdidFormatStatus, 17);
    EXPECT_EQ(Block().mSdiOutHdrTransfer, 2);
    EXPECT_EQ(Block().mSdiOutHdrColorimetry, 4);
}

class Ruk12GPresetTest : public ModelPresetTest<CRuk12G>
{
protected:
    Ruk12GPresetTest() : ModelPresetTest("RUK-12G") {}
};

// The freeze is a live switch that Save leaves out, and Load turns it off even when the block had
// it on.
TEST_F(Ruk12GPresetTest, SaveAndLoad)
{
    mBlock.mCtrlAudDelay = -5;
    mBlock.mPair3Mute = true;
    mBlock.mFrc = 1;
    mBlock.mInputHdmiFreeze = true;
    ASSERT_TRUE(mBlock.Save(mSettings));
    EXPECT_FALSE(mSettings.contains("_inputHdmiFreeze"));

    CRuk12G loaded(mEngine, 0, 0);
    loaded.mInputHdmiFreeze = true;
    loaded.mInPpc = true;
    // A missing key must give the factory value and not leave what the block held, which is why
    // mInPpc is set to true beforehand.
    mSettings.remove("_inPpc");
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(loaded.mCtrlAudDelay, -5);
    EXPECT_TRUE(loaded.mPair3Mute);
    EXPECT_EQ(loaded.mFrc, 1);
    EXPECT_FALSE(loaded.mInPpc);
    EXPECT_FALSE(loaded.mInputHdmiFreeze);

    // Wider than the signed byte the delay is: not cut to its low 8 bits
    // (-5), the factory value instead.
    mSettings.setValue("_ctrlAudDelay", 0x1FB);
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_EQ(loaded.mCtrlAudDelay, 0);
    EXPECT_EQ(loaded.PresetTally().mReplaced, 1);
}

// The stored values are picked to catch narrow tests: 2 has its lowest bit clear, -1 is below
// zero, and none of the three equals 1.
TEST_F(Ruk12GPresetTest, OnOffKeysTakeAnyNonZeroAsOn)
{
    bool CRuk12G::*const switches[] = {&CRuk12G::mInPpc,
                                       &CRuk12G::mPair1Mute,
                                       &CRuk12G::mPair2Mute,
                                       &CRuk12G::mPair3Mute,
                                       &CRuk12G::mPair4Mute,
                                       &CRuk12G::mCtrlBypassAudSampleRateConvert,
                                       &CRuk12G::mCtrlEnableAnlgAudio};
    // Runs parallel to the switches above: entry i names the key of member i, so both lists must
    // change together.
    const char* const keys[] = {"_inPpc",
                                "_pair1Mute",
                                "_pair2Mute",
                                "_pair3Mute",
                                "_pair4Mute",
                                "_ctrlBypassAudSampleRateConvert",
                                "_ctrlEnableAnlgAudio"};
    for (const int stored : {2, -1, 255})
    {
        for (const char* key : keys)
            mSettings.setValue(key, stored);
        CRuk12G loaded(mEngine, 0, 0);
        ASSERT_TRUE(loaded.Load(mSettings));
        for (size_t i = 0; i < std::size(switches); ++i)
        {
            EXPECT_TRUE(loaded.*switches[i]) << keys[i] << " = " << stored;
        }
    }
    // Zero is still off. The other keys keep 255 from the last round.
    mSettings.setValue("_pair2Mute", 0);
    CRuk12G loaded(mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_FALSE(loaded.mPair2Mute);
}
} // namespace
