// The KIV-DVI and KIV-HDMI panel in the real window against the simulated
// converter: the form and lists, each control's bytes (one live write, one
// stored write after the pause), the drag throttle, the deferred first
// refresh, the status texts and colours, input changes, a silent converter,
// and what the KIV-HDMI does differently.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

#include "kivdpsim.h"
#include "models/kivdvi/kivdviblock.h"
#include "models/kivdvi/kivdvipanel.h"
#include "models/scan/scanshared.h"
#include "scanpanelrig.h"
#include "simmodels.h"
#include "widgets/screenproxy.h"

namespace
{

template <class Panel, class Block> class KivTwinRig : public ScanPanelRig<Panel, Block>
{
protected:
    KivTwinRig(ModuleTypeID type, const char* container)
        : ScanPanelRig<Panel, Block>(type, container)
    {
    }

    // The converter's block: factory settings with the region state and the
    // stored timing equal to the live one.
    void StoreBlock(uint8 swStateSelect, const std::function<void(Bytes&)>& edit = nullptr)
    {
        KivDpSimSetInput(this->mConverter, mInput);
        Bytes b = ScanFactoryImage(CRotatingScanBlock::kBlockSize);
        b[21] = swStateSelect;
        this->CopyLiveTiming(b, 59);
        if (edit)
            edit(b);
        this->StoreAndRun(b);
        KivDpSimSetInput(this->mConverter, mInput);
    }

    Block& B() const { return *this->ConnectedBlock(); }
    QRect InRegion() const
    {
        return QRect(B().mInputHStartOffset, B().mInputVStartOffset, B().mInputActivePixels,
                     B().mInputActiveLines);
    }

    // The converter's block and input changed: the block read back, as the
    // window's refresh does, then one status poll.
    void Refresh()
    {
        ASSERT_EQ(this->Probe().CmdEngine()->GetConfigData(), CCmdEngine::kOk);
        this->Poll();
    }

    // The device picture at its own size in the top centre, the pages under
    // it, and nothing of the picture's labels or the pages cut or overlapping.
    void ExpectPictureAndPagesInPlace(const char* picture)
    {
        this->mWindow->show();
        QCoreApplication::processEvents();
        auto* main = this->template Find<QLabel>("mImageMainLabel");
        EXPECT_EQ(main->geometry(), QRect(134, 2, 441, 253));
        EXPECT_TRUE(ShowsImage(main, picture));
        EXPECT_EQ(main->pixmap(Qt::ReturnByValue).size(), QSize(441, 253));
        auto* pages = this->template Find<QTabWidget>("mGroupBox");
        EXPECT_EQ(pages->geometry(), QRect(20, 277, 671, 193));
        QWidget* host = pages->parentWidget();
        EXPECT_LE(this->template Find<QLabel>("mImageSerialNumberLabel")->geometry().bottom(),
                  pages->geometry().top());

        // every control of every page inside its page
        for (int i = 0; i < pages->count(); ++i)
        {
            QWidget* page = pages->widget(i);
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (QWidget* child :
                 page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (!child->isHidden() && !child->geometry().isEmpty())
                {
                    EXPECT_TRUE(page->rect().contains(child->geometry()))
                        << pages->tabText(i).toStdString() << ": "
                        << child->objectName().toStdString();
                }
        }
        pages->setCurrentIndex(0);

        // the labels and previews on and beside the picture: each text whole,
        // none over another
        std::vector<QWidget*> overlays;
        for (QWidget* w : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != main && w != pages && !w->isHidden() &&
                w->geometry().bottom() < pages->geometry().top())
                overlays.push_back(w);
        EXPECT_GE(overlays.size(), 20u);
        for (size_t a = 0; a < overlays.size(); ++a)
        {
            const QWidget* w = overlays[a];
            EXPECT_TRUE(host->rect().contains(w->geometry())) << w->objectName().toStdString();
            if (const auto* label = qobject_cast<const QLabel*>(w))
            {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width())
                    << label->objectName().toStdString();
            }
            for (size_t b = a + 1; b < overlays.size(); ++b)
                EXPECT_FALSE(w->geometry().intersects(overlays[b]->geometry()))
                    << w->objectName().toStdString() << " and "
                    << overlays[b]->objectName().toStdString();
        }
    }

    // Another fixed aspect while the type stays Fixed Aspect re-fits the
    // region to the new ratio at once and writes its code; the same aspect
    // again re-fits nothing.
    void ExpectAnotherFixedAspectReshapesTheRegion(const char* roiLabel)
    {
        StoreBlock(0x14, [](Bytes& b) { b[12] = 0x57; }); // Fixed Aspect 4:3
        this->StartReady();
        this->Choose("mInConstraintsComboBox", 2);
        this->OpenThrottles();
        const struct
        {
            int aspect;
            QSize region;
            int code;
        } choices[] = {{1, {720, 405}, 7}, {0, {608, 405}, 4}, {2, {270, 405}, 2}};
        for (const auto& c : choices)
        {
            SCOPED_TRACE(c.aspect);
            this->mConverter.ClearFrames();
            this->Choose("mInFixedAspectsComboBox", c.aspect);
            this->OpenThrottles();
            EXPECT_EQ(InRegion().size(), c.region);
            const Bytes live = this->LastLive();
            ASSERT_FALSE(live.empty());
            EXPECT_EQ(live[21] & 0x0F, c.code);
            EXPECT_EQ(this->template Find<QSpinBox>("mInWidthSpinner")->value(), c.region.width());
            EXPECT_EQ(this->template Find<QSpinBox>("mInHeightSpinner")->value(),
                      c.region.height());
            EXPECT_EQ(this->Label(roiLabel)->text(),
                      QStringLiteral("Sel:%1x%2").arg(c.region.width()).arg(c.region.height()));
        }
        // the region the converter holds stays as it is for the same aspect
        B().mInputActiveLines = 500;
        this->Choose("mInFixedAspectsComboBox", 2);
        this->OpenThrottles();
        EXPECT_EQ(InRegion().size(), QSize(270, 500));
    }

    // A change that went live and was never stored (its store dropped):
    // the FPGA runs what the converter does not keep. A refresh of either
    // twin reads the block and writes nothing: the put-back of such
    // registers is the transaction's, not the refresh's.
    void ExpectARefreshWritesNothing()
    {
        StoreBlock(0x00);
        this->StartReady();
        const Bytes kept = this->Stored();
        this->Choose("mOutGenlockComboBox", 1); // Free Run
        ASSERT_EQ(this->LiveWrites(), 1u);
        this->mPanel->ConfigWrite().Cancel();
        for (int refresh = 0; refresh < 2; ++refresh)
        {
            SCOPED_TRACE(refresh);
            this->mConverter.ClearFrames();
            this->mWindow->UpdateUi();
            EXPECT_EQ(this->LiveWrites(), 0u);
            EXPECT_EQ(this->BlockWrites(), 0u);
            EXPECT_EQ(this->Stored(), kept);
            EXPECT_EQ(this->template Find<QComboBox>("mOutGenlockComboBox")->currentIndex(), 0);
        }
    }

    // The converter keeps a fixed aspect whose region is not of that ratio
    // (a region the user made on another aspect, a block written by hand):
    // a refresh showing that choice after the user's other one shows the
    // region the converter keeps and writes nothing, re-fitted or not.
    void ExpectARefreshShowingAnotherAspectKeepsTheConvertersRegion()
    {
        StoreBlock(0x14, [](Bytes& b) { b[12] = 0x57; }); // Fixed Aspect 4:3
        this->StartReady();
        const Bytes fourThree = this->Stored();
        this->Choose("mInConstraintsComboBox", 2);
        this->OpenThrottles();
        this->Choose("mInFixedAspectsComboBox", 1); // 16:9, re-fitted to 720x405
        this->OpenThrottles();
        this->mWindow->FlushPendingWrites();
        ASSERT_EQ(InRegion().size(), QSize(720, 405));

        Bytes kept = this->Stored();
        kept[12] = fourThree[12];
        kept[21] = fourThree[21];
        this->StoreAndRun(kept);
        this->mConverter.ClearFrames();
        this->mWindow->UpdateUi();
        this->mWindow->FlushPendingWrites();
        this->OpenThrottles();
        EXPECT_EQ(this->LiveWrites(), 0u);
        EXPECT_EQ(this->BlockWrites(), 0u);
        EXPECT_EQ(this->Stored(), kept);
        EXPECT_EQ(InRegion().size(), QSize(720, 405));
    }

    KivDpSimInput mInput;
};

class KivDviPanelTest : public KivTwinRig<KivDviPanel, CKivDvi>
{
protected:
    KivDviPanelTest() : KivTwinRig(kKivDviModuleType, "mKivDviWidget") {}
};

class KivHdmiPanelTest : public KivTwinRig<KivHdmiPanel, CKivHdmi>
{
protected:
    KivHdmiPanelTest() : KivTwinRig(kKivHdmiModuleType, "mKivHdmiWidget") {}
};

TEST_F(KivDviPanelTest, TenPagesListsAndPictures)
{
    StoreBlock(0x00);
    StartReady(kDeveloperMode);
    ExpectPageTitles({"Input", "EDID", "Output", "Output 2", "Monitor Matrix", "Genlock", "Audio",
                      "Update", "Info", "Debug"});
    auto* formats = Find<QComboBox>("mOutVideoFormatComboBox");
    ASSERT_EQ(formats->count(), 16);
    EXPECT_EQ(formats->itemText(5), QStringLiteral("1080i25"));
    EXPECT_EQ(formats->itemData(5).toRect(), QRect(0, 5, 1920, 1080));
    EXPECT_EQ(formats->itemData(15).toRect(), QRect(4, 1, 1920, 1080));
    auto* rotation = Find<QComboBox>("mRotationComboBox");
    ASSERT_EQ(rotation->count(), 4);
    EXPECT_EQ(rotation->itemText(1), QStringLiteral("90") + QChar(0x00B0));
    auto* genlock = Find<QComboBox>("mOutGenlockComboBox");
    ASSERT_EQ(genlock->count(), 4);
    EXPECT_EQ(genlock->itemText(3), QStringLiteral("HDMI"));
    EXPECT_EQ(genlock->itemData(1).toInt(), 3);
    auto* modes = Find<QComboBox>("mInConstraintsComboBox");
    EXPECT_TRUE(modes->itemData(4, Qt::ToolTipRole).toString().contains(QStringLiteral("SDI Out")));
    EXPECT_EQ(Find<QComboBox>("mBezelComboBox")->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(Find<QComboBox>("mRowsComboBox")->count(), 20);
    for (const char* name : {"mInScreeProxy", "mOutScreeProxy", "mImageInScreeProxy",
                             "mImageOutScreeProxy", "mMonitorMatrixScreenProxy"})
        EXPECT_NE(Find<ScreenProxy>(name), nullptr) << name;
    // As much of a name as this converter's controller keeps: 8 bytes.
    EXPECT_EQ(Find<QLineEdit>("mInfoNameLineEdit")->maxLength(), 8);
    EXPECT_EQ(mPanel->mDebugTabIndex, 9);

    Start(kEndUserAllMode);
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 9);
    EXPECT_EQ(mPanel->mDebugTabIndex, -1);
}

TEST_F(KivDviPanelTest, EachControlWritesItsBytesLiveThenStoresOnce)
{
    StoreBlock(0x00);
    StartReady();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        int byte;
        uint8 mask, value;
    };
    const Case cases[] = {
        {"SMPTE range", [this] { Choose("mSmpteRangeComboBox", 1); }, 20, 0x40, 0x40},
        {"EDID no YCbCr", [this] { Choose("mEDIDColorSpaceComboBox", 1); }, 39, 0xC0, 0x40},
        {"EDID 8 channels", [this] { Choose("mEDIDAudioChComboBox", 1); }, 39, 0x20, 0x20},
        {"EDID 1080i50", [this] { Choose("mEDIDFormatComboBox", 3); }, 39, 0x1F, 7},
        {"EDID auto", [this] { Choose("mEDIDFormatComboBox", 0); }, 39, 0x1F, 0},
        {"rotation 90", [this] { Choose("mRotationComboBox", 1); }, 20, 0x0F, 0x08},
        {"rotation 180 by the flips", [this] { Choose("mRotationComboBox", 2); }, 20, 0x0F, 0x03},
        {"rotation 0", [this] { Choose("mRotationComboBox", 0); }, 20, 0x0F, 0x00},
        {"frame delay", [this] { Find<QCheckBox>("mFrameDelayCheckBox")->click(); }, 20, 0x0F,
         0x04},
        {"horizontal flip keeps the delay",
         [this] { Find<QCheckBox>("mHorizontalFlipCheckBox")->click(); }, 20, 0x0F, 0x05},
        {"vertical flip", [this] { Find<QCheckBox>("mVerticalFlipCheckBox")->click(); }, 20, 0x0F,
         0x07},
        {"raster edge filtering off",
         [this] { Find<QCheckBox>("mSharpBlankingCheckBox")->click(); }, 20, 0x80, 0x80},
        {"ROI edge filtering off", [this] { Find<QCheckBox>("mRoiEdgeCheckBox")->click(); }, 17,
         0x01, 0x01},
        {"flicker filtering on", [this] { Find<QCheckBox>("mFlickerFilteringCheckBox")->click(); },
         20, 0x20, 0x20},
        {"mute on loss", [this] { Choose("mMuteBlackComboBox", 1); }, 22, 0x08, 0x08},
        {"mute delay 9", [this] { Find<QSpinBox>("mAudioMuteDelaySpinBox")->setValue(9); }, 22,
         0xF0, 0x90},
        {"auto bypass off", [this] { Find<QCheckBox>("mSaveRoiCheckBox")->click(); }, 12, 0x20,
         0x20},
        {"genlock HDMI", [this] { Choose("mOutGenlockComboBox", 3); }, 17, 0x06, 0x02},
        {"genlock Ref In", [this] { Choose("mOutGenlockComboBox", 2); }, 17, 0x06, 0x04},
        {"H delay 700", [this] { Find<QSpinBox>("mOutHDelaySpinner")->setValue(700); }, 18, 0xFF,
         700 & 0xFF},
        {"audio analog", [this] { Choose("mAudioInputSelectComboBox", 1); }, 36, 0xC4, 0x44},
        {"audio none", [this] { Choose("mAudioInputSelectComboBox", 3); }, 36, 0xC4, 0xC4},
        {"analog map 5-6", [this] { Choose("mAudioAnalogOutMapComboBox", 2); }, 36, 0x18, 0x10},
        {"pass through", [this] { Find<QRadioButton>("mAudioHDMIConvRadio2")->setChecked(true); },
         36, 0x02, 0x02},
        {"525i29.97", [this] { Choose("mOutVideoFormatComboBox", 0); }, 13, 0xFF, 0x24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mConverter.ClearFrames();
        c.act();
        const std::vector<Bytes> live = LiveImages();
        ASSERT_FALSE(live.empty());
        EXPECT_EQ(live.back()[c.byte] & c.mask, c.value);
        EXPECT_EQ(BlockWrites(), 0u);
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
        EXPECT_EQ(mPanel->ConfigTimer()->interval(), 500);
        OpenThrottles();
    }
    // the slider followed the spinner without a write of its own
    EXPECT_EQ(Find<QSlider>("mOutHDelaySlider")->value(), 700);
    EXPECT_EQ(Find<QSlider>("mAudioMuteDelaySlider")->value(), 9);
    EXPECT_EQ(Find<QCheckBox>("mSharpBlankingCheckBox")->text(), QStringLiteral("Off"));
    // the SD output's raster and delay limits
    EXPECT_EQ(Find<ScreenProxy>("mOutScreeProxy")->mScreenHeight, 486);
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->maximum(), 857);

