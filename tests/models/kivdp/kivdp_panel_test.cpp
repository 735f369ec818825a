// The KIV-DP panel in the real window against the simulated converter:
// its ten pages, the three-combo region choice and its codes, the picture
// options and DisplayPort controls' bytes, the monitor matrix, the status
// texts and the receiver listing.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "kivdpsim.h"
#include "models/kivdp/kivdpblock.h"
#include "models/kivdp/kivdppanel.h"
#include "scanpanelrig.h"
#include "widgets/matrixscreenproxy.h"
#include "doorprobe.h"

namespace
{

class KivDpPanelTest : public ScanPanelRig<KivDpPanel, CKivDp>
{
protected:
    KivDpPanelTest() : ScanPanelRig(kKivDpModuleType, "mKivDpWidget") {}

    // Factory settings with the stored timing equal to the live one.
    void StoreBlock(uint8 swStateSelect, const std::function<void(Bytes&)>& edit = nullptr)
    {
        KivDpSimSetInput(mConverter, mInput);
        Bytes b = WithBytes(ScanFactoryImage(CKivDp::kBlockSize),
                            {{17, 0x04}, {21, swStateSelect}, {38, 0x10}});
        CopyLiveTiming(b, 59);
        if (edit)
            edit(b);
        StoreAndRun(b);
        KivDpSimSetInput(mConverter, mInput);
    }

    CKivDp& Dp() const { return *ConnectedBlock(); }

    // The horizontal delay a block image carries: byte 18, bits 8-11 in
    // byte 32 bits 3-6.
    static int HDelayOf(const Bytes& b) { return b[18] | ((b[32] >> 3) & 0x0F) << 8; }

    // The converter's input and reference as given, read by one status pass.
    void PollInput()
    {
        KivDpSimSetInput(mConverter, mInput);
        ASSERT_EQ(mPanel->LoadRegisters(*Probe().CmdEngine()), CCmdEngine::kOk);
        Poll();
    }

    // The converter's block and input changed: the window's refresh reads
    // the block back and shows it, then one status poll.
    void Refresh()
    {
        mWindow->UpdateUi();
        Poll();
    }

    QRect InRegion() const
    {
        return QRect(Dp().mInputHStartOffset, Dp().mInputVStartOffset, Dp().mInputActivePixels,
                     Dp().mInputActiveLines);
    }

    KivDpSimInput mInput;
};

} // namespace

TEST_F(KivDpPanelTest, TenPagesAndTheFilledLists)
{
    StoreBlock(0x00);
    StartReady(kDeveloperMode);
    ExpectPageTitles({"Input", "EDID", "Output", "Output 2", "Monitor Matrix", "Genlock", "Audio",
                      "Update", "Info", "Debug"});
    EXPECT_EQ(Find<QComboBox>("mInConstraintsComboBox")->count(), 5);
    EXPECT_EQ(Find<QComboBox>("mInFixedAspectsComboBox")->itemData(2).toRect(),
              QRect(kRoiConstrain_FixedAspect, 0, 320, 480));
    EXPECT_EQ(Find<QComboBox>("mInFixedSizesComboBox")->itemText(4), QStringLiteral("1080HD"));
    EXPECT_EQ(Find<QComboBox>("mRowsComboBox")->count(), 20);
    EXPECT_EQ(Find<QComboBox>("mBezelComboBox")->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(Find<QSpinBox>("mOutHDelaySpinner")->singleStep(), 10);
    EXPECT_NE(Find<MatrixScreenProxy>("mMonitorMatrixScreenProxy"), nullptr);

    Start(kEndUserMode);
    EXPECT_EQ(Find<QTabWidget>("mGroupBox")->count(), 9);
}

TEST_F(KivDpPanelTest, RegionCodesWrittenAndReadBack)
{
    struct Choice
    {
        int type, aspect, size;
        int code;
    };
    const Choice choices[] = {
        {2, 1, 0, 7}, {2, 2, 0, 2},  {2, 3, 0, 8}, {2, 0, 0, 4},
        {4, 0, 0, 3}, {3, 0, 2, 12}, {1, 0, 0, 1},
    };
    StoreBlock(0x10);
    StartReady();
    for (const Choice& c : choices)
    {
        SCOPED_TRACE(c.code);
        Find<QComboBox>("mInFixedAspectsComboBox")->setCurrentIndex(c.aspect);
        Find<QComboBox>("mInFixedSizesComboBox")->setCurrentIndex(c.size);
        Choose("mInConstraintsComboBox", c.type);
        OpenThrottles();
        EXPECT_EQ(Dp().mSwStateSelect & 0x0F, c.code);
    }

    // every code reads back as the decode table gives
    struct Shown
    {
        int type, aspect, size;
    };
    const Shown shown[16] = {{0, -1, -1}, {1, -1, -1}, {2, 2, -1}, {4, -1, -1},
                             {2, 0, -1},  {2, 0, -1},  {2, 0, -1}, {2, 1, -1},
                             {2, 3, -1},  {4, -1, -1}, {3, -1, 0}, {3, -1, 1},
                             {3, -1, 2},  {3, -1, 3},  {3, -1, 4}, {0, -1, -1}};
    for (int code = 0; code < 16; ++code)
    {
        const KivDpPanel::RegionChoice c = KivDpPanel::DecodeRegion(code);
        // A preset's code is taken where the lists write it back as it is.
        EXPECT_EQ(Dp().IsRegionCode(code),
                  KivDpPanel::EncodeRegion(c.mType, c.mAspect, c.mSize) == code)
            << code;
        EXPECT_EQ(c.mType, shown[code].type) << code;
        if (shown[code].aspect >= 0)
        {
            EXPECT_EQ(c.mAspect, shown[code].aspect) << code;
        }
        if (shown[code].size >= 0)
        {
            EXPECT_EQ(c.mSize, shown[code].size) << code;
        }
    }
    // the refresh shows a stored code on the three combos
    StoreBlock(0x17);
    StartReady();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 2);
    EXPECT_EQ(Index("mInFixedAspectsComboBox"), 1);
    EXPECT_FALSE(Find<QComboBox>("mInFixedAspectsComboBox")->isHidden());
    EXPECT_TRUE(Find<QComboBox>("mInFixedSizesComboBox")->isHidden());
}

