// The KIV panel in the real window against the simulated converter: set-up,
// the first refresh re-applying the converter's region modes, the status
// display, every control's bytes, drags through the throttles, the matte
// colour dialog and the Screen Picker.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "kivsim.h"
#include "models/kiv/kivblock.h"
#include "models/kiv/kivpanel.h"
#include "scanpanelrig.h"
#include "widgets/screenproxy.h"

namespace
{

// Drives the KIV panel through its own widgets and checks a change in three places: the panel's
// block model, the bytes the simulated converter runs (KivSimApplied) and the block it has stored
// (Stored). A test fills the converter with StoreBlock, connects with StartReady, acts on a
// control, then lets held-back writes out with OpenThrottles or runs a status pass with Poll
// before it checks. StoreBlock has to come before StartReady, because the first refresh takes the
// region modes from the stored block. Message boxes, the colour dialog and the monitor list are
// replaced by runners and lists handed to the panel, so nothing waits for a user.
class VikPanelTest : public ScanPanelRig<VikPanel, CVik>
{
protected:
    VikPanelTest() : ScanPanelRig(kKivModuleType, "mVikWidget") {}

    // The converter's block: factory settings with the region state and the
    // stored timing equal to the live one unless told otherwise.
    void StoreBlock(uint8 swStateSelect, bool timingMatches = true,
                    const std::function<void(Bytes&)>& edit = nullptr)
    {
        KivSimSetInput(mConverter, mInput);
        // Byte 21 packs both modes: the low nibble is the index in the region list, the high
        // nibble the index in the fit list. 0x43 therefore means region entry 3 with fit entry 4,
        // and 0x00 means Auto for both.
        Bytes b = WithBytes(ScanFactoryImage(CVik::kBlockSize), {{21, swStateSelect}});
        // The input is already set at this point, so the timing copied to offset 44 is that of
        // mInput. Skipping the copy is how a test gets a stored block that does not belong to the
        // present input.
        if (timingMatches)
            CopyLiveTiming(b, 44);
        // The edit runs last, so a test can override any byte, including the state and the timing
        // just filled in.
        if (edit)
            edit(b);
        // what the converter holds, it also runs
        StoreAndRun(b, {42, 43});
        KivSimSetInput(mConverter, mInput);
    }

    // Gives the panel's own copy of the block, not the converter's bytes, and needs a connected
    // panel: the tests call it after StartReady. Compare with KivSimApplied or Stored to see what
    // was really sent.
    CVik& Vik() const { return *ConnectedBlock(); }
    ScreenProxy* Proxy(const char* name) const { return Find<ScreenProxy>(name); }
    // The input region as the panel's block model holds it. During a drag this lags behind the
    // picture's Roi() until the throttle opens.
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
        // The runner returns the button without showing the box. Both texts go into one entry with
        // a bar between them, so a test can compare the whole message at once.
        mPanel->SetMessageBoxRunner(
            [this, button](QMessageBox& box)
            {
                mBoxTexts << box.text() + QLatin1Char('|') + box.informativeText();
                return button;
            });
    }

    // The input StoreBlock hands to the simulator; changing a field does nothing until StoreBlock
    // or KivSimSetInput is called again. Left at its defaults it is a 1920x1200 HDMI signal, which
    // many expected sizes below rely on.
    KivSimInput mInput;
    // Grows by one entry per box and is not emptied between steps, so a test that counts boxes
    // twice has to clear it itself.
    QStringList mBoxTexts;
};

} // namespace

