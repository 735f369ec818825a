// The KIV-SDI panel in the real window against the simulated converter: its
// own lists, each control's bytes and pause (one live write, one stored write
// with read-back when the timer fires), the mode's field-by-field writes and
// the remembered region's margin, the output region it shows, the mutes'
// refresh, the register load, a silent converter and the status texts.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <array>
#include <functional>

#include "kivsdisim.h"
#include "models/kivdvi/kivsdiblock.h"
#include "models/kivdvi/kivsdipanel.h"
#include "scanpanelrig.h"
#include "widgets/screenproxy.h"

namespace
{

class KivSdiPanelTest : public ScanPanelRig<KivSdiPanel, CKivSdi>
{
protected:
    KivSdiPanelTest() : ScanPanelRig(kKivSdiModuleType, "mKivSdiWidget") {}

    // The converter's block: factory settings with the region state and the
    // stored timing equal to the live one, edited as the test asks.
    void StoreBlock(uint8 swStateSelect, const std::function<void(Bytes&)>& edit = nullptr)
    {
        KivSdiSimSetInput(mConverter, mInput);
        Bytes b = ScanFactoryImage(CKivSdi::kBlockSize);
        b[21] = swStateSelect;
        CopyLiveTiming(b, CKivSdi::kMeasuredAddress);
        if (edit)
            edit(b);
        StoreAndRun(b);
        KivSdiSimSetInput(mConverter, mInput);
    }

    CKivSdi& B() const { return *ConnectedBlock(); }
    QRect InRegion() const
    {
        return QRect(B().mInputHStartOffset, B().mInputVStartOffset, B().mInputActivePixels,
                     B().mInputActiveLines);
    }
    const QTimer& Timer() const { return *mPanel->ConfigTimer(); }

    // The converter's block and input changed: read back, then one poll.
    void Refresh()
    {
        ASSERT_EQ(Probe().CmdEngine()->GetConfigData(), CCmdEngine::kOk);
        Poll();
    }

    KivSdiSimInput mInput;
};

} // namespace

TEST_F(KivSdiPanelTest, ListsNameTheSdiFormatsAndInput)
{
    StoreBlock(0x00);
    StartReady();
    auto* formats = Find<QComboBox>("mOutVideoFormatComboBox");
    ASSERT_EQ(formats->count(), 16);
    EXPECT_EQ(formats->itemText(0), QStringLiteral("525i59.94"));
    EXPECT_EQ(formats->itemText(15), QStringLiteral("1920x1080p60"));
    EXPECT_EQ(formats->itemText(13), QStringLiteral("1920x1080p50"));
    EXPECT_EQ(formats->itemData(13).toRect(), QRect(4, 8, 1920, 1080));
    auto* genlock = Find<QComboBox>("mOutGenlockComboBox");
    ASSERT_EQ(genlock->count(), 4);
    EXPECT_EQ(genlock->itemText(3), QStringLiteral("SDI"));
    EXPECT_EQ(genlock->itemData(3).toInt(), 1);
    // the converter's own wording of the Variable type
    EXPECT_TRUE(Find<QComboBox>("mInConstraintsComboBox")
                    ->itemData(1, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("arbitrarysized")));
    for (const char* name : {"mInScreeProxy", "mOutScreeProxy", "mImageInScreeProxy",
                             "mImageOutScreeProxy", "mMonitorMatrixScreenProxy"})
        EXPECT_NE(Find<ScreenProxy>(name), nullptr) << name;
    EXPECT_EQ(mPanel->mDebugTabIndex, -1);
}

