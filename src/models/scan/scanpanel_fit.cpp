// ScanPanel: the region choice and the fit, the two modes the converter
// keeps, each following the other out of Auto and back, and the rasters and
// output mapping they are computed with (the arithmetic is ScanGeometry's).
#include "models/scan/scanpanel.h"

#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>

#include "models/scan/scanblock.h"
#include "models/scan/scangeometry.h"
#include "models/scan/scanpanelparts.h"
#include "models/scan/scanshared.h"
#include "widgets/scanhelpers.h"
#include "widgets/vyrcombobox.h"

using namespace ScanPanelParts;

namespace
{

// The last re-fitted region choice, process-wide: one for the panels that
// re-fit only for a fixed aspect, one for those that re-fit for every mode.
int lastRefitFixedAspect = 0;
int lastRefitEveryMode = 0;

} // namespace

// ---------------------------------------------------------------- rasters

void ScanPanel::SelectOutputFormatOf(uint8 sdiOutVideoCtrl)
{
    VyrComboBox* formats = mW.mOutVideoFormatComboBox;
    const int rasterClass = (sdiOutVideoCtrl >> 4) & 0x07;
    const int rate = sdiOutVideoCtrl & 0x0F;
    int match = -1;
    for (int i = 0; i < formats->count() && match < 0; ++i)
    {
        const QRect data = formats->itemData(i).toRect();
        if (data.x() == rasterClass && data.y() == rate)
            match = i;
    }
    if (match >= 0 && match == formats->currentIndex())
        UpdateOutProxy();
    else if (match >= 0)
        formats->setCurrentIndex(match);
}

void ScanPanel::GetOutputVideo(int& width, int& height) const
{
    const CScanBlock* block = ScanBlock();
    const QSize raster =
        ScanGeometry::RasterOfClass(block ? (block->mSdiOutVideoCtrl >> 4) & 0x07 : 4);
    width = raster.width();
    height = raster.height();
}

bool ScanPanel::IsHwOut709() const
{
    const CScanBlock* block = ScanBlock();
    return !block || (block->mSdiOutVideoCtrl & 0x60) != 0x20;
}

QSize ScanPanel::CurrentInputRaster()
{
    int w = 0;
    int h = 0;
    return GetCurrentInputVideo(w, h) ? QSize(w, h) : QSize();
}

int ScanPanel::OutputRasterClass() const
{
    const CScanBlock* block = ScanBlock();
    return block ? (block->mSdiOutVideoCtrl >> 4) & 0x07 : 4;
}

void ScanPanel::CalcOutputMapping(int fit, int x, int y, int w, int h, int rasterW, int rasterH,
                                  QRect& out)
{
    // Only the fits that correct for non-square pixels ask for the input.
    const QSize input = fit == 0 || fit == 1 ? CurrentInputRaster() : QSize();
    ScanGeometry::CalcOutputMapping(fit, QRect(x, y, w, h), QSize(rasterW, rasterH), input,
                                    OutputRasterClass(), out);
}

// ---------------------------------------------------------------- selection and fit

void ScanPanel::SelectRoiConstraintSlot(int index)
{
    mUserChanged = true;
    SelectRoiConstraints(index, true);
}

void ScanPanel::SelectRoiFitSlot(int index)
{
    mUserChanged = true;
    SelectRoiFit(index, true);
}

