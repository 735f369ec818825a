// The KIV panel in the real window against the simulated converter: set-up,
// the first refresh re-applying the converter's region modes, the status
// display, every control's bytes, drags through the throttles, the matte
// colour dialog and the Screen Picker.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <tuple>

#include "kivsim.h"
#include "models/kiv/kivblock.h"
#include "models/kiv/kivpanel.h"
#include "models/scan/scanshared.h"
#include "panelrig.h"
#include "simmodels.h"
#include "widgets/screenproxy.h"

namespace
{

constexpr uint8 kWriteImmediate = 0x9D;

class VikPanelTest : public ModelPanelRig<VikPanel, CVik>
{
protected:
    VikPanelTest() : ModelPanelRig(kKivModuleType, "mVikWidget")
    {
        EXPECT_TRUE(AttachSimModel(mConverter, kKivModuleType));
    }

    // The converter's block: factory settings with the region state and the
    // stored timing equal to the live one unless told otherwise.
    void StoreBlock(uint8 swStateSelect, bool timingMatches = true,
                    const std::function<void(Bytes&)>& edit = nullptr)
    {
        KivSimSetInput(mConverter, mInput);
        Bytes b(CVik::kBlockSize, 0);
        const Bytes factory = {0xD0, 0x21, 0xE6, 0x58, 0x21, 0x65, 0x40, 0x64, 0x38,
                               0xA0, 0x00, 0x00, 0x57, 0x04, 128,  16,   128};
        std::copy(factory.begin(), factory.end(), b.begin());
        b[21] = swStateSelect;
        if (timingMatches)
            for (uint32 i = 0; i < 13; ++i)
            {
                const uint8 live = mConverter.Register(kSPIControl, 0, 44 + i);
                b[23 + i] = i == 9 ? uint8(live & 0x07) : live;
            }
        if (edit)
            edit(b);
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, b));
        // what the converter holds, it also runs
        for (uint32 i = 0; i < b.size(); ++i)
            if (3 + i != 42 && 3 + i != 43)
                mConverter.SetRegister(kSPIControl, 0, 3 + i, b[i]);
        KivSimSetInput(mConverter, mInput);
    }

    void StartReady(UserRunMode mode = kEndUserMode)
    {
        Start(mode);
        ASSERT_TRUE(Ready());
        OpenThrottles();
        mConverter.ClearFrames();
        CDebugCapture::Instance().Clear();
    }

    // Lets every held-back write through, as 25 ms would.
    static void OpenThrottles()
    {
        ScanShared& shared = ScanShared::Instance();
        for (int i = 0; i < 3; ++i)
            for (ScanThrottle* t : {shared.mAllowCalc, shared.mAllowCalcOut, shared.mAllowResize})
                t->Open();
    }

    CVik& Vik() const { return *ConnectedBlock(); }
    size_t LiveWrites() const
    {
        size_t n = 0;
        for (const Bytes& f : mConverter.FramesWithCode(kWriteImmediate))
            n += f.size() > 9 && f[8] == 3 && f[9] == CVik::kBlockSize ? 1 : 0;
        return n;
    }
    ScreenProxy* Proxy(const char* name) const { return Find<ScreenProxy>(name); }
    QRect InRegion() const
    {
        return QRect(Vik().mInputHStartOffset, Vik().mInputVStartOffset, Vik().mInputActivePixels,
                     Vik().mInputActiveLines);
    }
    QRect OutRegion() const
    {
        return QRect(Vik().mOutputHStartOffset, Vik().mOutputVStartOffset,
                     Vik().mOutputActivePixels, Vik().mOutputActiveLines);
    }
    // Answers every message box with the button, and counts them.
    void AnswerBoxes(int button)
    {
        mPanel->mRunMessageBox = [this, button](QMessageBox& box)
        {
            mBoxTexts << box.text() + QLatin1Char('|') + box.informativeText();
            return button;
        };
    }

    KivSimInput mInput;
    QStringList mBoxTexts;
};

} // namespace

