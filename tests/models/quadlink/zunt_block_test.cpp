// The ZUNT, ZUNTF and PELK blocks against simulated converters made from the
// program's own files: the wire layouts, the preset keys, the probe and the
// status decoding they share, and the checksum window.
#include "blockrig.h"

#include <QStringList>

#include <functional>

#include "models/quadlink/pelkblock.h"
#include "models/quadlink/zuntblock.h"
#include "models/quadlink/zuntfullblock.h"
#include "simmodels.h"
#include "twelvegsim.h"

namespace
{
// The first length bytes the converter keeps (its block holds 32 for the
// storage test).
Bytes StoredPrefix(const CSimConverter& sim, size_t length)
{
    // The simulator's block is longer than the layouts under test, so it is cut to the length
    // being compared; bytes past that are not checked.
    Bytes stored = sim.ConfigBlock(0, 0);
    stored.resize(length);
    return stored;
}

// Shared base of the three block fixtures. The base class depends on the template parameter, so
// inherited members need this-> here; the concrete fixtures below can name Block() and mRig
// directly.
template <class Block> class QuadLinkBlockTest : public ModelBlockTest<Block>
{
protected:
    explicit QuadLinkBlockTest(ModuleTypeID type) : ModelBlockTest<Block>(type)
    {
        AttachSimModel(this->mRig.mSim, type);
    }

    // The block as it stands goes out as wire and comes back as it was.
    void ExpectWire(const Bytes& wire)
    {
        ASSERT_TRUE(this->mRig.mEngine->Set(0, 0));
        EXPECT_EQ(StoredPrefix(this->mRig.mSim, wire.size()), wire);
        Bytes packed;
        // The packed bytes are kept before the block is cleared, because GetConfigByte reads the
        // block's present state.
        for (uint16 i = 0; i < wire.size(); ++i)
            packed.push_back(this->Block().GetConfigByte(i));
        // Clearing first makes the comparison mean something: what matches afterwards was brought
        // back by the read, not left over from before. The block then holds the values read from
        // the wire, and a caller may go on to check them.
        this->Block().ClearToFactoryDefaults();
        ASSERT_EQ(this->mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
        for (uint16 i = 0; i < wire.size(); ++i)
            EXPECT_EQ(this->Block().GetConfigByte(i), packed[i]) << "read back, byte " << i;
    }

    // Fields without a key are not part of a preset and are skipped. The keys come in the order of
    // Fields(), and comparing string lists respects order, so the expected lists pin the order as
    // well as the names.
    QStringList PresetKeys() const
    {
        QStringList keys;
        for (const CBlockField& field : this->mRig.mBlock->Fields())
            if (field.mKey)
                keys << QLatin1String(field.mKey);
        return keys;
    }

    // Counts immediate device reads whose bytes 5 to 8 are 0 and byte 9 is 1, the form the probe
    // takes. The size test comes first so that a short frame is not indexed past its end; each
    // match adds 1 to the count.
    size_t ProbeReads() const
    {
        size_t reads = 0;
        for (const Bytes& frame : this->mRig.mSim.FramesWithCode(SimCode::kReadDeviceDataImmediate))
            reads += frame.size() > 9 && frame[5] == 0 && frame[6] == 0 && frame[7] == 0 &&
                     frame[8] == 0 && frame[9] == 1;
        return reads;
    }
};

// The fixtures differ just in block class and module type. The two must agree, since the type also
// selects the model attached to the simulator.
class ZuntBlockTest : public QuadLinkBlockTest<CZunt>
{
protected:
    ZuntBlockTest() : QuadLinkBlockTest(kZuntModuleType) {}
};

class ZuntFullBlockTest : public QuadLinkBlockTest<CZuntFull>
{
protected:
    ZuntFullBlockTest() : QuadLinkBlockTest(kZuntFullModuleType) {}
};

class PelkBlockTest : public QuadLinkBlockTest<CPelk>
{
protected:
    PelkBlockTest() : QuadLinkBlockTest(kPelkModuleType) {}
};

TEST_F(ZuntBlockTest, Packing)
{
    Block().ClearToFactoryDefaults();
    // Byte 7 is not 0 at factory settings: mEotf starts at 2 and sits three bits up, and 2 << 3 is
    // 0x10.
    ExpectWire({0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0});

    // Bytes 0 and 1 carry the input settings. 0xCB is bit depth 3 << 6, mInCtrl2SI 0 << 4 and
    // source 11 in the low four bits; 0x32 is scan 3 << 4 with sampling 2.
    Block().mInCtrlVidSrc = 11;
    Block().mInCtrlBitDepth = 3;
    Block().mInCtrl2SI = 0;
    Block().mInCtrlVidScan = 3;
    Block().mInCtrlSampStr = 2;
    // Bytes 4 and 5 carry the output settings. 0x5E is mOutCtrl3GLvl 2 << 5, mOutCtrlDA 1 << 4,
    // mOutCtrlPhysLink 3 << 2 and mOutCtrl2SI 2. 0x9B is bit depth 2 << 6, mFrc 1 << 4, scan 1 <<
    // 3 and sampling 3.
    Block().mOutCtrl2SI = 2;
    Block().mOutCtrlDA = 1;
    Block().mOutCtrlPhysLink = 3;
    Block().mOutCtrl3GLvl = 2;
    Block().mOutCtrlBitDepth = 2;
    Block().mFrc = 1;
    Block().mOutCtrlScan = 1;
    Block().mOutCtrlSampStr = 3;
    // These three share byte 7: mHdrMode 2 << 6, mEotf 2 << 3 and mColorimetry 4 add up to 0x94.
    // The two audio flags after them make the 0x03 in byte 9.
    Block().mColorimetry = 4;
    Block().mEotf = 2;
    Block().mHdrMode = 2;
    Block().mAudioNONPCMPass = 1;
    Block().mAudioPCMUnsupported = 1;
    ExpectWire({0xCB, 0x32, 0, 0, 0x5E, 0x9B, 0, 0x94, 0, 0x03, 0, 0});

    // A value wider than its field goes out masked.
    Block().mInCtrl2SI = 5;
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    // The field has two bits, at 4 and 5: 5 & 3 is 1, which gives 0x10. The mask leaves the
    // neighbouring source and bit depth out of the check.
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[0] & 0x30, 0x10);
}

TEST_F(ZuntFullBlockTest, Packing)
{
    Block().ClearToFactoryDefaults();
    ExpectWire(Bytes(10, 0));

    // Same fields as on the ZUNT, one byte later and with a narrower source: 0xD7 is bit depth 3
    // << 6, mInCtrl2SI 1 << 4 and source 7. 0x23 is scan 2 << 4 with sampling 3.
    Block().mInCtrlBitDepth = 3;
    Block().mInCtrl2SI = 1;
    Block().mInCtrlVidSrc = 7;
    Block().mInCtrlVidScan = 2;
    Block().mInCtrlSampStr = 3;
    // The output bytes 5 and 6 are laid out like bytes 4 and 5 of the ZUNT: 0x39 is 1 << 5, 1 <<
    // 4, 2 << 2 and 1, and 0xE9 is 3 << 6, 2 << 4, 1 << 3 and 1.
    Block().mOutCtrl2SI = 1;
    Block().mOutCtrlDA = 1;
    Block().mOutCtrlPhysLink = 2;
    Block().mOutCtrl3GLvl = 1;
    Block().mOutCtrlBitDepth = 3;
    Block().mFrc = 2;
    Block().mOutCtrlScan = 1;
    Block().mOutCtrlSampStr = 1;
    ExpectWire({0, 0xD7, 0x23, 0, 0, 0x39, 0xE9, 0, 0, 0});

    Block().mInCtrlVidSrc = 9; // three bits on the wire: quad link
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    // The read back is needed to see the loss: 9 & 7 is 1, so the block ends up with a different
    // source from the one it was given.
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInCtrlVidSrc, 1);
}