TEST_F(VikPanelTest, SetUpFillsTheListsAndReplacesThePlaceholders)
{
    StoreBlock(0x00);
    StartReady();
    auto* regions = Find<QComboBox>("mInConstraintsComboBox");
    // The count includes the two separators at 2 and 8, so 13 entries can be chosen. The list
    // index doubles as the stored mode code, so inserting an entry would change the meaning of
    // blocks already stored.
    ASSERT_EQ(regions->count(), 15);
    EXPECT_EQ(regions->itemText(3), QStringLiteral("Fixed Aspect - SDI Out"));
    // Entries carry their numbers in a QRect: here the width and height are the fixed size, 720 x
    // 576.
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
    // For a format, x is the class and y the rate, and the last two are the raster. Class 1 with
    // rate 8 makes 0x18, the value byte 13 takes when 720p50 is chosen further down.
    EXPECT_EQ(formats->itemData(2).toRect(), QRect(1, 8, 1280, 720));
    auto* fits = Find<QComboBox>("mOutFitComboBox");
    EXPECT_EQ(fits->count(), 5);
    EXPECT_EQ(fits->maxVisibleItems(), 7);
    auto* genlock = Find<QComboBox>("mOutGenlockComboBox");
    ASSERT_EQ(genlock->count(), 4);
    // The genlock list is not in the order of the codes: entry 1 carries code 3 (free run), while
    // entry 2 writes code 2 (Ref In) and entry 3 code 1 (HDMI). Use the item data, not the index,
    // to build the register bits.
    EXPECT_EQ(genlock->itemData(1).toInt(), 3);

    for (const char* name :
         {"mInScreeProxy", "mOutScreeProxy", "mImageInScreeProxy", "mImageOutScreeProxy"})
        EXPECT_NE(Proxy(name), nullptr) << name;
    EXPECT_TRUE(Proxy("mInScreeProxy")->mInteractive);
    EXPECT_FALSE(Proxy("mImageInScreeProxy")->mInteractive);
    // run mode 0: no Debug page, only the name editable
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 6);
    // With the page removed the stored index must be -1, so that it cannot match a page that is
    // still there.
    EXPECT_EQ(mPanel->mVikDebugTabIndex, -1);
    EXPECT_TRUE(Find<QPushButton>("mInfoSetSnPushButton")->isHidden());
}

TEST_F(VikPanelTest, DeveloperModeKeepsTheDebugPage)
{
    StoreBlock(0x00);
    StartReady(kDeveloperMode);
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 7);
    // The Debug page is the last of the seven, so removing it leaves the indexes of the other six
    // as they are.
    EXPECT_EQ(mPanel->mVikDebugTabIndex, 6);
}

TEST_F(VikPanelTest, FirstRefreshReappliesTheConvertersModesAndStoresTheBlock)
{
    // Byte 12 starts at zero so that the 0x17 expected below can only have come from the panel's
    // own write.
    StoreBlock(0x43, true, [](Bytes& b) { b[12] = 0x00; });
    StartReady();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 3);
    EXPECT_EQ(Index("mOutFitComboBox"), 4);
    EXPECT_EQ(Vik().mSwStateSelect, 0x43);
    // the first refresh's own block write carries bits 2 and 4 and the modes
    EXPECT_EQ(Stored()[12], 0x17);
    EXPECT_EQ(Stored()[21], 0x43);
    EXPECT_EQ(Proxy("mInScreeProxy")->GetContrain(), kRoiConstrain_FixedAspect);
    // The two pictures are constrained separately: region entry 3 fixes the aspect of the input
    // picture, while fit entry 4 leaves the output picture free.
    EXPECT_EQ(Proxy("mOutScreeProxy")->GetContrain(), kRoiConstrain_Free);
}

TEST_F(VikPanelTest, FirstRefreshWithoutMatchingInputFallsBackToAuto)
{
    // Same modes as in the test before, but the stored timing is not that of the live input, so
    // the modes are taken to belong to another signal and are not applied.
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
    // 0x5F has region 15 and fit 5, both past the end of their lists; 0x02 and 0x08 name the two
    // separators; 0x78 has separator 8 with fit 7. In all four the region must come out as 0.
    for (uint8 state : {uint8(0x5F), uint8(0x02), uint8(0x08), uint8(0x78)})
    {
        StoreBlock(state);
        StartReady();
        EXPECT_EQ(Index("mInConstraintsComboBox"),
                  (state & 0x0F) == 8 || (state & 0x0F) == 2 || (state & 0x0F) > 14 ? 0
                                                                                    : state & 0x0F)
            << int(state);
        // The fit list ends at 4, so fits 5 and 7 must not reach the combo box as an index.
        EXPECT_LE(Index("mOutFitComboBox"), 4) << int(state);
        // The modes are applied in the first refresh of a connection, so the next code needs a new
        // window.
        mWindow.reset();
    }
}

namespace
{

// The panel's status after one poll, as the labels show it.
struct StatusCase
{
    const char* name;
    // Changes a default input, so a case lists just what differs from a locked HDMI signal.
    std::function<void(KivSimInput&)> script;
    uint8 register20; // genlock source in bits 1-2
    // Label name, expected text and expected style sheet; the colour is part of the status, as the
    // same text can appear in blue or in dark red.
    std::vector<std::tuple<const char*, const char*, QString>> labels;
};

} // namespace

