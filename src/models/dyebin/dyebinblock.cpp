/*
 * Describes the CDyeBin settings as a table of bit fields within one block and moves that block to
 * and from the converter. The same packed bytes can go to two places: the live registers, which
 * take effect at once, and the stored block. StreamOut writes both, live first, while
 * StreamOutFPGA writes the live registers alone. mKept holds the bytes last known to be stored,
 * and mPutBackDue notes that the converter may be running something else. StreamIn and StreamOut
 * keep mKept up to date, and HoldsKept compares the current settings with it.
 */
#include "models/dyebin/dyebinblock.h"

#include "protocol/commprotocol.h"

#include <utility>

namespace
{
// In preset-key order; the two byte-5 fields the converter owns come last, without keys. Each
// setting takes the values its control offers; a preset's other values load as the factory value.
constexpr CBlockField kDyeBinFields[] = {
    Field(&CDyeBin::mInputVideoFormat, "_inputVideoFormat", Bits(0, 0x03), 0, Range(0, 3))
        .Named("Input > Video Format"),
    Field(&CDyeBin::mInputVideoBitDepth, "_inputVideoBitDepth", Bits(0, 0x60), 0, Range(0, 3))
        .Named("Input > Bit Depth"),
    Field(&CDyeBin::mInputVideoColor, "_inputVideoColor", Bits(0, 0x1C), 0, Range(0, 3))
        .Named("Input > Color Space"),
    Field(&CDyeBin::mInputVideoRGBRange, "_inputVideoRGBRange", Bits(0, 0x80), 0, Range(0, 1))
        .Named("Input > RGB Range"),
    Field(&CDyeBin::mEnable3DLut, "_enable3DLut", Bits(5, 0x80), 0, Range(0, 1))
        .Named("LUT > 3D-LUT > Enable"),
    Field(&CDyeBin::mLut3dBankSelect, "_lut3dBankSelect", Bits(5, 0x40), 0, Range(0, 1))
        .Named("LUT > 3D-LUT > Slot"),
    Field(&CDyeBin::mEnable1DLut, "_enable1DLut", Bits(6, 0x80), 0, Range(0, 1))
        .Named("LUT > 1D-LUT > Enable"),
    Field(&CDyeBin::mLut1dBankSelect, "_lut1dBankSelect", Bits(6, 0x40), 0, Range(0, 1))
        .Named("LUT > 1D-LUT > Slot"),
    Field(&CDyeBin::mOutputVideoBitDepth, "_outputVideoBitDepth", Bits(3, 0x30), 0, Range(0, 3))
        .Named("HDMI Output > Bit Depth"),
    Field(&CDyeBin::mOutputVideoRGBRange, "_outputVideoRGBRange", Bits(3, 0x80), 0, Range(0, 1))
        .Named("HDMI Output > RGB Range"),
    Field(&CDyeBin::mOutputVideoMode, "_outputVideoMode", Bits(3, 0x03), 0, Range(0, 2))
        .Named("HDMI Output > HDMI/DVI"),
    Field(&CDyeBin::mVideoSource, "_videoSource", Bits(1, 0x01), 0, Range(0, 1))
        .Named("Input > Video Source"),
    Field(&CDyeBin::mOutputVideo2K, "_outputVideo2K", Bits(3, 0x04), 0, Range(0, 1))
        .Named("HDMI Output > 2K Crop"),
    Field(&CDyeBin::mSdiOutputVideoRGBRange, "_sdiOutputVideoRGBRange", Bits(4, 0x10), 0,
          Range(0, 1))
        .Named("SDI Output > RGB Range"),
    Field(&CDyeBin::mSdiOutPsFMode, "_sdiOutPsFMode", Bits(4, 0x08), 0, Range(0, 1))
        .Named("SDI Output > PsF Mode"),
    Field(&CDyeBin::mSdiOutPassThrough, "_sdiOutPassThrough", Bits(4, 0x04), 0, Range(0, 1))
        .Named("SDI Output > Pass Through"),
    Field(&CDyeBin::mSdiOut3GLevelB, "_sdiOut3GLevelB", Bits(4, 0x03), 0, Range(0, 2))
        .Named("SDI Output > 3G Mode"),
    Field(&CDyeBin::mOutputAudioDelay, "_outputAudioDelay", Bits(8, 0xFF), 0,
          Range(CDyeBin::kMinAudioDelay, CDyeBin::kMaxAudioDelay))
        .Signed()
        .Named("Audio > Audio Offset In Frames"),
    Field(&CDyeBin::mInputAudioChannelSource, "_inputAudioChannelSource", Bits(7, 0x01), 0,
          Range(0, 1))
        .Named("Audio > Input Source"),
    // The source list names the first SDI input's two channel groups only.
    Field(&CDyeBin::mInputAudioSDISource, "_inputAudioSDISource", Bits(7, 0x30), 0, Range(0, 0))
        .Named("Audio > Input Source (SDI)"),
    Field(&CDyeBin::mOutputAudioChannels, "_outputAudioChannels", Bits(7, 0xC0), 2, Range(0, 2))
        .Named("Audio > Output Channel Count"),
    Field(&CDyeBin::mAnalogAudioSelect, "_analogAudioSelect", Bits(7, 0x0C), 0, Range(0, 3))
        .Named("Audio > Analog Audio Select"),
    Field(&CDyeBin::mDelayedAudIn1ChPair, "_delayedAudIn1ChPair", Bits(10, 0x03), 0, Range(0, 3))
        .Named("Delayed Audio Input 1 Channel Pair"),
    Field(&CDyeBin::mDelayedAudIn2ChPair, "_delayedAudIn2ChPair", Bits(10, 0x0C), 1, Range(0, 3))
        .Named("Delayed Audio Input 2 Channel Pair"),
    Field(&CDyeBin::mDelayedAudIn3ChPair, "_delayedAudIn3ChPair", Bits(10, 0x30), 2, Range(0, 3))
        .Named("Delayed Audio Input 3 Channel Pair"),
    Field(&CDyeBin::mDelayedAudIn4ChPair, "_delayedAudIn4ChPair", Bits(10, 0xC0), 3, Range(0, 3))
        .Named("Delayed Audio Input 4 Channel Pair"),
    Field(&CDyeBin::mAudIn1ChPair, "_audIn1ChPair", Bits(11, 0x03), 0, Range(0, 3))
        .Named("Audio Input 1 Channel Pair"),
    Field(&CDyeBin::mAudIn2ChPair, "_audIn2ChPair", Bits(11, 0x0C), 1, Range(0, 3))
        .Named("Audio Input 2 Channel Pair"),
    Field(&CDyeBin::mAudIn3ChPair, "_audIn3ChPair", Bits(11, 0x30), 2, Range(0, 3))
        .Named("Audio Input 3 Channel Pair"),
    Field(&CDyeBin::mAudIn4ChPair, "_audIn4ChPair", Bits(11, 0xC0), 3, Range(0, 3))
        .Named("Audio Input 4 Channel Pair"),
    Field(&CDyeBin::mLutInputColorRange, "_lutInputColorRange", Bits(1, 0x02), 1, Range(0, 1))
        .Named("LUT > LUT In/Out Color Range (In)"),
    Field(&CDyeBin::mLutOutputColorRange, "_lutOutputColorRange", Bits(4, 0x20), 1, Range(0, 1))
        .Named("LUT > LUT In/Out Color Range (Out)"),
    Field(&CDyeBin::mByte5Bits01, nullptr, Bits(5, 0x03), 0, Range(0, 3)),
    Field(&CDyeBin::mByte5Bits23, nullptr, Bits(5, 0x0C), 0, Range(0, 3)),
};
// Checks the table against the block size at compile time, so an edit that breaks its rules stops
// the build instead of reaching a converter.
static_assert(IsSoundFieldTable(kDyeBinFields, CDyeBin::kBlockSize));
} // namespace