TEST_F(KivDpPanelTest, EachControlWritesItsBits)
{
    struct Row
    {
        const char* control;
        int index; // combo index, or check state for a box
        int byte;
        uint8 mask, value;
    };
    const Row rows[] = {
        {"mSaveRoiCheckBox", 0, 12, 0x20, 0x20},
        {"mSaveRoiCheckBox", 2, 12, 0x20, 0x00},
        {"mRotationComboBox", 1, 20, 0x0F, 0x08},
        {"mRotationComboBox", 3, 20, 0x0F, 0x0C},
        {"mRotationComboBox", 2, 20, 0x0F, 0x03},
        {"mRotationComboBox", 0, 20, 0x0F, 0x00},
        {"mFrameDelayCheckBox", 2, 20, 0x0F, 0x04},
        // a flip leaves the frame delay as it is
        {"mHorizontalFlipCheckBox", 2, 20, 0x0F, 0x05},
        {"mFrameDelayCheckBox", 0, 22, 0x01, 0x00},
        {"mHorizontalFlipCheckBox", 0, 20, 0x0F, 0x00},
        {"mRoiEdgeCheckBox", 0, 17, 0x01, 0x01},
        {"mRoiEdgeCheckBox", 2, 17, 0x01, 0x00},
        {"mAudioDpInputSelectComboBox", 3, 38, 0x0B, 0x0A},
        {"mAudioDpInputSelectComboBox", 2, 38, 0x0B, 0x09},
        {"mAudioDpInputSelectComboBox", 0, 38, 0x0B, 0x00},
        {"mMuteBlackComboBox", 1, 22, 0x08, 0x08},
        {"mEDIDColorSpaceComboBox", 1, 39, 0xC0, 0x40},
        {"mEDIDAudioChComboBox", 1, 39, 0x20, 0x20},
        {"mEDIDFormatComboBox", 4, 39, 0x1F, 9},
        {"mEDIDFormatComboBox", 6, 39, 0x1F, 12},
    };
    StoreBlock(0x00);
    StartReady();
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.control) + " " + std::to_string(r.index));
        mConverter.ClearFrames();
        QWidget* control = PanelWidget(r.control);
        if (auto* box = qobject_cast<QCheckBox*>(control))
        {
            box->setCheckState(r.index ? Qt::Checked : Qt::Unchecked);
            emit box->stateChanged(r.index);
        }
        else
            Choose(qobject_cast<QComboBox*>(control), r.index);
        const Bytes live = LastLive();
        ASSERT_EQ(live.size(), size_t(CKivDp::kBlockSize));
        EXPECT_EQ(live[r.byte] & r.mask, r.value);
        EXPECT_TRUE(mPanel->ConfigTimer()->isActive());
    }
    // the mute delay: either control moves the other, one write each
    mConverter.ClearFrames();
    Find<QSpinBox>("mAudioMuteDelaySpinBox")->setValue(9);
    EXPECT_EQ(LastLive()[22] >> 4, 9);
    EXPECT_EQ(Find<QSlider>("mAudioMuteDelaySlider")->value(), 9);
}

// A preset value that no control offers is counted in the question, and
// Apply writes the factory value in its place.
TEST_F(KivDpPanelTest, PresetValuesThePanelDoesNotOfferLoadAsTheFactoryOnes)
{
    // Auto in and out, genlock to Ref In
    StoreBlock(0x00,
               [](Bytes& b)
               {
                   b[12] = 0x54;
                   b[17] = 0x04;
               });
    StartReady();
    Bytes other = Stored();
    other[39] = 0x20;
    ExpectPresetValuesLoadAsSaved({{"_edidSampStr", 3}, // Yes or No
                                   {"_edidFormat", 31},
                                   {"_genLockCtrl", 2},   // a source the list lacks
                                   {"_genLockCtrl", 127}, // bit 0 is the edge filter's
                                   {"_swStateSelect2", 4},
                                   {"_swStateSelect2", 64},    // the mute delay's bit
                                   {"_stInputMiscSignal", 8}}, // 3 bits travel
                                  other);
}

