// ScanPanel: the output format, the genlock and its delays, the filters
// and the audio controls; every change goes live and is stored after a pause
// (ChangeLive), and a handler shows only what follows a change taken.
#include "models/scan/scanpanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <initializer_list>

#include "models/common/statustext.h"
#include "models/scan/scanblock.h"
#include "models/scan/scanpanelparts.h"
#include "models/scan/scanstatus.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

using namespace ScanPanelParts;

// ---------------------------------------------------------------- output, genlock, audio

void ScanPanel::SelectSdiOutFormat(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    const QRect data = mW.mOutVideoFormatComboBox->itemData(index).toRect();
    // The item data carries two small codes: x goes into bits 4 to 6 and y into bits 0 to 3. An
    // item with x 2 and y 5 gives 0x25.
    const int32 format = uint8((data.x() & 0x07) << 4 | (data.y() & 0x0F));
    // The region choice is made again on the new raster, and the format goes
    // live with its first frame; a frame not taken puts the format back.
    block->mSdiOutVideoCtrl = format;
    // The format is already in the block here, so the region choice works against the new raster.
    // A refused change or a lost link ends the handler before the output region is computed.
    if (!SelectRoiConstraints(CurrentRegionCode(), false) || LinkLost())
        return;

    // Fit 4 is Variable, where the output region is the user's own, so the mapping starts from the
    // stored output region. The other fits derive it from the input region.
    const int fit = mW.mOutFitComboBox->currentIndex();
    const bool variable = fit == 4;
    QRect out;
    CalcOutputMapping(fit, variable ? block->mOutputHStartOffset : block->mInputHStartOffset,
                      variable ? block->mOutputVStartOffset : block->mInputVStartOffset,
                      variable ? block->mOutputActivePixels : block->mInputActivePixels,
                      variable ? block->mOutputActiveLines : block->mInputActiveLines, data.width(),
                      data.height(), out);
    // The format is set again together with the mapped region, so that one change carries both and
    // the region is not sent apart from the raster it was computed for.
    if (!ChangeLive(
            [format, out](CScanBlock& b)
            {
                b.mSdiOutVideoCtrl = format;
                b.mOutputHStartOffset = uint16(out.left());
                b.mOutputVStartOffset = uint16(out.top());
                b.mOutputActivePixels = uint16(out.width());
                b.mOutputActiveLines = uint16(out.height());
            }))
        return;
    // Both pictures need the new raster before UpdateOutProxy, because ShowRegion cuts the shown
    // region to the picture's raster. With the old size still set, a 1920 wide region on a 1280
    // raster would be shown, and perhaps remembered, as 1280.
    mOutProxy->SetScreenSize(data.width(), data.height());
    mImageOutProxy->SetScreenSize(data.width(), data.height());
    UpdateOutProxy();
    if (LinkLost())
        return;
    UpdateUi();
}

void ScanPanel::SelectGenlock(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    const int code = mW.mOutGenlockComboBox->itemData(index).toInt();
    // Only bits 1 and 2 hold the genlock code; the rest of the byte is kept. With 0x03 stored and
    // code 2 chosen, clearing leaves 0x01 and the result is 0x05.
    if (ChangeLive([code](CScanBlock& b)
                   { b.mGenLockCtrl = uint8((b.mGenLockCtrl & ~0x06) | (code & 0x03) << 1); }))
        TryHVDelayEnable();
}

// Reads the signal register anew before the delay controls are drawn, for callers that have no
// fresh reading. ShowGenlockStatus has one from its own pass and goes straight to
// ShowDelayAvailability.
void ScanPanel::TryHVDelayEnable()
{
    if (!ScanBlock())
        return;
    // A failed read keeps the delay controls as they were.
    if (StatusImage().Peek(SignalRegister()) == CCmdEngine::kOk)
        ShowDelayAvailability();
}