CDyeBin::CDyeBin(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CFieldBlock(engine, fpgaId, blockId, kBlockSize, kDyeBinFields)
{
    // The fields start from the factory values in the table. The four delayed channel pairs, for
    // example, start as 0, 1, 2 and 3, which fill byte 10 as 0xE4.
    ClearToFactoryDefaults();
}

// bytes must point to at least kBlockSize bytes, as the whole block is written in one go. This
// touches neither mKept nor mPutBackDue; the callers settle those from the result and from whether
// the exchange was refused.
int CDyeBin::WriteRegisters(CCommProtocol& protocol, const uint8* bytes) const
{
    return protocol.WriteDeviceDataImmediate(kSPIControl, mFPGAID, kBlockRegister, bytes,
                                             kBlockSize);
}

int CDyeBin::StreamIn(const CCommProtocol& protocol)
{
    const int read = CFieldBlock::StreamIn(protocol);
    // A result of 0 leaves mKept as it was. Otherwise the copy is packed from the fields, the same
    // way StreamOut and HoldsKept pack theirs, so that later comparisons set like against like.
    if (read != 0)
        mKept = Packed();
    return read;
}

int CDyeBin::StreamOut(CCommProtocol& protocol) const
{
    // Packed once at the start, so the bytes written live are the ones recorded in mKept after a
    // good store.
    const std::vector<uint8> bytes = Packed();
    // The registers first: the converter applies them at once, the stored block at its next
    // start. Registers it refused are not stored either: it keeps running and holding what
    // it had. Registers it took (or left unanswered, and may have taken) with a store that
    // failed leave it running what it may not keep, until they are written again.
    mRanLive = false;
    // mRanLive is cleared before this write and set again only when the registers were taken and
    // the store then failed, so an early return leaves it false.
    const int live = WriteRegisters(protocol, bytes.data());
    if (live != CCommProtocol::kOK)
    {
        // After a refusal the flag keeps its earlier value instead of being cleared: a difference
        // left by a previous live write is still there.
        if (!protocol.LastExchange().Refused())
            mPutBackDue = true;
        return live;
    }
    const int stored = CFieldBlock::StreamOut(protocol);
    if (stored == CCommProtocol::kOK)
    {
        // Running and stored settings now agree, which also settles any put-back still due from an
        // earlier StreamOutFPGA.
        mKept = bytes;
        mPutBackDue = false;
        return stored;
    }
    mRanLive = true;
    // Due even when the store was refused: the registers already run the new bytes while the
    // stored block still has the old ones. In that case mKept stays valid and is not cleared
    // below.
    mPutBackDue = true;
    // A store left unanswered may or may not be kept: what the converter keeps is not
    // known until it is read again.
    if (!protocol.LastExchange().Refused())
        mKept.clear();
    return stored;
}

// Tries settings on the running converter without storing them, so mKept is never changed here.
void CDyeBin::StreamOutFPGA(CCommProtocol& protocol) const
{
    const std::vector<uint8> bytes = Packed();
    // With A kept, writing B makes a put-back due, and writing A again cancels it. When mKept is
    // empty the comparison always differs, so a put-back is due whatever was written.
    if (WriteRegisters(protocol, bytes.data()) == CCommProtocol::kOK)
        mPutBackDue = bytes != mKept;
    else if (!protocol.LastExchange().Refused())
        mPutBackDue = true;
}

bool CDyeBin::TakePutBackDue()
{
    // Reading the flag also clears it, so a second call gives false until another write sets it. A
    // caller that gets true has to act on it, because the reminder is gone.
    return std::exchange(mPutBackDue, false);
}

bool CDyeBin::HoldsKept() const
{
    // An empty mKept means the stored settings are not known, and the answer is then false.
    // Otherwise the current fields are packed afresh, so an edit that has not been sent also gives
    // false, and undoing it gives true again.
    return !mKept.empty() && Packed() == mKept;
}
