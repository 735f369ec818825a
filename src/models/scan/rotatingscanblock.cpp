/*
 * Turns the picture options of a rotating scan converter into register bytes and back, and saves
 * and loads the settings that need more than the field table. The setters, the getters for the
 * controls and the byte conversion share mRotation, mFrameDelay, the two flips and
 * mSwStateSelect2, so a change to one must keep the others consistent. Pack and Unpack let the
 * table handle its rows first, then deal by hand with bits that share a byte with other fields.
 */
#include "models/scan/rotatingscanblock.h"

#include <QSettings>

#include <algorithm>
#include <iterator>

#include "protocol/commprotocol.h"
#include "protocol/interfacedefinition.h"

namespace
{
constexpr int kFrameDelayChoice = 0x01;
constexpr int kHalfTurn = 0x02;
constexpr const char* kSaveRoiKey = "_saveRoi";
constexpr const char* kSaveRoiName = "Input > Auto Bypass Mode";
} // namespace

CRotatingScanBlock::CRotatingScanBlock(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId,
                                       uint16 size, CFieldTable fields,
                                       uint8 swStateSelect2ReadMask, CFieldChoices genlockSources)
    : CScanBlock(engine, fpgaId, blockId, size, fields),
      mSwStateSelect2ReadMask(swStateSelect2ReadMask), mGenlockSources(genlockSources)
{
    ClearToFactoryDefaults();
}

// Index 2 on a plain picture inverts both flips and sets bit 1, so RotationIndex gives 2 while
// FlipChoice still reports both mirrors as off. Bit 1 guards the inversion: choosing 180 degrees
// twice does not invert a second time, and leaving it inverts back once.
void CRotatingScanBlock::SetRotation(int index)
{
    auto undoHalfTurn = [this]
    {
        if (mSwStateSelect2 & kHalfTurn)
        {
            mHorizontalFlip = !mHorizontalFlip;
            mVerticalFlip = !mVerticalFlip;
            mSwStateSelect2 &= ~kHalfTurn;
        }
    };
    switch (index)
    {
    case 0:
        mRotation = 0;
        mFrameDelay = (mSwStateSelect2 & kFrameDelayChoice) != 0;
        undoHalfTurn();
        break;
    case 1:
        // Code 2 alone: the frame delay would turn it into code 3.
        mRotation = 2;
        mFrameDelay = false;
        undoHalfTurn();
        break;
    case 2:
        mRotation = 0;
        if (!(mSwStateSelect2 & kHalfTurn))
        {
            mHorizontalFlip = !mHorizontalFlip;
            mVerticalFlip = !mVerticalFlip;
            mSwStateSelect2 |= kHalfTurn;
        }
        break;
    case 3:
        // Code 3 has bit 0 set itself, so Pack sets the shared bit whatever mFrameDelay holds.
        mRotation = 3;
        undoHalfTurn();
        break;
    default:
        break;
    }
}

void CRotatingScanBlock::SetFrameDelayChoice(bool on)
{
    mSwStateSelect2 =
        on ? mSwStateSelect2 | kFrameDelayChoice : mSwStateSelect2 & ~kFrameDelayChoice;
    // Only with nothing turned or mirrored; otherwise the choice waits in
    // bit 0, so a quarter turn never goes out as code 3.
    if ((mRotation == 0 || mRotation == 1) && !mVerticalFlip && !mHorizontalFlip &&
        !(mSwStateSelect2 & kHalfTurn))
    {
        mFrameDelay = on;
        mRotation = 0;
    }
}

// While a half turn is active the stored flip is the inverse of the user's choice: ticking a
// mirror at 180 degrees clears that flip, unticking it sets it. FlipChoice undoes the same
// inversion.
void CRotatingScanBlock::SetFlipChoice(bool horizontal, bool on)
{
    bool& flip = horizontal ? mHorizontalFlip : mVerticalFlip;
    const bool halfTurn = (mSwStateSelect2 & kHalfTurn) != 0;
    flip = on != halfTurn;
    if (!on && (mRotation == 0 || mRotation == 1) && !mVerticalFlip && !mHorizontalFlip &&
        !halfTurn)
    {
        // The user's frame-delay choice comes back once nothing is mirrored.
        mFrameDelay = (mSwStateSelect2 & kFrameDelayChoice) != 0;
        mRotation = 0;
    }
}

int CRotatingScanBlock::RotationIndex() const
{
    if (mRotation == 2)
        return 1;
    if (mRotation == 3)
        return 3;
    return (mSwStateSelect2 & kHalfTurn) ? 2 : 0;
}