TEST_F(KivDpPanelTest, MonitorMatrixPicksAndAppliesACell)
{
    // Auto in and out, as the converter keeps it
    StoreBlock(0x00, [](Bytes& b) { b[12] = 0x54; });
    StartReady();
    auto* matrix = Find<MatrixScreenProxy>("mMonitorMatrixScreenProxy");
    // the status pass sized the picture to the 1920x1200 input
    EXPECT_EQ(Find<QLineEdit>("mMonitorMatrixWLineEdit")->text(), QStringLiteral("1920"));

    matrix->SetScreenSize(1920, 1080);
    Choose("mRowsComboBox", 1);
    Choose("mColumnsComboBox", 1);
    Choose("mBezelComboBox", 10);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(matrix->width() - 2, matrix->height() - 2),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(matrix, &press);
    QStringList fields;
    for (const char* name : {"mMonitorMatrixXLineEdit", "mMonitorMatrixYLineEdit",
                             "mMonitorMatrixWLineEdit", "mMonitorMatrixHLineEdit"})
        fields << Find<QLineEdit>(name)->text();
    EXPECT_EQ(fields, QStringList({"970", "550", "940", "520"}));
    EXPECT_EQ(matrix->SelectedCellColor(), QColor(230, 245, 155));

    Find<QPushButton>("mMonitorMatrixApplyPushButton")->click();
    OpenThrottles();
    EXPECT_EQ(matrix->SelectedCellColor(), QColor(193, 235, 192));
    EXPECT_EQ(Index("mInConstraintsComboBox"), 1);
    EXPECT_EQ(QRect(Dp().mInputHStartOffset, Dp().mInputVStartOffset, Dp().mInputActivePixels,
                    Dp().mInputActiveLines),
              QRect(970, 550, 940, 520));
    EXPECT_EQ(LastLive()[21] & 0x0F, 1);
}

TEST_F(KivDpPanelTest, StatusTextsAndTheReceiverListing)
{
    mInput.mProcessingLimit = true;
    StoreBlock(0x00);
    StartReady(kDeveloperMode);
    ASSERT_EQ(mPanel->LoadRegisters(*Probe().CmdEngine()), CCmdEngine::kOk);
    Poll();
    EXPECT_EQ(Label("mImageDviInEnabledLabel")->text(), QStringLiteral("DP 59.94Hz"));
    EXPECT_EQ(Label("mEdidNameLabel")->text(), QStringLiteral("Vyr KIV-DP"));
    EXPECT_EQ(Label("mImageGenlockFormatLabel")->text(), QStringLiteral("1080i59.94"));
    EXPECT_FALSE(Label("mImageProcessingLimitLabel")->isHidden());

    mInput.mOverRate = true;
    KivDpSimSetInput(mConverter, mInput);
    ASSERT_EQ(mPanel->LoadRegisters(*Probe().CmdEngine()), CCmdEngine::kOk);
    Poll();
    EXPECT_EQ(Label("mImageDviInEnabledLabel")->text(), QStringLiteral("Exceeds max rate"));

    // DP audio expected for DP embedding but missing
    mInput.mAudio = false;
    KivDpSimSetInput(mConverter, mInput);
    Choose("mAudioDpInputSelectComboBox", 3);
    ASSERT_EQ(mPanel->LoadRegisters(*Probe().CmdEngine()), CCmdEngine::kOk);
    Poll();
    EXPECT_EQ(Label("mOutAudioDPStatusLabelBottom")->text(),
              QStringLiteral("DisplayPort Audio Not Detected"));
    EXPECT_FALSE(Label("mOutAudioDPStatusLabelBottom")->isHidden());

    mPanel->StatusImage().Store(75, 5);
    mPanel->StatusImage().Store(77, 0x38);
    mPanel->StatusImage().Store(78, 0x04);
    mPanel->StatusImage().Store(87, 0x0A);
    const QStringList lines = mPanel->DebugListing().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("- - - DP RX Debug - - -"));
    EXPECT_EQ(lines[1],
              QStringLiteral("(0x4b) MSA Misc0") + QString(14, ' ') + QStringLiteral("00000101  "));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("(0x4d,0x4e) MSA VHEIGHT")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("1080 (10)")));
    EXPECT_EQ(lines[11].mid(30).trimmed(), QStringLiteral("2 (10)"));
    EXPECT_EQ(lines[12].mid(30).trimmed(), QStringLiteral("5.40 GHz"));
}