// Works from the status fields as last read, so callers come here only after a successful read.
// The genlock counts as off in one of two ways: where the delays are for the reference input only,
// any code but 2 is off; otherwise codes 1 and 3 are off, since both set bit 1 of the control
// byte.
void ScanPanel::ShowDelayAvailability()
{
    const CScanBlock* block = ScanBlock();
    if (!block)
        return;
    const int32 lock = StatusFields().mGenlockState;
    // Only a reference the delays apply to shows them.
    const bool genlockOff = mModel.mDelaysOnlyForRefIn ? ((block->mGenLockCtrl >> 1) & 0x03) != 2
                                                       : (block->mGenLockCtrl & 0x02) != 0;
    const int32 blocking = mModel.mLockBitsBlockingDelays;
    // All the model's blocking bits must be set together to block. With a mask of 0x03, a lock
    // state of 0x01 leaves the delays enabled and 0x03 disables them.
    const bool blocked = (lock & blocking) == blocking || genlockOff;
    QString text = blocked ? tr("Reference is incompatible with the Output Format") : QString();
    // A missing reference replaces the text about incompatibility, and is reported even when the
    // lock bits block nothing.
    if (ReferencePresence() == 0)
        text = tr("No reference present");
    PaintStatus(mW.mOutHVDelayStatusLabel, text, kStatusDarkRed);
    mW.mOutHVDelayStatusLabel->setHidden(genlockOff);
    for (QWidget* control : std::initializer_list<QWidget*>{
             mW.mOutHDelaySlider, mW.mOutHDelaySpinner, mW.mOutVDelaySlider, mW.mOutVDelaySpinner})
    {
        control->setEnabled(!blocked);
        control->setHidden(genlockOff);
    }
    for (QLabel* label : {mW.mOutHDelayLabel, mW.mOutVDelayLabel})
    {
        SetEnableColor(label, !blocked);
        label->setHidden(genlockOff);
    }
}

// The slider counts steps while the spinner holds the delay itself: with a step of 4, a delay of
// 12 puts the slider at 3. The slider is set with its signals blocked, so that showing a delay
// does not start another write.
void ScanPanel::UpdateHDelay(int value)
{
    const int position = value / mModel.mHDelayStep;
    if (mW.mOutHDelaySlider->value() != position)
    {
        const QSignalBlocker block(mW.mOutHDelaySlider);
        mW.mOutHDelaySlider->setValue(position);
    }
    SetIfDifferent(mW.mOutHDelaySpinner, value);
}

// The vertical delay has no step, so slider and spinner hold the same number.
void ScanPanel::UpdateVDelay(int value)
{
    if (mW.mOutVDelaySlider->value() != value)
    {
        const QSignalBlocker block(mW.mOutVDelaySlider);
        mW.mOutVDelaySlider->setValue(value);
    }
    SetIfDifferent(mW.mOutVDelaySpinner, value);
}

void ScanPanel::SelectOutHDelay(int value)
{
    // To the nearest step, half a step rounding up.
    const int step = mModel.mHDelayStep;
    // With a step of 4, a typed 5 becomes (5 + 2) / 4 * 4 = 4 and a typed 6 becomes 8. The step
    // must not be 0. Once the change is taken, UpdateHDelay puts the rounded value back into the
    // spinner.
    WriteHDelay((value + step / 2) / step * step);
}

void ScanPanel::SelectOutHDelayPosition(int position)
{
    WriteHDelay(position * mModel.mHDelayStep);
}

// Expects a multiple of the step, which both callers provide. The controls follow only when the
// change is taken, and UpdateHDelay then brings the slider and the spinner into line, whichever of
// them was moved.
void ScanPanel::WriteHDelay(int value)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    if (ChangeLive([value](CScanBlock& b) { b.mHorizontalDelay = uint16(value); }))
        UpdateHDelay(value);
}

void ScanPanel::SelectOutVDelay(int value)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    if (ChangeLive([value](CScanBlock& b) { b.mVerticalDelay = uint16(value); }))
        UpdateVDelay(value);
}

