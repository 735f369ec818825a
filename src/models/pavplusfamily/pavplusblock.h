#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The settings of the SDI-input extenders (PAV-PLUS, PAV-FIBR, JX-T-SDI):
// one 32-byte block, SDI input interpretation, output format, audio routing,
// the audio delay and two channel-pair maps. Each model has its own class so
// that a panel never takes another model's block for its own.
class CSdiExtenderBlock : public CFieldBlock
{
public:
    static constexpr uint16 kBlockSize = 32;
    // The audio delay, in sixteenths of a frame.
    static constexpr int kMinAudioDelay = 0;
    static constexpr int kMaxAudioDelay = 112;

    int32 _inputVideoFormat = 0;    // 0 Auto, 1 progressive, 2 interlaced, 3 PsF
    int32 _inputVideoBitDepth = 0;  // 0 Auto, 1 8, 2 10, 3 12 bit
    int32 _inputVideoColor = 0;     // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 _inputVideoRGBRange = 0;  // 0 SMPTE, 1 full
    int32 _inputLinkMode = 0;       // 0 Auto, 1 dual link, 4 DS1, 5 DS2
    int32 _outputVideoFormat = 0;   // 0 Auto, 1 422 YCbCr, 2 444 RGB, 3 444 YCbCr
    int32 _outputVideoBitDepth = 0; // 0 Auto, 1 8, 2 10, 3 12 bit
    int32 _outputVideoRGBRange = 0; // 0 Auto, 1 SMPTE, 2 full
    int32 _outputVideoMode = 0;     // 0 Auto, 1 HDMI, 2 DVI
    int32 _outputAudioDelay = 0;    // a signed byte on the wire
    int32 _videoSource = 0;         // carried between converter and presets only
    int32 _outputVideo2K = 0;       // 0 Auto, 1 off, 2 on
    bool _outputVideoDitherMode = false;
    int32 _inputAudioSDISource = 0;
    int32 _inputAudioChannelSource = 0; // 0 channels 1-8, 1 channels 9-16
    int32 _outputAudioChannels = 2;     // 0 Auto, 1 two of eight, 2 eight
    int32 _delayedAudIn1ChPair = 0;
    int32 _delayedAudIn2ChPair = 1;
    int32 _delayedAudIn3ChPair = 2;
    int32 _delayedAudIn4ChPair = 3;
    int32 _audIn1ChPair = 0;
    int32 _audIn2ChPair = 1;
    int32 _audIn3ChPair = 2;
    int32 _audIn4ChPair = 3;

protected:
    CSdiExtenderBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, CFieldTable fields);
};

// The models with an analog audio output (PAV-PLUS, PAV-FIBR).
class CSdiHdmiBlock : public CSdiExtenderBlock
{
public:
    // The channel pair on the analog output: 0 ch 1-2 (9-10) .. 3 ch 7-8 (15-16).
    int32 _analogAudioSelect = 0;

protected:
    CSdiHdmiBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// PAV-PLUS (module types 11 and 42).
class CPavPlus : public CSdiHdmiBlock
{
public:
    CPavPlus(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// PAV-FIBR (module types 25 and 43): the PAV-PLUS block of the fibre input.
class CPavFiber : public CSdiHdmiBlock
{
public:
    CPavFiber(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// JX-T-SDI (module type 21): no analog output, HDMI chosen out of the box.
class CJxTSdi : public CSdiExtenderBlock
{
public:
    CJxTSdi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};
