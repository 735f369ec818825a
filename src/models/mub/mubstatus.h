#pragma once

#include "base/vyrtypes.h"

// What the MUB2 and MUB3 report in status registers 13 to 47, decoded from
// the register image. The twins keep the output colour space, frame rate and
// standard in different registers, and only the MUB2 reports a geometry code.
struct CMubStatus
{
    // Registers 13 and 15: the SDI input's frame-rate and format codes, its
    // "2K" flag and whether it is present.
    int32 mInputRate = 0;
    int32 mInputFormat = 0;
    bool mInputTwoK = false;
    bool mInputPresent = false;
    // Register 20: the output flag (the converter's own choices show blue
    // while it is set, dark red while not) and the HDMI audio it chose
    // (eight channels, else two).
    bool mOutputOk = false;
    bool mOutputEightChannels = false;
    // Registers 45 and 46: protocol (2 DVI, else HDMI), deep colour (2 on),
    // RGB range (2 full) and scaling (2 scale, else 1:1).
    int32 mProtocol = 0;
    int32 mDeepColour = 0;
    int32 mRange = 0;
    int32 mScaling = 0;
    // The output colour space (2 444 RGB, 3 444 YCbCr, else 422 YCbCr), and
    // the output frame-rate and standard codes: MUB2 registers 45 and 47,
    // MUB3 registers 20 and 22.
    int32 mColourSpace = 0;
    int32 mOutputRate = 0;
    int32 mOutputStandard = 0;
    // MUB2 register 24: the output geometry code (0 on the MUB3).
    int32 mGeometry = 0;

    // From a register image of at least 48 bytes.
    static CMubStatus ParseMub2(const uint8* registers);
    static CMubStatus ParseMub3(const uint8* registers);
};
