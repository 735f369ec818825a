// The ZEB-4K panel's setting slots: each maps its control onto the block's
// code, sends the block at once and rearms the delayed second send.
#include "models/zeb4k/zeb4kpanel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <vector>

#include "models/zeb4k/zeb4kblock.h"
#include "models/zeb4k/zeb4kcodes.h"
#include "ui_zeb4kui.h"

using namespace Zeb4KCodes;

// Null without a connection or without a block of this model; the slots below then end without a
// write, so callers must test the result before use.
CZeb4K* Zeb4KPanel::WritableBlock() const
{
    return IsConnected() ? Block<CZeb4K>() : nullptr;
}

CProbedFpgaBlock* Zeb4KPanel::FpgaBlock() const
{
    return WritableBlock();
}

// The common path of the slots that set one field: the member pointer names it and the value goes
// in as given, with no range check. Unlike StoreAudio it does not compare with the present value,
// so a repeated choice still sends the block. WriteStoredChange deals with a refusal, so its
// result is dropped here.
void Zeb4KPanel::StoreAndWrite(int32 CZeb4K::*member, int value)
{
    if (CZeb4K* block = WritableBlock())
        WriteStoredChange(*block, [&] { block->*member = value; });
}

// Makes a change in the block, sends it with kStored, and keeps or undoes it as a whole. True
// means the change stays in the block: either the write succeeded, or the FPGA is silent and
// HoldsChangeForTheFpga agrees. Fields that belong together must be set inside one change, so that
// a failed write takes all of them back.
bool Zeb4KPanel::WriteStoredChange(CZeb4K& block, const std::function<void()>& change)
{
    // The copy has to be taken before change() runs, as it is what a refused write is restored
    // from.
    const std::vector<uint8> before = block.SettingsImage();
    change();
    if (WriteBlock(block, kStored) || (block.FpgaSilent() && HoldsChangeForTheFpga()))
    {
        StartRefreshWrite();
        return true;
    }
    // Nothing of a change not taken stays in the block, where the delayed
    // send or an audio store waiting for its pause would write it again;
    // the controls show the converter's settings again.
    block.RestoreSettings(before);
    UpdateUi();
    return false;
}

void Zeb4KPanel::StartRefreshWrite()
{
    // It repeats what the converter took already: its failure changes
    // nothing the user did, and is not said.
    mRefreshWrite->StartOwn(kRefreshDelayMs);
}

// The audio values go live into the FPGA; the whole block follows after
// the longer delay, so that a run of steps sends one block.
void Zeb4KPanel::StoreAudio(CZeb4K& block,
                            std::initializer_list<std::pair<int32 CZeb4K::*, int>> values)
{
    // One differing field is enough for the whole set to go, so a step that alters just the low
    // byte of an offset still carries the high part along.
    const bool changed =
        std::any_of(values.begin(), values.end(),
                    [&](const auto& set) { return block.*set.first != set.second; });
    // Equal values are dropped only while mShowingBlock is set; without it they go on to the write
    // even if nothing differs.
    if (mShowingBlock && !changed)
        return;
    const auto change = [&]
    {
        // The fields of a set change together, since an offset is split over two of them. The
        // lambda refers to the caller's list, which lives no longer than the call of StoreAudio.
        for (const auto& [member, value] : values)
            block.*member = value;
    };
    // Held for a silent FPGA, the change waits in the block and goes whole
    // once the FPGA answers: nothing of it is to be put back or stored now.
    const auto live = [&](unsigned own)
    { return WriteBlock(block, kLive | own) || (block.FpgaSilent() && HoldsChangeForTheFpga()); };
    if (mAudioChange->Run(block, change, live, mShowingBlock ? unsigned(kOwnWrite) : 0u))
    {
        // Success here may also mean a held change, because live counts that as true; the audio
        // change still waiting is then called off.
        if (block.FpgaSilent())
            mAudioChange->Cancel();
        return;
    }
    // The first frame taken and the second not: the registers run that half
    // of the change, and go back to the settings the converter keeps, owed
    // to it until it takes them.
    if (block.LiveFramesTaken() == 1)
        mAudioChange->PutBackPartTaken();
}