TEST_F(VikPanelTest, SetUpFillsTheListsAndReplacesThePlaceholders)
{
    StoreBlock(0x00);
    StartReady();
    auto* regions = Find<QComboBox>("mInConstraintsComboBox");
    ASSERT_EQ(regions->count(), 15);
    EXPECT_EQ(regions->itemText(3), QStringLiteral("Fixed Aspect - SDI Out"));
    EXPECT_EQ(regions->itemData(12).toRect(), QRect(3, 0, 720, 576));
    for (int separator : {2, 8})
        EXPECT_EQ(regions->itemData(separator, Qt::ToolTipRole).toString(), QStringLiteral(" "));
    EXPECT_TRUE(regions->itemData(9, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("<span style=\" font-weight:600;\">Fixed Size - SDI "
                                             "Out</span>")));
    EXPECT_TRUE(regions->itemData(9, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral(
                        "Size is <span style=\" text-decoration: underline;\">not</span>")));

    auto* formats = Find<QComboBox>("mOutVideoFormatComboBox");
    ASSERT_EQ(formats->count(), 16);
    EXPECT_EQ(formats->itemText(13), QStringLiteral("1080p50 3G"));
    EXPECT_EQ(formats->itemData(2).toRect(), QRect(1, 8, 1280, 720));
    auto* fits = Find<QComboBox>("mOutFitComboBox");
    EXPECT_EQ(fits->count(), 5);
    EXPECT_EQ(fits->maxVisibleItems(), 7);
    auto* genlock = Find<QComboBox>("mOutGenlockComboBox");
    ASSERT_EQ(genlock->count(), 4);
    EXPECT_EQ(genlock->itemData(1).toInt(), 3);

    for (const char* name :
         {"mInScreeProxy", "mOutScreeProxy", "mImageInScreeProxy", "mImageOutScreeProxy"})
        EXPECT_NE(Proxy(name), nullptr) << name;
    EXPECT_TRUE(Proxy("mInScreeProxy")->mInteractive);
    EXPECT_FALSE(Proxy("mImageInScreeProxy")->mInteractive);
    // run mode 0: no Debug page, only the name editable
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 6);
    EXPECT_EQ(mPanel->mVikDebugTabIndex, -1);
    EXPECT_TRUE(Find<QPushButton>("mInfoSetSnPushButton")->isHidden());
}

TEST_F(VikPanelTest, DeveloperModeKeepsTheDebugPage)
{
    StoreBlock(0x00);
    StartReady(kDeveloperMode);
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 7);
    EXPECT_EQ(mPanel->mVikDebugTabIndex, 6);
}

TEST_F(VikPanelTest, FirstRefreshReappliesTheConvertersModesAndStoresTheBlock)
{
    StoreBlock(0x43, true, [](Bytes& b) { b[12] = 0x00; });
    StartReady();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 3);
    EXPECT_EQ(Index("mOutFitComboBox"), 4);
    EXPECT_EQ(Vik().mSwStateSelect, 0x43);
    // the first refresh's own block write carries bits 2 and 4 and the modes
    EXPECT_EQ(Stored()[12], 0x17);
    EXPECT_EQ(Stored()[21], 0x43);
    EXPECT_EQ(Proxy("mInScreeProxy")->GetContrain(), kRoiConstrain_FixedAspect);
    EXPECT_EQ(Proxy("mOutScreeProxy")->GetContrain(), kRoiConstrain_Free);
}

TEST_F(VikPanelTest, FirstRefreshWithoutMatchingInputFallsBackToAuto)
{
    StoreBlock(0x43, /*timingMatches=*/false, [](Bytes& b) { b[12] = 0x00; });
    StartReady();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 0);
    EXPECT_EQ(Index("mOutFitComboBox"), 0);
    EXPECT_EQ(Proxy("mInScreeProxy")->GetContrain(), kRoiConstrain_None);
    // no block write of its own: the converter still holds what it had
    EXPECT_EQ(Stored()[12], 0x00);
    EXPECT_EQ(Stored()[21], 0x43);
}