TEST_F(KivDpPanelTest, InterlacedFormatsAreNamedByFieldRateAndTwoReferencesAreOffered)
{
    StoreBlock(0x00);
    StartReady();
    auto* formats = Find<QComboBox>("mOutVideoFormatComboBox");
    ASSERT_EQ(formats->count(), 16);
    const struct
    {
        int index;
        const char* text;
        QRect data; // class, rate code, raster
        uint8 wire;
    } rows[] = {
        {0, "525i59.94", QRect(2, 4, 720, 486), 0x24},
        {1, "625i50", QRect(3, 5, 720, 576), 0x35},
        {5, "1080i50", QRect(0, 5, 1920, 1080), 0x05},
        {6, "1080i59.94", QRect(0, 4, 1920, 1080), 0x04},
        {7, "1080i60", QRect(0, 3, 1920, 1080), 0x03},
        {11, "1080p29.97", QRect(4, 4, 1920, 1080), 0x44},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(formats->itemText(r.index), QLatin1String(r.text));
        EXPECT_EQ(formats->itemData(r.index).toRect(), r.data);
        mConverter.ClearFrames();
        Choose("mOutVideoFormatComboBox", r.index);
        EXPECT_EQ(LastLive()[13], r.wire);
        EXPECT_EQ(Label("mImageSdiOutFormat")->text(), QLatin1String(r.text));
    }

    auto* genlock = Find<QComboBox>("mOutGenlockComboBox");
    ASSERT_EQ(genlock->count(), 2);
    EXPECT_EQ(genlock->itemText(0), QStringLiteral("Free Run"));
    EXPECT_EQ(genlock->itemData(0).toInt(), 3);
    EXPECT_EQ(genlock->itemText(1), QStringLiteral("Ref In"));
    EXPECT_EQ(genlock->itemData(1).toInt(), 2);
}

TEST_F(KivDpPanelTest, TheHorizontalDelayGoesInTens)
{
    mInput.mGenlockState = 2; // locked to the reference: the delays are free
    StoreBlock(0x00);
    StartReady();
    Choose("mOutGenlockComboBox", 1);
    auto* spin = Find<QSpinBox>("mOutHDelaySpinner");
    auto* slider = Find<QSlider>("mOutHDelaySlider");

    // the maxima: a line's samples less one, rounded down to tens; the
    // slider counts tens
    const struct
    {
        int format;
        int hMax;
        int vMax;
    } maxima[] = {{0, 850, 524},   {1, 860, 624},   {2, 1970, 749}, {4, 1640, 749},
                  {5, 2630, 1124}, {7, 2190, 1124}, {8, 2740, 1124}};
    for (const auto& m : maxima)
    {
        SCOPED_TRACE(m.format);
        Choose("mOutVideoFormatComboBox", m.format);
        EXPECT_EQ(spin->maximum(), m.hMax);
        EXPECT_EQ(slider->maximum(), m.hMax / 10);
        EXPECT_EQ(Find<QSpinBox>("mOutVDelaySpinner")->maximum(), m.vMax);
    }

    // typed values to the nearest ten, a five rounding up; the slider in tens
    const struct
    {
        const char* what;
        std::function<void()> act;
        int stored;
    } rows[] = {
        {"typed 1234", [spin] { spin->setValue(1234); }, 1230},
        {"typed 1235", [spin] { spin->setValue(1235); }, 1240},
        {"typed 7", [spin] { spin->setValue(7); }, 10},
        {"slid to 80", [slider] { slider->setValue(80); }, 800},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        mConverter.ClearFrames();
        r.act();
        ASSERT_EQ(LiveWrites(), 1u);
        EXPECT_EQ(HDelayOf(LastLive()), r.stored);
        EXPECT_EQ(Dp().mHorizontalDelay, r.stored);
        EXPECT_EQ(spin->value(), r.stored);
        EXPECT_EQ(slider->value(), r.stored / 10);
    }
    // stored after the pause and shown again by the refresh
    mPanel->UpdateConfig();
    EXPECT_EQ(HDelayOf(Stored()), 800);
    EXPECT_EQ(slider->value(), 80);
    EXPECT_EQ(spin->value(), 800);
}

TEST_F(KivDpPanelTest, SyncModeOutranksTheRateOnTheInputLabel)
{
    StoreBlock(0x00);
    StartReady();
    const struct
    {
        bool syncMode, overRate;
        const char* text;
        QString style;
    } rows[] = {
        {true, true, "Sync mode", DarkRed()},
        {true, false, "Sync mode", DarkRed()},
        {false, true, "Exceeds max rate", DarkRed()},
        {false, false, "DP 59.94Hz", Blue()},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.text);
        mInput.mSyncMode = r.syncMode;
        mInput.mOverRate = r.overRate;
        PollInput();
        ExpectLabels({{"mImageDviInEnabledLabel", r.text, r.style},
                      {"mImageDviInSizeLabel", "1920x1200", Blue()}});
    }
}

