// ScanPanel: the two regions, the input's selection and the output's fit
// region. Each lives in four block fields, four spin boxes and two pictures
// and is remembered in the preferences; a typed field, a drag and the Center
// buttons change it. One logic serves both, driven by the side's RegionSide.
#include "models/scan/scanpanel.h"

#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>

#include <algorithm>

#include "base/log/logcategories.h"
#include "models/common/statustext.h"
#include "models/scan/scanblock.h"
#include "models/scan/scangeometry.h"
#include "models/scan/scanpanelparts.h"
#include "models/scan/scanshared.h"
#include "widgets/statuslabel.h"
#include "widgets/vyrcombobox.h"

using namespace ScanPanelParts;

// What sets the input region apart from the output region.
struct ScanPanel::RegionSide
{
    // Where the region lives in the block.
    int32 CScanBlock::*x;
    int32 CScanBlock::*y;
    int32 CScanBlock::*width;
    int32 CScanBlock::*height;
    // Its pictures and its fields.
    ScreenProxy* ScanPanel::*proxy;
    ScreenProxy* ScanPanel::*imageProxy;
    QSpinBox* Widgets::*xField;
    QSpinBox* Widgets::*yField;
    QSpinBox* Widgets::*widthField;
    QSpinBox* Widgets::*heightField;
    // The preference keys of the remembered region: x, y, width, height.
    const char* keys[4];
    // The region a drag holds back for the throttle's replay, and the throttle.
    QRect ScanPanel::*pending;
    ScanThrottle* ScanShared::*throttle;
    // The input side: the output region is computed from this one, so a
    // changed size asks for the fit again; an output region is the fit's own,
    // so a typed field of it is fitted at once.
    bool input;
};

const ScanPanel::RegionSide ScanPanel::kInSide = {&CScanBlock::mInputHStartOffset,
                                                  &CScanBlock::mInputVStartOffset,
                                                  &CScanBlock::mInputActivePixels,
                                                  &CScanBlock::mInputActiveLines,
                                                  &ScanPanel::mInProxy,
                                                  &ScanPanel::mImageInProxy,
                                                  &Widgets::mInXOffsetSpinner,
                                                  &Widgets::mInYOffsetSpinner,
                                                  &Widgets::mInWidthSpinner,
                                                  &Widgets::mInHeightSpinner,
                                                  {"PrefRoiX", "PrefRoiY", "PrefRoiW", "PrefRoiH"},
                                                  &ScanPanel::mPendingInRegion,
                                                  &ScanShared::mAllowCalc,
                                                  true};
const ScanPanel::RegionSide ScanPanel::kOutSide = {&CScanBlock::mOutputHStartOffset,
                                                   &CScanBlock::mOutputVStartOffset,
                                                   &CScanBlock::mOutputActivePixels,
                                                   &CScanBlock::mOutputActiveLines,
                                                   &ScanPanel::mOutProxy,
                                                   &ScanPanel::mImageOutProxy,
                                                   &Widgets::mOutXOffsetSpinner,
                                                   &Widgets::mOutYOffsetSpinner,
                                                   &Widgets::mOutWidthSpinner,
                                                   &Widgets::mOutHeightSpinner,
                                                   {"PrefFitX", "PrefFitY", "PrefFitW", "PrefFitH"},
                                                   &ScanPanel::mPendingOutRegion,
                                                   &ScanShared::mAllowCalcOut,
                                                   false};

QRect ScanPanel::StoredRegion(const RegionSide& side, const CScanBlock& block)
{
    return QRect(block.*side.x, block.*side.y, block.*side.width, block.*side.height);
}

void ScanPanel::StoreRegion(const RegionSide& side, CScanBlock& block, const QRect& region)
{
    block.*side.x = uint16(region.x());
    block.*side.y = uint16(region.y());
    block.*side.width = uint16(region.width());
    block.*side.height = uint16(region.height());
}

// ---------------------------------------------------------------- showing a region

void ScanPanel::ShowRegion(const RegionSide& side, const QRect& region)
{
    SetIfDifferent(mW.*side.xField, region.x());
    SetIfDifferent(mW.*side.yField, region.y());
    SetIfDifferent(mW.*side.widthField, region.width());
    SetIfDifferent(mW.*side.heightField, region.height());

    // The output pictures show no more than the SDI raster.
    ScreenProxy* proxy = this->*side.proxy;
    const QRect shown = side.input ? region
                                   : QRect(std::max(region.x(), 0), std::max(region.y(), 0),
                                           std::min(region.width(), proxy->mScreenWidth),
                                           std::min(region.height(), proxy->mScreenHeight));
    for (ScreenProxy* picture : {proxy, this->*side.imageProxy})
        picture->SetRoiGeometry(shown.x(), shown.y(), shown.width(), shown.height());

    if (side.input)
        mW.mImageDviInRoiLabel->setText(
            QStringLiteral("Sel:%1x%2").arg(region.width()).arg(region.height()));
    else
        ShowFitName();
    if (!mShowingWhatRuns && IsRememberedRegion(side, region))
        RememberRegion(side, shown);
}