    // one spinner step: one live write; the pause ends in one stored write
    mConverter.ClearFrames();
    Find<QSpinBox>("mOutVDelaySpinner")->setValue(300);
    EXPECT_EQ(LiveImages().size(), 1u);
    mPanel->UpdateConfig();
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Stored()[19], 300 & 0xFF);
    EXPECT_EQ(Stored()[13], 0x24);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(KivDviPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StoreBlock(0x00, [](Bytes& b) { b[12] = 0x54; }); // Auto in and out
    StartReady();
    Bytes other = Stored();
    other[39] = 0x20;
    ExpectPresetValuesLoadAsSaved({{"_edidSampStr", 2}, // Yes or No
                                   {"_edidFormat", 5},
                                   {"_genLockCtrl", 127}, // bit 0 is the edge filter's
                                   {"_swStateSelect2", 4},
                                   {"_stInputMiscSignal", 8}}, // 3 bits travel
                                  other);
}

TEST_F(KivDviPanelTest, DragWritesThroughTheThrottleAndPressShortensThePause)
{
    StoreBlock(0x11); // Variable, Fixed Aspect - Matte
    StartReady();
    ScreenProxy* in = Find<ScreenProxy>("mInScreeProxy");
    ASSERT_EQ(in->GetContrain(), kRoiConstrain_Free);
    const QRect start = in->Roi();
    const QPoint grab = WidgetPointOf(*in, start.center().x(), start.center().y());

    SendMouse(*in, QEvent::MouseButtonPress, grab);
    EXPECT_EQ(mPanel->ConfigTimer()->interval(), 50);
    mConverter.ClearFrames();
    for (int step = 1; step <= 10; ++step)
        SendMouse(*in, QEvent::MouseMove, grab + QPoint(step, 0));
    // one live write inside the 25 ms, the latest held back
    EXPECT_EQ(LiveImages().size(), 1u);
    const QRect shown = in->Roi();
    EXPECT_NE(InRegion(), shown);
    OpenThrottles();
    EXPECT_EQ(LiveImages().size(), 2u);
    EXPECT_EQ(InRegion(), shown);
    SendMouse(*in, QEvent::MouseButtonRelease, grab + QPoint(10, 0));
}

