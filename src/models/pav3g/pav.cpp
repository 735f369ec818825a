/*
 * Holds the converter's video and audio settings and moves them between three forms: the members,
 * a 4-byte configuration block and a QSettings store. Pack and Unpack are the only places that
 * know the bit layout, and they must stay exact mirrors of each other. StreamIn and GetConfigByte
 * go through them, as does StreamOut, so a layout change is made in that pair alone. Save and Load
 * bypass the bits and keep each member under its own key.
 */
#include "models/pav3g/pav.h"

#include <QSettings>

#include "protocol/commprotocol.h"

CPav::CPav(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CConfigBlockIF(engine, fpgaId, blockId)
{
    // The settings stand at their factory values until Load or StreamIn replaces them.
    ClearToFactoryDefaults();
}

// These values pack to four zero bytes: the fields are 0, and the centre cut being on gives 0x20,
// which Pack's final XOR turns back to 0.
void CPav::ClearToFactoryDefaults()
{
    mInputVideoFormat = 0;
    mInputVideoBitDepth = 0;
    mInputVideoColor = 0;
    mInputVideoColorRange = 0;
    mInput3G_BMode = 0;
    mInputForceSingleLink = 0;
    mOutputVideoFormat = 0;
    mOutputVideoBitDepth = 0;
    mOutputVideoColorRange = 0;
    mOutputVideoMode = 0;
    mOutput2xHDChannel = 0;
    mOutput2KCenterCutIsOn = true;
    mOutputHDMIAudioChannels = 0;
    mOutputAnalogAudio = 0;
}

// The keys must match those in Load letter for letter, since a key Load can't find silently
// becomes the factory value. Members are stored unmasked, and the result is true in every case.
bool CPav::Save(QSettings& settings) const
{
    settings.setValue(QStringLiteral("_inputVideoFormat"), mInputVideoFormat);
    settings.setValue(QStringLiteral("_inputVideoBitDepth"), mInputVideoBitDepth);
    settings.setValue(QStringLiteral("_inputVideoColor"), mInputVideoColor);
    settings.setValue(QStringLiteral("_inputVideoColorRange"), mInputVideoColorRange);
    settings.setValue(QStringLiteral("_input3G_BMode"), mInput3G_BMode);
    settings.setValue(QStringLiteral("_inputForceSingleLink"), mInputForceSingleLink);
    settings.setValue(QStringLiteral("_outputVideoFormat"), mOutputVideoFormat);
    settings.setValue(QStringLiteral("_outputVideoBitDepth"), mOutputVideoBitDepth);
    settings.setValue(QStringLiteral("_outputVideoColorRange"), mOutputVideoColorRange);
    settings.setValue(QStringLiteral("_outputVideoMode"), mOutputVideoMode);
    settings.setValue(QStringLiteral("_output2xHDChannel"), mOutput2xHDChannel);
    settings.setValue(QStringLiteral("_output2KCenterCutIsOn"), mOutput2KCenterCutIsOn ? 1 : 0);
    settings.setValue(QStringLiteral("_outputHDMIAudioChannels"), mOutputHDMIAudioChannels);
    settings.setValue(QStringLiteral("_outputAnalogAudio"), mOutputAnalogAudio);
    return true;
}

// Resetting first matters because each member's current value is also the fallback for its key: a
// store that lacks a key yields the factory value, not whatever was set before. Values aren't
// range-checked here; Pack cuts them to their field width later.
bool CPav::Load(QSettings& settings)
{
    ClearToFactoryDefaults();
    auto read = [&settings](const char* key, int32& member)
    { member = settings.value(QLatin1String(key), member).toInt(); };
    read("_inputVideoFormat", mInputVideoFormat);
    read("_inputVideoBitDepth", mInputVideoBitDepth);
    read("_inputVideoColor", mInputVideoColor);
    read("_inputVideoColorRange", mInputVideoColorRange);
    read("_input3G_BMode", mInput3G_BMode);
    read("_inputForceSingleLink", mInputForceSingleLink);
    read("_outputVideoFormat", mOutputVideoFormat);
    read("_outputVideoBitDepth", mOutputVideoBitDepth);
    read("_outputVideoColorRange", mOutputVideoColorRange);
    read("_outputVideoMode", mOutputVideoMode);
    read("_output2xHDChannel", mOutput2xHDChannel);
    // The switch is stored as 1 or 0, so it is read as a number. If the key is absent, the
    // fallback true converts to 1 and the cut stays on.
    mOutput2KCenterCutIsOn =
        settings.value(QStringLiteral("_output2KCenterCutIsOn"), mOutput2KCenterCutIsOn).toInt() !=
        0;
    read("_outputHDMIAudioChannels", mOutputHDMIAudioChannels);
    read("_outputAnalogAudio", mOutputAnalogAudio);
    return true;
}

// Each member is masked before it is shifted, so an oversized value can't spill into its
// neighbour: 5 in a two-bit field goes out as 1. Example for byte 0: format 1, colour 2, depth 3
// and range 1 give 1 + 8 + 48 + 64 = 0x79.
std::array<uint8, CPav::kBlockSize> CPav::Pack() const
{
    std::array<uint8, kBlockSize> bytes{};
    bytes[0] = uint8((mInputVideoFormat & 3) | (mInputVideoColor & 3) << 2 |
                     (mInputVideoBitDepth & 3) << 4 | (mInputVideoColorRange & 1) << 6);
    bytes[1] = uint8((mInput3G_BMode & 3) | (mInputForceSingleLink & 1) << 2);
    bytes[2] = uint8((mOutputVideoMode & 3) | (mOutputVideoFormat & 3) << 2 |
                     (mOutputVideoBitDepth & 3) << 4 | (mOutputVideoColorRange & 3) << 6);
    // The converter takes the centre cut as "cut off": bit 5 set means no cut.
    bytes[3] = uint8(((mOutputHDMIAudioChannels & 3) | (mOutputAnalogAudio & 3) << 2 |
                      (mOutput2xHDChannel & 1) << 4 | int(mOutput2KCenterCutIsOn) << 5) ^
                     0x20);
    return bytes;
}

// Overwrites every setting. Shifting before masking undoes Pack: 0x79 in byte 0 gives format 1,
// colour 2, depth 3 and range 1 again. Bit 5 of byte 3 is tested for zero because Pack inverts it.
void CPav::Unpack(const std::array<uint8, kBlockSize>& bytes)
{
    mInputVideoFormat = bytes[0] & 3;
    mInputVideoColor = (bytes[0] >> 2) & 3;
    mInputVideoBitDepth = (bytes[0] >> 4) & 3;
    mInputVideoColorRange = (bytes[0] >> 6) & 1;
    mInput3G_BMode = bytes[1] & 3;
    mInputForceSingleLink = (bytes[1] >> 2) & 1;
    mOutputVideoMode = bytes[2] & 3;
    mOutputVideoFormat = (bytes[2] >> 2) & 3;
    mOutputVideoBitDepth = (bytes[2] >> 4) & 3;
    mOutputVideoColorRange = (bytes[2] >> 6) & 3;
    mOutputHDMIAudioChannels = bytes[3] & 3;
    mOutputAnalogAudio = (bytes[3] >> 2) & 3;
    mOutput2xHDChannel = (bytes[3] >> 4) & 1;
    mOutput2KCenterCutIsOn = (bytes[3] & 0x20) == 0;
}

// Returns the block size after a good read and 0 after a failed one. Unpack runs only on success,
// so a failed read leaves the settings as they were.
int CPav::StreamIn(CCommProtocol& protocol)
{
    std::array<uint8, kBlockSize> bytes{};
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize) != 0)
        return 0;
    Unpack(bytes);
    return kBlockSize;
}

// Sends all four bytes even if one setting changed, and passes on the protocol's own result code
// unchanged.
int CPav::StreamOut(CCommProtocol& protocol) const
{
    const std::array<uint8, kBlockSize> bytes = Pack();
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize);
}

// Packs the whole block afresh for each call, so the byte reflects the current members. An index
// of 4 or more gives 0, which can't be told from a real zero byte.
unsigned char CPav::GetConfigByte(unsigned short index) const
{
    return index < kBlockSize ? Pack()[index] : 0;
}