TEST_F(KivDpPanelTest, TheDelaysFollowTheReferenceAndSayWhenItIsMissing)
{
    StoreBlock(0x00);
    StartReady();
    const struct
    {
        const char* what;
        int genlockItem; // 0 "Free Run", 1 "Ref In"
        uint8 reference; // register 57
        int lockState;   // register 68 bits 4-5
        bool shown, enabled;
        const char* text;
    } rows[] = {
        {"Ref In, no reference", 1, 0x04, 0, true, true, "No reference present"},
        {"Ref In, locked", 1, 0x84, 2, true, true, ""},
        {"Ref In, running free", 1, 0x84, 3, true, false,
         "Reference is incompatible with the Output Format"},
        {"Ref In, locking", 1, 0x84, 1, true, true, ""},
        {"Free Run", 0, 0x84, 2, false, false, ""},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        mInput.mReference = r.reference;
        mInput.mGenlockState = r.lockState;
        KivDpSimSetInput(mConverter, mInput);
        ASSERT_EQ(mPanel->LoadRegisters(*Probe().CmdEngine()), CCmdEngine::kOk);
        Choose("mOutGenlockComboBox", r.genlockItem);
        Poll();
        QLabel* status = Label("mOutHVDelayStatusLabel");
        EXPECT_EQ(status->isHidden(), !r.shown);
        if (r.shown)
        {
            EXPECT_EQ(status->text(), QLatin1String(r.text));
            EXPECT_EQ(status->styleSheet(), DarkRed());
        }
        for (const char* name : {"mOutHDelaySlider", "mOutHDelaySpinner", "mOutVDelaySlider",
                                 "mOutVDelaySpinner", "mOutHDelayLabel", "mOutVDelayLabel"})
            EXPECT_EQ(Find<QWidget>(name)->isHidden(), !r.shown) << name;
        if (r.shown)
        {
            EXPECT_EQ(Find<QWidget>("mOutHDelaySpinner")->isEnabled(), r.enabled);
            EXPECT_EQ(Find<QWidget>("mOutVDelaySlider")->isEnabled(), r.enabled);
        }
    }
    // a code no item carries (Auto) leaves no item and no delays
    StoreBlock(0x00, [](Bytes& b) { b[17] &= uint8(~0x06); });
    StartReady();
    EXPECT_EQ(Index("mOutGenlockComboBox"), -1);
    EXPECT_TRUE(Find<QWidget>("mOutHDelaySpinner")->isHidden());
}

// A choice made while the pause after an earlier write runs is kept and
// sent, from a converter whose stored block says Auto with the control bits
// of a chosen region (as the factory block does).
TEST_F(KivDpPanelTest, AChoiceMadeDuringAnEarlierWritesPauseIsKept)
{
    StoreBlock(0x00, [](Bytes& b) { b[12] = 0x57; });
    StartReady();
    Choose("mInConstraintsComboBox", 2); // Fixed Aspect, 4:3 as it stands
    OpenThrottles();
    EXPECT_EQ(LastLive()[21] & 0x0F, 4);
    // the fit leaves Auto with the region, for its remembered choice
    EXPECT_EQ(Index("mInConstraintsComboBox"), 2);
    EXPECT_EQ(Index("mOutFitComboBox"), 1);
    EXPECT_EQ(LastLive()[21] >> 4, 1);

    ASSERT_TRUE(mPanel->ConfigTimer()->isActive());
    Choose("mInFixedAspectsComboBox", 1); // 16:9, within the pause
    OpenThrottles();
    EXPECT_EQ(LastLive()[21] & 0x0F, 7);
    // status passes while the pause runs
    for (int i = 0; i < 3; ++i)
        PollInput();
    EXPECT_EQ(Index("mInConstraintsComboBox"), 2);
    EXPECT_EQ(Index("mInFixedAspectsComboBox"), 1);
    EXPECT_EQ(LastLive()[21] & 0x0F, 7);

    // the pause's end stores the choice, and the refresh shows it
    ASSERT_TRUE(mPanel->ConfigTimer()->isActive());
    mPanel->UpdateConfig();
    EXPECT_EQ(Stored()[21], 0x17);
    EXPECT_EQ(Index("mInConstraintsComboBox"), 2);
    EXPECT_EQ(Index("mInFixedAspectsComboBox"), 1);
    EXPECT_EQ(Index("mOutFitComboBox"), 1);
}