TEST_F(KivSdiPanelTest, EachControlWritesItsBytesLiveAndStoresAfterItsPause)
{
    StoreBlock(0x11); // Variable, Fixed Aspect - Matte
    StartReady();
    struct Bits
    {
        int byte;
        uint8 mask, value;
    };
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::vector<Bits> bits;
        int pauseMs;
    };
    const auto click = [this](const char* box)
    { return [this, box] { Find<QCheckBox>(box)->click(); }; };
    const Case cases[] = {
        {"HDMI/DVI: DVI",
         [this] { Choose("mOutHdmiHdmiDviComboBox", 2); },
         {{39, 0x03, 0x02}},
         200},
        {"RGB range: Full",
         [this] { Choose("mOutHdmiColRngComboBox", 2); },
         {{39, 0xC0, 0x80}},
         200},
        {"bit depth: 10-bit",
         [this] { Choose("mOutHdmiBitDepComboBox", 2); },
         {{39, 0x30, 0x20}},
         200},
        {"colour space: 444 YCbCr",
         [this] { Choose("mOutHdmiFormatComboBox", 3); },
         {{39, 0x0C, 0x0C}},
         200},
        {"analog map Ch 7-8",
         [this] { Choose("mAudioAnalogOutMapComboBox", 3); },
         {{40, 0x0C, 0x0C}},
         200},
        {"HDMI map Ch 5-6",
         [this] { Choose("mAudioHdmiOutMapComboBox", 3); },
         {{40, 0x03, 0x02}, {36, 0xC0, 0x40}},
         200},
        {"HDMI map Ch 1-8",
         [this] { Choose("mAudioHdmiOutMapComboBox", 0); },
         {{40, 0x03, 0x01}, {36, 0xC0, 0x80}},
         500},
        {"analog mute", click("mMuteAnalogCheckBox"), {{40, 0x40, 0x40}}, 200},
        {"SDI mute", click("mMuteEmbeddedCheckBox"), {{40, 0x20, 0x20}}, 200},
        {"HDMI mute", click("mMuteHdmiCheckBox"), {{40, 0x10, 0x10}}, 200},
        {"auto bypass off", click("mSaveRoiCheckBox"), {{12, 0x20, 0x20}}, 200},
        {"rotation 90", [this] { Choose("mRotationComboBox", 1); }, {{20, 0x0F, 0x08}}, 500},
        {"genlock SDI", [this] { Choose("mOutGenlockComboBox", 3); }, {{17, 0x06, 0x02}}, 500},
        {"mute delay 9",
         [this] { Find<QSpinBox>("mAudioMuteDelaySpinBox")->setValue(9); },
         {{22, 0xF0, 0x90}},
         500},
        {"1920x1080p50",
         [this] { Choose("mOutVideoFormatComboBox", 13); },
         {{13, 0xFF, 0x48}},
         500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // a shorter pause than the last one: the timer takes this one's
        mPanel->ConfigWrite().StoreAfterPause(10000, 0);
        mConverter.ClearFrames();
        c.act();
        const std::vector<Bytes> live = LiveImages();
        ASSERT_FALSE(live.empty());
        for (const Bits& bits : c.bits)
            EXPECT_EQ(live.back()[bits.byte] & bits.mask, bits.value) << bits.byte;
        EXPECT_EQ(BlockWrites(), 0u);
        EXPECT_TRUE(Timer().isActive());
        EXPECT_EQ(Timer().interval(), c.pauseMs);

        // the pause's end: one stored write of those bytes, then the read-back
        mConverter.ClearFrames();
        mPanel->UpdateConfig();
        ASSERT_EQ(BlockWrites(), 1u);
        for (const Bits& bits : c.bits)
            EXPECT_EQ(Stored()[bits.byte] & bits.mask, bits.value) << bits.byte;
        EXPECT_FALSE(mConverter.FramesWithCode(SimCode::kReadConfigData).empty());
        OpenThrottles();
    }
    // a click on a mute shows its state only once the refresh has read it
    EXPECT_EQ(Find<QCheckBox>("mMuteHdmiCheckBox")->text(), QStringLiteral("On"));
}