// The item index is itself the code, so the order of items in the control must match the block's
// codes. The same holds for the other slots that hand index straight to StoreAndWrite.
void Zeb4KPanel::Zeb4KSelectInGenlockSelect(int index)
{
    StoreAndWrite(&CZeb4K::mInGenlockSelect, index);
}

void Zeb4KPanel::Zeb4KSelectInGenlockFractionalRate(int index)
{
    StoreAndWrite(&CZeb4K::mInGenlockFractionalRate, index);
}

// The loss and mute-delay controls of the SDI output drive the system-wide
// settings.
void Zeb4KPanel::Zeb4KSelectOutSDIControlLossOfInput(int index)
{
    StoreAndWrite(&CZeb4K::mInSystemLossOfSignal, index);
}

// Goes through StoreAudio, so the value is written live first. The field keeps four bits: 15 stays
// 15, while 16 would become 0.
void Zeb4KPanel::Zeb4KSelectOutSDIControlAudioMuteDelay(int value)
{
    CZeb4K* block = WritableBlock();
    if (!block)
        return;
    StoreAudio(*block, {{&CZeb4K::mInSystemMuteDelay, value & 0x0F}});
}

// The items run against the codes: item 0 is stored as 2 and item 2 as 0.
void Zeb4KPanel::Zeb4KSelectScreenSaver(int index)
{
    StoreAndWrite(&CZeb4K::mScreenSaverControlScreenSaver, ScreenSaverCode(index));
}

void Zeb4KPanel::Zeb4KSelectDisplayIntensity(int index)
{
    StoreAndWrite(&CZeb4K::mScreenSaverControlDisplayIntensity, index);
}

void Zeb4KPanel::Zeb4KSelectScreenSaverTimeout(int index)
{
    StoreAndWrite(&CZeb4K::mScreenSaverControlTimeout, index);
}

void Zeb4KPanel::Zeb4KSelectInSDIBitDepth(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIBitDepth, DepthCode(index));
}

void Zeb4KPanel::Zeb4KSelectInSDIRGBRange(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIRGBRange, index);
}

void Zeb4KPanel::Zeb4KSelectInSDIColorSpace(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIColorSpace, index);
}

void Zeb4KPanel::Zeb4KSelectInSDIAudioSrc(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIAudioSrc, index);
}

void Zeb4KPanel::Zeb4KSelectInSDIAudioNonPCMProcessing(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIAudioNonPCMProcessing, index);
}

void Zeb4KPanel::Zeb4KSelectInSDIAudioUnsupportedNonPCMProcessing(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIAudioUnsupportedNonPCMProcessing, index);
}

void Zeb4KPanel::Zeb4KSelectInSDI3GBMode(int index)
{
    StoreAndWrite(&CZeb4K::mInSDI3GBMode, index);
}

void Zeb4KPanel::Zeb4KSelectInSDIVideoFormat(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIVideoFormat, index);
}

// Item 2 is stored as 3 and item 3 as 4, since code 2 has no item.
void Zeb4KPanel::Zeb4KSelectInSDITransfer(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIEOTF, InputTransferCode(index));
}

void Zeb4KPanel::Zeb4KSelectInSDIColorimetry(int index)
{
    StoreAndWrite(&CZeb4K::mInSDIColorimetry, InputColorimetryCode(index));
}

void Zeb4KPanel::Zeb4KSelectInHDMIAudioSrc(int index)
{
    StoreAndWrite(&CZeb4K::mInHDMIAudioSrc, index);
}

void Zeb4KPanel::Zeb4KSelectInHDMIAudioNonPCMProcessing(int index)
{
    StoreAndWrite(&CZeb4K::mInHDMIAudioNonPCMProcessing, index);
}