// Each line of the status display from the registers and the block, in the
// converter's words and colours; past the processing limit the turn, flips
// and frame delay the converter leaves undone show off.
TEST_F(KivDpPanelTest, StatusTextsAndColoursOfEachRegisterState)
{
    StoreBlock(0x00);
    StartReady();
    const auto none = [](Bytes&) {};
    struct Case
    {
        const char* name;
        std::function<void(KivDpSimInput&)> input;
        std::function<void(Bytes&)> block;
        std::vector<LabelExpect> labels;
        // check boxes: text and colour
        std::vector<LabelExpect> boxes = {};
        // labels shown (true) or hidden
        std::vector<std::pair<const char*, bool>> shown = {};
    };
    const Case cases[] = {
        {"a DisplayPort input as the converter measures it",
         [](KivDpSimInput&) {},
         none,
         {{"mImageDviInEnabledLabel", "DP 59.94Hz", Blue()},
          {"mImageDviInSizeLabel", "1920x1200", Blue()},
          {"mImageDviInAudioLabel", "Audio 8Ch", Blue()},
          {"mEdidNameLabel", "Vyr KIV-DP", Black()},
          {"mImageDviOutEnabledLabel", "DP Connected", Blue()},
          {"mImageGenlockFormatLabel", "1080i59.94", Blue()},
          {"mImageSdiOutFormat", "1080i59.94", Black()},
          {"mImageSdiOutAudioLabel", "Aud: None", ""},
          {"mImageProcessingLimitLabel", "", DarkRed()},
          {"mImageProcessingLimitLabel_2", "", DarkRed()},
          {"mImageFrameDelayLabel", "Frame Delay Off", Black()}},
         {{"mFrameDelayCheckBox", "Off", Black()},
          {"mHorizontalFlipCheckBox", "Off", Black()},
          {"mVerticalFlipCheckBox", "Off", Black()}},
         {{"mOutAudioDPComboBoxStatusLabel", false},
          {"mOutAudioSDIComboBoxStatusLabel", false},
          {"mOutAudioDPStatusLabelBottom", false}}},
        {"rate in whole hertz, two audio channels",
         [](KivDpSimInput& in)
         {
             in.mWholeHertz = true;
             in.mTwoChannels = true;
         },
         none,
         {{"mImageDviInEnabledLabel", "DP 60Hz", Blue()},
          {"mImageDviInAudioLabel", "Audio 2Ch", Blue()}}},
        {"60.00 shows as 60",
         [](KivDpSimInput& in) { in.mFrameCount = 450001; },
         none,
         {{"mImageDviInEnabledLabel", "DP 60Hz", Blue()}}},
        {"no DisplayPort audio whatever the channels say",
         [](KivDpSimInput& in)
         {
             in.mAudio = false;
             in.mTwoChannels = true;
         },
         none,
         {{"mImageDviInAudioLabel", "No audio", Blue()}}},
        {"input unplugged",
         [](KivDpSimInput& in)
         {
             in.mPresent = false;
             in.mAudio = false;
         },
         none,
         {{"mImageDviInEnabledLabel", "Disconnected", DarkRed()},
          {"mImageDviInSizeLabel", "0x0", DarkRed()},
          {"mImageDviInRoiLabel", "Sel: 0x0", DarkRed()},
          {"mImageDviInAudioLabel", "No audio", DarkRed()},
          {"mEdidNameLabel", "No Input", DarkRed()}}},
        {"rate above the maximum, SDI output off",
         [](KivDpSimInput& in) { in.mOverRate = true; },
         none,
         {{"mImageDviInEnabledLabel", "Exceeds max rate", DarkRed()},
          {"mImageSdiOutFormat", "Disabled", DarkRed()}}},
        {"output unplugged, a 1080p reference at code 4",
         [](KivDpSimInput& in)
         {
             in.mDpOutDisconnected = true;
             in.mReference = 0xC4;
         },
         none,
         {{"mImageDviOutEnabledLabel", "Disconnected", DarkRed()},
          {"mImageGenlockFormatLabel", "1080p29.97", Blue()}}},
        {"no reference",
         [](KivDpSimInput& in) { in.mReference = 0x04; },
         none,
         {{"mImageGenlockFormatLabel", "No Ref", DarkRed()}}},
        {"reference asked for and locked",
         [](KivDpSimInput& in) { in.mGenlockState = 2; },
         none,
         {{"mOutGenlockComboBoxStatusLabel", "RefIn", Black()},
          {"mImageSdiOutGenLock", "Lock RefIn", Black()}}},
        {"reference asked for, running free",
         [](KivDpSimInput& in) { in.mGenlockState = 3; },
         none,
         {{"mOutGenlockComboBoxStatusLabel", "Free Run", DarkRed()},
          {"mImageSdiOutGenLock", "Free Run", DarkRed()}}},
        {"free run asked for and running free",
         [](KivDpSimInput& in) { in.mGenlockState = 3; },
         [](Bytes& b) { b[17] = 0x06; },
         {{"mOutGenlockComboBoxStatusLabel", "Free Run", Black()},
          {"mImageSdiOutGenLock", "Free Run", Black()}}},
        {"locking",
         [](KivDpSimInput& in) { in.mGenlockState = 0; },
         [](Bytes& b) { b[17] = 0x06; },
         {{"mOutGenlockComboBoxStatusLabel", "Locking", DarkRed()},
          {"mImageSdiOutGenLock", "Locking", DarkRed()}}},
        {"state 1 reads as locking, a warning only for the reference",
         [](KivDpSimInput& in) { in.mGenlockState = 1; },
         [](Bytes& b) { b[17] = 0x06; },
         {{"mOutGenlockComboBoxStatusLabel", "Locking", Black()},
          {"mImageSdiOutGenLock", "Locking", Black()}}},
        {"processing limit with a quarter turn",
         [](KivDpSimInput& in) { in.mProcessingLimit = true; },
         [](Bytes& b) { b[20] = 0x08; },
         {{"mImageProcessingLimitLabel", "Processing Limit", DarkRed()},
          {"mImageProcessingLimitLabel_2", "Exceeded", DarkRed()},
          {"mRotationComboBoxStatusLabel", "0\xB0", DarkRed()},
          {"mImageFrameDelayLabel", "Frame Delay Off", Black()}},
         {{"mFrameDelayCheckBox", "Off", Black()}, {"mHorizontalFlipCheckBox", "Off", Black()}}},
        {"processing limit with the frame delay and a flip chosen",
         [](KivDpSimInput& in) { in.mProcessingLimit = true; },
         [](Bytes& b)
         {
             b[20] = 0x05; // horizontal flip, frame delay
             b[22] = 0x01; // the frame-delay box
         },
         {{"mRotationComboBoxStatusLabel", "0\xB0", Black()},
          {"mImageFrameDelayLabel", "Frame Delay Off", DarkRed()}},
         {{"mFrameDelayCheckBox", "Off", DarkRed()},
          {"mHorizontalFlipCheckBox", "Off", DarkRed()},
          {"mVerticalFlipCheckBox", "Off", Black()}}},
        {"a half turn made by both flips",
         [](KivDpSimInput&) {},
         [](Bytes& b)
         {
             b[20] = 0x03;
             b[22] = 0x02;
         },
         {{"mRotationComboBoxStatusLabel", "180\xB0", Black()},
          {"mImageFrameDelayLabel", "Frame Delay On", Black()}},
         {{"mFrameDelayCheckBox", "On", Black()},
          {"mHorizontalFlipCheckBox", "Off", Black()},
          {"mVerticalFlipCheckBox", "Off", Black()}}},
        {"a three-quarter turn delays a frame",
         [](KivDpSimInput&) {},
         [](Bytes& b) { b[20] = 0x0C; },
         {{"mRotationComboBoxStatusLabel", "270\xB0", Black()},
          {"mImageFrameDelayLabel", "Frame Delay On", Black()}},
         {{"mFrameDelayCheckBox", "On", Black()}}},
        {"DisplayPort audio missing for both embeddings",
         [](KivDpSimInput& in) { in.mAudio = false; },
         [](Bytes& b)
         {
             b[36] = 0x04; // SDI: analog and DisplayPort
             b[38] = 0x1A; // DisplayPort: analog and DisplayPort
         },
         {{"mOutAudioDPComboBoxStatusLabel", "Analog", DarkRed()},
          {"mOutAudioSDIComboBoxStatusLabel", "Analog", DarkRed()},
          {"mOutAudioDPStatusLabelBottom", "DisplayPort Audio Not Detected", DarkRed()}},
         {},
         {{"mOutAudioDPComboBoxStatusLabel", true},
          {"mOutAudioSDIComboBoxStatusLabel", true},
          {"mOutAudioDPStatusLabelBottom", true}}},
        {"DisplayPort audio present for both",
         [](KivDpSimInput&) {},
         [](Bytes& b)
         {
             b[36] = 0x04;
             b[38] = 0x1A;
         },
         {},
         {},
         {{"mOutAudioDPComboBoxStatusLabel", false},
          {"mOutAudioSDIComboBoxStatusLabel", false},
          {"mOutAudioDPStatusLabelBottom", false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mInput = KivDpSimInput();
        c.input(mInput);
        StoreBlock(0x00, c.block);
        Refresh();
        ExpectLabels(c.labels);
        for (const LabelExpect& e : c.boxes)
        {
            auto* box = Find<QCheckBox>(e.label);
            EXPECT_EQ(box->text(), QLatin1String(e.text)) << e.label;
            EXPECT_EQ(box->styleSheet(), e.style) << e.label;
        }
        for (const auto& [name, shown] : c.shown)
            EXPECT_EQ(!Label(name)->isHidden(), shown) << name;
    }
}

// The EDID flow-through choice is stored at once: no live write, no pause
// and no block read after it.
TEST_F(KivDpPanelTest, TheEdidChoiceIsStoredAtOnce)
{
    StoreBlock(0x00);
    StartReady();
    for (int item : {0, 1})
    {
        SCOPED_TRACE(item);
        mPanel->UpdateConfig();
        mConverter.ClearFrames();
        Choose("mEdidSelectComboBox", item);
        EXPECT_EQ(BlockWrites(), 1u);
        EXPECT_EQ(Stored()[38] & 0x10, item ? 0x10 : 0x00);
        EXPECT_EQ(Dp().mEdidSwitch, item == 1);
        EXPECT_EQ(LiveWrites(), 0u);
        EXPECT_FALSE(mPanel->ConfigTimer()->isActive());
        EXPECT_TRUE(mConverter.FramesWithCode(SimCode::kReadConfigData).empty());
    }

    // Refused: the choice the converter keeps, on the block and the combo.
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
    Choose("mEdidSelectComboBox", 0);
    EXPECT_EQ(Stored()[38] & 0x10, 0x10);
    EXPECT_TRUE(Dp().mEdidSwitch);
    EXPECT_EQ(Find<QComboBox>("mEdidSelectComboBox")->currentIndex(), 1);

    // The image stored, its commit refused: the choice the converter kept
    // before is stored again, which its FPGA runs.
    mConverter.ClearFaults();
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kErrorStatus, 0xFB, 0, 1));
    Choose("mEdidSelectComboBox", 0);
    EXPECT_EQ(Stored()[38] & 0x10, 0x10);
    EXPECT_EQ(KivDpSimApplied(mConverter)[38] & 0x10, 0x10);
    EXPECT_TRUE(Dp().mEdidSwitch);
    EXPECT_EQ(Find<QComboBox>("mEdidSelectComboBox")->currentIndex(), 1);
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
}

// The image stored, its commit left unanswered: the choice kept before is
// owed to the converter. Its factory settings taken before that write goes
// make it void: the old choice is never stored over them.
TEST_F(KivDpPanelTest, AnEdidChoiceStillOwedIsGivenUpByTheFactorySettings)
{
    StoreBlock(0x00);
    StartReady();
    mPanel->UpdateConfig();
    Choose("mEdidSelectComboBox", 0);
    ASSERT_EQ(Stored()[38] & 0x10, 0x00); // the factory's is on
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer, 0, 0, 1));
    Choose("mEdidSelectComboBox", 1);
    ASSERT_EQ(DoorOf(*mPanel).OwedWrites(),
              QStringList{QStringLiteral("the EDID choice it kept is not stored again yet")});

    // It answers again: the poll's try reads it whole, and the factory
    // settings are taken before what is owed is written.
    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    Poll();
    Poll();
    Probe().Desktop().applyOrCancel = [](QWidget*, const QString&, const QString&) { return true; };
    ASSERT_TRUE(mWindow->Revert());
    ASSERT_EQ(Stored()[38] & 0x10, 0x10);
    QCoreApplication::processEvents();
    Poll();
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
    EXPECT_EQ(Stored()[38] & 0x10, 0x10);
    EXPECT_EQ(KivDpSimApplied(mConverter)[38] & 0x10, 0x10);
}

