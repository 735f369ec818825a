#pragma once

#include "base/vyrtypes.h"
#include "models/common/fieldblock.h"

// The settings and status of the extenders with an SDI output (RUK-PLUS,
// RUK-FIBR, JX-R-SDI): audio embedding and rate conversion, RGB range, PsF
// and the 3G level in bytes 3 and 4, and the input and output video the
// converter reports in status registers 5, 9 and 12. Each model has its own
// class so that a panel never takes another model's block for its own.
class CSdiOutExtenderBlock : public CFieldBlock
{
public:
    // Fills the status members from the 256-byte status image (register n at
    // index n); nothing for a null image.
    virtual void ParseHardwareStatusRegisters(const uint8* registers) = 0;

    // The audio input select: the item the audio settings stand for, and
    // the settings an item stands for (an unknown item as the first).
    virtual int AudioSelectIndex() const = 0;
    virtual void StoreAudioSelect(int index) = 0;

    int32 mSwEmbedG3G4 = 0;    // 0 SDI channels 1-8, 1 channels 9-16
    int32 mSwChPair10 = 0;     // the analog pair: 0 Ch 1-2 .. 3 Ch 7-8
    int32 mSwSourceSelect = 0; // 1 analog audio selected
    int32 mSwSrcBypass = 0;    // 0 sample-rate converted, 1 passed through
    int32 mSwSuppressEmb = 0;
    int32 mSwMuteAll = 0;
    int32 mRgbRange = 0;     // 0 Auto, 1 SMPTE, 2 Full
    int32 mEnablePtoPsF = 0; // progressive input sent as PsF
    int32 m3GMode = 0;       // 0 level A, 1 level B

    // Status, as the last parse left it.
    // Register 5: a protected input, its colour space and the lock LED.
    bool mInHdcp = false;
    int32 mInColorSpace = 0; // 0 RGB, 1 YCbCr 4:2:2, 2 YCbCr 4:4:4, 3 none
    int32 mLockState = 0;    // 0 red, 1 green, 2 amber, 3 left as it is
    // Registers 9 (input) and 12 (output): present, standard and rate code.
    bool mInVideoPresent = false;
    int32 mInVideoStandard = 0;
    int32 mInRateCode = 0;
    int32 mInFrameRate = 0; // the rate code when it names a rate (1..8), else 0
    bool mOutVideoPresent = false;
    int32 mOutVideoStandard = 0;
    int32 mOutRateCode = 0;
    int32 mOutFrameRate = 0;

protected:
    CSdiOutExtenderBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId, uint16 length,
                         CFieldTable fields);
};

// RUK-PLUS and RUK-FIBR: HDMI or DVI and analog audio in, with the EDID the
// converter presents to the source and frame-rate conversion; 32 bytes.
class CHdmiSdiExtenderBlock : public CSdiOutExtenderBlock
{
public:
    static constexpr uint16 kBlockSize = 32;

    void ParseHardwareStatusRegisters(const uint8* registers) override;
    // 0 "HDMI", 1 "Analog", 2 "Analog + HDMI", 3 "None".
    int AudioSelectIndex() const override;
    void StoreAudioSelect(int index) override;

    int32 mSwMuteHdmi = 0;
    int32 mFrc = 0;                 // 0 Off, 1 Fractional, 2 Integer
    int32 mEdidSampStr = 0;         // 0 the EDID offers YCbCr, 1 it does not
    int32 mEdidMaxAudioChannel = 0; // 0 two channels, 1 eight
    int32 mEdidFormat = 0;          // preferred format code, 0 Auto

    bool mInHdmi = false; // HDMI, else DVI

protected:
    CHdmiSdiExtenderBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// RUK-PLUS (module type 10).
class CRukPlus : public CHdmiSdiExtenderBlock
{
public:
    CRukPlus(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// RUK-FIBR (module type 26): the RUK-PLUS block of the fibre output.
class CRukFiber : public CHdmiSdiExtenderBlock
{
public:
    CRukFiber(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);
};

// JX-R-SDI (module type 20): HDBaseT in; 13 bytes.
class CJxRSdi : public CSdiOutExtenderBlock
{
public:
    static constexpr uint16 kBlockSize = 13;

    CJxRSdi(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId);

    void ParseHardwareStatusRegisters(const uint8* registers) override;
    // 0 "HDBaseT", 1 "None".
    int AudioSelectIndex() const override;
    void StoreAudioSelect(int index) override;

    int32 mSwMuteHdBaseT = 0;

    bool mInHdBaseT = false; // HDBaseT, else DVI
};

// The EDID's preferred format: the select's item (0 Auto .. 6 1920x1080p60)
// and the code the converter takes. A code no item writes shows as Auto.
int EdidFormatCode(int index);
int EdidFormatIndex(int code);
