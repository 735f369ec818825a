// The KIV-DP block against the simulated converter: every field's place,
// the bits it takes over from the KIV layout and what reads back in their
// place, the rotation and frame delay sharing byte 20, the reads after the
// block, and the preset keys.

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

#include "models/kivdp/kivdpblock.h"
#include "scanrig.h"

namespace
{

// The image ClearToFactoryDefaults must pack to: the common scan image with two bytes replaced.
// Byte 17 carries mGenLockCtrl and byte 38 bit 4 carries mEdidSwitch, so a changed default for
// either has to be changed here too.
Bytes FactoryImage()
{
    return WithBytes(ScanFactoryImage(CKivDp::kBlockSize), {{17, 0x04},   // genlock reference
                                                            {38, 0x10}}); // EDID switch
}

class KivDpBlockTest : public ScanBlockTest<CKivDp>
{
protected:
    KivDpBlockTest() : ScanBlockTest(kKivDpModuleType) {}
};

} // namespace

// Starts from the factory image and then changes one field or field group per row. The bytes in a
// row are whole values, factory bits included: the save flag turns byte 12 from 0x57 into 0x77,
// and a full vertical delay turns byte 17 from 0x04 into 0x84.
TEST_F(KivDpBlockTest, FactoryImageAndEveryFieldsPlace)
{
    Block().ClearToFactoryDefaults();
    EXPECT_EQ(SendStored(), FactoryImage());

    // Wide fields are set to all ones to show where their upper bits go. The vertical delay has
    // its low eight bits in byte 19 and the other four in byte 17 bit 7, byte 32 bit 7 and byte 38
    // bits 6-7. Values too large for a field must be cut, not spill over: a mute delay of 17
    // leaves 1 in the upper nibble of byte 22. The last argument clears mSaveRoi because
    // ClearToFactoryDefaults leaves it alone.
    ExpectEachFieldPacks(
        {
            {"input width",
             [](CKivDp& b) { b.mInputActivePixels = 0xABC; },
             {{0, 0xBC}, {1, 0xA1}}},
            {"output y",
             [](CKivDp& b) { b.mOutputVStartOffset = 0x10E; },
             {{10, 0x01}, {11, 0x0E}}},
            {"roi control keeps its bit 5 off the wire",
             [](CKivDp& b) { b.mRoiCtrl = 0xFF; },
             {{12, 0xDF}}},
            {"save roi", [](CKivDp& b) { b.mSaveRoi = true; }, {{12, 0x77}}},
            {"sdi format", [](CKivDp& b) { b.mSdiOutVideoCtrl = 0x18; }, {{13, 0x18}}},
            {"matte",
             [](CKivDp& b) { b.mBackColorCr = 1, b.mBackColorY = 2, b.mBackColorCb = 3; },
             {{14, 1}, {15, 2}, {16, 3}}},
            {"genlock keeps its bit 0 off the wire",
             [](CKivDp& b) { b.mGenLockCtrl = 0xFF; },
             {{17, 0x7E}}},
            {"roi edge filtering", [](CKivDp& b) { b.mRoiEdgeFiltering = true; }, {{17, 0x05}}},
            {"horizontal delay",
             [](CKivDp& b) { b.mHorizontalDelay = 0xFFF; },
             {{18, 0xFF}, {32, 0x78}}},
            {"vertical delay",
             [](CKivDp& b) { b.mVerticalDelay = 0xFFF; },
             {{17, 0x84}, {19, 0xFF}, {32, 0x80}, {38, 0xD0}}},
            {"byte 20 flags",
             [](CKivDp& b)
             {
                 // These three fill bits 5-7 and the two flips bits 0-1, giving 0xE3. Bit 4 stays
                 // clear, since in register 23 it is the commit bit.
                 b.mSharpBlanking = b.mIsSmpte = b.mFlickerFiltering = true;
                 b.mVerticalFlip = b.mHorizontalFlip = true;
             },
             {{20, 0xE3}}},
            {"frame delay alone", [](CKivDp& b) { b.mFrameDelay = true; }, {{20, 0x04}}},
            {"rotation 2", [](CKivDp& b) { b.mRotation = 2; }, {{20, 0x08}}},
            {"rotation 2 with frame delay",
             [](CKivDp& b) { b.mRotation = 2, b.mFrameDelay = true; },
             {{20, 0x0C}}},
            {"rotation 3", [](CKivDp& b) { b.mRotation = 3; }, {{20, 0x0C}}},
            {"selection", [](CKivDp& b) { b.mSwStateSelect = 0x43; }, {{21, 0x43}}},
            {"state 2 bits 0-1 only", [](CKivDp& b) { b.mSwStateSelect2 = 0xFF; }, {{22, 0x03}}},
            {"mute on black", [](CKivDp& b) { b.mMuteOnBlack = true; }, {{22, 0x08}}},
            {"mute delay, four bits", [](CKivDp& b) { b.mAudioMuteDelay = 17; }, {{22, 0x10}}},
            {"audio", [](CKivDp& b) { b.mAudioControl = 0xDE; }, {{36, 0xDE}}},
            {"edid switch off", [](CKivDp& b) { b.mEdidSwitch = false; }, {{38, 0x00}}},
            {"dp audio",
             [](CKivDp& b) {
                 // The three flags take bits 0, 1 and 3 (0x0B); the factory EDID switch adds 0x10,
                 // which makes 0x1B.
                 b.mAudioDpSelectIndexControl = b.mAudioDpAnalogAndDP = b.mAudioDpAnalogOnly = true;
             },
             {{38, 0x1B}}},
            {"edid sampling", [](CKivDp& b) { b.mEdidSampStr = 3; }, {{39, 0xC0}}},
            {"edid audio channels", [](CKivDp& b) { b.mEdidMaxAudioChannel = 1; }, {{39, 0x20}}},
            {"edid format, five bits", [](CKivDp& b) { b.mEdidFormat = 33; }, {{39, 0x01}}},
            {"stored timing",
             [](CKivDp& b)
             {
                 // A different value per element exposes swapped bytes. Element 9 becomes 0x19, of
                 // which only the low three bits travel, hence the 0x01 in the expected bytes.
                 for (int i = 0; i < CKivDp::kTimingSize; ++i)
                     b.mStInputTiming[i] = uint8(0x10 + i);
             },
             StoredTimingBytes(0x01)},
        },
        FactoryImage(), [](CKivDp& b) { b.mSaveRoi = false; });
}