TEST_F(KivSdiPanelTest, RefreshShowsTheMutesAndKeepsTheMeasuredTiming)
{
    StoreBlock(0x11);
    StartReady();
    auto* embedded = Find<QCheckBox>("mMuteEmbeddedCheckBox");
    ASSERT_FALSE(embedded->isChecked());

    // the converter holds a mute the box does not show, and a timing that
    // differs from the measured one
    StoreBlock(0x11,
               [](Bytes& b)
               {
                   b[40] |= 0x20;
                   b[25] ^= 0x01;
               });
    ASSERT_EQ(Probe().CmdEngine()->GetConfigData(), CCmdEngine::kOk);
    mConverter.ClearFrames();
    mPanel->ConfigWrite().Cancel();
    mPanel->UpdateUi();
    EXPECT_TRUE(embedded->isChecked());
    EXPECT_EQ(embedded->text(), QStringLiteral("On"));
    // the box only shows the mute the converter holds: nothing is stored
    // for it, and the refresh's one live write keeps it
    EXPECT_FALSE(Timer().isActive());
    EXPECT_TRUE(mConverter.FramesWithCode(SimCode::kWriteConfigData).empty());
    const std::vector<Bytes> live = LiveImages();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.back()[40] & 0x20, 0x20);
    // the kept timing is the measured one again, written live
    for (uint32 i = 0; i < 13; ++i)
    {
        if (i != 9)
        {
            EXPECT_EQ(live.back()[23 + i],
                      mConverter.Register(kSPIControl, 0, CKivSdi::kMeasuredAddress + i))
                << i;
        }
    }
    EXPECT_EQ(Label("mAudioSdiStatus")->text(), QStringLiteral("Audio:\nMute"));
}

TEST_F(KivSdiPanelTest, ModeChoiceWritesFieldByFieldAndInsetsAWholeRememberedRegion)
{
    StoreBlock(0x00, [](Bytes& b) { b[12] = 0x54; }); // Auto in and out
    StartReady();
    // the whole 1920x1080 input remembered: Variable from Auto takes it with
    // a 10 % margin inside the stored region, unless that leaves nothing
    QSettings prefs(QSettings::NativeFormat, QSettings::UserScope, "Vyr", "Vyr Trimdeck");
    const std::pair<QRect, QRect> cases[] = {
        {QRect(300, 200, 320, 180), QRect(300, 200, 320, 180)},
        {QRect(0, 0, 1920, 1080), QRect(192, 108, 1536, 864)},
    };
    for (const auto& [stored, chosen] : cases)
    {
        Choose("mInConstraintsComboBox", 0);
        OpenThrottles();
        for (const auto& [key, value] :
             {std::make_pair("PrefRoiX", 0), std::make_pair("PrefRoiY", 0),
              std::make_pair("PrefRoiW", 1920), std::make_pair("PrefRoiH", 1080)})
            prefs.setValue(key, value);
        B().mInputHStartOffset = stored.x();
        B().mInputVStartOffset = stored.y();
        B().mInputActivePixels = stored.width();
        B().mInputActiveLines = stored.height();
        Choose("mInConstraintsComboBox", 1);
        OpenThrottles();
        EXPECT_EQ(InRegion(), chosen);
    }

    // Variable to Fixed Size DV: the code first with the old region, then
    // each field, then the timing; six writes before the fit's own
    const std::vector<uint8> before = B().Pack();
    mConverter.ClearFrames();
    Find<QComboBox>("mInFixedSizesComboBox")->setCurrentIndex(0);
    Choose("mInConstraintsComboBox", 3);
    OpenThrottles();
    const std::vector<Bytes> live = LiveImages();
    ASSERT_GE(live.size(), 6u);
    Bytes first(before.begin(), before.end());
    first[21] = uint8((first[21] & 0xF0) | 10);
    EXPECT_EQ(live[0], first);
    // left and top stay as they were; width, then height change
    EXPECT_EQ(live[1], first);
    EXPECT_EQ(live[2], first);
    EXPECT_NE(live[3], live[2]);
    EXPECT_NE(live[4], live[3]);
    EXPECT_EQ(InRegion().size(), QSize(720, 480));
    EXPECT_EQ(Timer().interval(), 500);
}

// Another fixed aspect while the type stays Fixed Aspect re-fits the region
// to the new ratio at once and writes its code.
TEST_F(KivSdiPanelTest, AnotherFixedAspectReshapesTheRegion)
{
    StoreBlock(0x14, [](Bytes& b) { b[12] = 0x57; }); // Fixed Aspect 4:3
    StartReady();
    Choose("mInConstraintsComboBox", 2);
    OpenThrottles();
    const std::pair<int, QSize> choices[] = {{1, {720, 405}}, {0, {608, 405}}};
    for (const auto& [aspect, region] : choices)
    {
        SCOPED_TRACE(aspect);
        Choose("mInFixedAspectsComboBox", aspect);
        OpenThrottles();
        EXPECT_EQ(InRegion().size(), region);
        EXPECT_EQ(LastLive()[21] & 0x0F, aspect == 1 ? 7 : 4);
        EXPECT_EQ(Label("mImageHdmiInRoiLabel")->text(),
                  QStringLiteral("Sel:%1x%2").arg(region.width()).arg(region.height()));
    }
}

