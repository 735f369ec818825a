/*
 * Holds a 3D converter's settings as plain integers and turns them into the three bytes the device
 * stores, and back. Pack and Unpack mirror each other's bit layout, so a change to one needs the
 * same change in the other. StreamOut and GetConfigByte go through Pack, StreamIn through Unpack.
 * Save and Load bypass the packed form and keep each member under its own key.
 */
#include "models/pav3d/pav3d.h"

#include <QSettings>

#include "protocol/commprotocol.h"

CPav3d::CPav3d(CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId)
    : CConfigBlockIF(engine, fpgaId, blockId)
{
    ClearToFactoryDefaults();
}

void CPav3d::ClearToFactoryDefaults()
{
    mHdmi3dMode = kHdmi3dAuto;
    mInputFlipLeft = kFlipNone;
    mInputFlipRight = kFlipNone;
    mProtocol = 0;
    mSwapInputs = 0;
    mToggleSwitch8 = 0;
    mColorSpace = 0;
    mColorRange = 0;
    mHdmiVideoSelect = 0;
    mLrSynchronizer = 0;
    mAnalogAudioOut = 0;
    mHdmiAudioOut = 0;
}

bool CPav3d::Save(QSettings& settings) const
{
    // A key renamed here but not in Load would come back as the factory default.
    settings.setValue(QStringLiteral("_hdmi3dMode"), mHdmi3dMode);
    settings.setValue(QStringLiteral("_inputFlipLeft"), mInputFlipLeft);
    settings.setValue(QStringLiteral("_inputFlipRight"), mInputFlipRight);
    settings.setValue(QStringLiteral("_protocol"), mProtocol);
    settings.setValue(QStringLiteral("_colorSpace"), mColorSpace);
    settings.setValue(QStringLiteral("_colorRange"), mColorRange);
    settings.setValue(QStringLiteral("_swapInputs"), mSwapInputs);
    settings.setValue(QStringLiteral("_toggleSwitch8"), mToggleSwitch8);
    settings.setValue(QStringLiteral("_hdmiVideoSelect"), mHdmiVideoSelect);
    settings.setValue(QStringLiteral("_analogAudioOut"), mAnalogAudioOut);
    settings.setValue(QStringLiteral("_hdmiAudioOut"), mHdmiAudioOut);
    settings.setValue(QStringLiteral("_lrSynchronizer"), mLrSynchronizer);
    return true;
}

bool CPav3d::Load(QSettings& settings)
{
    // Each member is the fallback for its own missing key, so the defaults must be in place before
    // the first read.
    ClearToFactoryDefaults();
    auto read = [&settings](const char* key, int32& member)
    { member = settings.value(QLatin1String(key), member).toInt(); };
    read("_hdmi3dMode", mHdmi3dMode);
    read("_inputFlipLeft", mInputFlipLeft);
    read("_inputFlipRight", mInputFlipRight);
    read("_protocol", mProtocol);
    read("_colorSpace", mColorSpace);
    read("_colorRange", mColorRange);
    read("_swapInputs", mSwapInputs);
    read("_toggleSwitch8", mToggleSwitch8);
    read("_hdmiVideoSelect", mHdmiVideoSelect);
    read("_analogAudioOut", mAnalogAudioOut);
    read("_hdmiAudioOut", mHdmiAudioOut);
    read("_lrSynchronizer", mLrSynchronizer);
    return true;
}

std::array<uint8, CPav3d::kBlockSize> CPav3d::Pack() const
{
    // The masks keep an oversized value from spilling into the neighbouring field. Bit 3 of byte 2
    // belongs to no field and stays 0.
    std::array<uint8, kBlockSize> bytes{};
    // The 3D mode grew past two bits after the layout was fixed: its upper
    // bits sit at the top of byte 0.
    bytes[0] = uint8((mHdmi3dMode & 3) | (mInputFlipLeft & 3) << 2 | (mInputFlipRight & 3) << 4 |
                     ((mHdmi3dMode >> 2) & 3) << 6);
    // Protocol 2, colour space 3, range 1 and swapped inputs with the synchroniser on give 2 + 12
    // + 16 + 64 = 94, or 0x5E.
    bytes[1] = uint8((mProtocol & 3) | (mColorSpace & 3) << 2 | (mColorRange & 3) << 4 |
                     (mSwapInputs & 1) << 6 | (mLrSynchronizer == 1 ? 1 : 0) << 7);
    bytes[2] = uint8((mHdmiVideoSelect & 3) | (mToggleSwitch8 & 1) << 2 |
                     (mAnalogAudioOut & 3) << 4 | (mHdmiAudioOut & 3) << 6);
    return bytes;
}

void CPav3d::Unpack(const std::array<uint8, kBlockSize>& bytes)
{
    // Anaglyph, mode 4, travels as 0x40: low bits 0, upper bits 1, joined here as 0 + 4 * 1.
    mHdmi3dMode = (bytes[0] & 3) + 4 * ((bytes[0] >> 6) & 3);
    mInputFlipLeft = (bytes[0] >> 2) & 3;
    mInputFlipRight = (bytes[0] >> 4) & 3;
    mProtocol = bytes[1] & 3;
    mColorSpace = (bytes[1] >> 2) & 3;
    mColorRange = (bytes[1] >> 4) & 3;
    mSwapInputs = (bytes[1] >> 6) & 1;
    mLrSynchronizer = (bytes[1] >> 7) & 1;
    mHdmiVideoSelect = bytes[2] & 3;
    mToggleSwitch8 = (bytes[2] >> 2) & 1;
    mAnalogAudioOut = (bytes[2] >> 4) & 3;
    mHdmiAudioOut = (bytes[2] >> 6) & 3;
}

int CPav3d::StreamIn(CCommProtocol& protocol)
{
    std::array<uint8, kBlockSize> bytes{};
    // A failed read leaves the members as they were.
    if (protocol.ReadConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize) != 0)
        return 0;
    Unpack(bytes);
    return kBlockSize;
}

int CPav3d::StreamOut(CCommProtocol& protocol) const
{
    const std::array<uint8, kBlockSize> bytes = Pack();
    return protocol.WriteConfigData(mFPGAID, mBlockID, bytes.data(), kBlockSize);
}

unsigned char CPav3d::GetConfigByte(unsigned short index) const
{
    // Packs afresh on each call, so the byte reflects the members' current values.
    return index < kBlockSize ? Pack()[index] : 0;
}