void ScanPanel::ShowFitName()
{
    const int fit = mW.mOutFitComboBox->currentIndex();
    static const char* const kFitNames[kFits] = {"Auto Scale", "Scale Aspect", "Full Screen",
                                                 "No Scale", "Variable"};
    PaintStatus(mW.mImageSdiOutFitLabel, fit >= 0 && fit < kFits ? tr(kFitNames[fit]) : tr("-"),
                AutoStatus(fit == 0));
}

bool ScanPanel::IsRememberedRegion(const RegionSide& side, const QRect& region) const
{
    // An input region is the user's outside Auto.
    if (side.input)
        return mInProxy->GetContrain() != kRoiConstrain_None;
    // An output region is the user's outside Auto, and only in the Variable
    // fit when it covers the whole raster.
    const int fit = mW.mOutFitComboBox->currentIndex();
    const bool wholeRaster = region.x() <= 0 && region.y() <= 0 &&
                             region.width() >= mOutProxy->mScreenWidth &&
                             region.height() >= mOutProxy->mScreenHeight;
    return fit != 0 && (fit == 4 || !wholeRaster);
}

void ScanPanel::RememberRegion(const RegionSide& side, const QRect& region)
{
    const int values[4] = {region.x(), region.y(), region.width(), region.height()};
    for (int i = 0; i < 4; ++i)
        SetPreference(QLatin1String(side.keys[i]), values[i]);
}

void ScanPanel::UpdateInProxy(int x, int y, int w, int h)
{
    ShowRegion(kInSide, QRect(x, y, w, h));
}

void ScanPanel::UpdateInProxy()
{
    if (const CScanBlock* block = ScanBlock())
        ShowRegion(kInSide, StoredRegion(kInSide, *block));
}

void ScanPanel::UpdateOutProxy(int x, int y, int w, int h)
{
    ShowRegion(kOutSide, QRect(x, y, w, h));
}

void ScanPanel::UpdateOutProxy()
{
    const CScanBlock* block = ScanBlock();
    if (!block)
        return;
    const ScanInputMatch input = PeekInputMatch();
    int rasterW = 0;
    int rasterH = 0;
    GetOutputVideo(rasterW, rasterH);
    const QRect region = input.mMatches && input.mConnected
                             ? KeptOutputRegion(*block, rasterW, rasterH)
                             : QRect(0, 0, rasterW, rasterH);
    UpdateOutProxy(region.x(), region.y(), region.width(), region.height());
}

QRect ScanPanel::KeptOutputRegion(const CScanBlock& block, int, int) const
{
    return StoredRegion(kOutSide, block);
}

bool ScanPanel::WriteRegionChoice(CScanBlock&, int code, const QRect& region)
{
    return ChangeLive({[code, region](CScanBlock& b)
                       {
                           b.mSwStateSelect = uint8((b.mSwStateSelect & 0xF0) | (code & 0x0F));
                           StoreRegion(kInSide, b, region);
                       },
                       &ScanPanel::CopyLiveTiming});
}

void ScanPanel::UpdateFromPreferences(int mode, int& x, int& y, int& w, int& h)
{
    x = Preference(QStringLiteral("PrefRoiX"), x).toInt();
    y = Preference(QStringLiteral("PrefRoiY"), y).toInt();
    if (mode != kRoiConstrain_FixedSize)
    {
        w = Preference(QStringLiteral("PrefRoiW"), w).toInt();
        h = Preference(QStringLiteral("PrefRoiH"), h).toInt();
    }
}

void ScanPanel::UpdateFitFromPreferences(int& x, int& y, int& w, int& h, int rasterW, int rasterH)
{
    const QRect remembered(Preference(QStringLiteral("PrefFitX"), x).toInt(),
                           Preference(QStringLiteral("PrefFitY"), y).toInt(),
                           Preference(QStringLiteral("PrefFitW"), w).toInt(),
                           Preference(QStringLiteral("PrefFitH"), h).toInt());
    const QRect region =
        ScanGeometry::RememberedFitRegion(remembered, QSize(w, h), QSize(rasterW, rasterH));
    x = region.x();
    y = region.y();
    w = region.width();
    h = region.height();
}

// ---------------------------------------------------------------- fields