TEST_F(KivDviPanelTest, FirstRefreshWaitsTwiceForTheMeasuredInput)
{
    StoreBlock(0x2B); // Fixed Size NTSC, Full Screen
    StartReady();
    Choose("mInConstraintsComboBox", 1);
    // a new connection whose converter has not measured its input yet
    mPanel->TerminateUi();
    for (uint32 r : {62u, 63u})
        mConverter.SetRegister(kSPIControl, 0, r, 0);
    ASSERT_EQ(Probe().CmdEngine()->GetConfigData(), CCmdEngine::kOk);
    mConverter.ClearFrames();
    for (int pass = 0; pass < 2; ++pass)
    {
        mPanel->ConfigWrite().Cancel();
        mPanel->UpdateUi();
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
        EXPECT_EQ(mPanel->ConfigTimer()->interval(), 50);
        EXPECT_EQ(Index("mInConstraintsComboBox"), 1);
    }
    EXPECT_TRUE(mConverter.Frames().empty());
    // the third pass goes ahead with what the converter reports: an input
    // that does not match the kept timing, so Auto
    mPanel->UpdateUi();
    EXPECT_EQ(mPanel->mFirstUpdateDone, 1);
    EXPECT_EQ(Index("mInConstraintsComboBox"), 0);
}

TEST_F(KivDviPanelTest, FirstRefreshShowsTheKeptModesAndStoresOnce)
{
    StoreBlock(0x2B); // Fixed Size NTSC, Full Screen
    StartReady();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 3);
    EXPECT_EQ(Index("mInFixedSizesComboBox"), 1);
    EXPECT_FALSE(Find<QComboBox>("mInFixedSizesComboBox")->isHidden());
    EXPECT_TRUE(Find<QComboBox>("mInFixedAspectsComboBox")->isHidden());
    EXPECT_EQ(Index("mOutFitComboBox"), 2);
    EXPECT_EQ(B().mSwStateSelect, 0x2B);
}