TEST_F(PelkBlockTest, Packing)
{
    Block().ClearToFactoryDefaults();
    ExpectWire(Bytes(10, 0));

    Block().mInCtrlBitDepth = 2;
    Block().mInCtrl2SI = 2;
    Block().mInCtrlVidSrc = 4;
    Block().mInCtrlSampStr = 1;
    Block().mOutCtrl2SI = 2;
    // The low bit of 2 is 0, so bit 4 of byte 5 stays clear and the byte is 0x4E: 2 << 5, 3 << 2
    // and 2.
    Block().mOutCtrlDA = 2; // one bit: off
    Block().mOutCtrlPhysLink = 3;
    Block().mOutCtrl3GLvl = 2;
    Block().mOutCtrlBitDepth = 2;
    Block().mOutCtrlSampStr = 2;
    // Scan and frame-rate conversion are no PELK settings: never on the wire.
    Block().mInCtrlVidScan = 3;
    Block().mOutCtrlScan = 1;
    Block().mFrc = 2;
    // With scan and frame-rate conversion left out, byte 2 holds just the sampling 1, and byte 6
    // is bit depth 2 << 6 with sampling 2, 0x82.
    ExpectWire({0, 0xA4, 0x01, 0, 0, 0x4E, 0x82, 0, 0, 0});
    // ExpectWire has already read the block back, so this sees the value from the wire and not the
    // 2 assigned above.
    EXPECT_EQ(Block().mOutCtrlDA, 0);
}