// A typed field of a region: stored as the picture allows it and sent live;
// the input's pictures follow, the output region is fitted again; the
// configuration write waits for a pause.
void ScanPanel::EditRegion(const RegionSide& side, int32 CScanBlock::*member,
                           int (ScreenProxy::*validate)(int) const, int value)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mUserChanged = true;
    const ScreenProxy& proxy = *(this->*side.proxy);
    const int valid = (proxy.*validate)(value);
    if (!ChangeLive([member, valid](CScanBlock& b) { b.*member = uint16(valid); }))
        return;
    if (side.input)
        UpdateInProxy();
    else
        SelectRoiFit(mW.mOutFitComboBox->currentIndex(), false);
}

void ScanPanel::SelectInXOffset(int value)
{
    EditRegion(kInSide, &CScanBlock::mInputHStartOffset, &ScreenProxy::ValidateRoiX, value);
}

void ScanPanel::SelectInYOffset(int value)
{
    EditRegion(kInSide, &CScanBlock::mInputVStartOffset, &ScreenProxy::ValidateRoiY, value);
}

void ScanPanel::SelectInWidth(int value)
{
    EditInSize(true, value);
}

void ScanPanel::SelectInHeight(int value)
{
    EditInSize(false, value);
}

void ScanPanel::EditInSize(bool width, int value)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mUserChanged = true;
    const int kept = width ? mInProxy->mRoiWidth : mInProxy->mRoiHeight;
    const int size = width ? mInProxy->ValidateRoiW(value) : mInProxy->ValidateRoiH(value);
    bool taken = false;
    if (mInProxy->GetContrain() == kRoiConstrain_FixedAspect)
    {
        // The other side moves with it, in a frame of its own.
        if (width)
            mInProxy->ChangeRoiFixAspect(kRoiHit_Right, size - kept, 0);
        else
            mInProxy->ChangeRoiFixAspect(kRoiHit_Bottom, 0, size - kept);
        const int w = mInProxy->mRoiWidth;
        const int h = mInProxy->mRoiHeight;
        taken = ChangeLive({[w](CScanBlock& b) { b.mInputActivePixels = uint16(w); },
                            [h](CScanBlock& b) { b.mInputActiveLines = uint16(h); }});
    }
    else
        taken =
            ChangeLive([width, size](CScanBlock& b)
                       { (width ? b.mInputActivePixels : b.mInputActiveLines) = uint16(size); });
    if (!taken)
        return;
    UpdateInProxy();
    SelectRoiFit(mW.mOutFitComboBox->currentIndex(), false);
}

void ScanPanel::SelectOutXOffset(int value)
{
    EditRegion(kOutSide, &CScanBlock::mOutputHStartOffset, &ScreenProxy::ValidateRoiX, value);
}

void ScanPanel::SelectOutYOffset(int value)
{
    EditRegion(kOutSide, &CScanBlock::mOutputVStartOffset, &ScreenProxy::ValidateRoiY, value);
}

void ScanPanel::SelectOutWidth(int value)
{
    EditRegion(kOutSide, &CScanBlock::mOutputActivePixels, &ScreenProxy::ValidateRoiW, value);
}

void ScanPanel::SelectOutHeight(int value)
{
    EditRegion(kOutSide, &CScanBlock::mOutputActiveLines, &ScreenProxy::ValidateRoiH, value);
}

// ---------------------------------------------------------------- buttons

void ScanPanel::SelectAllRoiButtonChanged()
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mUserChanged = true;
    int rasterW = 0;
    int rasterH = 0;
    if (!GetCurrentInputVideo(rasterW, rasterH))
        return;
    QRect region(0, 0, rasterW, rasterH);
    int aspectW = 0;
    int aspectH = 0;
    if (mInProxy->GetContrain(&aspectW, &aspectH) == kRoiConstrain_FixedAspect)
        ScreenProxy::ScaleAspectToFit(aspectW, aspectH, rasterW, rasterH, region);
    if (!ChangeLive([region](CScanBlock& b) { StoreRegion(kInSide, b, region); }))
        return;
    UpdateInProxy();
    SelectRoiFit(mW.mOutFitComboBox->currentIndex(), false);
}

void ScanPanel::CenterRegion(const RegionSide& side, CScanBlock& block, const QSize& raster)
{
    const QRect stored = StoredRegion(side, block);
    // A region larger than the raster sits at its edge, not before it.
    const QRect centred(std::max((raster.width() - stored.width()) / 2, 0),
                        std::max((raster.height() - stored.height()) / 2, 0), stored.width(),
                        stored.height());
    if (ChangeLive([&side, centred](CScanBlock& b) { StoreRegion(side, b, centred); }))
        ShowRegion(side, centred);
}