TEST_F(VikPanelTest, StatusShowsInputReferenceAndGenlock)
{
    StoreBlock(0x00);
    StartReady();
    // The genlock cases pair the chosen source in register 20 with the state the converter
    // reports. 0x02 is source 1 (HDMI), so a reported state of 2 (RefIn) is a mismatch and turns
    // dark red; 0x06 is source 3 (free run), and state 3 agrees with it. Under Auto, being locked
    // to HDMI is no mismatch and stays blue.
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
             // Differs from the 0x12 of the case before in bit 7 alone. With that bit clear the
             // format code is ignored and the label says No Ref; with it set the same code reads
             // as 720p59.94.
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
        // A new input for each case keeps one case's changes from leaking into the next.
        KivSimInput input;
        c.script(input);
        KivSimSetInput(mConverter, input);
        // The register is set on each pass, even to 0x00, because the simulator would otherwise
        // keep the source of an earlier case.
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
    // These checks use the state left by the last table entry, no input. A case added after it
    // would break them.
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
    // Reading the configuration again is tied to a change of input, so a poll with the same signal
    // must not ask for the block.
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadConfigData).size(), 0u);

    // a new input whose timing the converter's block does not hold: Auto
    mInput.mWidth = 1280;
    mInput.mHeight = 1024;
    // Sets the input without StoreBlock, so the converter's block still holds the timing of the
    // 1920x1200 signal.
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
    // Stores a block whose timing is copied from the changed input, which makes the comparison
    // succeed this time.
    StoreBlock(0x43);
    Poll();
    OpenThrottles();
    // One read is enough: the panel fetches the block once for the new input and takes both modes
    // from it.
    EXPECT_EQ(mConverter.FramesWithCode(SimCode::kReadConfigData).size(), 1u);
    EXPECT_EQ(Vik().mSwStateSelect, 0x43);
    EXPECT_EQ(Proxy("mInScreeProxy")->GetContrain(), kRoiConstrain_FixedAspect);
    // The count runs on from the first change, so a value still at 1 shows that this change did
    // not revert.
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
        // The byte of the running block to look at; the mask picks the control's bits, so
        // neighbours sharing the byte do not disturb the check.
        int byte;
        uint8 mask;
        uint8 value;
    };
    // The order matters, since the cases share one connection and build on each other. Choosing no
    // audio sets bit 7 and leaves bits 6 and 2 alone, so its 0xC4 comes out only because the
    // analog case before it left 0x44. The format comes last because it also changes the delay
    // limits; 300 and 600 fit within the new ones and survive.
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
        // A change has to be committed to take effect, so the commit count is checked as well as
        // the byte.
        EXPECT_GT(KivSimCommits(mConverter), commits);
        EXPECT_EQ(KivSimApplied(mConverter)[c.byte] & c.mask, c.value);
        // The live change goes out without a block write; storing waits for the config timer. That
        // way a burst of changes costs one stored write and not one per change.
        EXPECT_EQ(BlockWrites(), 0u);
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
        // The wait for controls is 500 ms; a drag uses 50 ms instead.
        EXPECT_EQ(mPanel->ConfigTimer()->interval(), 500);
    }
    // the delays' other halves
    EXPECT_EQ(KivSimApplied(mConverter)[32] & 0x78, (300 >> 8) << 3);
    EXPECT_EQ(Find<QSlider>("mOutHDelaySlider")->value(), 300);
    EXPECT_EQ(Find<QSpinBox>("mOutVDelaySpinner")->value(), 600);
    // the new format's raster and delay limits
    EXPECT_EQ(Proxy("mOutScreeProxy")->mScreenWidth, 1280);
    // The limits are one less than the format's total raster, 1980 x 750 for 720p50, because a
    // delay counts from zero.
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->maximum(), 1979);
    EXPECT_EQ(Find<QSpinBox>("mOutVDelaySpinner")->maximum(), 749);
    EXPECT_EQ(Label("mImageSdiOutFormat")->text(), QStringLiteral("720p50"));

    // the burst ends in one stored write and a refresh
    mConverter.ClearFrames();
    // Calls what the timer would call, so the test need not wait for the 500 ms.
    mPanel->UpdateConfig();
    EXPECT_EQ(BlockWrites(), 1u);
    EXPECT_EQ(Stored()[13], 0x18);
}