bool ScanPanel::SelectRoiConstraints(int index, bool user)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return true;
    TryLock lock(mRoiComboLock);
    if (!lock.Locked())
        return true;
    const Pass pass(*this);
    ScanShared& shared = ScanShared::Instance();
    int code = RegionCode(index);
    ShowRegionToolTips(code);

    // The converter is asked whether it is still there.
    PeekInputMatch();
    if (LinkLost())
        return true;

    const QRect data = RegionOfCode(code);
    const RoiConstrain mode = RoiConstrain(data.x());
    QSize size = data.size();
    if (IsOutputRasterCode(code))
        GetOutputVideo(size.rwidth(), size.rheight());
    QSize previousAspect;
    const RoiConstrain previousMode =
        mInProxy->GetContrain(&previousAspect.rwidth(), &previousAspect.rheight());
    const int refitKey = RegionRefitKey();

    int x = block->mInputHStartOffset;
    int y = block->mInputVStartOffset;
    int w = block->mInputActivePixels;
    int h = block->mInputActiveLines;
    if (previousMode == kRoiConstrain_None && user)
        UpdateFromPreferences(mode, x, y, w, h);
    const QSize sizeBefore(w, h);

    mInProxy->SetContrain(mode, size.width(), size.height());
    mImageInProxy->SetContrain(mode, size.width(), size.height());

    int& lastRefit = mModel.mRefitEveryMode ? lastRefitEveryMode : lastRefitFixedAspect;
    // A choice the converter did not take is not the choice made last, and
    // the pictures hold the region to the choice the converter keeps: the
    // next choice follows the fit out of Auto from there.
    auto notTaken = [&, refitBefore = lastRefit, aspectBefore = mLastRefitAspect]
    {
        lastRefit = refitBefore;
        mLastRefitAspect = aspectBefore;
        mInProxy->SetContrain(previousMode, previousAspect.width(), previousAspect.height());
        mImageInProxy->SetContrain(previousMode, previousAspect.width(), previousAspect.height());
        if (ScanBlock() == block)
            ShowRunningInputRegion();
        return false;
    };
    const bool mayRefit = user && !shared.mRoiFirstApply && !block->mPresetLoaded;
    RefitRegionForChoice(code, mode, refitKey, user, mayRefit, lastRefit, x, y, w, h);
    if (!SizeRegionForMode(mode, size, code, x, y, w, h))
        return true;
    const RoiConstrain appliedMode = mInProxy->GetContrain();

    shared.mRoiFirstApply = false;
    ClipRoi(x, y, w, h, mInProxy->mScreenWidth, mInProxy->mScreenHeight);

    const std::vector<uint8> beforeChoice = block->SettingsImage();
    const uint8 previousCtrl = block->mRoiCtrl;
    block->mRoiCtrl =
        uint8((previousCtrl & ~0x07) | (appliedMode != kRoiConstrain_None ? 0x03 : 0x00) | 0x04);

    if ((appliedMode != kRoiConstrain_None || user) &&
        !WriteRegionChoice(*block, code, QRect(x, y, w, h)))
        return notTaken();
    if (code != 0 && user)
        RememberRegionChoice(code);

    UpdateInProxy(x, y, w, h);

    // A user's choice is judged by the mode the panel leaves (a block read
    // back may carry control bits that no longer say it), a re-applied one
    // by the block's bits.
    const bool previousAuto =
        user ? previousMode == kRoiConstrain_None : (previousCtrl & 0x02) == 0;
    if (!FitFollowsRegion(*block, appliedMode, previousAuto, QSize(w, h) != sizeBefore, user))
    {
        // The region went live without its fit: a converter that refused
        // the fit runs the region it keeps again, and stores nothing new.
        if (user && !ConverterNotAnswering() && ScanBlock() == block)
        {
            block->RestoreSettings(beforeChoice);
            mConfigChange->PutBackOwed();
            UpdateUi();
        }
        return notTaken();
    }
    if (LinkLost())
        return true;

    SetInputControlsEnable(true);
    return true;
}

void ScanPanel::RefitRegionForChoice(int code, RoiConstrain mode, int refitKey, bool user,
                                     bool mayRefit, int& lastRefit, int x, int y, int& w, int& h)
{
    // The stored region takes the new ratio once per user's choice, not on
    // every re-application of the same one. A choice the converter keeps,
    // shown again, holds its region already: it counts as the choice made
    // last, and nothing is re-fitted.
    const int aspectKey = AspectRefitKey(code);
    if (!user)
    {
        lastRefit = refitKey;
        if (mode == kRoiConstrain_FixedAspect && aspectKey >= 0)
            mLastRefitAspect = aspectKey;
    }
    const auto refit = [&]
    {
        mInProxy->SetRoiGeometry(x, y, w, h);
        mInProxy->ChangeRoiFixAspect(kRoiHit_Right, 0, 0);
        w = mInProxy->mRoiWidth;
        h = mInProxy->mRoiHeight;
    };
    if ((mode == kRoiConstrain_FixedAspect || mModel.mRefitEveryMode) && refitKey != lastRefit &&
        mayRefit)
    {
        lastRefit = refitKey;
        refit();
    }
    // A model that re-fits for each fixed aspect does so as well when only
    // the aspect changed.
    if (mode == kRoiConstrain_FixedAspect && aspectKey >= 0 && aspectKey != mLastRefitAspect &&
        mayRefit)
    {
        mLastRefitAspect = aspectKey;
        refit();
    }
}

