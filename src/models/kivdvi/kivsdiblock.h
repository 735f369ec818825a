#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/scan/rotatingscanblock.h"

// The KIV-SDI scan converter's settings (SDI in, SDI and HDMI/DVI out): the
// rotating scan block in 43 bytes, without EDID choices but with the
// HDMI/DVI output's protocol, range, bit depth and colour space, the analog
// and HDMI channel pairs and three audio mutes. The converter's byte 36 is
// read back as the audio control but never sent: its top bits carry the HDMI
// audio channel range. With the block comes a 27-byte measured image from
// register 48: the input timing, the SDI input format and what the HDMI/DVI
// output carries now.
class CKivSdi final : public CRotatingScanBlock
{
public:
    static constexpr uint16 kBlockSize = 43;
    static constexpr uint8 kMeasuredAddress = 48;
    static constexpr uint8 kMeasuredSize = 27;
    // The stored presets spell this key with a trailing tab.
    static constexpr const char* kHdmiFormatKey = "_hdmiFormat\t";

    CKivSdi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    int StreamIn(const CCommProtocol& protocol) override;

    // The byte the block holds for a register of the converter: the packed
    // block at 3-45, the measured input format at 69, the output state at
    // 74; 0 elsewhere.
    uint8 RegisterImageByte(uint16 address) const;

    int32 mHdmiAudioChannelRange = 0; // 2 all eight channels, 1 one pair
    int32 mHdmiColorRange = 0;        // 0 Auto, 1 SMPTE, 2 full
    int32 mHdmiBitDepth = 0;          // 0 Auto, 1 8-bit, 2 10-bit
    int32 mHdmiFormat = 0;            // 0 Auto, 1 4:2:2 YCbCr, 2 4:4:4 RGB, 3 4:4:4 YCbCr
    int32 mHdmiOrDvi = 0;             // 0 Auto, 1 HDMI, 2 DVI
    int32 mAnalogAudioSelect = 0;     // channel pair 1-2 .. 7-8
    int32 mHdmiAudioSelect = 0;       // channel pair 1-2 .. 7-8
    bool mMuteAnalog = false;
    bool mMuteEmbedded = false;
    bool mMuteHdmi = false;
    // The SDI input as measured (image byte 21); kept in presets, never sent.
    int32 mSdiInputFormat = 0;
    int32 mSdiInputFps = 0;
    // What the converter measures; read with the block, never written.
    bool mSdiOutDisabled = false;
    int32 mHdmiOutColorSpace = 0; // 0 4:2:2 YCbCr, 1 4:4:4 RGB, else 4:4:4 YCbCr
    int32 mHdmiOutTenBit = 0;
    int32 mHdmiOutSmpteRange = 0;
    int32 mHdmiOutStatusBit4 = 0;
    int32 mHdmiOutIsHdmi = 0;

protected:
    void Unpack(const uint8* bytes) override;
};
