#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "models/common/statustext.h"

class CPav12G;

// Where the PAV-12G panel's setting controls stand (combo-box indexes); the
// status display compares what the converter reports with them.
struct Pav12GSelects
{
    int videoSource = 0; // Auto Switch Over, SDI, optical
    int inputColorSpace = 0;
    int inputRgbRange = 0;
    int inputBitDepth = 0;
    int switchOver = 0; // Last Valid Input, SDI, optical
    int threeGbMode = 0;
    int inputVideoFormat = 0;
    int outputColorSpace = 0;
    int outputBitDepth = 0;
    int outputRgbRange = 0;
    int outputCrop = 0;
    int outputProtocol = 0;
    int outputUhd = 0;
    int audioSource = 0;
    int audioChannels = 0;
    int analogAudio = 0;
    int nonPcm = 0;      // Auto, Off
    int unsupported = 0; // Mute, Pass
    int eotf = 0;        // Auto, SDR, PQ, HLG
    int wcg = 0;         // Auto, BT.709, BT.2020
};

// Everything the PAV-12G's status display shows: texts and colours of the
// picture's labels and of the labels beside the controls, the lock LEDs'
// pictures and which labels are shown. The panel paints it.
struct Pav12GStatusView
{
    // The inputs, over and beside the picture.
    StatusText sdiHdr, opticalHdr, sdiFormat, opticalFormat, sdiRate, opticalRate;
    QString sdiLed, opticalLed; // "ledbluedot", ...: the model images of the lock LEDs
    StatusText selectedInputImage;
    // The Input page.
    StatusText videoSource, colorSpace, rgbRange, switchOver, threeGbMode, bitDepth, videoFormat;
    // The output.
    StatusText lineRate, connect, outColorSpace, hdmiColorSpace, hdmiBitsPerPix, outBitDepth,
        hdmiFormat, whatDropped, hdmiColorRange, outColorRange, hdmiCrop, outCrop, hdmiProtocol,
        outProtocol, hdmi1420, outUhd;
    bool outputShown = false;  // the picture's output labels and the what-dropped text
    bool hdmi1420Shown = true; // not for a DVI output
    // Audio.
    StatusText audioSource, audioChannels, hdmiAudioCh, analogAudio, nonPcm, unsupported,
        pcmAudioIn, pcmAudioOut, pcmAudioOut2;
    // HDR.
    StatusText sdrHdr, colorimetry, metadata, pictureHdr;
    // Developer mode.
    bool developer = false;
    StatusText ddr;
};

// From the block's status values, as ParseHardwareStatusRegisters last found
// them, and its settings. developer: the run mode shows the line rate and the
// DDR calibration.
Pav12GStatusView DecodePav12GStatus(const CPav12G& block, const Pav12GSelects& selects,
                                    bool developer);

// An input's HDR: "<EOTF> / <colorimetry>": eotf 0 SDR, 1 HLG, 2 PQ, else
// Unk; color 0 BT.709 (BT.601 on a 270 Mb/s link, linkRate 1), 1 Color VANC
// Pkt, 2 BT.2020, 4 ICtCp, else Unk.
QString Pav12GGetInHdrString(int color, int eotf, int linkRate);