bool ScanPanel::SizeRegionForMode(RoiConstrain mode, const QSize& size, int& code, int& x, int& y,
                                  int& w, int& h)
{
    switch (mode)
    {
    case kRoiConstrain_None:
        x = y = 0;
        GetCurrentInputVideo(w, h);
        return !LinkLost();
    case kRoiConstrain_FixedSize:
        if (size.width() > mInProxy->mScreenWidth || size.height() > mInProxy->mScreenHeight)
        {
            QMessageBox box(QMessageBox::Warning, QString(),
                            tr(mModel.mFixedSizeWarning)
                                .arg(mInProxy->mScreenWidth)
                                .arg(mInProxy->mScreenHeight)
                                .arg(size.width())
                                .arg(size.height()),
                            QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setInformativeText(tr("Your region of interest will be clipped."));
            RunMessageBox(box);
            ShowRegionCode(1);
            mInProxy->SetContrain(kRoiConstrain_Free, size.width(), size.height());
            mImageInProxy->SetContrain(kRoiConstrain_Free, size.width(), size.height());
            code = 1;
        }
        w = size.width();
        h = size.height();
        return true;
    case kRoiConstrain_FixedAspect:
    case kRoiConstrain_Free:
        return true;
    }
    return true;
}

bool ScanPanel::FitFollowsRegion(const CScanBlock& block, RoiConstrain appliedMode,
                                 bool previousAuto, bool resized, bool user)
{
    // The fit follows the region out of Auto and back, and a region of
    // another size. Called by the fit's handler, the fit is that one's own.
    if (IsHeld(mFitComboLock))
        return true;
    const QScopedValueRollback<bool> withRegion(mFitFollowsRegion, user);
    if (appliedMode == kRoiConstrain_None && !previousAuto)
    {
        mW.mOutFitComboBox->setCurrentIndex(0);
        return SelectRoiFit(0, user);
    }
    if (appliedMode != kRoiConstrain_None && previousAuto)
    {
        const int fit = PreferredIndex(mModel.mFitIndexKey, true);
        mW.mOutFitComboBox->setCurrentIndex(fit);
        return SelectRoiFit(fit, user);
    }
    if (resized)
        return SelectRoiFit(appliedMode == kRoiConstrain_None ? 0 : block.mSwStateSelect >> 4,
                            false);
    return true;
}

bool ScanPanel::SelectRoiFit(int fitIndex, bool user)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return true;
    TryLock lock(mFitComboLock);
    if (!lock.Locked())
        return true;
    const int fit = FitOrAuto(fitIndex);
    // A computation inside 25 ms of the last one waits for the throttle and
    // then runs with the latest values.
    const QPointer<ScanPanel> self(this);
    if (!mApplyingStoredModes && !mFitFollowsRegion &&
        !UseThrottle(ScanShared::Instance().mAllowResize,
                     [self, fit, user]
                     {
                         if (self)
                             self->SelectRoiFit(fit, user);
                     }))
        return true;
    const Pass pass(*this);

    mW.mOutFitComboBox->setToolTip(mOutToolTips.value(fit));
    PeekInputMatch();
    if (LinkLost())
        return true;

    int rasterW = 0;
    int rasterH = 0;
    GetOutputVideo(rasterW, rasterH);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (fit == 4)
    {
        x = block->mOutputHStartOffset;
        y = block->mOutputVStartOffset;
        w = block->mOutputActivePixels;
        h = block->mOutputActiveLines;
        if (user)
            UpdateFitFromPreferences(x, y, w, h, rasterW, rasterH);
    }
    else if (fit == 0)
    {
        // Without the input raster there is nothing to fit.
        if (!GetCurrentInputVideo(w, h))
            return true;
    }
    else
    {
        x = block->mInputHStartOffset;
        y = block->mInputVStartOffset;
        w = block->mInputActivePixels;
        h = block->mInputActiveLines;
        if (fit == 1 && user)
            UpdateFromPreferences(kRoiConstrain_Free, x, y, w, h);
    }
    if (LinkLost())
        return true;

    QRect out;
    CalcOutputMapping(fit, x, y, w, h, rasterW, rasterH, out);
    const RoiConstrain outMode = fit == 4 ? kRoiConstrain_Free : kRoiConstrain_None;
    mOutProxy->SetContrain(outMode, 1920, 1080);
    mImageOutProxy->SetContrain(outMode, 1920, 1080);

    // The output region, the fit and the kept timing, in one frame.
    const auto fitted = [out, fit](CScanBlock& b)
    {
        b.mOutputHStartOffset = uint16(out.left());
        b.mOutputVStartOffset = uint16(out.top());
        b.mOutputActivePixels = uint16(out.width());
        b.mOutputActiveLines = uint16(out.height());
        b.mSwStateSelect = uint8((b.mSwStateSelect & 0x0F) | fit << 4);
        CopyLiveTiming(b);
    };
    if ((fit != 0 || user) && !ChangeLive(fitted))
        return false;
    if (fit != 0 && user)
        SetPreference(QLatin1String(mModel.mFitIndexKey), fit);

    const uint8 previousCtrl = block->mRoiCtrl;
    block->mRoiCtrl = uint8((previousCtrl & ~0x07) | (fit != 0 ? 0x03 : 0x00) | 0x04);

    // The region follows the fit out of Auto and back, judged as the fit's
    // is; called by the region's handler, the region is that one's own.
    const bool previousAuto = user ? mAppliedFit == 0 : (previousCtrl & 0x01) == 0;
    mAppliedFit = fit;
    const bool regionFollows = !IsHeld(mRoiComboLock);
    bool regionTaken = true;
    if (regionFollows && fit == 0 && !previousAuto)
    {
        ShowRegionCode(0);
        regionTaken = SelectRoiConstraints(0, user);
    }
    else if (regionFollows && fit != 0 && previousAuto)
    {
        const int code = PreferredRegionCode();
        ShowRegionCode(code);
        regionTaken = SelectRoiConstraints(code, user);
    }
    if (!regionTaken)
        return false;
    if (LinkLost())
        return true;

    SetOutputControlsEnable(true);
    UpdateOutProxy();
    return true;
}