TEST_F(KivDviPanelTest, StatusTextsAndColours)
{
    StoreBlock(0x00);
    StartReady();
    struct Case
    {
        const char* name;
        std::function<void(KivDpSimInput&)> input;
        std::function<void(Bytes&)> block;
        std::vector<LabelExpect> expect;
    };
    const auto none = [](Bytes&) {};
    const Case cases[] = {
        {"HDMI at 59.94, reference 1080i59.94, free run on Auto",
         [](KivDpSimInput&) {},
         none,
         {{"mImageDviInEnabledLabel", "HDMI 59.94Hz", Blue()},
          {"mImageDviInSizeLabel", "1920x1200", Blue()},
          {"mImageDviInAudioLabel", "Audio 8Ch", Blue()},
          {"mImageGenlockFormatLabel", "1080i59.94", Blue()},
          {"mImageDviOutEnabledLabel", "DVI Connected", Blue()},
          {"mOutGenlockComboBoxStatusLabel", "Free Run", Blue()},
          {"mImageSdiOutGenLock", "Free Run", Blue()},
          {"mImageSdiOutAudioLabel", "Aud: HDMI", QString()}}},
        {"DVI source: whole hertz, no audio",
         [](KivDpSimInput& in)
         {
             in.mWholeHertz = true;
             in.mFrameCount = 1126126;
         },
         none,
         {{"mImageDviInEnabledLabel", "DVI 24Hz", Blue()},
          {"mImageDviInAudioLabel", "No audio", Blue()}}},
        {"HDMI 23.98, two channels",
         [](KivDpSimInput& in)
         {
             in.mFrameCount = 1126126;
             in.mTwoChannels = true;
         },
         none,
         {{"mImageDviInEnabledLabel", "HDMI 23.98Hz", Blue()},
          {"mImageDviInAudioLabel", "Audio 2Ch", Blue()}}},
        {"60.00 shows as 60",
         [](KivDpSimInput& in) { in.mFrameCount = 450023; },
         none,
         {{"mImageDviInEnabledLabel", "HDMI 60Hz", Blue()}}},
        {"rate above the maximum",
         [](KivDpSimInput& in) { in.mOverRate = true; },
         none,
         {{"mImageDviInEnabledLabel", "Exceeds max rate", DarkRed()}}},
        {"720p23.98 reference, output unplugged",
         [](KivDpSimInput& in)
         {
             in.mReference = 0x97;
             in.mDpOutDisconnected = true;
         },
         none,
         {{"mImageGenlockFormatLabel", "720p23.98", Blue()},
          {"mImageDviOutEnabledLabel", "Disconnected", DarkRed()}}},
        {"525i60 reference",
         [](KivDpSimInput& in) { in.mReference = 0xA3; },
         none,
         {{"mImageGenlockFormatLabel", "525i60", Blue()}}},
        {"no reference",
         [](KivDpSimInput& in) { in.mReference = 0x04; },
         none,
         {{"mImageGenlockFormatLabel", "No Ref", DarkRed()},
          {"mOutHVDelayStatusLabel", "No reference present", DarkRed()}}},
        {"reference chosen, input lock: warning",
         [](KivDpSimInput& in) { in.mGenlockState = 1; },
         [](Bytes& b) { b[17] = 0x04; },
         {{"mOutGenlockComboBoxStatusLabel", "HDMI", DarkRed()},
          {"mImageSdiOutGenLock", "Lock HDMI", DarkRed()}}},
        {"reference chosen and locked",
         [](KivDpSimInput& in) { in.mGenlockState = 2; },
         [](Bytes& b) { b[17] = 0x04; },
         {{"mOutGenlockComboBoxStatusLabel", "RefIn", Black()},
          {"mImageSdiOutGenLock", "Lock RefIn", Black()}}},
        {"not locked yet",
         [](KivDpSimInput& in) { in.mGenlockState = 0; },
         none,
         {{"mOutGenlockComboBoxStatusLabel", "Locking", DarkRed()}}},
        {"processing limit with a quarter turn",
         [](KivDpSimInput& in) { in.mProcessingLimit = true; },
         [](Bytes& b) { b[20] = 0x08; },
         {{"mImageProcessingLimitLabel", "Processing Limit", DarkRed()},
          {"mImageProcessingLimitLabel_2", "Exceeded", DarkRed()},
          {"mRotationComboBoxStatusLabel", "0\xB0", DarkRed()},
          {"mImageFrameDelayLabel", "Frame Delay Off", Black()}}},
        {"a quarter turn delays a frame",
         [](KivDpSimInput&) {},
         [](Bytes& b) { b[20] = 0x0C; },
         {{"mRotationComboBoxStatusLabel", "270\xB0", Black()},
          {"mImageFrameDelayLabel", "Frame Delay On", Black()},
          {"mImageProcessingLimitLabel", "", DarkRed()}}},
        {"input unplugged",
         [](KivDpSimInput& in) { in.mPresent = false; },
         none,
         {{"mImageDviInEnabledLabel", "Disconnected", DarkRed()},
          {"mImageDviInSizeLabel", "0x0", DarkRed()},
          {"mImageDviInRoiLabel", "Sel: 0x0", DarkRed()},
          {"mImageDviInAudioLabel", "Audio 8Ch", DarkRed()}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mInput = KivDpSimInput();
        c.input(mInput);
        StoreBlock(0x00, c.block);
        // each case a new input: the pass reads the converter's block again
        B().mInputFormatText.clear();
        Refresh();
        ExpectLabels(c.expect);
    }
}

// A status drawn with no load before it (its reads taken by the last one)
// reads what it draws from now, not nothing.
TEST_F(KivDviPanelTest, AStatusDrawnWithoutALoadReadsTheInputAgain)
{
    StoreBlock(0x00);
    StartReady();
    Refresh();
    ExpectLabels({{"mImageDviInSizeLabel", "1920x1200", Blue()}});
    mInput.mPresent = false;
    KivDpSimSetInput(mConverter, mInput);
    mWindow->CurrentPanel()->UpdateStatusUi();
    ExpectLabels({{"mImageDviInSizeLabel", "0x0", DarkRed()}});
}

TEST_F(KivDviPanelTest, NewInputReappliesTheKeptModeOrRevertsToAuto)
{
    StoreBlock(0x17); // Fixed Aspect 16:9, Fixed Aspect - Matte
    StartReady();
    ASSERT_EQ(Index("mInConstraintsComboBox"), 2);
    ASSERT_EQ(Index("mInFixedAspectsComboBox"), 1);

    // a new input raster whose timing the converter kept: the mode stays
    mInput.mWidth = 1280;
    mInput.mHeight = 1024;
    StoreBlock(0x17);
    Refresh();
    EXPECT_EQ(Find<ScreenProxy>("mInScreeProxy")->mScreenWidth, 1280);
    EXPECT_EQ(Find<QLineEdit>("mMonitorMatrixWLineEdit")->text(), QStringLiteral("1280"));
    EXPECT_EQ(Index("mInConstraintsComboBox"), 2);
    EXPECT_EQ(Index("mOutFitComboBox"), 1);

    // another input that does not match the kept timing: Auto in and out
    mInput.mWidth = 1600;
    mInput.mHeight = 900;
    KivDpSimSetInput(mConverter, mInput);
    Refresh();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 0);
    EXPECT_EQ(Index("mOutFitComboBox"), 0);
    EXPECT_EQ(Find<ScreenProxy>("mInScreeProxy")->Roi(), QRect(0, 0, 1600, 900));
    EXPECT_EQ(Label("mImageDviInSizeLabel")->text(), QStringLiteral("1600x900"));
}

TEST_F(KivDviPanelTest, ASilentConverterCostsOneTimeOutPerTick)
{
    StoreBlock(0x11);
    StartReady();
    const QString shown = Label("mImageDviInEnabledLabel")->text();
    mConverter.ClearFrames();
    mConverter.StopAnsweringAfter(0);
    Poll();
    EXPECT_EQ(mConverter.FrameCount(), 1u);
    EXPECT_EQ(Label("mImageDviInEnabledLabel")->text(), shown);
    EXPECT_TRUE(Connected());
}

TEST_F(KivDviPanelTest, ScreenPickerCoversTheInputsMonitorAndEscapeCloses)
{
    StoreBlock(0x11);
    StartReady();
    mPanel->SetScreens(
        []
        {
            ScanScreens s;
            s.mGeometries = {QRect(0, 0, 2560, 1440), QRect(2560, 0, 1920, 1200)};
            s.mMainWindowScreen = 0;
            return s;
        });
    mWindow->show();
    Find<QPushButton>("mInScreenPickerButton")->click();
    ASSERT_NE(mPanel->ScreenPickerWindow(), nullptr);
    EXPECT_EQ(mPanel->ScreenPickerWindow()->geometry(), QRect(2560, 0, 1920, 1200));
    EXPECT_FALSE(mWindow->isVisible());
    auto* picker = mPanel->ScreenPickerWindow()->findChild<ScreenProxy*>();
    ASSERT_NE(picker, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(picker, &escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mPanel->ScreenPickerWindow(), nullptr);
    EXPECT_TRUE(mWindow->isVisible());
}

// Qt shows a monitor in device-independent pixels: its size divided by the
// scale factor. The picker compares and names monitors by their own size.
TEST_F(KivDviPanelTest, ScreenPickerFindsAndNamesMonitorsInDevicePixelsAtAnyScale)
{
    StoreBlock(0x11);
    StartReady();
    mWindow->show();
    QStringList boxes;
    mPanel->SetMessageBoxRunner(
        [&boxes](QMessageBox& box)
        {
            boxes << box.text();
            return int(QMessageBox::Ok);
        });
    for (const qreal scale : {1.0, 1.25, 2.0})
    {
        SCOPED_TRACE(scale);
        // a 2560x1440 monitor, then the 1920x1200 one the input comes from
        const QRect first(QPoint(0, 0), QSize(2560, 1440) / scale);
        const QRect second(QPoint(first.width(), 0), QSize(1920, 1200) / scale);
        mPanel->SetScreens(
            [first, second, scale]
            {
                ScanScreens s;
                s.mGeometries = {first, second};
                s.mScales = {scale, scale};
                s.mMainWindowScreen = 0;
                return s;
            });
        boxes.clear();
        Find<QPushButton>("mInScreenPickerButton")->click();
        EXPECT_TRUE(boxes.isEmpty());
        ASSERT_NE(mPanel->ScreenPickerWindow(), nullptr);
        // the window covers the monitor where Qt places it
        EXPECT_EQ(mPanel->ScreenPickerWindow()->geometry(), second);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(mPanel->ScreenPickerWindow()->findChild<ScreenProxy*>(), &escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(mPanel->ScreenPickerWindow(), nullptr);

        // no match: the list names each monitor by its own size
        const QRect other(QPoint(first.width(), 0), QSize(1600, 900) / scale);
        mPanel->SetScreens(
            [first, other, scale]
            {
                ScanScreens s;
                s.mGeometries = {first, other};
                s.mScales = {scale, scale};
                return s;
            });
        Find<QPushButton>("mInScreenPickerButton")->click();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(
            QStringLiteral("\tMonitor 1: size 2560x1440\n\tMonitor 2: size 1600x900\n")))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("KIV Monitor: size 1920x1200")));
        EXPECT_EQ(mPanel->ScreenPickerWindow(), nullptr);
    }
}

