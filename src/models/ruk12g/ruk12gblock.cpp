#include "models/ruk12g/ruk12gblock.h"

#include <QSettings>

#include "models/common/statusregisters.h"
#include "engine/cmdengine.h"
#include "protocol/interfacedefinition.h"

namespace
{
// In preset-key order. The on/off keys take any number, non-zero for on.
constexpr CBlockField kRuk12GFields[] = {
    Field(&CRuk12G::mInCtrlColorRange, "_inCtrlColorRange", Bits(0, 0x03), 0, Range(0, 3)),
    Switch(&CRuk12G::mInPpc, "_inPpc", Bits(0, 0x40), false),
    Field(&CRuk12G::mEdidSampStr, "_edidSampStr", Bits(1, 0x40), 0, Range(0, 1)),
    Field(&CRuk12G::mOutCtrlEDIDAudOverride, "_outCtrlEDIDAudOverride", Bits(1, 0x20), 0,
          Range(0, 1)),
    Field(&CRuk12G::mOutCtrlEDIDOverride, "_outCtrlEDIDOverride", Bits(1, 0x1F), 0, Range(0, 31)),
    Field(&CRuk12G::mOutCtrlColorRange, "_outCtrlColorRange", Bits(2, 0xC0), 0, Range(0, 3)),
    Field(&CRuk12G::mOutCtrlSampStr, "_outCtrlSampStr", Bits(2, 0x30), 0, Range(0, 3)),
    Field(&CRuk12G::mOutCtrl4k2kCrop, "_outCtrl4k2kCrop", Bits(2, 0x0C), 0, Range(0, 3)),
    Field(&CRuk12G::mOutCtrlPsF, "_outCtrlPsF", Bits(2, 0x02), 0, Range(0, 1)),
    Field(&CRuk12G::mOutCtrlFreeRun, "_outCtrlFreeRun", Bits(3, 0x10), 0, Range(0, 1)),
    Field(&CRuk12G::mOutCtrlBitDepth, "_outCtrlBitDepth", Bits(3, 0x0C), 0, Range(0, 3)),
    Field(&CRuk12G::mOutCtrlDAEnable, "_outCtrlDAEnable", Bits(3, 0x02), 0, Range(0, 1)),
    Field(&CRuk12G::mOutCtrlSdiLevelB, "_outCtrlSdiLevelB", Bits(3, 0x01), 0, Range(0, 1)),
    Switch(&CRuk12G::mPair4Mute, "_pair4Mute", Bits(6, 0x80), false),
    Switch(&CRuk12G::mPair3Mute, "_pair3Mute", Bits(6, 0x40), false),
    Switch(&CRuk12G::mPair2Mute, "_pair2Mute", Bits(6, 0x20), false),
    Switch(&CRuk12G::mPair1Mute, "_pair1Mute", Bits(6, 0x10), false),
    Field(&CRuk12G::mOutCtrlAudGroupSel, "_outCtrlAudGroupSel", Bits(6, 0x04), 0, Range(0, 1)),
    Switch(&CRuk12G::mCtrlBypassAudSampleRateConvert, "_ctrlBypassAudSampleRateConvert",
           Bits(6, 0x02), false),
    Switch(&CRuk12G::mCtrlEnableAnlgAudio, "_ctrlEnableAnlgAudio", Bits(8, 0x08), false),
    Field(&CRuk12G::mOutputAnalogAudioSrc, "_outputAnalogAudioSrc", Bits(8, 0x03), 0, Range(0, 3)),
    // Kept for presets; the converter's block has no room for it (byte 7 is 0).
    Field(&CRuk12G::mCtrlAudDelay, nullptr, kNotOnWire, 0, Range(-128, 127)),
    Field(&CRuk12G::mAudioNONPCMPass, "_AudioNONPCMPass", Bits(8, 0x80), 0, Range(0, 1)),
    Field(&CRuk12G::mAudioPCMUnsupported, "_AudioPCMUnsupported", Bits(8, 0x40), 0, Range(0, 1)),
    Field(&CRuk12G::mFrc, "_frc", Bits(10, 0x03), 0, Range(0, 3)),
    Field(&CRuk12G::mColorimetry, "_colorimetry", Bits(11, 0x07), 0, Range(0, 7)),
    Field(&CRuk12G::mHdrMode, "_hdrMode", Bits(11, 0xC0), 0, Range(0, 3)),
    Field(&CRuk12G::mEotf, "_Eotf", Bits(11, 0x38), 2, Range(0, 7)),
    // Not saved: a preset never freezes the input.
    Flag(&CRuk12G::mInputHdmiFreeze, nullptr, Bits(0, 0x80), false),
};
static_assert(IsSoundFieldTable(kRuk12GFields, CRuk12G::kBlockSize));

const QString kAudDelayKey = QStringLiteral("_ctrlAudDelay");
} // namespace

CRuk12G::CRuk12G(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CProbedFpgaBlock(engine, fpgaId, blockId, kBlockSize, kRuk12GFields)
{
    // A change made before the FPGA answers is dropped here: the next read
    // shows the converter's settings again.
    mHoldsChangesForTheFpga = false;
    ClearToFactoryDefaults();
}

bool CRuk12G::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    settings.setValue(kAudDelayKey, mCtrlAudDelay);
    return true;
}