// Some fields overlap on the wire, so a block can read back differently from how it was set. Each
// case stores a combination, reads it back and checks both views of the shared bits.
TEST_F(KivDpBlockTest, SharedBitsReadBackAsTheConverterHasThem)
{
    struct Case
    {
        const char* name;
        std::function<void(CKivDp&)> set;
        std::function<void(const CKivDp&)> check;
    };
    const Case cases[] = {
        {"frame delay reads as rotation 1", [](CKivDp& b) { b.mFrameDelay = true; },
         [](const CKivDp& b)
         {
             EXPECT_TRUE(b.mFrameDelay);
             // The frame delay is packed as 0x04, and the rotation is read from bits 2-3 of the
             // same byte, so that one bit also counts as rotation 1.
             EXPECT_EQ(b.mRotation, 1);
         }},
        {"rotation 3 reads with frame delay", [](CKivDp& b) { b.mRotation = 3; },
         [](const CKivDp& b)
         {
             // Rotation 3 packs as 0x0C, which includes the frame delay's bit 2.
             EXPECT_TRUE(b.mFrameDelay);
             EXPECT_EQ(b.mRotation, 3);
         }},
        {"roi control bit 5 is the save flag",
         [](CKivDp& b) { b.mRoiCtrl = 0x20, b.mSaveRoi = false; },
         [](const CKivDp& b)
         {
             // Bit 5 goes out from mSaveRoi alone, so the 0x20 set in mRoiCtrl is dropped before
             // it reaches the converter.
             EXPECT_EQ(b.mRoiCtrl, 0);
             EXPECT_FALSE(b.mSaveRoi);
         }},
        {"save flag shows in roi control", [](CKivDp& b) { b.mRoiCtrl = 0, b.mSaveRoi = true; },
         [](const CKivDp& b)
         {
             // On reading, mRoiCtrl takes the byte with bit 5 still in it; packing masks that bit
             // again.
             EXPECT_EQ(b.mRoiCtrl, 0x20);
             EXPECT_TRUE(b.mSaveRoi);
         }},
        {"genlock bit 0 is the edge filter",
         [](CKivDp& b) { b.mGenLockCtrl = 0x05, b.mRoiEdgeFiltering = false; },
         [](const CKivDp& b) { EXPECT_EQ(b.mGenLockCtrl, 0x04); }},
        {"edge filter shows in genlock",
         [](CKivDp& b) { b.mGenLockCtrl = 0x04, b.mRoiEdgeFiltering = true; },
         [](const CKivDp& b)
         {
             EXPECT_EQ(b.mGenLockCtrl, 0x05);
             EXPECT_TRUE(b.mRoiEdgeFiltering);
         }},
        {"state 2 mirrors byte 22 whole",
         [](CKivDp& b) { b.mSwStateSelect2 = 0xFE, b.mMuteOnBlack = true, b.mAudioMuteDelay = 5; },
         [](const CKivDp& b)
         {
             // Packing keeps bits 0-1 of 0xFE (0x02), adds 0x08 for the mute and 0x50 for the
             // delay of 5. Reading then returns all of 0x5A, not just the two bits this field
             // sends.
             EXPECT_EQ(b.mSwStateSelect2, 0x5A);
             EXPECT_EQ(b.mAudioMuteDelay, 5);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset keeps mSaveRoi, so it carries over from earlier cases; a case that checks byte
        // 12 must set the flag itself.
        Block().ClearToFactoryDefaults();
        c.set(Block());
        SendStored();
        // Without this the checks would see the values just assigned, not the ones unpacked from
        // the converter's bytes.
        ReadBack();
        c.check(Block());
    }
}

// Walks the choices a user can make, each step building on the state the previous one left. A half
// turn is not a rotation code: it is code 0 with both flips set and bit 1 of mSwStateSelect2 as
// its marker. Quarter and three-quarter turns use codes 2 and 3. The frame delay needs bit 2 of
// the same byte, so it cannot be sent with a quarter turn: code 2 with the delay would pack as
// 0x0C, the same as code 3.
TEST_F(KivDpBlockTest, RotationFlipAndFrameDelaySequences)
{
    struct Step
    {
        const char* what;
        std::function<void(CKivDp&)> act;
        // The code in the block, not the list index: index 1 gives code 2, index 2 gives code 0,
        // index 3 gives code 3.
        int rotation;
        // The values as sent. The frame delay stays false while a turn is chosen, even if the user
        // has asked for it.
        bool frameDelay, hFlip, vFlip;
        // Bit 0 remembers the wish for a frame delay and bit 1 marks the half turn, so 3 means a
        // half turn with a delay waiting for 0 degrees.
        int state2;
        int shownIndex;
        // The flips as the user chose them, with the half turn's own flips taken out. Under a half
        // turn the shown flip is the opposite of the stored one, so switching on the horizontal
        // flip clears mHorizontalFlip and leaves wire value 0x02.
        bool shownH, shownV;
        uint8 wire20; // bits 0-3
    };
    // The order matters. Repeating the half turn must not toggle the flips back, returning to 0
    // degrees must release the waiting delay (0x04), and a quarter turn must withdraw it again
    // while bit 0 keeps the wish. An index outside the list leaves everything as it was.
    const Step steps[] = {
        {"half turn", [](CKivDp& b) { b.SetRotation(2); }, 0, false, true, true, 2, 2, false, false,
         0x03},
        {"half turn again", [](CKivDp& b) { b.SetRotation(2); }, 0, false, true, true, 2, 2, false,
         false, 0x03},
        {"user flips h under the half turn", [](CKivDp& b) { b.SetFlipChoice(true, true); }, 0,
         false, false, true, 2, 2, true, false, 0x02},
        {"frame delay waits", [](CKivDp& b) { b.SetFrameDelayChoice(true); }, 0, false, false, true,
         3, 2, true, false, 0x02},
        {"h flip off", [](CKivDp& b) { b.SetFlipChoice(true, false); }, 0, false, true, true, 3, 2,
         false, false, 0x03},
        {"back to 0 degrees", [](CKivDp& b) { b.SetRotation(0); }, 0, true, false, false, 1, 0,
         false, false, 0x04},
        {"quarter turn drops the delay", [](CKivDp& b) { b.SetRotation(1); }, 2, false, false,
         false, 1, 1, false, false, 0x08},
        {"frame delay under a turn waits", [](CKivDp& b) { b.SetFrameDelayChoice(true); }, 2, false,
         false, false, 1, 1, false, false, 0x08},
        {"v flip on and off under a turn keeps code 2",
         [](CKivDp& b) { b.SetFlipChoice(false, true), b.SetFlipChoice(false, false); }, 2, false,
         false, false, 1, 1, false, false, 0x08},
        {"three-quarter turn", [](CKivDp& b) { b.SetRotation(3); }, 3, false, false, false, 1, 3,
         false, false, 0x0C},
        {"unknown index", [](CKivDp& b) { b.SetRotation(7); }, 3, false, false, false, 1, 3, false,
         false, 0x0C},
    };
    // Reset once, outside the loop, because the steps depend on each other.
    Block().ClearToFactoryDefaults();
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.act(Block());
        EXPECT_EQ(Block().mRotation, s.rotation);
        EXPECT_EQ(Block().mFrameDelay, s.frameDelay);
        EXPECT_EQ(Block().mHorizontalFlip, s.hFlip);
        EXPECT_EQ(Block().mVerticalFlip, s.vFlip);
        EXPECT_EQ(Block().mSwStateSelect2, s.state2);
        EXPECT_EQ(Block().RotationIndex(), s.shownIndex);
        EXPECT_EQ(Block().FlipChoice(true), s.shownH);
        EXPECT_EQ(Block().FlipChoice(false), s.shownV);
        // The mask leaves out bits 5-7, which hold the blanking, SMPTE and flicker flags and play
        // no part here.
        EXPECT_EQ(Block().Pack()[20] & 0x0F, s.wire20);
    }
}

// A factory reset restores settings but must leave the save flag, the limit status and the stored
// input timing alone. The EDID switch is turned off first so that its return to true proves the
// reset ran.
TEST_F(KivDpBlockTest, FactoryResetKeepsTheSaveFlagAndTheMeasurements)
{
    Block().mSaveRoi = true;
    Block().mEdidSwitch = false;
    Block().mProcessingLimitExceeded = true;
    Block().mStInputTiming[2] = 9;
    Block().ClearToFactoryDefaults();
    EXPECT_TRUE(Block().mSaveRoi);
    EXPECT_TRUE(Block().mEdidSwitch);
    EXPECT_TRUE(Block().mProcessingLimitExceeded);
    EXPECT_EQ(Block().mStInputTiming[2], 9);
}

TEST_F(KivDpBlockTest, ReadsRegister25ThenTheMeasuredImage)
{
    // Gives registers 59 to 74 the values 0xA0 to 0xAF, so each expected value below also names
    // its register: 0xAC is register 71.
    for (uint8 i = 0; i < 16; ++i)
        mRig.mSim.SetRegister(kSPIControl, 0, 59 + i, uint8(0xA0 + i));
    // Drops the frames sent so far, so the list below holds only what GetConfigData reads.
    mRig.mSim.ClearFrames();
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    const auto frames = mRig.mSim.Frames();
    std::vector<std::pair<uint32, int>> reads;
    // Picks the register reads out of the traffic. Bytes 5-8 hold the address, high byte first,
    // and byte 9 the count.
    for (const Bytes& f : frames)
        if (f[0] == 0x9E)
            reads.push_back(
                {uint32(f[5]) << 24 | uint32(f[6]) << 16 | uint32(f[7]) << 8 | f[8], f[9]});
    // Block byte n sits at register 3 + n, so register 25 is byte 22. The second read covers
    // registers 59 to 100, and the order of the two is part of the check.
    EXPECT_EQ(reads, (std::vector<std::pair<uint32, int>>{{25, 1}, {59, 42}}));
    EXPECT_EQ(Block().mLiveInputTiming[0], 0xA0);
    EXPECT_EQ(Block().mLiveInputTiming[12], 0xAC);
    EXPECT_TRUE(Block().mProcessingLimitExceeded); // 0xAD bit 7
    EXPECT_TRUE(Block().mLiveSdiOutDisabledA);     // 0xAF bit 5
    EXPECT_TRUE(Block().mLiveSdiOutDisabledB);     // 0xAF bit 7

    // the block read fails: nothing changes
    Block().mInputActivePixels = 100;
    // The width of 100 was set only in the local block and never sent, so it would be lost if a
    // failed read still unpacked anything.
    mRig.mSim.FailWithStatus(0x8C, 1);
    EXPECT_NE(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInputActivePixels, 100);
}

TEST_F(KivDpBlockTest, LiveWriteGoesToRegister3ThenTheCommit)
{
    // Gives byte 20 a nonzero value (0x08), so the commit frame can show whether it keeps the
    // settings that share its register.
    Block().mRotation = 2;
    const auto image = Block().Pack();
    mRig.mSim.ClearFrames();
    ASSERT_TRUE(mRig.mEngine->SetFPGA(0, 0));
    const auto frames = mRig.mSim.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][8], 3);
    // The payload starts at byte 10, with its length in byte 9. This first frame already covers
    // register 23, but with the commit bit clear.
    EXPECT_EQ(Bytes(frames[0].begin() + 10, frames[0].begin() + 10 + frames[0][9]),
              Bytes(image.begin(), image.end()));
    EXPECT_EQ(frames[1][8], 23);
    // The commit repeats byte 20 with bit 4 added, 0x08 | 0x10. A bare 0x10 would clear the
    // rotation in the register.
    EXPECT_EQ(frames[1][10], 0x18);
}