TEST_F(KivDviPanelTest, ARefreshWritesNothing)
{
    ExpectARefreshWritesNothing();
}

TEST_F(KivHdmiPanelTest, ARefreshWritesNothing)
{
    ExpectARefreshWritesNothing();
}

TEST_F(KivDviPanelTest, ARefreshShowingAnotherAspectKeepsTheConvertersRegion)
{
    ExpectARefreshShowingAnotherAspectKeepsTheConvertersRegion();
}

TEST_F(KivHdmiPanelTest, ARefreshShowingAnotherAspectKeepsTheConvertersRegion)
{
    ExpectARefreshShowingAnotherAspectKeepsTheConvertersRegion();
}

TEST_F(KivHdmiPanelTest, TheTwinsOwnNamesFormatsAndInputText)
{
    StoreBlock(0x00);
    StartReady();
    for (const char* name : {"mKivHdmiInputTab", "tab_2", "mImageHdmiInEnabledLabel",
                             "mImageHdmiOutEnabledLabel", "mImageLogoHdmiOut", "mMuteBlackLabel"})
        EXPECT_NE(Find<QWidget>(name), nullptr) << name;
    EXPECT_EQ(Find<QWidget>("mKivHdmiInputTab")->locale(),
              QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Find<QLineEdit>("mInfoTypeLineEdit")->maxLength(), 8);
    auto* formats = Find<QComboBox>("mOutVideoFormatComboBox");
    EXPECT_EQ(formats->itemText(0), QStringLiteral("525i59.94"));
    EXPECT_EQ(formats->itemText(7), QStringLiteral("1080i60"));
    EXPECT_EQ(formats->itemData(7).toRect(), QRect(0, 3, 1920, 1080));

    // a DVI source still reads as HDMI, in whole hertz
    mInput.mWholeHertz = true;
    KivDpSimSetInput(mConverter, mInput);
    B().mInputFormatText.clear();
    Refresh();
    ExpectLabels({{"mImageHdmiInEnabledLabel", "HDMI 60Hz", Blue()},
                  {"mImageHdmiOutEnabledLabel", "HDMI Connected", Blue()}});

    // a control's write, with the KIV-HDMI's own block
    mConverter.ClearFrames();
    Choose("mRotationComboBox", 3);
    ASSERT_FALSE(LiveImages().empty());
    EXPECT_EQ(LiveImages().back()[20] & 0x0C, 0x0C);

    // the output hint shows only for a Variable output
    ScreenProxy* out = Find<ScreenProxy>("mOutScreeProxy");
    QLabel* hint = Label("mOutScreeProxyInfo");
    hint->hide();
    emit out->MouseDown();
    EXPECT_TRUE(hint->isHidden());
}