TEST_F(KivSdiPanelTest, OutputPicturesShowTheStoredRegionOnlyWhereItFits)
{
    StoreBlock(0x11);
    StartReady();
    ScreenProxy* out = Find<ScreenProxy>("mOutScreeProxy");
    struct Case
    {
        const char* name;
        uint8 sdiOut;
        int region;
        QRect stored, shown;
    };
    const Case cases[] = {
        {"fits: stored", 0x48, 1, QRect(100, 50, 1280, 720), QRect(100, 50, 1280, 720)},
        {"larger than 720p: whole raster", 0x11, 1, QRect(0, 0, 1920, 1080),
         QRect(0, 0, 1280, 720)},
        {"Auto: whole raster", 0x48, 0, QRect(100, 50, 1280, 720), QRect(0, 0, 1920, 1080)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        B().mSdiOutVideoCtrl = c.sdiOut;
        out->SetScreenSize(c.sdiOut == 0x11 ? 1280 : 1920, c.sdiOut == 0x11 ? 720 : 1080);
        mPanel->InPicture()->SetContrain(RoiConstrain(c.region), 1920, 1080);
        B().mOutputHStartOffset = c.stored.x();
        B().mOutputVStartOffset = c.stored.y();
        B().mOutputActivePixels = c.stored.width();
        B().mOutputActiveLines = c.stored.height();
        mPanel->UpdateOutProxy();
        EXPECT_EQ(out->Roi(), c.shown);
    }
}

TEST_F(KivSdiPanelTest, PausesOfTheInputPressAndTheUnmeasuredFirstRefresh)
{
    StoreBlock(0x11);
    StartReady();
    emit mPanel->InPicture()->MouseDown();
    EXPECT_TRUE(Timer().isActive());
    EXPECT_EQ(Timer().interval(), 10000);
    emit mPanel->InPicture()->MouseUp();

    // a new connection whose converter has not measured its input yet
    mPanel->TerminateUi();
    for (uint32 r : {51u, 52u})
        mConverter.SetRegister(kSPIControl, 0, r, 0);
    ASSERT_EQ(Probe().CmdEngine()->GetConfigData(), CCmdEngine::kOk);
    for (int pass = 0; pass < 2; ++pass)
    {
        mPanel->ConfigWrite().Cancel();
        mPanel->UpdateUi();
        EXPECT_TRUE(Timer().isActive());
        EXPECT_EQ(Timer().interval(), 10000);
    }
    mPanel->UpdateUi();
    EXPECT_EQ(mPanel->mFirstUpdateDone, 1);
}

TEST_F(KivSdiPanelTest, RegisterLoadReadsTwoRunsAndASilentConverterOneTimeOut)
{
    StoreBlock(0x11);
    StartReady();
    const std::array<uint8, CStatusImage::kSize> zeros{};
    ShownImage().Store(0, zeros.data(), CStatusImage::kSize);
    Poll();
    std::vector<std::pair<int, int>> runs;
    for (const Bytes& f : mConverter.FramesWithCode(SimCode::kReadDeviceDataImmediate))
        if (f[9] > 1)
            runs.emplace_back(f[8], f[9]);
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 37}, {37, 38}}));
    EXPECT_EQ(ShownImage()[47], 0x84);
    for (int r = 75; r < 256; ++r)
        ASSERT_EQ(ShownImage()[uint8(r)], 0xFF) << r;

    const QString shown = Label("mImageHdmiInEnabledLabel")->text();
    mConverter.ClearFrames();
    mConverter.StopAnsweringAfter(0);
    Poll();
    EXPECT_EQ(mConverter.FrameCount(), 1u);
    EXPECT_EQ(Label("mImageHdmiInEnabledLabel")->text(), shown);
    EXPECT_TRUE(Connected());
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(KivSdiPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    StoreBlock(0x00, [](Bytes& b) { b[12] = 0x54; }); // Auto in and out
    StartReady();
    Bytes other = Stored();
    other[40] = 0x0E;
    ExpectPresetValuesLoadAsSaved({{"_hdmiOrDvi", 3},
                                   {CKivSdi::kHdmiFormatKey, 4},
                                   {"_hdmiBitDepth", 3},
                                   {"_hdmiColorRange", 3},
                                   {"_hdmiAudioSelect", 4},
                                   {"_hdmiAudioSelect", -1},
                                   {"_analogAudioSelect", 4},
                                   {"_HdmiAudioChannelRange", 3}},
                                  other);
}