TEST_F(ZuntBlockTest, PresetKeysAndFactoryValues)
{
    // Input scan and output sampling have no key, so a preset cannot carry them; the load below
    // puts them back to 0.
    EXPECT_EQ(PresetKeys(), QStringList({"_inCtrl2SI", "_inCtrlVidSrc", "_inCtrlBitDepth",
                                         "_outCtrl2SI", "_outCtrlDA", "_outCtrlPhysLink",
                                         "_outCtrl3GLvl", "_frc", "_colorimetry", "_hdrMode",
                                         "_Eotf", "_AudioNONPCMPass", "_AudioPCMUnsupported"}));
    auto preset = mRig.Preset("ZUNT");
    preset->setValue("_hdrMode", 2);
    // The values set here differ from the factory ones, so the checks after Load show that it
    // resets what the preset lacks. Missing keys do not make Load fail.
    Block().mEotf = 3;
    Block().mInCtrlVidScan = 2;
    Block().mOutCtrlSampStr = 1;
    ASSERT_TRUE(Block().Load(*preset));
    EXPECT_EQ(Block().mHdrMode, 2);
    EXPECT_EQ(Block().mEotf, 2); // missing key: factory
    EXPECT_EQ(Block().mInCtrlVidScan, 0);
    EXPECT_EQ(Block().mOutCtrlSampStr, 0);
}

TEST_F(ZuntFullBlockTest, PresetKeysAndFactoryReset)
{
    EXPECT_EQ(PresetKeys(), QStringList({"_inCtrl2SI", "_inCtrlVidSrc", "_outCtrl2SI", "_outCtrlDA",
                                         "_outCtrlPhysLink", "_outCtrl3GLvl", "_frc"}));
    // The factory reset clears every setting, frame-rate conversion and scans included.
    Block().mFrc = 2;
    // Both scans and the input bit depth have no key on this block, yet the reset must clear them
    // along with mFrc.
    Block().mInCtrlVidScan = 1;
    Block().mOutCtrlScan = 1;
    Block().mInCtrlBitDepth = 3;
    Block().ClearToFactoryDefaults();
    EXPECT_EQ(Block().mFrc, 0);
    EXPECT_EQ(Block().mInCtrlVidScan, 0);
    EXPECT_EQ(Block().mOutCtrlScan, 0);
    EXPECT_EQ(Block().mInCtrlBitDepth, 0);
}

TEST_F(PelkBlockTest, PresetKeys)
{
    EXPECT_EQ(PresetKeys(), QStringList({"_inCtrl2SI", "_inCtrlVidSrc", "_outCtrl2SI", "_outCtrlDA",
                                         "_outCtrlPhysLink", "_outCtrl3GLvl"}));
    auto preset = mRig.Preset("PELK");
    Block().mInCtrlBitDepth = 2;
    Block().mOutCtrl2SI = 1;
    ASSERT_TRUE(Block().Save(*preset));
    // Zeroed between Save and Load so that the 1 found afterwards must have come from the preset.
    // mInCtrlBitDepth has no key: its 2 is not saved, and Load returns it to 0.
    Block().mOutCtrl2SI = 0;
    ASSERT_TRUE(Block().Load(*preset));
    EXPECT_EQ(Block().mOutCtrl2SI, 1);
    EXPECT_EQ(Block().mInCtrlBitDepth, 0);
}