TEST_F(VikPanelTest, GenlockHidesOrBlocksTheDelays)
{
    StoreBlock(0x41);
    StartReady();
    Choose("mOutGenlockComboBox", 3); // HDMI
    // Locked to HDMI the delays are hidden altogether; with Ref In and an unsuitable reference,
    // below, they stay visible but disabled, together with the reason.
    EXPECT_TRUE(Find<QSpinBox>("mOutHDelaySpinner")->isHidden());
    EXPECT_TRUE(Label("mOutHVDelayStatusLabel")->isHidden());

    KivSimInput blocked;
    blocked.mDelayBlocked = true;
    // The blocked state has to be in place before the choice, because the checks follow it without
    // a Poll.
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
                   // 2500 is 0x9C4: byte 18 gets 0xC4 and the 9 goes to bits 3 to 6 as 0x48. The
                   // mask 0x87 keeps the other bits of byte 32.
                   b[32] = uint8((b[32] & 0x87) | ((2500 >> 8) & 0x0F) << 3);
                   b[19] = 100;
               });
    StartReady();
    // A value over the limit is dropped to 0, not clamped to 2199, while the vertical delay of 100
    // is within its own limit and stays.
    EXPECT_EQ(Vik().mHorizontalDelay, 0);
    EXPECT_EQ(Vik().mVerticalDelay, 100);
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->value(), 0);
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->maximum(), 2199);
}

TEST_F(VikPanelTest, DragWritesLiveThroughTheThrottleAndStoresOnRelease)
{
    StoreBlock(0x41); // Variable, Fixed Aspect - Matte
    StartReady();
    ScreenProxy* in = Proxy("mInScreeProxy");
    ASSERT_EQ(in->GetContrain(), kRoiConstrain_Free);
    const QRect start = in->Roi();
    // Grabs the middle of the region, so the drag moves it and does not resize it from an edge.
    const QPoint grab = WidgetPointOf(*in, start.center().x(), start.center().y());

    SendMouse(*in, QEvent::MouseButtonPress, grab);
    EXPECT_FALSE(Label("mInScreeProxyInfo")->isHidden());
    // While the button is down the timer runs at the short interval.
    EXPECT_EQ(mPanel->ConfigTimer()->interval(), 50);
    for (int step = 1; step <= 10; ++step)
        SendMouse(*in, QEvent::MouseMove, grab + QPoint(step, 0));
    // one live write inside the 25 ms, the rest held back
    EXPECT_EQ(LiveWrites(), 1u);
    const QRect shown = in->Roi();
    EXPECT_GT(shown.x(), start.x());
    // The picture and the fields follow the mouse at once. The block model does not, which is why
    // InRegion still differs on the next line.
    EXPECT_EQ(Find<QSpinBox>("mInXOffsetSpinner")->value(), shown.x());
    EXPECT_NE(InRegion(), shown);

    // the throttle opens: the latest region goes out
    OpenThrottles();
    // The ten moves cost two writes in total: the first at once, and one with the latest region.
    // The positions in between are never sent.
    EXPECT_EQ(LiveWrites(), 2u);
    EXPECT_EQ(InRegion(), shown);
    EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vyr", "Vyr Trimdeck")
                  .value("PrefRoiX")
                  .toInt(),
              shown.x());

    // the release stores the block at once
    mConverter.ClearFrames();
    SendMouse(*in, QEvent::MouseButtonRelease, grab + QPoint(10, 0));
    OpenThrottles();
    EXPECT_TRUE(Label("mInScreeProxyInfo")->isHidden());
    EXPECT_GE(BlockWrites(), 1u);
    // Byte 3 holds just the low eight bits of x, hence the cast.
    EXPECT_EQ(Stored()[3], uint8(shown.x()));
}

