// The KIV-DP panel in the real window against the simulated converter:
// its ten pages, the three-combo region choice and its codes, the picture
// options and DisplayPort controls' bytes, the monitor matrix, the status
// texts and the receiver listing.

#include <QCheckBox>
#include <QComboBox>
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
        {"mEdidSelectComboBox", 0, 38, 0x10, 0x00},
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
    EXPECT_EQ(matrix->mSelectedCellColor, QColor(230, 245, 155));

    Find<QPushButton>("mMonitorMatrixApplyPushButton")->click();
    OpenThrottles();
    EXPECT_EQ(matrix->mSelectedCellColor, QColor(193, 235, 192));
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
    ASSERT_EQ(mPanel->LoadRegisters(), CCmdEngine::kOk);
    Poll();
    EXPECT_EQ(Label("mImageDviInEnabledLabel")->text(), QStringLiteral("DP 59.94Hz"));
    EXPECT_EQ(Label("mEdidNameLabel")->text(), QStringLiteral("Vyr KIV-DP"));
    EXPECT_EQ(Label("mImageGenlockFormatLabel")->text(), QStringLiteral("1080i59.94"));
    EXPECT_FALSE(Label("mImageProcessingLimitLabel")->isHidden());

    mInput.mOverRate = true;
    KivDpSimSetInput(mConverter, mInput);
    ASSERT_EQ(mPanel->LoadRegisters(), CCmdEngine::kOk);
    Poll();
    EXPECT_EQ(Label("mImageDviInEnabledLabel")->text(), QStringLiteral("DP Rate > Max"));

    // DP audio expected for DP embedding but missing
    mInput.mAudio = false;
    KivDpSimSetInput(mConverter, mInput);
    Choose("mAudioDpInputSelectComboBox", 3);
    ASSERT_EQ(mPanel->LoadRegisters(), CCmdEngine::kOk);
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