TEST_F(KivDviPanelTest, ChoicesAreRememberedAndAFixedSizeTooLargeFallsBackToVariable)
{
    mInput.mWidth = 1280;
    mInput.mHeight = 720;
    StoreBlock(0x00, [](Bytes& b) { b[12] = 0x54; }); // Auto in and out
    StartReady();
    QSettings prefs(QSettings::NativeFormat, QSettings::UserScope, "Vyr", "Vyr Trimdeck");

    // Fixed Aspect 16:9 from Auto: code 7, the type and aspect remembered,
    // the fit leaves Auto for the remembered one (none yet: Fixed Aspect - Matte)
    Find<QComboBox>("mInFixedAspectsComboBox")->setCurrentIndex(1);
    Choose("mInConstraintsComboBox", 2);
    OpenThrottles();
    EXPECT_EQ(B().mSwStateSelect & 0x0F, 7);
    EXPECT_EQ(prefs.value("KivDviSelectRoiConstraintTypeIndex").toInt(), 2);
    EXPECT_EQ(prefs.value("KivDviSelectRoiFixedAspectIndex").toInt(), 1);
    EXPECT_EQ(Index("mOutFitComboBox"), 1);

    Choose("mOutFitComboBox", 4);
    OpenThrottles();
    EXPECT_EQ(prefs.value("KivDviSelectRoiFitIndex").toInt(), 4);
    EXPECT_EQ(B().mSwStateSelect >> 4, 4);

    // Auto in either combo takes both to Auto; leaving it brings both back
    Choose("mOutFitComboBox", 0);
    OpenThrottles();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 0);
    Choose("mInConstraintsComboBox", 2);
    OpenThrottles();
    EXPECT_EQ(Index("mOutFitComboBox"), 4);

    // 1080HD on a 1280x720 input: warned, Variable, only the type remembered
    QStringList boxes;
    mPanel->SetMessageBoxRunner(
        [&boxes](QMessageBox& box)
        {
            boxes << box.text();
            return int(QMessageBox::Ok);
        });
    Find<QComboBox>("mInFixedSizesComboBox")->setCurrentIndex(4);
    Choose("mInConstraintsComboBox", 3);
    OpenThrottles();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Your DVI input device (size: 1280x720) is not large enough "
                                       "to contain the full size of the SDI output raster (size: "
                                       "1920x1080)."));
    EXPECT_EQ(Index("mInConstraintsComboBox"), 1);
    EXPECT_EQ(B().mSwStateSelect & 0x0F, 1);
    EXPECT_EQ(InRegion(), QRect(0, 0, 1280, 720));
    EXPECT_EQ(prefs.value("KivDviSelectRoiConstraintTypeIndex").toInt(), 1);
    EXPECT_FALSE(prefs.contains("KivDviSelectRoiFixedSizeIndex"));
}

TEST_F(KivDviPanelTest, AnotherFixedAspectReshapesTheRegion)
{
    ExpectAnotherFixedAspectReshapesTheRegion("mImageDviInRoiLabel");
}

TEST_F(KivHdmiPanelTest, AnotherFixedAspectReshapesTheRegion)
{
    ExpectAnotherFixedAspectReshapesTheRegion("mImageHdmiInRoiLabel");
}

TEST_F(KivDviPanelTest, ThePictureAtItsOwnSizeAndThePagesUnderIt)
{
    StoreBlock(0x11);
    StartReady(kDeveloperMode);
    ExpectPictureAndPagesInPlace("KIV-DVI");
}

TEST_F(KivHdmiPanelTest, ThePictureAtItsOwnSizeAndThePagesUnderIt)
{
    StoreBlock(0x11);
    StartReady(kDeveloperMode);
    ExpectPictureAndPagesInPlace("KIV-HDMI");
}

} // namespace