TEST_F(VikPanelTest, FieldsAndButtonsKeepTheRegionInsideTheInput)
{
    StoreBlock(0x41);
    StartReady();
    struct Case
    {
        const char* name;
        std::function<void()> act;
        // A y or height of -1 means the case does not check that side.
        QRect region;
    };
    const Case cases[] = {
        {"x then a width past the edge",
         [this]
         {
             // x is kept and the width gives way: 600 + 1900 would end at 2500, past the 1920 of
             // the input, so the width becomes 1920 - 600 = 1320.
             Find<QSpinBox>("mInXOffsetSpinner")->setValue(600);
             Find<QSpinBox>("mInWidthSpinner")->setValue(1900);
         },
         QRect(600, -1, 1320, -1)},
        {"full screen", [this] { Find<QPushButton>("mInAllButton")->click(); },
         QRect(0, 0, 1920, 1200)},
        {"centre a 720 wide region",
         [this]
         {
             // On the 1920x1200 input the centre works out as (1920 - 720) / 2 = 600 and (1200 -
             // 486) / 2 = 357. The case before put the region back to 0, 0, so both offsets come
             // from the button.
             Find<QSpinBox>("mInWidthSpinner")->setValue(720);
             Find<QSpinBox>("mInHeightSpinner")->setValue(486);
             Find<QPushButton>("mInCenterButton")->click();
         },
         QRect(600, 357, 720, 486)},
    };
    for (const Case& c : cases)
    {
        c.act();
        OpenThrottles();
        SCOPED_TRACE(c.name);
        const QRect r = InRegion();
        EXPECT_EQ(r.x(), c.region.x());
        if (c.region.y() >= 0)
        {
            EXPECT_EQ(r.y(), c.region.y());
        }
        EXPECT_EQ(r.width(), c.region.width());
        if (c.region.height() >= 0)
        {
            EXPECT_EQ(r.height(), c.region.height());
        }
        // Confirms that the corrected region reached the converter and not just the model; byte 3
        // is the low byte of x.
        EXPECT_EQ(KivSimApplied(mConverter)[3], uint8(r.x()));
    }

    // fixed aspect: a width keeps 16:9, the width written first
    Choose("mInConstraintsComboBox", 7);
    OpenThrottles();
    Find<QSpinBox>("mInWidthSpinner")->setValue(960);
    OpenThrottles();
    EXPECT_EQ(InRegion().width(), 960);
    // 960 x 9 / 16 = 540: the height follows the width just entered.
    EXPECT_EQ(InRegion().height(), 540);

    // Full Screen in "Fixed Aspect - DV" on a 1920x1080 input
    mInput.mHeight = 1080;
    KivSimSetInput(mConverter, mInput);
    Poll();
    OpenThrottles();
    Choose("mInConstraintsComboBox", 4);
    OpenThrottles();
    Find<QPushButton>("mInAllButton")->click();
    OpenThrottles();
    // The largest region of the DV shape, 720:480, that fits: the full height of 1080 gives 1080 x
    // 3 / 2 = 1620, and the spare width is split as (1920 - 1620) / 2 = 150.
    EXPECT_EQ(InRegion(), QRect(150, 0, 1620, 1080));
}