TEST_F(VikPanelTest, CodesThatAreNoEntryCountAsAuto)
{
    for (uint8 state : {uint8(0x5F), uint8(0x02), uint8(0x08), uint8(0x78)})
    {
        StoreBlock(state);
        StartReady();
        EXPECT_EQ(Index("mInConstraintsComboBox"),
                  (state & 0x0F) == 8 || (state & 0x0F) == 2 || (state & 0x0F) > 14 ? 0
                                                                                    : state & 0x0F)
            << int(state);
        EXPECT_LE(Index("mOutFitComboBox"), 4) << int(state);
        mWindow.reset();
    }
}

namespace
{

// The panel's status after one poll, as the labels show it.
struct StatusCase
{
    const char* name;
    std::function<void(KivSimInput&)> script;
    uint8 register20; // genlock source in bits 1-2
    std::vector<std::tuple<const char*, const char*, QString>> labels;
};

} // namespace

TEST_F(VikPanelTest, StatusShowsInputReferenceAndGenlock)
{
    StoreBlock(0x00);
    StartReady();
    const StatusCase cases[] = {
        {"HDMI input locked, source Auto",
         [](KivSimInput&) {},
         0x00,
         {{"mImageDviInEnabledLabel", "HDMI 59.94Hz", Blue()},
          {"mImageDviInSizeLabel", "1920x1200", Blue()},
          {"mImageDviInAudioLabel", "Audio 8Ch", Blue()},
          {"mImageGenlockFormatLabel", "1080i29.97", Blue()},
          {"mImageDviOutEnabledLabel", "DVI Connected", Blue()},
          {"mOutGenlockComboBoxStatusLabel", "HDMI", Blue()},
          {"mImageSdiOutGenLock", "Lock HDMI", Blue()}}},
        {"DVI input: whole hertz, no audio",
         [](KivSimInput& in) { in.mDvi = true; },
         0x00,
         {{"mImageDviInEnabledLabel", "DVI 60Hz", Blue()},
          {"mImageDviInAudioLabel", "No audio", Blue()}}},
        {"two channels at exactly 60",
         [](KivSimInput& in)
         {
             in.mTwoChannels = true;
             in.mFrameCount = 450001;
         },
         0x00,
         {{"mImageDviInEnabledLabel", "HDMI 60Hz", Blue()},
          {"mImageDviInAudioLabel", "Audio 2Ch", Blue()}}},
        {"no frame period: no rate",
         [](KivSimInput& in) { in.mFrameCount = 0; },
         0x00,
         {{"mImageDviInEnabledLabel", "HDMI --Hz", Blue()}}},
        {"no reference, 720p59.94 codes ignored",
         [](KivSimInput& in) { in.mReference = 0x12; },
         0x00,
         {{"mImageGenlockFormatLabel", "No Ref", DarkRed()}}},
        {"reference 720p59.94, DVI out unplugged",
         [](KivSimInput& in)
         {
             in.mReference = 0x92;
             in.mDviOutDisconnected = true;
         },
         0x00,
         {{"mImageGenlockFormatLabel", "720p59.94", Blue()},
          {"mImageDviOutEnabledLabel", "Disconnected", DarkRed()}}},
        {"source HDMI but locked to the reference: warning",
         [](KivSimInput& in) { in.mGenlockState = 2; },
         0x02,
         {{"mOutGenlockComboBoxStatusLabel", "RefIn", DarkRed()},
          {"mImageSdiOutGenLock", "Lock RefIn", DarkRed()}}},
        {"free run chosen and running",
         [](KivSimInput& in) { in.mGenlockState = 3; },
         0x06,
         {{"mOutGenlockComboBoxStatusLabel", "Free Run", Black()},
          {"mImageSdiOutGenLock", "Free Run", Black()}}},
        {"source Auto still locking",
         [](KivSimInput& in) { in.mGenlockState = 0; },
         0x00,
         {{"mImageSdiOutGenLock", "Locking", DarkRed()}}},
        {"no input",
         [](KivSimInput& in) { in.mPresent = false; },
         0x00,
         {{"mImageDviInEnabledLabel", "Disconnected", DarkRed()},
          {"mImageDviInSizeLabel", "0x0", DarkRed()},
          {"mImageDviInRoiLabel", "Sel: 0x0", DarkRed()},
          {"mImageDviInAudioLabel", "Audio 8Ch", DarkRed()}}},
    };
    for (const StatusCase& c : cases)
    {
        KivSimInput input;
        c.script(input);
        KivSimSetInput(mConverter, input);
        SetRegister(20, c.register20);
        Poll();
        SCOPED_TRACE(c.name);
        for (const auto& [label, text, style] : c.labels)
        {
            EXPECT_EQ(Label(label)->text(), QLatin1String(text)) << label;
            EXPECT_EQ(Label(label)->styleSheet(), style) << label;
        }
    }
    // without an input the region controls and pictures are off
    EXPECT_FALSE(Proxy("mInScreeProxy")->mOnline);
    EXPECT_FALSE(Find<QComboBox>("mInConstraintsComboBox")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("mOutFitComboBox")->isEnabled());
    KivSimSetInput(mConverter, KivSimInput());
    Poll();
    EXPECT_TRUE(Proxy("mInScreeProxy")->mOnline);
    EXPECT_TRUE(Find<QComboBox>("mInConstraintsComboBox")->isEnabled());
}