void ScanPanel::UpdateGenlockTab()
{
    CScanBlock* block = ScanBlock();
    if (!block)
        return;
    {
        const QSignalBlocker blockCombo(mW.mOutGenlockComboBox);
        // A code without an item makes findData return -1, which leaves the box with no selection
        // instead of a wrong one.
        mW.mOutGenlockComboBox->setCurrentIndex(
            mW.mOutGenlockComboBox->findData(int((block->mGenLockCtrl >> 1) & 0x03)));
    }
    // This reads from the device and can lose the link, hence the check before the rest of the tab
    // is refreshed.
    TryHVDelayEnable();
    if (LinkLost())
        return;

    // The box shows the opposite of the field: checked means mSharpBlanking is false. Equal values
    // therefore mean the two are out of step.
    if (mW.mSharpBlankingCheckBox->isChecked() == block->mSharpBlanking)
    {
        const QSignalBlocker blockBox(mW.mSharpBlankingCheckBox);
        mW.mSharpBlankingCheckBox->setChecked(!block->mSharpBlanking);
    }
    mW.mSharpBlankingCheckBox->setText(block->mSharpBlanking ? tr("Off") : tr("On"));
    {
        const QSignalBlocker blockBox(mW.mFlickerFilteringCheckBox);
        mW.mFlickerFilteringCheckBox->setChecked(block->mFlickerFiltering);
    }
    mW.mFlickerFilteringCheckBox->setText(block->mFlickerFiltering ? tr("On") : tr("Off"));

    int hMax = 0;
    int vMax = 0;
    if (CScanBlock::DelayMaxima(block->mSdiOutVideoCtrl, hMax, vMax))
    {
        const int step = mModel.mHDelayStep;
        // The top is cut to a whole number of steps so that slider and spinner end at the same
        // delay. With a step of 4, a maximum of 2199 becomes 2196 and the slider ends at 549.
        hMax -= hMax % step;
        {
            // Lowering a maximum below the current value makes Qt move the value and signal it.
            // The blockers on all four controls keep that clamped value from being taken for the
            // user's choice.
            const QSignalBlocker blockSlider(mW.mOutHDelaySlider);
            mW.mOutHDelaySlider->setMaximum(hMax / step);
        }
        {
            const QSignalBlocker blockSpin(mW.mOutHDelaySpinner);
            mW.mOutHDelaySpinner->setMaximum(hMax);
        }
        {
            const QSignalBlocker blockSlider(mW.mOutVDelaySlider);
            mW.mOutVDelaySlider->setMaximum(vMax);
        }
        {
            const QSignalBlocker blockSpin(mW.mOutVDelaySpinner);
            mW.mOutVDelaySpinner->setMaximum(vMax);
        }
        const int hValue = block->mHorizontalDelay > hMax ? 0 : block->mHorizontalDelay;
        const int vValue = block->mVerticalDelay > vMax ? 0 : block->mVerticalDelay;
        // A delay beyond the format's top goes to 0: the horizontal one and
        // then the vertical one, each in a frame of its own.
        if ((hValue != block->mHorizontalDelay || vValue != block->mVerticalDelay) &&
            IsConnected() &&
            !ChangeLive({[hValue](CScanBlock& b) { b.mHorizontalDelay = uint16(hValue); },
                         [vValue](CScanBlock& b) { b.mVerticalDelay = uint16(vValue); }}))
            return;
        // Without a connection nothing is written: a delay beyond the top is then shown as 0 while
        // the block keeps its old value.
        UpdateHDelay(hValue);
        UpdateVDelay(vValue);
        return;
    }
    // Without maxima for this format the controls keep their earlier limits and the stored delays
    // are shown unchanged.
    UpdateHDelay(block->mHorizontalDelay);
    UpdateVDelay(block->mVerticalDelay);
}

void ScanPanel::SelectSmpteRange(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    ChangeLive([index](CScanBlock& b) { b.mIsSmpte = index == 1; });
}

void ScanPanel::CheckSharpBlanking(int state)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    // The field is the inverse of the box, as in UpdateGenlockTab: an unchecked box stores true.
    if (ChangeLive([state](CScanBlock& b) { b.mSharpBlanking = state == 0; }))
        mW.mSharpBlankingCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
}

void ScanPanel::CheckFlickerFiltering(int state)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    if (ChangeLive([state](CScanBlock& b) { b.mFlickerFiltering = state != 0; }))
        mW.mFlickerFilteringCheckBox->setText(state != 0 ? tr("On") : tr("Off"));
}