TEST_F(VikPanelTest, FixedSizeLargerThanTheInputWarnsAndFallsBackToVariable)
{
    mInput.mWidth = 1280;
    mInput.mHeight = 1024;
    StoreBlock(0x41);
    StartReady();
    AnswerBoxes(QMessageBox::Ok);
    Choose("mInConstraintsComboBox", 14); // Fixed Size - 1080HD
    OpenThrottles();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_EQ(mBoxTexts[0], QStringLiteral("Your DVI input device (size: 1280x1024) is not large "
                                           "enough to cotain the full size of the SDI output "
                                           "raster (size: 1920x1080).|Your region of interest "
                                           "will be clipped."));
    // The choice does not stay on 14: the list, the region bits of the state byte and the saved
    // setting must all end on 1 (Variable), and the region becomes the whole input.
    EXPECT_EQ(Index("mInConstraintsComboBox"), 1);
    EXPECT_EQ(InRegion(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(Vik().mSwStateSelect & 0x0F, 1);
    EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Vyr", "Vyr Trimdeck")
                  .value("VikSelectRoiConstraintsIndex")
                  .toInt(),
              1);
}

TEST_F(VikPanelTest, FitsMapTheRegionOntoTheSdiRaster)
{
    // The input has the size of the region stored below, so the fits start from a region that
    // covers the whole input.
    mInput.mWidth = 720;
    mInput.mHeight = 480;
    StoreBlock(0x41, true,
               [](Bytes& b)
               {
                   // region 0, 0, 720 x 480
                   b[0] = 0xD0, b[1] = 0x21, b[2] = 0xE0;
                   // The region is packed in 12-bit values: 720 is 0x2D0 and 480 is 0x1E0, so byte
                   // 0 takes 0xD0, byte 2 takes 0xE0, and byte 1 holds the two top nibbles as
                   // 0x21. The offsets follow from byte 3.
                   b[3] = 0, b[4] = 0, b[5] = 0;
               });
    StartReady();
    struct Case
    {
        int fit;
        QRect out;
    };
    // Fit 1 keeps the picture's shape: 640:480 at 1080 lines is 1440 wide, leaving (1920 - 1440) /
    // 2 = 240 on each side. Fit 2 fills the raster whatever the shape. Fit 3 does not scale: (1920
    // - 720) / 2 = 600 and (1080 - 480) / 2 = 300.
    const Case cases[] = {
        // 720 x 8/9 = 640 wide: 1440 x 1080 centred
        {1, QRect(240, 0, 1440, 1080)},
        {2, QRect(0, 0, 1920, 1080)},
        {3, QRect(600, 300, 720, 480)},
    };
    for (const Case& c : cases)
    {
        Choose("mOutFitComboBox", c.fit);
        OpenThrottles();
        EXPECT_EQ(OutRegion(), c.out) << "fit " << c.fit;
        EXPECT_EQ(Vik().mSwStateSelect >> 4, c.fit);
    }
    // Auto takes the region mode with it
    Choose("mOutFitComboBox", 0);
    OpenThrottles();
    // Auto covers both modes, so choosing it as the fit also moves the region list from Variable
    // to Auto.
    EXPECT_EQ(Index("mInConstraintsComboBox"), 0);
    EXPECT_EQ(Label("mImageSdiOutFitLabel")->text(), QStringLiteral("Auto Scale"));
}

TEST_F(VikPanelTest, ColourDialogWritesEachColourLiveAndCancelRestoresTheBytes)
{
    // Byte 15 is Y, byte 16 Cb and byte 14 Cr, an order that is easy to mix up when reading the
    // expected values below.
    StoreBlock(0x41, true, [](Bytes& b) { b[14] = 140, b[15] = 60, b[16] = 110; });
    StartReady();
    const int commits = KivSimCommits(mConverter);
    // Cancel goes first: it must put the start colour back, so the accepted run begins from the
    // same bytes.
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)})
    {
        mPanel->SetColorDialogRunner(
            [answer](QColorDialog& dialog)
            {
                dialog.setCurrentColor(QColor(255, 0, 0));
                // Two changes while the dialog is open, to show that each is written as it is made
                // and not just the final one.
                dialog.setCurrentColor(QColor(0, 0, 255));
                return answer;
            });
        Find<QPushButton>("mOutColorButton")->click();
        if (answer == QDialog::Rejected)
        {
            // exactly the bytes held before, not a round trip through RGB
            EXPECT_EQ(KivSimApplied(mConverter)[14], 140);
            EXPECT_EQ(KivSimApplied(mConverter)[15], 60);
            EXPECT_EQ(KivSimApplied(mConverter)[16], 110);
            // Two commits for red and blue and a third for the restored bytes.
            EXPECT_EQ(KivSimCommits(mConverter), commits + 3);
        }
        else
        {
            // blue, BT.709: Y 32, Cb 240, Cr 118
            EXPECT_EQ(KivSimApplied(mConverter)[15], 32);
            EXPECT_EQ(KivSimApplied(mConverter)[16], 240);
            EXPECT_EQ(KivSimApplied(mConverter)[14], 118);
            EXPECT_EQ(Proxy("mOutScreeProxy")->mScreenColor, QColor(0, 0, 255));
        }
        // Holds after Cancel too, since the restored bytes were also written live and the block is
        // still to be stored.
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
    }
    EXPECT_EQ(Find<QPushButton>("mOutColorButton")->text(), QStringLiteral("Matte...  "));
}