bool CRotatingScanBlock::FlipChoice(bool horizontal) const
{
    return (horizontal ? mHorizontalFlip : mVerticalFlip) != ((mSwStateSelect2 & kHalfTurn) != 0);
}

bool CRotatingScanBlock::FrameDelayInEffect() const
{
    return mRotation == 2 || mRotation == 3 || (mSwStateSelect2 & kHalfTurn) != 0 ||
           mVerticalFlip || mHorizontalFlip || mFrameDelay;
}

void CRotatingScanBlock::Pack(uint8* bytes) const
{
    CFieldBlock::Pack(bytes);
    PackDelayAndTiming(bytes);
    // The table's bits are already in these bytes, hence the OR. The masks keep the echoed bits in
    // mRoiCtrl and mGenLockCtrl from overriding mSaveRoi and mRoiEdgeFiltering.
    bytes[12] |= uint8(mRoiCtrl & ~0x20);
    bytes[17] |= uint8(mGenLockCtrl & 0x7E);
    bytes[20] |= uint8((mRotation & 0x02) << 2);
    if (mFrameDelay || (mRotation & 0x01) != 0)
        bytes[20] |= 0x04;
}

void CRotatingScanBlock::Unpack(const uint8* bytes)
{
    CFieldBlock::Unpack(bytes);
    UnpackDelayAndTiming(bytes);
    mRoiCtrl = bytes[12];
    mGenLockCtrl = bytes[17] & 0x7F;
    // In byte 20, 0x04 reads as rotation 1 with the delay on, 0x08 as rotation 2 and 0x0C as
    // rotation 3 with mFrameDelay set too. That is why the setters treat rotation 1 as not turned.
    mFrameDelay = (bytes[20] & 0x04) != 0;
    mRotation = (bytes[20] >> 2) & 0x03;
    mSwStateSelect2 = bytes[22] & mSwStateSelect2ReadMask;
}

bool CRotatingScanBlock::ReadMeasuredImage(const CCommProtocol& protocol, uint8* live, uint8 size,
                                           uint8 address)
{
    // Register 25's value means nothing here; the converter wants it read.
    uint8 probe = 0;
    protocol.ReadDeviceDataImmediate(kSPIControl, mFPGAID, kProbeAddress, &probe, 1);
    if (protocol.ReadDeviceDataImmediate(kSPIControl, mFPGAID, address, live, size) != 0)
        return false;
    // The image must be at least 14 bytes long, as the processing limit is read from byte 13.
    std::copy(live, live + kTimingSize, mLiveInputTiming.begin());
    ReadStatusFields(*this, kRotatingMeasuredRows, live);
    return true;
}

int CRotatingScanBlock::StreamOut(CCommProtocol& protocol) const
{
    return StreamOut(protocol, false);
}

void CRotatingScanBlock::StreamOutFPGA(CCommProtocol& protocol) const
{
    StreamOut(protocol, true);
}

int CRotatingScanBlock::StreamOut(CCommProtocol& protocol, bool live) const
{
    const std::vector<uint8> bytes = Pack();
    return WriteImage(protocol, live, bytes.data(), BlockLength());
}

bool CRotatingScanBlock::Save(QSettings& settings) const
{
    CFieldBlock::Save(settings);
    settings.setValue(QLatin1String(kSaveRoiKey), mSaveRoi ? 1 : 0);
    SaveTiming(settings);
    return true;
}

void CRotatingScanBlock::LoadOwnKeys(QSettings& settings)
{
    // Read as a boolean: "true" and "false" count as well as 1 and 0.
    if (CountPresetKey(settings, QLatin1String(kSaveRoiKey), kSaveRoiName))
        mSaveRoi = settings.value(QLatin1String(kSaveRoiKey)).toBool();
    LoadTiming(settings);
    // The panel's next full refresh sees this flag, clears it and updates both picture proxies.
    mPresetLoaded = true;
}

// Codes 5, 6 and 9 are not in the list, although the panel can still decode them when a converter
// reports them.
bool CRotatingScanBlock::IsRegionCode(int32 code) const
{
    return std::find(std::begin(kRegionCodes), std::end(kRegionCodes), code) !=
           std::end(kRegionCodes);
}

void CRotatingScanBlock::KeepOfferedValues(const QSettings& settings)
{
    // The table row accepts 0 to 127, so a source this model lacks gets past it: 0x05, for
    // example, carries source 2.
    CScanBlock::KeepOfferedValues(settings);
    // The list shows the source in bits 1-2; the bits above go as they stand.
    if (!mGenlockSources.Holds((mGenLockCtrl >> 1) & 0x03))
        ReplacePresetValues(settings, {"_genLockCtrl"});
}
