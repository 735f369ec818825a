// The KIV-SDI block against the simulated converter: the factory image, the
// bytes it shares between fields and those always sent as 0, the commit
// byte, the measured image read from register 48, the register image, and
// the 55 preset keys (the one with a tab included).

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

#include "blockrig.h"
#include "kivsdisim.h"
#include "models/kivdvi/kivsdiblock.h"
#include "simmodels.h"
#include "statusfieldcheck.h"

namespace
{

// Tests how CKivSdi turns its fields into bytes and back. The block tests share one rig: a test
// sets fields, SendStored() writes them and returns the simulated converter's copy, and ReadBack()
// resets the block before it reads, so the order set, send, read back must be kept. The status
// tests go the other way, putting values into the simulated registers and checking the members
// after a read. The preset test saves a block to settings and loads it into a second one.
Bytes KivSdiFactoryImage()
{
    Bytes b = {0xD0, 0x21, 0xE6, 0x58, 0x21, 0x65, 0x40, 0x64, 0x38,
               0xA0, 0x00, 0x00, 0x57, 0x04, 0x80, 0x10, 0x80};
    b.resize(CKivSdi::kBlockSize, 0);
    return b;
}

class KivSdiBlockTest : public ModelBlockTest<CKivSdi>
{
protected:
    KivSdiBlockTest() : ModelBlockTest(kKivSdiModuleType) {}

    Bytes SendStored()
    {
        mRig.mSim.ClearFrames();
        EXPECT_TRUE(mRig.mEngine->Set(0, 0));
        return mRig.mSim.ConfigBlock(0, 0);
    }

