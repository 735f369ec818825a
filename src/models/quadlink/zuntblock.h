#pragma once

#include "models/quadlink/quadlinkblock.h"

// The ZUNT: the quad-link 12G multiplexer with HDR signalling and non-PCM
// audio handling; its 12-byte settings block, and the audio and HDR status
// beside what every quad-link model reports.
class CZunt : public CQuadLinkBlock
{
public:
    static constexpr uint16 kBlockSize = 12;

    CZunt(const CCmdEngine& engine, unsigned char fpgaId, unsigned char blockId);

    // While probing, a read only probes: until the FPGA answers, its block
    // holds nothing worth showing.
    int StreamIn(const CCommProtocol& protocol) override;
    void ParseHardwareStatusRegisters(const uint8* image) override;

    int32 mColorimetry = 0;         // 0 Auto, 3 BT.709, 4 BT.2020
    int32 mEotf = 2;                // 0 SDR, 2 PQ, 3 HLG
    int32 mHdrMode = 0;             // 0 Auto, 1 SDR, 2 HDR with mEotf
    int32 mAudioNONPCMPass = 0;     // non-PCM processing: 0 Auto, 1 off
    int32 mAudioPCMUnsupported = 0; // unsupported audio: 0 mute, 1 pass

    // Status of the embedded audio (the HDR signalling is decoded here too).
    int32 mAudioNonPcmProcessing = 0, mAudioDataMode = 0, mAudioDataType = 0;
    int32 mAudioDataTypeValid = 0, mAudioNonPcm = 0, mAudioMuted = 0;
    int32 mAudioNonPcmProcessingActive = 0;
};