// ZUNT: while probing, a read only probes; a write waits for an answer.
TEST_F(ZuntBlockTest, ProbingReadsNothingButTheProbe)
{
    using SimTwelveG::EProbe;
    struct Case
    {
        EProbe mProbe;
        CFpgaProbe::State mAfter;
    };
    // An error reply still proves that something answers, so an unknown command counts as
    // reachable. No FPGA and a failed read both leave the block probing.
    const Case cases[] = {
        {EProbe::kNoFpga, CFpgaProbe::State::kProbing},
        {EProbe::kReadFails, CFpgaProbe::State::kProbing},
        {EProbe::kAnswers, CFpgaProbe::State::kReachable},
        {EProbe::kUnknownCommand, CFpgaProbe::State::kReachable},
    };
    for (const Case& c : cases)
    {
        mRig.mSim.ClearFaults();
        SimTwelveG::SetProbe(mRig.mSim, c.mProbe);
        // The case before may have ended as reachable, so the probe is rearmed and started again
        // for each one.
        Block().mProbe.Rearm();
        Block().mProbe.StartProbing();
        // A marker: a read of the block's settings would replace this 1, so finding it afterwards
        // shows that the settings were not touched.
        Block().mOutCtrlDA = 1;
        mRig.mSim.ClearFrames();
        // The full block size is returned whether or not the probe was answered.
        EXPECT_EQ(Block().StreamIn(mRig.Protocol()), CZunt::kBlockSize);
        EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kReadConfigData).empty());
        EXPECT_EQ(ProbeReads(), 1u);
        EXPECT_EQ(Block().mOutCtrlDA, 1); // settings untouched
        EXPECT_EQ(Block().mProbe.GetState(), c.mAfter) << int(c.mProbe);
    }

    // A write while nothing answers is held back, and goes out once the FPGA answers.
    mRig.mSim.ClearFaults();
    SimTwelveG::SetProbe(mRig.mSim, EProbe::kNoFpga);
    Block().mProbe.Rearm();
    Block().mProbe.StartProbing();
    mRig.mSim.ClearFrames();
    // The result is not checked here; what counts is that no write frame reaches the simulator.
    mRig.mEngine->Set(0, 0);
    EXPECT_TRUE(mRig.mSim.FramesWithCode(SimCode::kWriteConfigData).empty());
    SimTwelveG::SetProbe(mRig.mSim, EProbe::kAnswers);
    ASSERT_TRUE(mRig.mEngine->Set(0, 0));
    // mOutCtrlDA is still 1 from the loop above, and bit 4 makes it 0x10. The held-back setting is
    // thus sent by the second Set, without being assigned again.
    EXPECT_EQ(mRig.mSim.ConfigBlock(0, 0)[4], 0x10);
}

// ZUNTF and PELK: a read reads the block first, then probes.
TEST_F(PelkBlockTest, ProbingReadsTheBlockThenProbes)
{
    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kNoFpga);
    Bytes stored(32, 0);
    // The source is in the low three bits of byte 1, so 0x04 must read back as source 4.
    stored[1] = 0x04;
    mRig.Store(stored);
    Block().mProbe.StartProbing();
    // The read succeeds although the probe finds no FPGA: a missing answer keeps the state at
    // probing but does not spoil the settings just read.
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mInCtrlVidSrc, 4);
    EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kProbing);

    // A failed block read probes nothing.
    mRig.mSim.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusTimedOut);
    mRig.mSim.ClearFrames();
    EXPECT_NE(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(ProbeReads(), 0u);

    SimTwelveG::SetProbe(mRig.mSim, SimTwelveG::EProbe::kAnswers);
    // Probing was not started again after the failed read, so reaching kReachable here shows that
    // the failure left it running.
    ASSERT_EQ(mRig.mEngine->GetConfigData(), CCmdEngine::kOk);
    EXPECT_EQ(Block().mProbe.GetState(), CFpgaProbe::State::kReachable);
}