namespace
{

class KivDpPresetTest : public ModelPresetTest<CKivDp>
{
protected:
    KivDpPresetTest() : ModelPresetTest("KIV-DP") {}
};

} // namespace

// Saves a block with a few unusual values, compares the complete set of key names, then loads the
// settings into a second block. A renamed, missing or extra key fails, which protects presets
// already saved under these names. The live measurements have no keys.
TEST_F(KivDpPresetTest, FiftyKeysAndBack)
{
    mBlock.mSaveRoi = true;
    mBlock.mRotation = 3;
    mBlock.mEdidFormat = 6;
    mBlock.mAudioMuteDelay = 9;
    mBlock.mStInputTiming[12] = 7;
    ASSERT_TRUE(mBlock.Save(mSettings));
    QStringList expected = {"_inputActivePixels",
                            "_inputActiveLines",
                            "_inputHStartOffset",
                            "_inputVStartOffset",
                            "_outputActivePixels",
                            "_outputActiveLines",
                            "_outputHStartOffset",
                            "_outputVStartOffset",
                            "_roiCtrl",
                            "_saveRoi",
                            "_sdiOutVideoCtrl",
                            "_backColorCr",
                            "_backColorY",
                            "_backColorCb",
                            "_genLockCtrl",
                            "_isSmpte",
                            "_swStateSelect",
                            "_swStateSelect2",
                            "_stInputHStartLSB",
                            "_stInputHStartAndInputHWidthMSB",
                            "_stInputHWidthLSB",
                            "_stInputHTotalLSB",
                            "_stInputHTotalAndInputVStartMSB",
                            "_stInputVStartLSB",
                            "_stInputVHeightLSB",
                            "_stInputVHeightAndInputVTotalMSB",
                            "_stInputVTotalLSB",
                            "_stInputMiscSignal",
                            "_stHzThousandsReg0",
                            "_stHzThousandsReg1",
                            "_stHzThousandsReg2",
                            "_audioControl",
                            "_horizontalDelay",
                            "_verticalDelay",
                            "_sharpBlanking",
                            "_flickerFiltering",
                            "_rotation",
                            "_verticalFlip",
                            "_horizontalFlip",
                            "_frameDelay",
                            "_edidSwitch",
                            "_audioDpSelectIndexControl",
                            "_audioDpAnalogAndDP",
                            "_audioDpAnalogOnly",
                            "_roiEdgeFiltering",
                            "_muteOnBlack",
                            "_audioMuteDelay",
                            "_edidSampStr",
                            "_edidMaxAudioChannel",
                            "_edidFormat"};
    // Guards the list above against an accidental edit before it is used to judge the saved keys.
    ASSERT_EQ(expected.size(), 50);
    QStringList keys = mSettings.childKeys();
    // Both lists are sorted because only the names matter, not the order in which they are
    // returned.
    expected.sort();
    keys.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(mSettings.value("_saveRoi").toInt(), 1);

    CKivDp loaded(mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(mSettings));
    EXPECT_TRUE(loaded.mPresetLoaded);
    EXPECT_TRUE(loaded.mSaveRoi);
    // Comparing packed images covers every field that travels in one check, including bits that
    // share a byte.
    EXPECT_EQ(loaded.Pack(), mBlock.Pack());
}

// The save flag must accept the text "true", which converts to 0 as an integer and would otherwise
// load as off. The other flags are read as numbers, where 2 counts as on. Load also succeeds here
// with most keys absent.
TEST_F(KivDpPresetTest, SaveFlagReadsAsABooleanOthersAsIntegers)
{
    mSettings.setValue("_saveRoi", "true");
    mSettings.setValue("_muteOnBlack", 2);
    mSettings.setValue("_edidSwitch", 0);
    ASSERT_TRUE(mBlock.Load(mSettings));
    EXPECT_TRUE(mBlock.mSaveRoi);
    EXPECT_TRUE(mBlock.mMuteOnBlack);
    EXPECT_FALSE(mBlock.mEdidSwitch);
}