void ScanPanel::SelectAudio(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    // The source is spread over bits 0x80, 0x40 and 0x04. The cases touch only these, so the
    // analog map in 0x18 and the HDMI conversion in 0x02 survive a change of source.
    uint8 audio = block->mAudioControl;
    switch (index)
    {
    case 1:
        audio = uint8((audio & ~0x80) | 0x44);
        break;
    case 2:
        audio = uint8((audio & ~0xC0) | 0x04);
        break;
    case 3:
        // Bits 0x40 and 0x04 stay as the previous source left them. GetAudioSelectIndex allows for
        // this by testing 0x80 first.
        audio |= 0x80;
        break;
    default:
        audio &= uint8(~0xC4);
        break;
    }
    ChangeLive([audio](CScanBlock& b) { b.mAudioControl = audio; });
}

void ScanPanel::SelectAnalogMap(int index)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    // The map sits in bits 3 and 4: index 2 is stored as 0x10.
    ChangeLive([index](CScanBlock& b)
               { b.mAudioControl = uint8((b.mAudioControl & ~0x18) | (index & 0x03) << 3); });
}

void ScanPanel::HdmiAudioConversion(bool checked)
{
    CScanBlock* block = ScanBlock();
    // Switching a radio pair unchecks one button as it checks the other. Ignoring the unchecked
    // call gives one change per switch.
    if (!checked || !block || !IsConnected())
        return;
    const Pass pass(*this);
    const bool passThrough = !mW.mAudioHDMIConvRadio1->isChecked();
    ChangeLive([passThrough](CScanBlock& b)
               { b.mAudioControl = uint8((b.mAudioControl & ~0x02) | (passThrough ? 0x02 : 0)); });
}

int ScanPanel::GetAudioSelectIndex() const
{
    const CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return 0;
    const uint8 audio = block->mAudioControl;
    // The order of the tests matters: 0xC4 is source 3 although it also holds the bits of source
    // 1, and 0x44 must be recognised before the lone 0x04 of source 2.
    if (audio & 0x80)
        return 3;
    if ((audio & 0x44) == 0x44)
        return 1;
    if (audio & 0x04)
        return 2;
    return 0;
}

void ScanPanel::UpdateAudioTab()
{
    const CScanBlock* block = ScanBlock();
    if (!block)
        return;
    const int source = GetAudioSelectIndex();
    if (mW.mAudioInputSelectComboBox && mW.mAudioInputSelectComboBox->currentIndex() != source)
        mW.mAudioInputSelectComboBox->setCurrentIndex(source);
    const int map = (block->mAudioControl >> 3) & 0x03;
    if (mW.mAudioAnalogOutMapComboBox && mW.mAudioAnalogOutMapComboBox->currentIndex() != map)
        mW.mAudioAnalogOutMapComboBox->setCurrentIndex(map);
    const bool passThrough = (block->mAudioControl & 0x02) != 0;
    // Shown only: the converter holds the value already.
    if (mW.mAudioHDMIConvRadio2 && mW.mAudioHDMIConvRadio2->isChecked() != passThrough)
    {
        // Checking one button unchecks the other, so both are silenced; otherwise
        // HdmiAudioConversion could send the value back.
        const QSignalBlocker quiet1(mW.mAudioHDMIConvRadio1);
        const QSignalBlocker quiet2(mW.mAudioHDMIConvRadio2);
        (passThrough ? mW.mAudioHDMIConvRadio2 : mW.mAudioHDMIConvRadio1)->setChecked(true);
    }
}

// Returns false when the link was lost on the way, so that the caller can stop. The two genlock
// labels get the same colour.
bool ScanPanel::ShowGenlockStatus(QLabel* refLabel, QLabel* lockLabel, const VikStatus& status,
                                  const ScanPassReads& reads)
{
    PaintStatus(refLabel, status.mRefText, BlueOrDarkRed(status.mRefPresent));
    SetTextIfChanged(mW.mOutGenlockComboBoxStatusLabel, status.mGenlockText);
    SetTextIfChanged(lockLabel, status.mGenlockImageText);
    // A failed read keeps the delay controls as they were.
    if (reads.mDelay)
        ShowDelayAvailability();
    if (LinkLost())
        return false;
    // Beside the genlock control: locked as asked is as it should be.
    const bool locked = !status.mGenlockWarning;
    const StatusColour lockColour = AgreeingStatus(status.mGenlockSource == 0, locked, locked);
    for (QLabel* label : {mW.mOutGenlockComboBoxStatusLabel, lockLabel})
        SetStatusColor(label, lockColour);
    return true;
}