TEST(QuadLinkStatusDecoding, SharedRegisters)
{
    CFakeHost app;
    CNullReport report;
    CCmdEngine engine(nullptr, report, app);
    CZuntFull block(engine, 0, 0);
    // Registers not set below stay 0, which is what makes link 1 read as having no picture.
    uint8 r[256] = {};
    r[7] = 0x2F;
    // The block number comes out as 2, so the bit set at 0x10 is not part of it.
    r[15] = 0x12;
    // Several small fields share a register. 0x9E is 10 01 11 10 in binary, giving the expected 2,
    // 1, 3, 2; 0x7D below is 01 11 1 101, giving mapping 1, level 3, full range 1 and link mode 5.
    r[48] = 0x9E; // applied SQD, 12 bit, RGB, PsF
    r[49] = 0x7D; // detected 2SI, level B-DS, full range, link mode 5
    r[50] = 0x75;
    r[51] = 0x03;
    // The high four bits are one per output: 1010 sets outputs 2 and 4. The low bits give the
    // mapping, 2.
    r[52] = 0xA2; // outputs 2 and 4, SQD
    // In binary 1 010 11 10: mOutDaFunction 1, rate 2, link mode 3 and level 2.
    r[53] = 0xAE; // DA, 3 Gb/s, quad link, level B-DL
    r[54] = 0xF6;
    r[55] = 0x5B;
    r[56] = 0x40;
    r[69] = 0x42;  // link 2: 59.94, 1280x720
    r[70] = 0xDC;  // 2SI, present, flag, level B-DS, 12G
    r[71] = 0x85;  // PsF, 12 Gb/s
    r[73] = 0x29;  // 12 bit, full range, YCbCr 4:4:4
    // Read like link 2's registers: 0x13 is frame rate 1 and format 3, 0x44 is scan 1 << 6 with
    // rate 4, and 0x1A is bit depth 1 << 4, full range 1 << 3 and sampling 2.
    r[108] = 0x13; // output 4
    r[109] = 0x0A; // level B, 3G
    r[110] = 0x44; // interlaced, 3 Gb/s d0
    r[111] = 0x1A; // 10 bit, full, RGB
    r[90] = 0xF0;  // link 3's timing
    r[91] = 0xFF;
    r[92] = 0xFF;
    block.ParseHardwareStatusRegisters(r);

    EXPECT_EQ(block.mDieTemperature, 47);
    EXPECT_EQ(block.mCksmBlock, 2);
    EXPECT_EQ(std::vector<int>(
                  {block.mInMappingApplied, block.mInBitDepth, block.mInSampling, block.mInScan}),
              std::vector<int>({2, 1, 3, 2}));
    EXPECT_EQ(
        std::vector<int>({block.mInMappingDetected, block.mInLevel, block.mInFullRange,
                          block.mInLinkMode, block.mInFrameRate, block.mInFormat, block.mInStream}),
        std::vector<int>({1, 3, 1, 5, 7, 5, 3}));
    EXPECT_EQ(std::vector<bool>(block.mOutLinkEnabled, block.mOutLinkEnabled + 4),
              std::vector<bool>({false, true, false, true}));
    EXPECT_EQ(std::vector<int>({block.mOutMapping, block.mOutDaFunction, block.mOutRate,
                                block.mOutLinkMode, block.mOutLevelB, block.mOutFormat,
                                block.mOutFullRange, block.mOutScan, block.mOutBitDepth,
                                block.mOutSampling, block.mOutFrameRate}),
              std::vector<int>({2, 1, 2, 3, 2, 6, 1, 1, 2, 3, 4}));
    const SdiInLinkStatus& in = block.mSdiIn[1];
    EXPECT_EQ(std::vector<int>({in.frameRate, in.format, in.mapping2SI, in.videoPresent, in.level,
                                in.mode, in.scan, in.rate, in.bitDepth, in.fullRange, in.sampling}),
              std::vector<int>({4, 2, 1, 1, 3, 4, 2, 5, 2, 1, 1}));
    EXPECT_EQ(block.mSdiIn[0].videoPresent, 0);
    const SdiOutLinkStatus& out = block.mSdiOut[3];
    EXPECT_EQ(std::vector<int>({out.frameRate, out.format, out.levelB, out.mode, out.scan, out.rate,
                                out.bitDepth, out.fullRange, out.sampling}),
              std::vector<int>({1, 3, 1, 2, 1, 4, 1, 1, 2}));
    EXPECT_EQ(Bytes(block.mSdiIn[2].timing, block.mSdiIn[2].timing + 3), Bytes({0xF0, 0xFF, 0xFF}));

    // The timing read alone moves only the timing.
    const uint8 timing[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    block.ParseTimingStatusRegisters(timing);
    EXPECT_EQ(Bytes(block.mSdiIn[3].timing, block.mSdiIn[3].timing + 3), Bytes({10, 11, 12}));
    EXPECT_EQ(block.mSdiIn[1].rate, 5);

    // A null pointer is accepted and leaves the decoded values as they were.
    block.ParseHardwareStatusRegisters(nullptr);
    EXPECT_EQ(block.mInLinkMode, 5);
    EXPECT_TRUE(block.mTimingAligned);
}

TEST(QuadLinkStatusDecoding, ZuntAudioAndHdr)
{
    CFakeHost app;
    CNullReport report;
    CCmdEngine engine(nullptr, report, app);
    CZunt block(engine, 0, 0);
    uint8 r[256] = {};
    // In binary 1 10 10101: processing on, mode 2 and type 16 + 4 + 1 = 21. In 0xB0 the top four
    // bits 1011 are type valid, non-PCM off, muted and active.
    r[57] = 0xD5;  // processing, mode 2, type 21
    r[58] = 0xB0;  // type valid, PCM, muted, processing active
    // The top two bits are the EOTF and the low bits the colorimetry: 0x82 gives 2 and 2, 0x44
    // gives 1 and 4.
    r[242] = 0x82; // link 3: PQ, BT.2020
    r[244] = 0x44; // out: HLG, BT.2100
    block.ParseHardwareStatusRegisters(r);
    EXPECT_EQ(std::vector<int>({block.mAudioNonPcmProcessing, block.mAudioDataMode,
                                block.mAudioDataType, block.mAudioDataTypeValid, block.mAudioNonPcm,
                                block.mAudioMuted, block.mAudioNonPcmProcessingActive}),
              std::vector<int>({1, 2, 21, 1, 0, 1, 1}));
    EXPECT_EQ(block.mSdiInEotf[2], 2);
    EXPECT_EQ(block.mSdiInColorimetry[2], 2);
    EXPECT_EQ(block.mSdiInEotf[0], 0);
    EXPECT_EQ(block.mSdiOutEotf, 1);
    EXPECT_EQ(block.mSdiOutColorimetry, 4);
}

TEST_F(ZuntFullBlockTest, ChecksumWindow)
{
    const CCmdEngine* engine = mRig.mEngine.get();
    // The window has to be moved to block 1 before its contents are read. A result of 0 means
    // success, here and for the read of the held block.
    EXPECT_EQ(mRig.Writer()({Block().ReadyCksmBlock(1)}), 0);
    uint8 held = 0;
    EXPECT_EQ(Block().ReadCksmBlockHeld(*engine, held), 0);
    // The held value comes back whole: the block number 1 with the 0x10 bit still on it.
    EXPECT_EQ(held, 0x11);
    uint8 value[4] = {};
    EXPECT_TRUE(Block().LoadCksmBlock(engine, value, 16, 4));
    EXPECT_EQ(Bytes(value, value + 4), Bytes({0x60, 0x00, 0xDE, 0xC0}));

    // A failed read says so and leaves the buffer alone.
    mRig.mSim.FailWithStatus(SimCode::kReadDeviceDataImmediate, SimCode::kStatusTimedOut, 2);
    EXPECT_LT(Block().ReadCksmBlockHeld(*engine, held), 0);
    EXPECT_FALSE(Block().LoadCksmBlock(engine, value, 16, 4));
    EXPECT_EQ(value[0], 0x60);
}
} // namespace
