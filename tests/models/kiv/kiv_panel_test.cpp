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