TEST_F(VikPanelTest, InputChangeReappliesTheStoredModesOrRevertsToAuto)
{
    StoreBlock(0x43);
    StartReady();
    ASSERT_EQ(Index("mInConstraintsComboBox"), 3);

    // the same input again: nothing re-read, nothing re-applied
    Poll();
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadConfigData).size(), 0u);

    // a new input whose timing the converter's block does not hold: Auto
    mInput.mWidth = 1280;
    mInput.mHeight = 1024;
    KivSimSetInput(mConverter, mInput);
    Poll();
    OpenThrottles();
    EXPECT_EQ(DebugLines(QStringLiteral("Revert to auto mode")), 1);
    EXPECT_EQ(Index("mInConstraintsComboBox"), 0);
    EXPECT_EQ(Index("mOutFitComboBox"), 0);
    EXPECT_EQ(Proxy("mInScreeProxy")->mScreenWidth, 1280);
    EXPECT_EQ(Label("mImageDviInSizeLabel")->text(), QStringLiteral("1280x1024"));
    // in Auto the converter forms the region itself: shown, not written
    EXPECT_EQ(Proxy("mInScreeProxy")->Roi(), QRect(0, 0, 1280, 1024));

    // another input (DVI now) that the stored block matches: its modes come back
    mConverter.ClearFrames();
    mInput.mDvi = true;
    StoreBlock(0x43);
    Poll();
    OpenThrottles();
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadConfigData).size(), 1u);
    EXPECT_EQ(Vik().mSwStateSelect, 0x43);
    EXPECT_EQ(Proxy("mInScreeProxy")->GetContrain(), kRoiConstrain_FixedAspect);
    EXPECT_EQ(DebugLines(QStringLiteral("Revert to auto mode")), 1);
}