// The image stored, its commit left unanswered (not carried out): the store
// is in doubt, and the choice kept before is owed with it. Once the
// converter answers, its storage settles the change and all it owes: it
// keeps the new choice, so the restore is given up, the commit goes again
// (its FPGA runs the choice), and the line says the change was written
// after all, which stays true.
TEST_F(KivDpPanelTest, AnEdidChoiceFoundKeptAfterASilenceIsFinishedNotTakenBack)
{
    StoreBlock(0x00);
    StartReady();
    mPanel->UpdateConfig();
    Choose("mEdidSelectComboBox", 0);
    ASSERT_EQ(Stored()[38] & 0x10, 0x00);
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteDeviceDataImmediate, CSimFault::kNoAnswer, 0, 0, 1));
    Choose("mEdidSelectComboBox", 1);
    ASSERT_EQ(Stored()[38] & 0x10, 0x10) << "the image is stored";
    ASSERT_EQ(KivDpSimApplied(mConverter)[38] & 0x10, 0x00) << "its commit did not go";
    EXPECT_TRUE(mWindow->StatusText().startsWith(QStringLiteral("The change was not written")))
        << mWindow->StatusText().toStdString();

    mConverter.ClearFaults();
    mConverter.DiscardOutput();
    Poll();
    Poll();
    QCoreApplication::processEvents();
    Poll();
    EXPECT_EQ(Stored()[38] & 0x10, 0x10);
    EXPECT_EQ(KivDpSimApplied(mConverter)[38] & 0x10, 0x10);
    EXPECT_TRUE(Dp().mEdidSwitch);
    EXPECT_EQ(Find<QComboBox>("mEdidSelectComboBox")->currentIndex(), 1);
    EXPECT_TRUE(DoorOf(*mPanel).OwedWrites().isEmpty());
    EXPECT_TRUE(mWindow->StatusText().startsWith(
        QStringLiteral("The change was written after all: the converter keeps it")))
        << mWindow->StatusText().toStdString();
}