TEST_F(VikPanelTest, ScreenPickerCoversTheMatchingMonitorOrListsThem)
{
    // Auto as the panel leaves it: region-control bits 0 and 1 clear
    StoreBlock(0x00, true, [](Bytes& b) { b[12] = 0x54; });
    StartReady();
    // from Auto: the question, then Fixed Aspect - SDI Out
    AnswerBoxes(QMessageBox::Yes);
    mPanel->SetScreens(
        []
        {
            ScanScreens s;
            s.mGeometries = {QRect(0, 0, 2560, 1440), QRect(2560, 0, 1920, 1080)};
            s.mMainWindowScreen = 0;
            return s;
        });
    // Shown explicitly, as the test checks that the window hides while the picker is open and
    // returns afterwards.
    mWindow->show();
    Find<QPushButton>("mInScreenPickerButton")->click();
    OpenThrottles();
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].startsWith(QStringLiteral("You must leave Auto mode")));
    EXPECT_EQ(Index("mInConstraintsComboBox"), 3);
    // 1920 wide input: the second monitor
    ASSERT_NE(mPanel->ScreenPickerWindow(), nullptr);
    // The monitor is matched here by its width: 1920 agrees although the input has 1200 lines and
    // the monitor 1080. The picker takes the monitor's place on the desktop, so its left edge is
    // 2560.
    EXPECT_EQ(mPanel->ScreenPickerWindow()->geometry(), QRect(2560, 0, 1920, 1080));
    EXPECT_FALSE(mWindow->isVisible());
    auto* picker = mPanel->ScreenPickerWindow()->findChild<ScreenProxy*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetContrain(), kRoiConstrain_FixedAspect);
    // The picker shows the region at three quarters of its size, with the fraction cut off by the
    // cast.
    EXPECT_EQ(picker->Roi().width(), int(Proxy("mInScreeProxy")->Roi().width() * 0.75));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(picker, &escape);
    // Deferred deletions are not carried out by sendEvent, so they are flushed here; the pointer
    // would otherwise not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mPanel->ScreenPickerWindow(), nullptr);
    EXPECT_TRUE(mWindow->isVisible());

    // no monitor of the input's size
    mBoxTexts.clear();
    mPanel->SetScreens(
        []
        {
            ScanScreens s;
            s.mGeometries = {QRect(0, 0, 2560, 1440), QRect(2560, 0, 1600, 900)};
            return s;
        });
    Find<QPushButton>("mInScreenPickerButton")->click();
    // One box, not two: the region mode is now 3, so the question about leaving Auto does not come
    // up again and the box is the list of monitors.
    ASSERT_EQ(mBoxTexts.size(), 1);
    EXPECT_TRUE(mBoxTexts[0].contains(
        QStringLiteral("\tMonitor 1: size 2560x1440\n\tMonitor 2: size 1600x900\n")));
    EXPECT_TRUE(mBoxTexts[0].contains(QStringLiteral("\tKIV Monitor: size 1920x1200")));
    EXPECT_EQ(mPanel->ScreenPickerWindow(), nullptr);
}

TEST_F(VikPanelTest, TheRegisterPanelShowsTheKivsStatusRegisters)
{
    StoreBlock(0x41);
    SetRegister(0x3C, 0xA5);
    // Holds a value other than zero so that the 0 expected on the label proves the register was
    // not read.
    SetRegister(0x50, 0x77); // past the KIV's two runs: never read
    StartReady(kDeveloperMode);
    Probe().AutoUpdateCheckBox()->setChecked(true);
    // The register panel belongs to the window, not to the panel's form.
    const auto row = [this](int slot, const char* address)
    {
        // Types the address into a slot's field and returns the label that will show its value;
        // nothing is displayed until a poll has loaded the registers.
        mWindow->findChild<QLineEdit*>(QStringLiteral("mAddressLineEdit%1").arg(slot))
            ->setText(QLatin1String(address));
        return mWindow->findChild<QLabel*>(QStringLiteral("mPeekValueLabel%1").arg(slot));
    };
    QLabel* loaded = row(0, "3c");
    QLabel* unread = row(1, "50");
    Poll();
    EXPECT_EQ(loaded->text(), QStringLiteral("a5"));
    EXPECT_EQ(unread->text(), QStringLiteral("0"));

    SetRegister(0x3C, 0x5A);
    Poll();
    // The second value proves that the row follows later polls and does not keep the first one it
    // saw.
    EXPECT_EQ(loaded->text(), QStringLiteral("5a"));
}