    void ReadBack()
    {
        // Without this reset, a field that the read did not fill could still show the value the
        // test had set.
        Block().ClearToFactoryDefaults();
        ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    }
};

TEST_F(KivSdiBlockTest, FactoryImageSharedBytesAndBytesAlwaysZero)
{
    Block().mSaveRoi = false;
    Block().mStInputTiming = {};
    Block().ClearToFactoryDefaults();
    EXPECT_EQ(SendStored(), KivSdiFactoryImage());
    const auto frames = mRig.mSim.Frames();
    ASSERT_FALSE(frames.empty());
    // The last frame names register 23 and carries 0x10. Register 23 is image byte 20, whose bit
    // 0x10 stays clear in the image itself, so the frame is the place to check it.
    EXPECT_EQ(frames.back()[8], 23);
    EXPECT_EQ(frames.back()[10], 0x10);

    struct Case
    {
        const char* name;
        std::function<void(CKivSdi&)> set;
        // Index and value of each byte that differs from the factory image; an empty list means
        // the field leaves no trace in what is sent. Copying an initializer_list does not copy its
        // elements, so a Case must not outlive the cases array.
        std::initializer_list<std::pair<int, uint8>> bytes;
    };
    // The values follow from the shifts: 4095 has twelve set bits, spread as 1 + 8 + 1 + 2 over
    // bytes 17, 19, 32 and 38; byte 39 is 2 + (3 << 2) + (1 << 4) + (2 << 6) = 0x9E.
    const Case cases[] = {
        {"vertical delay in four places",
         [](CKivSdi& b) { b.mVerticalDelay = 4095; },
         {{17, 0x80}, {19, 0xFF}, {32, 0x80}, {38, 0xC0}}},
        {"rotation 2 with frame delay share bit 2",
         [](CKivSdi& b) { b.mRotation = 2, b.mFrameDelay = true; },
         {{20, 0x0C}}},
        {"the audio control is never sent", [](CKivSdi& b) { b.mAudioControl = 0xFF; }, {}},
        {"HDMI audio channel range",
         [](CKivSdi& b) { b.mHdmiAudioChannelRange = 2; },
         {{36, 0x80}}},
        {"HDMI/DVI output",
         [](CKivSdi& b)
         { b.mHdmiOrDvi = 2, b.mHdmiFormat = 3, b.mHdmiBitDepth = 1, b.mHdmiColorRange = 2; },
         {{39, 0x9E}}},
        {"audio maps and mutes",
         [](CKivSdi& b)
         {
             b.mHdmiAudioSelect = 3, b.mAnalogAudioSelect = 1;
             b.mMuteHdmi = b.mMuteEmbedded = b.mMuteAnalog = true;
         },
         {{40, 0x77}}},
        {"mute, delay and state 2 share byte 22",
         [](CKivSdi& b)
         { b.mMuteOnBlack = true, b.mAudioMuteDelay = 15, b.mSwStateSelect2 = 0xF9; },
         {{22, 0xF9}}},
        {"the measured input format is never sent",
         [](CKivSdi& b) { b.mSdiInputFormat = 5, b.mSdiInputFps = 7; },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Block().ClearToFactoryDefaults();
        Block().mSaveRoi = false;
        Block().mStInputTiming = {};
        c.set(Block());
        const Bytes expected = WithBytes(KivSdiFactoryImage(), c.bytes);
        EXPECT_EQ(SendStored(), expected);
        ReadBack();
        // Compares bytes, not members: overlapping fields may come back with other values and
        // still pack to the same image.
        EXPECT_EQ(Block().Pack(), expected);
    }

    // what reads back differently: the shared rotation bit, byte 22 whole,
    // byte 36 as the audio control
    Block().ClearToFactoryDefaults();
    // Rotation 2 gives 0x08 and the frame delay 0x04, together 0x0C in byte 20; read as a two-bit
    // number from bit 2 up, that is rotation 3.
    Block().mRotation = 2;
    Block().mFrameDelay = true;
    Block().mVerticalDelay = 4095;
    // Byte 22 becomes 0x01, plus 0x08 for mute on black, plus 15 << 4, which makes 0xF9; on
    // reading, mSwStateSelect2 takes the whole byte.
    Block().mSwStateSelect2 = 0x01;
    Block().mMuteOnBlack = true;
    Block().mAudioMuteDelay = 15;
    Block().mHdmiAudioChannelRange = 2;
    SendStored();
    ReadBack();
    EXPECT_EQ(Block().mRotation, 3);
    EXPECT_TRUE(Block().mFrameDelay);
    EXPECT_EQ(Block().mVerticalDelay, 4095);
    EXPECT_EQ(Block().mSwStateSelect2, 0xF9);
    EXPECT_EQ(Block().mAudioMuteDelay, 15);
    EXPECT_TRUE(Block().mMuteOnBlack);
    EXPECT_EQ(Block().mAudioControl, 0x80);
}

TEST_F(KivSdiBlockTest, MeasuredImageFromRegister48AndTheRegisterImage)
{
    ASSERT_TRUE(AttachSimModel(mRig.mSim, kKivSdiModuleType));
    KivSdiSimInput input;
    input.mFormat = 0x57;
    input.mOverRate = true;
    input.mHdmiOut = 0x2D; // HDMI, SMPTE, 10-bit, 4:4:4 RGB
    KivSdiSimSetInput(mRig.mSim, input);
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mLiveInputTiming[2], 0x80); // width 1920, low byte
    EXPECT_TRUE(Block().mSdiOutDisabled);
    EXPECT_EQ(Block().mSdiInputFormat, 5);
    EXPECT_EQ(Block().mSdiInputFps, 7);
    EXPECT_EQ(Block().mHdmiOutColorSpace, 1);
    EXPECT_EQ(Block().mHdmiOutTenBit, 1);
    EXPECT_EQ(Block().mHdmiOutSmpteRange, 1);
    EXPECT_EQ(Block().mHdmiOutIsHdmi, 1);

    EXPECT_EQ(Block().RegisterImageByte(23), Block().Pack()[20]);
    EXPECT_EQ(Block().RegisterImageByte(23) & 0x10, 0);
    Block().mInputActivePixels = 0x1D0;
    EXPECT_EQ(Block().RegisterImageByte(3), 0xD0);
    EXPECT_EQ(Block().RegisterImageByte(69), 0x57);
    EXPECT_EQ(Block().RegisterImageByte(74), 0x2D);
    // Addresses outside the two runs give 0: 2 is just below register 3, 44 and 45 lie before the
    // measured image at 48, and 75 follows 74, the last measured register checked here.
    for (uint16 address : {2, 44, 45, 75})
        EXPECT_EQ(Block().RegisterImageByte(address), 0) << address;
}

// Each flag and code of the measured image (from register 48) reaches its
// own member, whatever the rest of the image holds.
TEST_F(KivSdiBlockTest, EachMeasuredBitReachesItsOwnMember)
{
    using B = CKivSdi;
    const std::vector<StatusFieldCase<B>> fields = {
        {StatusMember(&B::mProcessingLimitExceeded), 61, 0x80},
        {StatusMember(&B::mSdiOutDisabled), 63, 0x80},
        {StatusMember(&B::mSdiInputFormat), 69, 0x70},
        {StatusMember(&B::mSdiInputFps), 69, 0x0F},
        {StatusMember(&B::mHdmiOutIsHdmi), 74, 0x20},
        {StatusMember(&B::mHdmiOutStatusBit4), 74, 0x10},
        {StatusMember(&B::mHdmiOutSmpteRange), 74, 0x08},
        {StatusMember(&B::mHdmiOutTenBit), 74, 0x04},
        {StatusMember(&B::mHdmiOutColorSpace), 74, 0x03},
    };
    // The lambda loads one set of registers and reads it; its explicit return type hands back the
    // block itself instead of a copy.
    ExpectEachStatusFieldReadsItsBits(
        [this](const uint8* registers) -> const B&
        {
            for (uint32 address = 0; address < 256; ++address)
                mRig.mSim.SetRegister(kSPIControl, 0, address, registers[address]);
            EXPECT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
            return Block();
        },
        fields);
}

class KivSdiPresetTest : public ModelPresetTest<CKivSdi>
{
protected:
    KivSdiPresetTest() : ModelPresetTest("KIV-SDI") {}
};

TEST_F(KivSdiPresetTest, FiftyFiveKeysTheTabOneIncludedAndBack)
{
    mBlock.mSaveRoi = true;
    mBlock.mHdmiFormat = 2;
    mBlock.mHdmiOrDvi = 1;
    mBlock.mMuteEmbedded = true;
    mBlock.mHdmiAudioChannelRange = 2;
    mBlock.mSdiInputFormat = 4;
    mBlock.mStInputTiming[5] = 9;
    ASSERT_TRUE(mBlock.Save(mSettings));
    mSettings.sync();
    const QStringList keys = mSettings.childKeys();
    EXPECT_EQ(keys.size(), 55);
    // The trailing tab is part of the key. Without it, presets saved under this name would lose
    // their HDMI format, as a missing key loads as the factory value.
    EXPECT_TRUE(keys.contains(QStringLiteral("_hdmiFormat\t")));
    EXPECT_FALSE(keys.contains(QStringLiteral("_hdmiFormat")));
    EXPECT_FALSE(keys.contains(QStringLiteral("_edidFormat")));

    // through the file
    QSettings reread(mSettings.fileName(), QSettings::IniFormat);
    reread.beginGroup(QStringLiteral("KIV-SDI"));
    CKivSdi loaded(mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(reread));
    EXPECT_TRUE(loaded.mPresetLoaded);
    EXPECT_EQ(loaded.Pack(), mBlock.Pack());
    EXPECT_EQ(loaded.mHdmiFormat, 2);
    // Needs its own check: this member is not part of the packed image, so equal Pack() results
    // say nothing about it.
    EXPECT_EQ(loaded.mSdiInputFormat, 4);
    EXPECT_EQ(loaded.mStInputTiming[5], 9);

    // a value the list does not offer loads as the factory value, as a
    // missing key does
    mSettings.setValue(QStringLiteral("_hdmiOrDvi"), 7);
    mSettings.remove(QStringLiteral("_roiCtrl"));
    ASSERT_TRUE(loaded.Load(mSettings));
    // The first load left 1 here, so 0 shows that the bad value was replaced; masking 7 to two
    // bits would have given 3.
    EXPECT_EQ(loaded.mHdmiOrDvi, 0);
    EXPECT_EQ(loaded.Pack()[39] & 0x03, 0x00);
    // the region control bits as Revert leaves them: bits 0 and 1 clear for Auto
    EXPECT_EQ(loaded.mRoiCtrl, 0x54);
}

} // namespace