// A region choice whose store is refused: every image put back carries the
// region's control bits as the converter keeps them, byte for byte, and the
// converter runs what it keeps.
TEST_F(KivDpPanelTest, ARegionChoiceNotStoredPutsBackTheControlBitsTheConverterKeeps)
{
    StoreBlock(0x00); // Auto, with the factory's control bits (0x57)
    StartReady();
    ASSERT_EQ(Stored()[12], 0x57);
    mConverter.AddFault(
        CSimFault::On(SimCode::kWriteConfigData, CSimFault::kErrorStatus, 0xFB, 0, kSimForever));
    Choose("mInConstraintsComboBox", 1); // Variable
    OpenThrottles();
    DoorOf(*mPanel).FlushPendingWrites();
    OpenThrottles();
    mConverter.ClearFaults();
    Poll();
    ASSERT_FALSE(LiveImages().empty());
    EXPECT_EQ(LastLive()[12], 0x57) << "the put-back";
    EXPECT_EQ(Stored()[12], 0x57);
    EXPECT_EQ(KivDpSimApplied(mConverter)[12], 0x57) << "what the converter runs";
}

// Another fixed aspect while the type stays Fixed Aspect keeps the region's
// size: the new ratio applies from the next drag or typed size.
TEST_F(KivDpPanelTest, AnotherFixedAspectKeepsTheRegionsSize)
{
    StoreBlock(0x14, [](Bytes& b) { b[12] = 0x57; }); // Fixed Aspect 4:3
    StartReady();
    Choose("mInConstraintsComboBox", 2);
    OpenThrottles();
    const QRect before = InRegion();
    Choose("mInFixedAspectsComboBox", 1); // 16:9
    OpenThrottles();
    EXPECT_EQ(LastLive()[21] & 0x0F, 7);
    EXPECT_EQ(InRegion().size(), before.size());
}