void Zeb4KPanel::Zeb4KSelectInHDMIAudioUnsupportedNonPCMProcessing(int index)
{
    StoreAndWrite(&CZeb4K::mInHDMIAudioUnsupportedNonPCMProcessing, index);
}

void Zeb4KPanel::Zeb4KSelectInHDMIRGBRange(int index)
{
    StoreAndWrite(&CZeb4K::mInHDMIRGBRange, index);
}

void Zeb4KPanel::Zeb4KSelectEDIDYCbCrSupport(int index)
{
    StoreAndWrite(&CZeb4K::mEDIDYCbCrSupport, index);
}

void Zeb4KPanel::Zeb4KSelectEDIDMaxAudioChannels(int index)
{
    StoreAndWrite(&CZeb4K::mEDIDMaxAudioChannels, index);
}

// Item 6 becomes code 7. The preferred-format slot sets the same field, so whichever of the two is
// used last decides the rate.
void Zeb4KPanel::Zeb4KSelectEDIDFrameRate(int index)
{
    StoreAndWrite(&CZeb4K::mEDIDFrameRate, EdidFrameRateCode(index));
}

// Sets raster and rate in one change, so that they travel in one block and a refused write
// restores both. Two calls of StoreAndWrite would first send the new raster with the old rate.
// Item 4, for example, sets format 6 and rate 1.
void Zeb4KPanel::Zeb4KSelectEDIDPreferredVideoFormat(int index)
{
    CZeb4K* block = WritableBlock();
    if (!block)
        return;
    const CEdidFormat format = EdidPreferredFormat(index);
    WriteStoredChange(*block,
                      [&]
                      {
                          block->mEDIDPreferredVideoFormat = format.mFormat;
                          block->mEDIDFrameRate = format.mRate;
                      });
}

void Zeb4KPanel::Zeb4KSelectInHDMITransfer(int index)
{
    StoreAndWrite(&CZeb4K::mInHDMIEOTF, InputTransferCode(index));
}

void Zeb4KPanel::Zeb4KSelectInHDMIColorimetry(int index)
{
    StoreAndWrite(&CZeb4K::mInHDMIColorimetry, InputColorimetryCode(index));
}

void Zeb4KPanel::Zeb4KSelectScalerFrameRate(int index)
{
    StoreAndWrite(&CZeb4K::mScalerFrameRate, index);
}

// Items 1 to 6 become the codes 3 to 8, and item 0 stays 0.
void Zeb4KPanel::Zeb4KSelectScalerPreferredVideoFormat(int index)
{
    StoreAndWrite(&CZeb4K::mScalerPreferredVideoFormat, ScalerFormatCode(index));
}

void Zeb4KPanel::Zeb4KSelectScalerSDAspectConvert(int index)
{
    StoreAndWrite(&CZeb4K::mScalerSDAspectConvert, index);
}

void Zeb4KPanel::Zeb4KSelectScalerSource(int index)
{
    StoreAndWrite(&CZeb4K::mScalerSource, index);
}

void Zeb4KPanel::Zeb4KSelectScalerSDUpFromSD(int index)
{
    StoreAndWrite(&CZeb4K::mScalerSDUpFromSD, index);
}

void Zeb4KPanel::Zeb4KSelectScalerDownToSD(int index)
{
    StoreAndWrite(&CZeb4K::mScalerDownToSD, index);
}

// Item 1 is stored as 3 and item 2 as 4; unlike on the inputs, an index outside the items is
// passed on unchanged.
void Zeb4KPanel::Zeb4KSelectOutHDMIHDRColorimetry(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIHDRColorimetry, OutputColorimetryCode(index));
}

void Zeb4KPanel::Zeb4KSelectOutHDMIHDREOTF(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIHDREotf, OutputTransferCode(index));
}

void Zeb4KPanel::Zeb4KSelectOutHDMIHDRDolbyVision(int value)
{
    StoreAndWrite(&CZeb4K::mOutHDMIHDRDolbyVision, value);
}