TEST_F(VikPanelTest, EachControlWritesItsBytesLiveThenStoresOnce)
{
    StoreBlock(0x41);
    StartReady();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        int byte;
        uint8 mask;
        uint8 value;
    };
    const Case cases[] = {
        {"SMPTE range", [this] { Choose("mSmpteRangeComboBox", 1); }, 20, 0x40, 0x40},
        {"edge filtering off",
         [this] { Find<QCheckBox>("mSharpBlankingCheckBox")->setChecked(false); }, 20, 0x80, 0x80},
        {"flicker filtering on",
         [this] { Find<QCheckBox>("mFlickerFilteringCheckBox")->setChecked(true); }, 20, 0x20,
         0x20},
        {"audio analog", [this] { Choose("mAudioInputSelectComboBox", 1); }, 36, 0xC4, 0x44},
        {"audio none keeps 6 and 2", [this] { Choose("mAudioInputSelectComboBox", 3); }, 36, 0xC4,
         0xC4},
        {"audio analog + HDMI", [this] { Choose("mAudioInputSelectComboBox", 2); }, 36, 0xC4, 0x04},
        {"audio HDMI", [this] { Choose("mAudioInputSelectComboBox", 0); }, 36, 0xC4, 0x00},
        {"analog map 5-6", [this] { Choose("mAudioAnalogOutMapComboBox", 2); }, 36, 0x18, 0x10},
        {"pass through", [this] { Find<QRadioButton>("mAudioHDMIConvRadio2")->setChecked(true); },
         36, 0x02, 0x02},
        {"genlock HDMI", [this] { Choose("mOutGenlockComboBox", 3); }, 17, 0x06, 0x02},
        {"genlock Ref In", [this] { Choose("mOutGenlockComboBox", 2); }, 17, 0x06, 0x04},
        {"H delay 300", [this] { Find<QSpinBox>("mOutHDelaySpinner")->setValue(300); }, 18, 0xFF,
         300 & 0xFF},
        {"V delay 600", [this] { Find<QSlider>("mOutVDelaySlider")->setValue(600); }, 19, 0xFF,
         600 & 0xFF},
        {"720p50", [this] { Choose("mOutVideoFormatComboBox", 2); }, 13, 0xFF, 0x18},
    };
    for (const Case& c : cases)
    {
        const int commits = KivSimCommits(mConverter);
        mConverter.ClearFrames();
        c.act();
        OpenThrottles();
        SCOPED_TRACE(c.name);
        EXPECT_GT(KivSimCommits(mConverter), commits);
        EXPECT_EQ(KivSimApplied(mConverter)[c.byte] & c.mask, c.value);
        EXPECT_EQ(BlockWrites(), 0u);
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
        EXPECT_EQ(mPanel->ConfigTimer()->interval(), 500);
    }
    // the delays' other halves
    EXPECT_EQ(KivSimApplied(mConverter)[32] & 0x78, (300 >> 8) << 3);
    EXPECT_EQ(Find<QSlider>("mOutHDelaySlider")->value(), 300);
    EXPECT_EQ(Find<QSpinBox>("mOutVDelaySpinner")->value(), 600);
    // the new format's raster and delay limits
    EXPECT_EQ(Proxy("mOutScreeProxy")->mScreenWidth, 1280);
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->maximum(), 1979);
    EXPECT_EQ(Find<QSpinBox>("mOutVDelaySpinner")->maximum(), 749);
    EXPECT_EQ(Label("mImageSdiOutFormat")->text(), QStringLiteral("720p50"));

    // the burst ends in one stored write and a refresh
    mConverter.ClearFrames();
    mPanel->UpdateConfig();
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Stored()[13], 0x18);
}

TEST_F(VikPanelTest, GenlockHidesOrBlocksTheDelays)
{
    StoreBlock(0x41);
    StartReady();
    Choose("mOutGenlockComboBox", 3); // HDMI
    EXPECT_TRUE(Find<QSpinBox>("mOutHDelaySpinner")->isHidden());
    EXPECT_TRUE(Label("mOutHVDelayStatusLabel")->isHidden());

    KivSimInput blocked;
    blocked.mDelayBlocked = true;
    KivSimSetInput(mConverter, blocked);
    Choose("mOutGenlockComboBox", 2); // Ref In
    EXPECT_FALSE(Find<QSpinBox>("mOutHDelaySpinner")->isHidden());
    EXPECT_FALSE(Find<QSpinBox>("mOutHDelaySpinner")->isEnabled());
    EXPECT_EQ(Label("mOutHVDelayStatusLabel")->text(),
              QStringLiteral("Reference is incompatible with the Output Format"));
}

TEST_F(VikPanelTest, StoredDelayAboveTheFormatsLimitBecomesZero)
{
    // 1080i30 (class 0, rate 3) with an H delay of 2500
    StoreBlock(0x41, true,
               [](Bytes& b)
               {
                   b[13] = 0x03;
                   b[18] = 2500 & 0xFF;
                   b[32] = uint8((b[32] & 0x87) | ((2500 >> 8) & 0x0F) << 3);
                   b[19] = 100;
               });
    StartReady();
    EXPECT_EQ(Vik().mHorizontalDelay, 0);
    EXPECT_EQ(Vik().mVerticalDelay, 100);
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->value(), 0);
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->maximum(), 2199);
}