bool CRuk12G::Load(QSettings& settings)
{
    CFieldBlock::Load(settings);
    // A signed byte: only the key's low 8 bits count.
    if (settings.contains(kAudDelayKey))
        mCtrlAudDelay = int8_t(settings.value(kAudDelayKey).toInt() & 0xFF);
    return true;
}

int CRuk12G::ResetLatch(CCmdEngine* engine)
{
    if (!engine)
        return CCmdEngine::kNotConnected;
    uint8 zero = 0;
    return engine->PokeDataBuffer(kSPIControl, mFPGAID, kLatchAddress, &zero, 1);
}

void CRuk12G::ParseHardwareStatusRegisters(const unsigned char* r)
{
    if (!r)
        return;
    mDieTemperature = RegisterBits(r, 9, 0xFF, 0);
    mInRgbRangeFull = RegisterBits(r, 13, 0x01, 0);
    mHdmiInPresent = RegisterBits(r, 16, 0x80, 7) != 0;
    mHdmiInStatusBit6 = RegisterBits(r, 16, 0x40, 6) != 0;
    mHdmiInIsHdmi = RegisterBits(r, 16, 0x20, 5) != 0;
    mHdmiInStatusBit4 = RegisterBits(r, 16, 0x10, 4) != 0;
    mHdmiInRate = RegisterBits(r, 16, 0x0F, 0);
    mHdmiInScan = RegisterBits(r, 17, 0xC0, 6);
    mHdmiInFormatAux = RegisterBits(r, 17, 0x30, 4);
    mHdmiInRaster = RegisterBits(r, 17, 0x0F, 0);
    mHdmiInStatusBit7 = RegisterBits(r, 18, 0x80, 7);
    mHdmiInRangeFull = RegisterBits(r, 18, 0x40, 6);
    mHdmiInBitDepth = RegisterBits(r, 18, 0x38, 3);
    mHdmiInColorSpace = RegisterBits(r, 18, 0x07, 0);
    mHdmiInLineRate = RegisterBits(r, 19, 0x1F, 0);
    ParseAudioBurstStatus(*this, r, 20, 22);
    mHdmiInFrozen = RegisterBits(r, 24, 0x40, 6) != 0;
    mSdiOutStatusBit5 = RegisterBits(r, 24, 0x20, 5) != 0;
    mSdiOutPsF = RegisterBits(r, 24, 0x10, 4) != 0;
    mSdiOutLevelB = RegisterBits(r, 24, 0x08, 3) != 0;
    mSdiOutLinkRate = RegisterBits(r, 24, 0x07, 0);
    mSdiOutScan = RegisterBits(r, 25, 0xC0, 6);
    mSdiOutFormatAux = RegisterBits(r, 25, 0x30, 4);
    mSdiOutRaster = RegisterBits(r, 25, 0x0F, 0);
    mSdiOutStatusBit4 = RegisterBits(r, 26, 0x10, 4) != 0;
    mSdiOutRate = RegisterBits(r, 26, 0x0F, 0);
    mSdiOutStatusBit7 = RegisterBits(r, 27, 0x80, 7) != 0;
    mFreeRunActive = RegisterBits(r, 27, 0x40, 6);
    mSdiOutRangeFull = RegisterBits(r, 27, 0x20, 5);
    mSdiOutBitDepth = RegisterBits(r, 27, 0x18, 3);
    mSdiOutColorSpace = RegisterBits(r, 27, 0x07, 0);
    mSdiOutQuadMapping = RegisterBits(r, 28, 0x0C, 2);
    mSdiOut2kCrop = RegisterBits(r, 28, 0x03, 0);
    mStatus29Bits = RegisterBits(r, 29, 0x70, 4);
    mEdidAudioStatus = RegisterBits(r, 31, 0x20, 5);
    mEdidFormatStatus = RegisterBits(r, 31, 0x1F, 0);
    mHdmiInHdrPresent = RegisterBits(r, 80, 0x80, 7) != 0;
    mHdmiInHdrColorimetry = RegisterBits(r, 80, 0x07, 0);
    mHdmiInHdrEotf = RegisterBits(r, 81, 0x03, 0);
    int32* const metadata[] = {&mInDigitalPrimariesX0,
                               &mInDigitalPrimariesY0,
                               &mInDigitalPrimariesX1,
                               &mInDigitalPrimariesY1,
                               &mInDigitalPrimariesX2,
                               &mInDigitalPrimariesY2,
                               &mInWhitePointX,
                               &mInWhitePointY,
                               &mInMaxDispLum,
                               &mInMinDispLum,
                               &mInMaxCll,
                               &mInMaxFall};
    for (int i = 0; i < 12; ++i)
        *metadata[i] = RegisterWord(r, 83 + 2 * i);
    mSdiOutHdrTransfer = RegisterBits(r, 109, 0xC0, 6);
    mSdiOutHdrColorimetry = RegisterBits(r, 109, 0x07, 0);
}