// The slot takes no argument and reads the box itself, so it must run after the box has changed
// state.
void Zeb4KPanel::Zeb4KSelectOutSDIControlPtoPsF()
{
    StoreAndWrite(&CZeb4K::mOutSDIControlPtoPsF, Ui().mSDIOutPtoPSFCheckBox->isChecked() ? 1 : 0);
}

void Zeb4KPanel::Zeb4KSelectOutSDIControl3GMode(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControl3GMode, index);
}

// Item 0 is stored as 1, as this setting counts from 1; the HDMI output's pad/crop further down
// stores its index as it is.
void Zeb4KPanel::Zeb4KSelectOutSDIControlPadCrop(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControlPadCrop, SdiPadCropCode(index));
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlSDIOut2Loop()
{
    StoreAndWrite(&CZeb4K::mOutSDIControlSDIOut2Loop,
                  Ui().mSDIOutSDI2LoopCheck->isChecked() ? 1 : 0);
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlSource(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControlSource, index);
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlBitDepth(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControlBitDepth, DepthCode(index));
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlRGBRange(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControlRGBRange, index);
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlHDMIAudioAssign(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControlHDMIAudioAssign, index);
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlColorSpace(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIControlColorSpace, index);
}

void Zeb4KPanel::Zeb4KSelectOutSDIControlAudioOffset(double frames)
{
    CZeb4K* block = WritableBlock();
    if (!block)
        return;
    const int count = AudioOffsetCount(frames);
    // The box shows what the converter gets (7.03 becomes 7.0).
    const QSignalBlocker quiet(Ui().mSDIOutAudioOffsetSpinBox);
    // Setting the value would emit valueChanged for a correction the user did not make; the
    // blocker keeps the box quiet until the slot ends.
    Ui().mSDIOutAudioOffsetSpinBox->setValue(count * kAudioOffsetStep);
    // The count is cut into a low byte and a high nibble: 100 frames are 1600, or 0x640, stored as
    // 0x40 and 0x06. Both go in one call, since either alone would give another offset.
    StoreAudio(*block, {{&CZeb4K::mOutSDIControlAudioOffsetLow, count & 0xFF},
                        {&CZeb4K::mOutSDIControlAudioOffsetHigh, (count >> 8) & 0x0F}});
}

void Zeb4KPanel::Zeb4KSelectOutSDITransfer(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIHDREotf, OutputTransferCode(index));
}

void Zeb4KPanel::Zeb4KSelectOutSDIHDRColorimetry(int index)
{
    StoreAndWrite(&CZeb4K::mOutSDIHDRColorimetry, OutputColorimetryCode(index));
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlPadCrop(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlPadCrop, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlSource(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlSource, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlBitsPerPixel(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlBitsPerPixel, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlRGBRange(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlRGBRange, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlColorSpace(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlColorSpace, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlLossOfInput(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlLossOfInput, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlHDMI_DVI(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlHDMI_DVI, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlHDMIVersion(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlHDMIVersion, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioSelect(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlAudioSelect, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioChannelCount(int index)
{
    StoreAndWrite(&CZeb4K::mOutHDMIControlAudioChannelCount, index);
}

void Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioMuteDelay(int value)
{
    CZeb4K* block = WritableBlock();
    if (!block)
        return;
    StoreAudio(*block, {{&CZeb4K::mOutHDMIControlAudioMuteDelay, value & 0x0F}});
}

// Unlike the SDI box, this one shows the capped value at the next refresh.
void Zeb4KPanel::Zeb4KSelectOutHDMIControlAudioOffset(double frames)
{
    CZeb4K* block = WritableBlock();
    if (!block)
        return;
    const int count = AudioOffsetCount(frames);
    // Split as for the SDI output: 20 frames are 320, or 0x140, stored as 0x40 and 0x01.
    StoreAudio(*block, {{&CZeb4K::mOutHDMIControlAudioOffsetLow, count & 0xFF},
                        {&CZeb4K::mOutHDMIControlAudioOffsetHigh, (count >> 8) & 0x0F}});
}