void ScanPanel::CenterRoiButtonChanged()
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mUserChanged = true;
    int rasterW = 0;
    int rasterH = 0;
    if (GetCurrentInputVideo(rasterW, rasterH))
        CenterRegion(kInSide, *block, QSize(rasterW, rasterH));
}

void ScanPanel::CenterOutputButtonChanged()
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mUserChanged = true;
    int rasterW = 0;
    int rasterH = 0;
    GetOutputVideo(rasterW, rasterH);
    CenterRegion(kOutSide, *block, QSize(rasterW, rasterH));
}

// ---------------------------------------------------------------- pictures

bool ScanPanel::AskToLeaveAuto()
{
    QMessageBox box(QMessageBox::Question, tr("Vyr Trimdeck"),
                    tr("You must leave Auto mode in order to manually resize the screen "
                       "selection. Do you wish to continue?"),
                    QMessageBox::Yes | QMessageBox::No, Window());
    box.setInformativeText(tr(mModel.mLeaveAutoInformative));
    box.setButtonText(QMessageBox::Yes, tr("Continue"));
    box.setButtonText(QMessageBox::No, tr("Cancel"));
    box.setDefaultButton(QMessageBox::No);
    if (RunMessageBox(box) == QMessageBox::No)
        return false;
    {
        TryLock lock(mRoiComboLock);
        if (lock.Locked())
            ShowRegionCode(LeaveAutoCode());
    }
    mUserChanged = true;
    SelectRoiConstraints(LeaveAutoCode(), true);
    return true;
}

// A press on the input picture outside Auto shows the precision hint and
// shortens the pause before the write; in Auto it asks to leave Auto.
void ScanPanel::InScreenProxyMouseDown()
{
    if (!ScanBlock() || !IsConnected())
        return;
    if (RegionOfCode(CurrentRegionCode()).x() != kRoiConstrain_None)
    {
        StoreAfterShortPause();
        mW.mInScreeProxyInfo->show();
        return;
    }
    AskToLeaveAuto();
}

// The end of a drag on the input picture: the region choice and the fit
// applied again to what the drag left, the block written and read back.
void ScanPanel::InScreenProxyMouseUp()
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    if (mUserChanged)
    {
        qCDebug(lcPanel) << "Save current format";
        SelectRoiConstraints(CurrentRegionCode(), false);
        SelectRoiFit(mW.mOutFitComboBox->currentIndex(), false);
        mUserChanged = false;
    }
    mW.mInScreeProxyInfo->hide();
    if (LinkLost() || !IsConnected())
        return;
    // The store now, with the refresh after it.
    UpdateConfig();
}

void ScanPanel::OutScreenProxyMouseDown()
{
    if (!mModel.mOutInfoOnlyInVariable || mW.mOutFitComboBox->currentIndex() == 4)
        mW.mOutScreeProxyInfo->show();
}

void ScanPanel::OutScreenProxyMouseUp()
{
    mW.mOutScreeProxyInfo->hide();
    // The drag went live as it went: the store waits a pause from its end.
    mConfigChange->StoreAfterPause(kConfigPauseMs, 0);
}

void ScanPanel::WriteRegion(const RegionSide& side, const QRect& region)
{
    CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    this->*side.pending = region;
    const QPointer<ScanPanel> self(this);
    if (!UseThrottle(ScanShared::Instance().*side.throttle,
                     [self, &side]
                     {
                         if (self)
                             self->WriteRegion(side, self.data()->*side.pending);
                     }))
        return;
    const Pass pass(*this);
    // The store waits the pause it waited before the drag (shortened by a
    // press on the input picture), again from this frame.
    ChangeLive([&side, region](CScanBlock& b) { StoreRegion(side, b, region); }, kPauseAsSet);
}

// A drag on a picture: the region (the picture's rectangle holds its last
// pixel) written through the side's throttle and shown; a new input size
// fits the output again.
void ScanPanel::RegionDragged(const RegionSide& side, const QRect& rect)
{
    const CScanBlock* block = ScanBlock();
    if (!block || !IsConnected())
        return;
    const Pass pass(*this);
    mUserChanged = true;
    const QRect region(rect.left(), rect.top(), rect.right() - rect.left() + 1,
                       rect.bottom() - rect.top() + 1);
    const QRect stored = StoredRegion(side, *block);
    if (region == stored)
        return;
    WriteRegion(side, region);
    ShowRegion(side, region);
    if (side.input && region.size() != stored.size())
        SelectRoiFit(mW.mOutFitComboBox->currentIndex(), false);
}

void ScanPanel::InScreenProxyRoiChanged(const QRect& rect)
{
    RegionDragged(kInSide, rect);
}

void ScanPanel::OutScreenProxyRoiChanged(const QRect& rect)
{
    RegionDragged(kOutSide, rect);
}