TEST_F(VikPanelTest, AConverterGoneDuringTheStatusPassEndsItAtOnce)
{
    StoreBlock(0x41);
    StartReady();
    // the two register runs arrive, then the converter leaves the link
    mConverter.VanishAfter(2);
    Poll();
    // The tear-down is not finished when Poll returns, so the test waits until no device panel is
    // current before looking at the state.
    ASSERT_TRUE(SpinUntil([this] { return Probe().CurrentDeviceUi() == kNoDeviceUi; }));
    WaitForDiscovery(*mWindow);
    EXPECT_FALSE(Connected());
    // Two answered frames and the one that failed; the pass must not go on to its remaining
    // requests.
    EXPECT_EQ(mConverter.FrameCount(), 3u);
    // the tear-down reset the per-connection state
    EXPECT_EQ(mPanel->mVikFirstUpdateDone, 0);
    // These values have to be reset for the next converter, whose first refresh would otherwise be
    // skipped. The stopped timer keeps a pending block write from firing with nothing connected.
    EXPECT_EQ(mPanel->mVikTimingRetries, 2);
    EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
}

TEST_F(VikPanelTest, ASilentConverterCostsOneTimeOutPerPass)
{
    StoreBlock(0x41);
    StartReady();
    // Unlike the test before, the converter stays on the link and merely stops replying, so the
    // connection must survive.
    mConverter.StopAnsweringAfter(2);
    Poll();
    EXPECT_EQ(mConverter.FrameCount(), 3u);
    mConverter.ClearFrames();
    Poll();
    // one time-out in the register load; the panel is offline after it, so
    // the pass asks nothing more
    EXPECT_EQ(mConverter.FrameCount(), 1u);
    EXPECT_TRUE(Connected());
}

TEST_F(VikPanelTest, TheMainWindowComesBackHoweverThePickerGoes)
{
    StoreBlock(0x41);
    StartReady();
    mPanel->SetScreens(
        []
        {
            ScanScreens s;
            // The size equals that of the default input, and mode 0x41 is not Auto, so the picker
            // opens with no message box.
            s.mGeometries = {QRect(0, 0, 1920, 1200)};
            s.mMainWindowScreen = 0;
            return s;
        });
    mWindow->show();
    Find<QPushButton>("mInScreenPickerButton")->click();
    ASSERT_NE(mPanel->ScreenPickerWindow(), nullptr);
    EXPECT_FALSE(mWindow->isVisible());
    // closed by the window manager, not by a key
    mPanel->ScreenPickerWindow()->close();
    // close() takes another path than the Escape key, so the events it posts are processed before
    // the deferred deletion is flushed.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mPanel->ScreenPickerWindow(), nullptr);
    EXPECT_TRUE(mWindow->isVisible());

    // the converter goes while the picker is open
    Find<QPushButton>("mInScreenPickerButton")->click();
    ASSERT_NE(mPanel->ScreenPickerWindow(), nullptr);
    // Ending the panel's session has to close the picker and show the main window again, or the
    // user would be left with no window at all.
    mPanel->TerminateUi();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mPanel->ScreenPickerWindow(), nullptr);
    EXPECT_TRUE(mWindow->isVisible());
}

TEST_F(VikPanelTest, AColourDialogLeftByTheConverterWritesNothingMore)
{
    StoreBlock(0x41, true, [](Bytes& b) { b[14] = 140, b[15] = 60, b[16] = 110; });
    StartReady();
    int commits = 0;
    mPanel->SetColorDialogRunner(
        [this, &commits](QColorDialog& dialog)
        {
            dialog.setCurrentColor(QColor(0, 0, 255));
            // Counted after the blue has been written, so any later commit shows up as a
            // difference.
            commits = KivSimCommits(mConverter);
            // The session ends while the dialog is still open, and then the dialog reports Cancel.
            // The usual restoring of the old bytes must not happen, as there is no converter to
            // write to.
            mPanel->TerminateUi(); // the converter went away meanwhile
            return int(QDialog::Rejected);
        });
    Find<QPushButton>("mOutColorButton")->click();
    EXPECT_EQ(KivSimCommits(mConverter), commits);
    EXPECT_EQ(KivSimApplied(mConverter)[15], 32); // the blue, not the start colour
    // No stored write may be left pending either.
    EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
}

TEST_F(VikPanelTest, ClosingTheWindowWithThePickerOpenLeavesNothingBehind)
{
    StoreBlock(0x41);
    StartReady();
    mPanel->SetScreens(
        []
        {
            ScanScreens s;
            s.mGeometries = {QRect(0, 0, 1920, 1200)};
            return s;
        });
    Find<QPushButton>("mInScreenPickerButton")->click();
    ASSERT_NE(mPanel->ScreenPickerWindow(), nullptr);
    // Destroys the main window, and the panel with it, while the picker is still open as a window
    // of its own.
    mWindow.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}
