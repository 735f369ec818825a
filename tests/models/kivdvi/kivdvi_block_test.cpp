// The KIV-DVI and KIV-HDMI blocks against the simulated converter: the
// factory image, the packing of the bits the twins share with other fields,
// the measured image each twin reads after the block, the byte-22 rule that
// sets them apart, and the preset keys.

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

#include "blockrig.h"
#include "models/kivdvi/kivdviblock.h"

namespace
{

// The 42 bytes expected of a cleared block once the save flag and input timing are reset as well.
// The cases below patch single bytes of it. Bytes 17 to 41 are zero here, so the bits a case puts
// there show alone.
Bytes KivDviFactoryImage()
{
    return {0xD0, 0x21, 0xE6, 0x58, 0x21, 0x65, 0x40, 0x64, 0x38, 0xA0, 0x00, 0x00, 0x57, 0x04,
            0x80, 0x10, 0x80, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
}

// Declared without a body, so a type that has no specialization below fails to compile.
template <class Twin> struct TwinOf;
template <> struct TwinOf<CKivDvi>
{
    static constexpr ModuleTypeID kType = kKivDviModuleType;
    static constexpr const char* kName = "KIV-DVI";
    static constexpr int kState2Of0xF9 = 0xF9;
};
template <> struct TwinOf<CKivHdmi>
{
    static constexpr ModuleTypeID kType = kKivHdmiModuleType;
    static constexpr const char* kName = "KIV-HDMI";
    // Bits 1-0 of 0xF9: 0xF9 & 0x03 is 0x01.
    static constexpr int kState2Of0xF9 = 0x01;
};

template <class Twin> class KivDviBlockTest : public ModelBlockTest<Twin>
{
protected:
    KivDviBlockTest() : ModelBlockTest<Twin>(TwinOf<Twin>::kType) {}

    // The base class depends on Twin, so its members are found only through this->; the typed
    // tests need the same prefix.
    Twin& B() { return this->Block(); }

    // The block through the stored write; the commit byte as it followed.
    Bytes SendStored()
    {
        // Drops earlier frames, so that the last frame a test then looks at belongs to this write.
        this->mRig.mSim.ClearFrames();
        EXPECT_TRUE(this->mRig.mEngine->Set(0, 0));
        return this->mRig.mSim.ConfigBlock(0, 0);
    }

    void ReadBack()
    {
        // Clearing first means that a cleared field which matches afterwards got its value from
        // the converter and not from the earlier setup.
        B().ClearToFactoryDefaults();
        ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    }

    // Register reads of the frames sent since the last ClearFrames: address, count.
    std::vector<std::pair<uint32, int>> RegisterReads() const
    {
        // The address is four bytes, high byte first: 0, 0, 0, 0x3B gives 59. The casts come
        // before the shifts so that a high byte of 0x80 or more does not shift into the sign bit
        // of an int.
        std::vector<std::pair<uint32, int>> reads;
        for (const Bytes& f : this->mRig.mSim.Frames())
            if (f[0] == 0x9E)
                reads.push_back(
                    {uint32(f[5]) << 24 | uint32(f[6]) << 16 | uint32(f[7]) << 8 | f[8], f[9]});
        return reads;
    }
};

using Twins = ::testing::Types<CKivDvi, CKivHdmi>;
TYPED_TEST_SUITE(KivDviBlockTest, Twins);

TYPED_TEST(KivDviBlockTest, FactoryImageSharedBytesAndTheCommit)
{
    // ClearToFactoryDefaults leaves the save flag and the input timing alone, so both are reset by
    // hand to get the plain factory image.
    this->B().mSaveRoi = false;
    this->B().mStInputTiming = {};
    this->B().ClearToFactoryDefaults();
    EXPECT_EQ(this->SendStored(), KivDviFactoryImage());
    // The commit byte follows every write: byte 20 with bit 4.
    const auto frames = this->mRig.mSim.Frames();
    // Calling back() on an empty list is undefined, so the test stops here if nothing was sent.
    // Byte 20 is 0 in the factory image, which makes the commit value 0x10.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back()[8], 23);
    EXPECT_EQ(frames.back()[10], 0x10);

    struct Case
    {
        const char* name;
        std::function<void(TypeParam&)> set;
        // The list only refers to its backing array. That array lives as long as cases because the
        // entries are brace-initialized in place; a Case copied out to outlive cases would dangle.
        std::initializer_list<std::pair<int, uint8>> bytes;
    };
    // Each case lists only the bytes that differ from the factory image. For the delays, the low
    // bytes 0xBC and 0xFF go whole to bytes 18 and 19, and the upper nibbles 0xA and 0xF spread
    // their six set bits over bytes 17, 32 and 38. A width of 4096 is 0x1000, whose low twelve
    // bits are zero: byte 0 and the high nibble of byte 1 clear, while the low nibble keeps its 1.
    const Case cases[] = {
        {"delays in their five places",
         [](TypeParam& b) { b.mHorizontalDelay = 0xABC, b.mVerticalDelay = 0xFFF; },
         {{17, 0x80}, {18, 0xBC}, {19, 0xFF}, {32, 0xD0}, {38, 0xC0}}},
        {"a width past twelve bits",
         [](TypeParam& b) { b.mInputActivePixels = 4096; },
         {{0, 0x00}, {1, 0x01}}},
        {"rotation 3 without frame delay", [](TypeParam& b) { b.mRotation = 3; }, {{20, 0x0C}}},
        {"frame delay alone", [](TypeParam& b) { b.mFrameDelay = true; }, {{20, 0x04}}},
        {"genlock source and edge filter share byte 17",
         [](TypeParam& b) { b.mGenLockCtrl = 0x06, b.mRoiEdgeFiltering = true; },
         {{17, 0x07}}},
        {"save flag in byte 12", [](TypeParam& b) { b.mSaveRoi = true; }, {{12, 0x77}}},
        {"mute, delay and state 2 share byte 22",
         [](TypeParam& b)
         { b.mMuteOnBlack = true, b.mAudioMuteDelay = 15, b.mSwStateSelect2 = 0xF9; },
         {{22, 0xF9}}},
        {"edid",
         [](TypeParam& b) { b.mEdidSampStr = 2, b.mEdidMaxAudioChannel = 1, b.mEdidFormat = 12; },
         {{39, 0xAC}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts every case from the same state, so no setting leaks into the next. The setter
        // runs last, or these resets would undo the save flag case.
        this->B().ClearToFactoryDefaults();
        this->B().mSaveRoi = false;
        this->B().mStInputTiming = {};
        c.set(this->B());
        const Bytes expected = WithBytes(KivDviFactoryImage(), c.bytes);
        EXPECT_EQ(this->SendStored(), expected);
        this->ReadBack();
        const auto again = this->B().Pack();
        EXPECT_EQ(Bytes(again.begin(), again.end()), expected);
    }
}

TYPED_TEST(KivDviBlockTest, ReadBackOfTheSharedBits)
{
    // Rotation sits in bits 3-2 of byte 20 and frame delay is bit 2 of the same byte. Rotation 3
    // sends 0x0C and so reads back with frame delay on; frame delay alone sends 0x04 and reads
    // back as rotation 1.
    this->B().mRotation = 3;
    this->SendStored();
    this->ReadBack();
    EXPECT_EQ(this->B().mRotation, 3);
    EXPECT_TRUE(this->B().mFrameDelay);

    this->B().mRotation = 0;
    this->B().mFrameDelay = true;
    this->SendStored();
    this->ReadBack();
    EXPECT_EQ(this->B().mRotation, 1);
    EXPECT_TRUE(this->B().mFrameDelay);

    // Byte 22 read as 0xF9: the KIV-DVI keeps the whole byte as its region
    // state, the KIV-HDMI its two bits; both send bits 1-0 only.
    Bytes stored = KivDviFactoryImage();
    // Stored straight into the simulator, so the read is tested without Pack. Mute and delay 15
    // fill bits 7-3 (0xF8), and the state's low bits add 0x01.
    stored[22] = 0xF9;
    this->mRig.Store(stored);
    ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_TRUE(this->B().mMuteOnBlack);
    EXPECT_EQ(this->B().mAudioMuteDelay, 15);
    EXPECT_EQ(this->B().mSwStateSelect2, TwinOf<TypeParam>::kState2Of0xF9);
    EXPECT_EQ(this->B().Pack()[22], 0xF9);
}

TYPED_TEST(KivDviBlockTest, ReadsRegister25ThenItsMeasuredImage)
{
    // Registers 59 to 76 get 0xA0 to 0xB1, so each value tells its offset: index 12 must read
    // 0xAC, from register 71.
    for (uint8 i = 0; i < 18; ++i)
        this->mRig.mSim.SetRegister(kSPIControl, 0, 59 + i, uint8(0xA0 + i));
    this->mRig.mSim.ClearFrames();
    ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(this->RegisterReads(),
              (std::vector<std::pair<uint32, int>>{{25, 1}, {59, TypeParam::kMeasuredSize}}));
    EXPECT_EQ(this->B().mLiveInputTiming[0], 0xA0);
    EXPECT_EQ(this->B().mLiveInputTiming[12], 0xAC);
    EXPECT_TRUE(this->B().mProcessingLimitExceeded); // 0xAD bit 7
    EXPECT_TRUE(this->B().mSdiOutDisabled);          // 0xAF bit 7

    // A failed image read keeps the last measurement.
    this->mRig.mSim.SetRegister(kSPIControl, 0, 59, 0x11);
    // Register 59 now holds 0x11, so a first timing byte still at 0xA0 shows that the failed read
    // was not taken over.
    CSimFault silent;
    silent.mCode = 0x9E;
    silent.mSkip = 1; // the second register read: the image
    silent.mValue = 1;
    this->mRig.mSim.AddFault(silent);
    this->mRig.mEngine->GetConfigData();
    EXPECT_EQ(this->B().mLiveInputTiming[0], 0xA0);

    // A failed block read changes nothing and reads no register.
    this->B().mInputActivePixels = 100;
    // The width of 100 was set only in the object and never sent, so a read that took effect would
    // overwrite it.
    CSimFault refuse;
    refuse.mCode = 0x8C;
    refuse.mValue = 1;
    this->mRig.mSim.AddFault(refuse);
    this->mRig.mSim.ClearFrames();
    EXPECT_NE(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(this->B().mInputActivePixels, 100);
    EXPECT_TRUE(this->RegisterReads().empty());
}

template <class Twin> class KivDviPresetTest : public ModelPresetTest<Twin>
{
protected:
    KivDviPresetTest() : ModelPresetTest<Twin>(TwinOf<Twin>::kName) {}
};
TYPED_TEST_SUITE(KivDviPresetTest, Twins);

TYPED_TEST(KivDviPresetTest, FortySixKeysAndBack)
{
    // Values are moved off their defaults so that a key lost in saving or loading shows up in the
    // comparison.
    TypeParam& b = this->mBlock;
    b.mSaveRoi = true;
    b.mRotation = 2;
    b.mEdidFormat = 9;
    b.mAudioMuteDelay = 7;
    b.mGenLockCtrl = 0x06;
    b.mStInputTiming[12] = 7;
    ASSERT_TRUE(b.Save(this->mSettings));
    QStringList keys = this->mSettings.childKeys();
    EXPECT_EQ(keys.size(), 46);
    for (const char* key : {"_saveRoi", "_roiEdgeFiltering", "_edidFormat", "_stHzThousandsReg2",
                            "_audioMuteDelay", "_muteOnBlack"})
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
    EXPECT_FALSE(keys.contains(QStringLiteral("_edidSwitch")));

    // A second object takes the preset, so its values can only come from the settings and not from
    // b.
    TypeParam loaded(this->mEngine, 0, 0);
    ASSERT_TRUE(loaded.Load(this->mSettings));
    EXPECT_TRUE(loaded.mPresetLoaded);
    EXPECT_EQ(loaded.Pack(), b.Pack());
    EXPECT_EQ(loaded.mGenLockCtrl, 0x06);

    // An empty group: the factory values, the save flag and timing kept.
    this->mSettings.remove(QString());
    // The timing gets a new value and the loaded flag is lowered, so the checks below show what
    // this second load does. Rotation falls from 2 to 0 and genlock from 0x06 to 0, while the save
    // flag stays on from the first load.
    loaded.mStInputTiming[3] = 5;
    loaded.mPresetLoaded = false;
    ASSERT_TRUE(loaded.Load(this->mSettings));
    EXPECT_TRUE(loaded.mPresetLoaded);
    EXPECT_TRUE(loaded.mSaveRoi);
    EXPECT_EQ(loaded.mStInputTiming[3], 5);
    EXPECT_EQ(loaded.mRotation, 0);
    EXPECT_EQ(loaded.mGenLockCtrl, 0);
}

} // namespace