TEST_F(KivSdiPanelTest, StatusTextsAndColours)
{
    StoreBlock(0x11);
    StartReady();
    struct Case
    {
        const char* name;
        std::function<void(KivSdiSimInput&)> input;
        std::function<void(Bytes&)> block;
        std::vector<LabelExpect> expect;
    };
    const auto none = [](Bytes&) {};
    const Case cases[] = {
        {"1080i59.94, reference 1080i59.94, free run, HDMI 444 RGB 10-bit",
         [](KivSdiSimInput&) {},
         none,
         {{"mImageHdmiInEnabledLabel", "1920x1080i\n59.94", Blue()},
          {"mImageGenlockFormatLabel", "1080i59.94", Blue()},
          {"mOutGenlockComboBoxStatusLabel", "Free Run", Blue()},
          {"mOutHdmiHdmiDviStatus", "HDMI", Blue()},
          {"mOutHdmiFormatStatus", "444 RGB", Blue()},
          {"mOutHdmiColRngStatus", "Full", Blue()},
          {"mOutHdmiBitDepStatus", "10-Bit", Blue()},
          {"mAudioSdiStatus", "Audio:\nCh1-8", Black()},
          {"mAudioAnalogStatus", "Audio:\nCh1-2", Black()},
          {"mAudioAnalogOutMapStatus", "Ch1-2", Black()}}},
        {"1080PsF24 locked to the SDI input, DVI 422 8-bit",
         [](KivSdiSimInput& in)
         {
             in.mFormat = 0x06;
             in.mGenlockState = 1;
             in.mHdmiOut = 0x00;
         },
         [](Bytes& b) { b[17] = 0x02; },
         {{"mImageHdmiInEnabledLabel", "1920x1080PsF\n24", Blue()},
          {"mOutGenlockComboBoxStatusLabel", "SDI", Black()},
          {"mImageSdiOutGenLock", "Lock SDI", Black()},
          {"mOutHdmiHdmiDviStatus", "DVI", Blue()},
          {"mOutHdmiFormatStatus", "422 YCbCr", Blue()},
          {"mOutHdmiColRngStatus", "------", Blue()},
          {"mOutHdmiBitDepStatus", "8-Bit", Blue()}}},
        {"rate above the maximum, no reference",
         [](KivSdiSimInput& in)
         {
             in.mOverRate = true;
             in.mReference = 0x04;
         },
         none,
         {{"mImageHdmiInEnabledLabel", "Exceeds max rate", DarkRed()},
          {"mImageGenlockFormatLabel", "No Ref", DarkRed()}}},
        {"muted analog, HDMI Ch 1-8",
         [](KivSdiSimInput&) {},
         [](Bytes& b)
         {
             b[40] = 0x43;
             b[36] = 0x80;
         },
         {{"mAudioAnalogStatus", "Audio:\nMute", Black()},
          {"mAudioAnalogOutMapStatus", "Mute", Black()},
          {"mAudioHdmiStatus", "Audio:\nCh1-8", Black()},
          {"mAudioHdmiOutMapStatus", "Ch1-8", Black()}}},
        {"input unplugged",
         [](KivSdiSimInput& in) { in.mPresent = false; },
         none,
         {{"mImageHdmiInEnabledLabel", "Disconnected", DarkRed()},
          {"mImageHdmiInRoiLabel", "Sel: 0x0", DarkRed()}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mInput = KivSdiSimInput();
        c.input(mInput);
        StoreBlock(0x11, c.block);
        B().mInputFormatText.clear();
        ASSERT_EQ(Probe().CmdEngine()->GetConfigData(), CCmdEngine::kOk);
        mWindow->UpdateUi();
        Poll();
        ExpectLabels(c.expect);
    }
    // a selector off Auto shows the converter's state in black
    Choose("mOutHdmiBitDepComboBox", 1);
    mPanel->UpdateConfig();
    EXPECT_EQ(Label("mOutHdmiBitDepStatus")->styleSheet(), Black());
}

// After a factory reset, and after every stored write, each control shows
// what the converter holds: none keeps a choice the converter no longer has.
TEST_F(KivSdiPanelTest, ControlsShowWhatTheConverterHoldsAfterARevertToFactorySettings)
{
    StoreBlock(0x11);
    StartReady();
    const auto click = [this](const char* box)
    { return [this, box] { Find<QCheckBox>(box)->click(); }; };
    const struct
    {
        const char* control;
        std::function<void()> pick;
    } picks[] = {
        {"mOutHdmiHdmiDviComboBox", [this] { Choose("mOutHdmiHdmiDviComboBox", 2); }},
        {"mOutHdmiFormatComboBox", [this] { Choose("mOutHdmiFormatComboBox", 3); }},
        {"mOutHdmiColRngComboBox", [this] { Choose("mOutHdmiColRngComboBox", 2); }},
        {"mOutHdmiBitDepComboBox", [this] { Choose("mOutHdmiBitDepComboBox", 2); }},
        {"mAudioAnalogOutMapComboBox", [this] { Choose("mAudioAnalogOutMapComboBox", 3); }},
        {"mAudioHdmiOutMapComboBox", [this] { Choose("mAudioHdmiOutMapComboBox", 3); }},
        {"mMuteAnalogCheckBox", click("mMuteAnalogCheckBox")},
        {"mMuteEmbeddedCheckBox", click("mMuteEmbeddedCheckBox")},
        {"mMuteHdmiCheckBox", click("mMuteHdmiCheckBox")},
        {"mRotationComboBox", [this] { Choose("mRotationComboBox", 1); }},
        {"mOutGenlockComboBox", [this] { Choose("mOutGenlockComboBox", 3); }},
        {"mMuteBlackComboBox", [this] { Choose("mMuteBlackComboBox", 1); }},
        {"mOutVideoFormatComboBox", [this] { Choose("mOutVideoFormatComboBox", 13); }},
    };
    // what each control shows for the factory block, and the choice a user makes
    auto shown = [this](const char* name)
    {
        QWidget* control = Find<QWidget>(name);
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentIndex();
        return int(qobject_cast<QCheckBox*>(control)->isChecked());
    };
    RevertToFactorySettings();
    std::vector<int> factory;
    for (const auto& p : picks)
        factory.push_back(shown(p.control));
    for (const auto& p : picks)
    {
        p.pick();
        OpenThrottles();
    }
    for (size_t i = 0; i < std::size(picks); ++i)
        EXPECT_NE(shown(picks[i].control), factory[i]) << picks[i].control;

    Find<QCheckBox>("mSaveRoiCheckBox")->click();
    OpenThrottles();

    ASSERT_TRUE(RevertToFactorySettings());
    EXPECT_EQ(Stored()[39], 0x00); // the HDMI/DVI output left to the converter
    for (size_t i = 0; i < std::size(picks); ++i)
        EXPECT_EQ(shown(picks[i].control), factory[i]) << picks[i].control;
    // the save-region flag outlives the reset: the box shows the one kept
    EXPECT_EQ(Find<QCheckBox>("mSaveRoiCheckBox")->isChecked(), (Stored()[12] & 0x20) == 0);
    // the output's state in the colour of a choice left to the converter
    EXPECT_EQ(Label("mOutHdmiHdmiDviStatus")->styleSheet(), Blue());

    // a stored write of a choice: the read-back shows it
    Choose("mOutHdmiHdmiDviComboBox", 2);
    mPanel->UpdateConfig();
    EXPECT_EQ(Stored()[39] & 0x03, 0x02);
    EXPECT_EQ(Index("mOutHdmiHdmiDviComboBox"), 2);
}
