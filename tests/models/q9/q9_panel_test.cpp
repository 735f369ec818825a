// The Q9DIGITL and Q9ANALOG panels in the real window, against simulated
// converters made from the program's resource files.
#include "panelrig.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <array>

#include "catalogue/assemblies.h"
#include "models/q9/q9analogpanel.h"
#include "models/q9/q9digitalpanel.h"
#include "ui_q9analogui.h"
#include "ui_q9digitalui.h"
#include "widgets/vyrcombobox.h"

namespace
{
// Both models' rows go into the table, whichever one a test starts, so the window has to pick the
// panel by module type rather than take the one it was given.
ModelPanelTable Q9Rows()
{
    ModelPanelTable table;
    table.push_back(
        MakeModelPanelRow<Q9DigitalPanel, CQ9Digital>({kQ9DigitalModuleType}, "mQ9DigitalWidget"));
    table.push_back(
        MakeModelPanelRow<Q9AnalogPanel, CQ9Analog>({kQ9AnalogModuleType}, "mQ9AnalogWidget"));
    return table;
}

// Compares every widget with the same wanted state, so passing false asks that all of them are
// hidden, not that one is. isHidden() reads the widget's own flag; isVisible() would also be false
// for a shown widget on a tab page that is not current.
bool AllVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        if (widget->isHidden() == visible)
            return false;
    return true;
}

// The analog side of a Q9's picture (the digital model's input, the analog
// model's output): the three connectors' texts, the format and colour
// standard, which connector brackets show, whether the format label shows
// and where it stands.
struct CAnalogSide
{
    // Top to bottom in the order Y/G, Pb/B, Pr/R, the same order as the labels in
    // CAnalogSideWidgets; an empty string means the label must be blank.
    const char* connectors[3];
    const char *format, *standard;
    bool bracket2, bracket3, labels;
    QPoint formatAt;
};

// The labels and bracket lines that draw the analog side.
struct CAnalogSideWidgets
{
    QLabel* connectors[3];
    QLabel *format, *standard;
    // The lists do not own their elements. The array behind each lives as long as the struct that
    // was brace-initialised with it, so the tests keep that struct as a named local and pass it by
    // reference; a copy that outlived it would point at dead arrays.
    std::initializer_list<QWidget*> bracket2, bracket3;
};

// Uses EXPECT throughout, so one wrong label does not hide the others, and the caller's
// SCOPED_TRACE names the case.
void ExpectAnalogSide(const CAnalogSideWidgets& ui, const CAnalogSide& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ui.connectors[i]->text(), QString::fromLatin1(expected.connectors[i]))
            << "connector " << i + 1;
    EXPECT_EQ(ui.format->text(), QString::fromLatin1(expected.format));
    EXPECT_EQ(ui.standard->text(), QString::fromLatin1(expected.standard));
    EXPECT_TRUE(AllVisible(ui.bracket2, expected.bracket2));
    EXPECT_TRUE(AllVisible(ui.bracket3, expected.bracket3));
    EXPECT_EQ(!ui.format->isHidden(), expected.labels);
    // The position is compared even when the label is hidden, so cases with no picture must still
    // give the place where the label rests, such as (615, 64).
    EXPECT_EQ(ui.format->pos(), expected.formatAt);
}

// One of the two models in the window, its panel and its form.
template <class PanelClass, class UiClass, ModuleTypeID kType> class Q9PanelTest : public PanelRig
{
protected:
    // Opens the window on this model and ends with a poll, because the panel takes in a changed
    // register when it polls. The tests below start from this state: connected, controls enabled,
    // the converter's block all zero.
    void StartQ9(UserRunMode mode = kEndUserMode)
    {
        Start(Q9Rows(), kType, mode);
        // USB control on, so that the controls stay enabled.
        SetRegister(5, 0x01);
        Poll();
    }
    // Looks the panel up on each call instead of keeping a pointer, so it stays right after a test
    // resets mWindow and starts again. It needs a started window whose current panel is of this
    // class.
    PanelClass& Panel() { return *dynamic_cast<PanelClass*>(mWindow->CurrentPanel()); }
    UiClass& Ui() { return Panel().Ui(); }
};

using Q9DigitalPanelTest = Q9PanelTest<Q9DigitalPanel, Ui_Q9DigitalUi, kQ9DigitalModuleType>;
using Q9AnalogPanelTest = Q9PanelTest<Q9AnalogPanel, Ui_Q9AnalogUi, kQ9AnalogModuleType>;

// ---- What the twins do alike ----

// Register 5 (USB control and the switch bits), what the panel then allows
// and shows, and the LED (nullptr: the model shows none).
struct CSwitchCase
{
    // Bit 0 is USB control. While it is clear the texts come from the switch bits; while it is set
    // they come from the block. In the digital rows 0x00 and 0x01 differ in that bit alone, yet
    // the format goes from S-Video to Composite.
    uint8 reg5;
    bool enabled;
    // The texts expected in the status labels. For the LED it is an image name: in the analog rows
    // 0x10 gives green, 0x20 red, both together amber and neither off.
    const char *format, *colorSpace, *pedestal, *led;
};

// Holds whatever differs between the two models, so that one test body can run on both. Controls
// are given by object name because the two forms are unrelated classes.
struct CQ9UnderTest
{
    const char* mType;
    ModuleTypeID mId;
    // The three settings' controls and status labels, by object name.
    const char* mFormatCombo;
    const char* mPedestalCombo;
    const char* mFormatStatus;
    const char* mColorSpaceStatus;
    const char* mPedestalStatus;
    int mOtherFormat; // a format item other than the factory one
    std::vector<CSwitchCase> mSwitches;
    // The twin's block, which this panel must not take for its own.
    std::unique_ptr<CConfigBlockIF> (*mTwinsBlock)(CCmdEngine& engine);
    // Reads the pedestal out of the model's own block, to show that a pick did not reach the copy
    // in memory. The cast is to a reference, so a block of the other class throws instead of
    // giving a wrong value.
    int32 (*mPedestal)(const CConfigBlockIF& block);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CQ9UnderTest. Without it a failure would print the parameter as raw bytes.
void PrintTo(const CQ9UnderTest& model, std::ostream* out)
{
    *out << model.mType;
}

// Each row's mTwinsBlock makes the other model's block: the Q9DIGITL row creates a CQ9Analog and
// the Q9ANALOG row a CQ9Digital. The lambdas capture nothing, which is what lets them convert to
// the plain function pointers of the struct.
const CQ9UnderTest kQ9s[] = {
    {"Q9DIGITL",
     kQ9DigitalModuleType,
     "mInputFormatModeComboBox",
     "mInputPedestalModeComboBox",
     "mInputFormatModeStatusLabel",
     "mInputColorSpaceModeStatusLabel",
     "mInputPedestalModeStatusLabel",
     2,
     {
         {0x00, false, "S-Video", "YPbPr (SMPTE)", "Off", nullptr},
         {0x02, false, "Component", "YPbPr (SMPTE)", "Off", nullptr},
         {0x0C, false, "Composite", "RGB", "On", nullptr},
         {0x08, false, "S-Video", "YPbPr (Betacam)", "On", nullptr},
         {0x01, true, "Composite", "YPbPr (SMPTE)", "Off", nullptr}, // the block as read: all zero
     },
     [](CCmdEngine& engine) -> std::unique_ptr<CConfigBlockIF>
     { return std::make_unique<CQ9Analog>(engine, 0, 0); },
     [](const CConfigBlockIF& block)
     { return dynamic_cast<const CQ9Digital&>(block).mInputPedestal; }},
    {"Q9ANALOG",
     kQ9AnalogModuleType,
     "mOutputFormatModeComboBox",
     "mOutputPedestalModeComboBox",
     "mOutputFormatModeStatusLabel",
     "mOutputColorSpaceModeStatusLabel",
     "mOutputPedestalModeStatusLabel",
     1,
     {
         {0x00, false, "Composite", "YPbPr (SMPTE)", "Off", "ledoff"},
         {0x02, false, "Component", "YPbPr (SMPTE)", "Off", "ledoff"},
         {0x0C, false, "Composite", "RGB", "On", "ledoff"},
         // USB control on: the block as read, all zero.
         {0x11, true, "Composite", "YPbPr (SMPTE)", "Off", "ledgreen"},
         {0x21, true, "Composite", "YPbPr (SMPTE)", "Off", "ledred"},
         {0x31, true, "Composite", "YPbPr (SMPTE)", "Off", "ledamber"},
     },
     [](CCmdEngine& engine) -> std::unique_ptr<CConfigBlockIF>
     { return std::make_unique<CQ9Digital>(engine, 0, 0); },
     [](const CConfigBlockIF& block)
     { return dynamic_cast<const CQ9Analog&>(block).mOutputPedestal; }},
};

// The model is known only at run time here, so the fixture works through the common base Q9Panel
// and through object names, where Q9PanelTest has the concrete panel and form types.
class Q9TwinTest : public PanelRig, public ::testing::WithParamInterface<CQ9UnderTest>
{
protected:
    void StartQ9(UserRunMode mode = kEndUserMode)
    {
        Start(Q9Rows(), GetParam().mId, mode);
        // USB control on, so that the controls stay enabled.
        SetRegister(5, 0x01);
        Poll();
    }
    Q9Panel& Panel() { return *dynamic_cast<Q9Panel*>(mWindow->CurrentPanel()); }
    template <class T> T* Named(const char* name) const
    {
        // qobject_cast gives null for a widget of another class as well as for no widget, so a
        // wrong name and a wrong type in kQ9s both fail here, with the name printed.
        T* widget = qobject_cast<T*>(PanelWidget(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* Combo(const char* name) const { return Named<QComboBox>(name); }
    QLabel* Label(const char* name) const { return Named<QLabel>(name); }
};

INSTANTIATE_TEST_SUITE_P(Twins, Q9TwinTest, ::testing::ValuesIn(kQ9s));

// Two situations in one window: first a foreign block in the panel's place for its own, then no
// connection at all. Neither a pick nor a poll may write anything.
TEST_P(Q9TwinTest, ControlsDoNothingWithoutTheirConverterOrBlock)
{
    const CQ9UnderTest& m = GetParam();
    StartQ9();
    CConfigBlockIF* own = Probe().ConfigBlock();
    std::unique_ptr<CConfigBlockIF> other = m.mTwinsBlock(*Probe().CmdEngine());
    // ConfigBlock() gives access to the pointer itself, so the block can be swapped under the
    // panel. Ownership stays with the local unique_ptr, and the panel's own pointer has to be put
    // back before that local goes away.
    Probe().ConfigBlock() = other.get();
    Choose(Combo(m.mFormatCombo), m.mOtherFormat);
    Poll(); // another model's block: no decode either
    Probe().ConfigBlock() = own;
    EXPECT_EQ(BlockWrites(), 0u);

    mWindow->Disconnect();
    // Cleared after the disconnect, so that frames sent earlier or by the disconnect itself are
    // not counted against the pick.
    mConverter.ClearFrames();
    Choose(Combo(m.mPedestalCombo), 1);
    EXPECT_EQ(mConverter.FrameCount(), 0u);
    // No frame was sent, and the block in memory was not changed either: the pedestal is still the
    // 0 it was read with.
    EXPECT_EQ(m.mPedestal(*own), 0);
}

// The rows run one after another in the same window, so each also shows that the panel leaves the
// state of the row before, for instance from disabled back to enabled when USB control comes on.
TEST_P(Q9TwinTest, SwitchesTakeThePanelOffline)
{
    const CQ9UnderTest& m = GetParam();
    StartQ9();
    for (const CSwitchCase& c : m.mSwitches)
    {
        SCOPED_TRACE(int(c.reg5));
        SetRegister(5, c.reg5);
        Poll();
        EXPECT_EQ(Combo(m.mFormatCombo)->isEnabled(), c.enabled);
        EXPECT_EQ(Combo(m.mPedestalCombo)->isEnabled(), c.enabled);
        // The offline label shows exactly when the controls are disabled, hence isHidden() is
        // compared with enabled. The status labels below stay visible in both states.
        EXPECT_EQ(Probe().GlobalOfflineStatusLabel()->isHidden(), c.enabled);
        EXPECT_FALSE(Label(m.mFormatStatus)->isHidden());
        EXPECT_EQ(Label(m.mFormatStatus)->text(), c.format);
        EXPECT_EQ(Label(m.mColorSpaceStatus)->text(), c.colorSpace);
        EXPECT_EQ(Label(m.mPedestalStatus)->text(), c.pedestal);
        EXPECT_EQ(Label(m.mFormatStatus)->styleSheet(), Black());
        // Rows of the model without an LED skip the lookup too, since Named() would itself fail on
        // a label the form does not have.
        if (c.led != nullptr)
        {
            EXPECT_TRUE(ShowsImage(Label("mImageLedIconLabel"), c.led));
        }
    }
}

TEST_P(Q9TwinTest, DebugPageOnlyInDeveloperRuns)
{
    for (UserRunMode mode : {kEndUserMode, kManufacturingMode})
    {
        SCOPED_TRACE(int(mode));
        // The old window goes before the next one is built, which lets one test start several run
        // modes in turn.
        mWindow.reset();
        StartQ9(mode);
        EXPECT_EQ(Named<QTabWidget>("mGroupBox")->count(), 3);
        // With no Debug page the index is -1. In a developer run the page is the last of four, so
        // its index is 3.
        EXPECT_EQ(Panel().DebugTabIndex(), -1);
    }
    mWindow.reset();
    StartQ9(kDeveloperMode);
    EXPECT_EQ(Named<QTabWidget>("mGroupBox")->count(), 4);
    EXPECT_EQ(Panel().DebugTabIndex(), 3);
}

// ---- Q9DIGITL ----

TEST_F(Q9DigitalPanelTest, ChoicesAreWrittenAndTheLossyReadBackIsShown)
{
    StartQ9();
    ASSERT_NE(Probe().ReleaseAssembly(), nullptr);
    EXPECT_TRUE(IsValidVersion(
        Probe().Assemblies()->ValidateReleaseVersion(Probe().CmdEngine()->mModuleType)));
    Ui_Q9DigitalUi& ui = Ui();
    // The converter's block starts all zero: composite, SMPTE, pedestal off.
    EXPECT_EQ(ui.mInputFormatModeComboBox->currentText(), "Composite");
    const QString kNoPedestalWithSmpte =
        QStringLiteral("The converter keeps no pedestal with YPbPr (SMPTE)");
    const QString kNoPedestalWithRgb =
        QStringLiteral("The converter keeps no pedestal with RGB on Component input");
    // The steps run in order, each from the state the one before left, so inserting or moving one
    // changes the expected values of those after it. Some pick "On" where it is not offered and
    // expect the box back at "Off" with nothing written.
    const struct
    {
        const char* what;
        VyrComboBox* combo;
        int index;
        size_t writes;
        // The last of the block's four bytes. In these values 0x02 goes with component, 0x40 with
        // S-Video and neither with composite; 0x04 is RGB; 0x08 is pedestal on and 0x10 pedestal
        // off or, where no pedestal is carried, neither is set. S-Video RGB with pedestal is 0x40
        // + 0x08 + 0x04 = 0x4C; SMPTE on composite is 0x00, with no room for a pedestal.
        uint8 byte3;
        int format, colorSpace, pedestal; // combo indexes after the refresh
        QString noPedestal;               // why "On" is not offered, if it is not
        const char* trace;
    } steps[] = {
        // The SMPTE shown: nothing to write.
        {"SMPTE, as shown", ui.mInputColorSpaceModeComboBox, 1, 0, 0x00, 1, 1, 0,
         kNoPedestalWithSmpte,
         "Q9DigitalInputColorSpaceModeComboBoxChanged(): kInputColorSpace_SMPTE (1)"},
        {"pedestal on with SMPTE", ui.mInputPedestalModeComboBox, 1, 0, 0x00, 1, 1, 0,
         kNoPedestalWithSmpte,
         "Q9DigitalInputPedestalModeComboBoxChanged(): kInputPedestal_On (1)"},
        {"Betacam", ui.mInputColorSpaceModeComboBox, 2, 1, 0x10, 1, 2, 0, QString(),
         "Q9DigitalInputColorSpaceModeComboBoxChanged(): kInputColorSpace_Beta (2)"},
        {"component", ui.mInputFormatModeComboBox, 0, 1, 0x12, 0, 2, 0, QString(),
         "Q9DigitalInputFormatModeComboBoxChanged(): kInputFormat_Component (0)"},
        {"RGB", ui.mInputColorSpaceModeComboBox, 0, 1, 0x06, 0, 0, 0, kNoPedestalWithRgb,
         "Q9DigitalInputColorSpaceModeComboBoxChanged(): kInputColorSpace_RGB (0)"},
        // Component RGB carries no pedestal: the byte would be the one held.
        {"pedestal on", ui.mInputPedestalModeComboBox, 1, 0, 0x06, 0, 0, 0, kNoPedestalWithRgb,
         "Q9DigitalInputPedestalModeComboBoxChanged(): kInputPedestal_On (1)"},
        {"S-Video", ui.mInputFormatModeComboBox, 2, 1, 0x54, 2, 0, 0, QString(),
         "Q9DigitalInputFormatModeComboBoxChanged(): kInputFormat_SVideo (2)"},
        {"pedestal on again", ui.mInputPedestalModeComboBox, 1, 1, 0x4C, 2, 0, 1, QString(),
         "Q9DigitalInputPedestalModeComboBoxChanged(): kInputPedestal_On (1)"},
    };
    // The enabled state and tooltip of a single entry belong to the list's item model, not to the
    // combo box. Item 1 is "On".
    const auto* pedestalItems =
        qobject_cast<QStandardItemModel*>(ui.mInputPedestalModeComboBox->model());
    ASSERT_NE(pedestalItems, nullptr);
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        // Frames and captured debug lines are cleared for each step, so both counts below belong
        // to this pick alone.
        mConverter.ClearFrames();
        CDebugCapture::Instance().Clear();
        Choose(s.combo, s.index);
        EXPECT_EQ(BlockWrites(), s.writes);
        EXPECT_EQ(Stored(), (Bytes{0, 0, 0, s.byte3}));
        EXPECT_EQ(ui.mInputFormatModeComboBox->currentIndex(), s.format);
        EXPECT_EQ(ui.mInputColorSpaceModeComboBox->currentIndex(), s.colorSpace);
        EXPECT_EQ(ui.mInputPedestalModeComboBox->currentIndex(), s.pedestal);
        // An empty reason means "On" is offered. Otherwise the same reason must stand on the item
        // and on the box itself, so it can be read without opening the list.
        EXPECT_EQ(pedestalItems->item(1)->isEnabled(), s.noPedestal.isEmpty());
        EXPECT_EQ(pedestalItems->item(1)->toolTip(), s.noPedestal);
        EXPECT_EQ(ui.mInputPedestalModeComboBox->toolTip(), s.noPedestal);
        // The handler logs the pick once even in the steps that write nothing, so the trace shows
        // that the pick arrived and was judged needless.
        EXPECT_EQ(DebugLines(QString::fromLatin1(s.trace)), 1);
    }
}

// Each item of each list picked over each setting the panel writes: the
// refresh shows the pick, with the pedestal only where the input and colour
// space carry one, and "On" is offered only there; a pick that would send
// the byte held (the item shown, a pedestal not carried) writes nothing.
TEST_F(Q9DigitalPanelTest, EveryPickIsShownAfterTheRefreshAndTheShownOneChangesNothing)
{
    StartQ9();
    Ui_Q9DigitalUi& ui = Ui();
    // The order format, colour space, pedestal is shared by combos, shown() and expected, so index
    // c means the same setting in all three.
    VyrComboBox* const combos[3] = {ui.mInputFormatModeComboBox, ui.mInputColorSpaceModeComboBox,
                                    ui.mInputPedestalModeComboBox};
    // Returns a std::array so that three indexes can be compared with one == and printed by
    // GoogleTest on failure.
    const auto shown = [&]
    {
        return std::array<int, 3>{combos[0]->currentIndex(), combos[1]->currentIndex(),
                                  combos[2]->currentIndex()};
    };
    // A pedestal goes with Betacam, and with RGB on composite and S-Video.
    const auto carriesPedestal = [](int format, int colorSpace)
    { return colorSpace == 2 || (colorSpace == 0 && format != 0); };
    // Component RGB, SMPTE, Betacam (off, on); composite and S-Video RGB (off,
    // on), SMPTE, Betacam (off, on).
    const uint8 kHeld[] = {0x06, 0x02, 0x12, 0x0A, 0x14, 0x0C, 0x00,
                           0x10, 0x08, 0x54, 0x4C, 0x40, 0x50, 0x48};
    // The 14 bytes are the distinct states the panel can write: four on component, where RGB and
    // SMPTE carry no pedestal, and five each on composite and S-Video, where only SMPTE carries
    // none.
    for (const uint8 held : kHeld)
        for (int c = 0; c < 3; ++c)
            for (int index = 0; index < combos[c]->count(); ++index)
            {
                SCOPED_TRACE(testing::Message()
                             << "held " << int(held) << ", "
                             << combos[c]->objectName().toStdString() << " item " << index);
                // Puts the byte straight into the simulated converter, past the panel; UpdateUi()
                // then makes the window show it before the pick. An ASSERT, because the
                // expectations would mean nothing over another byte.
                ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, Bytes{0, 0, 0, held}));
                mWindow->UpdateUi();
                const std::array<int, 3> before = shown();
                // The expected state is the one shown with the pick put in, then the pedestal
                // dropped where it is not carried. With 0x4C held (S-Video, RGB, on), picking
                // component gives {0, 0, 0}; picking Betacam keeps the pedestal and gives {2, 2,
                // 1}.
                std::array<int, 3> expected = before;
                expected[c] = index;
                if (!carriesPedestal(expected[0], expected[1]))
                    expected[2] = 0;

                // Counted as a difference, since the frames are not cleared inside the loop.
                const size_t writes = BlockWrites();
                Choose(combos[c], index);
                EXPECT_EQ(shown(), expected);
                // One write if the shown state changes, none if it does not. "On" picked over
                // SMPTE falls back to the state before, so it counts as no change.
                EXPECT_EQ(BlockWrites() - writes, expected == before ? 0u : 1u);
                if (expected == before)
                {
                    EXPECT_EQ(Stored(), (Bytes{0, 0, 0, held}));
                }
                const auto* items = qobject_cast<QStandardItemModel*>(combos[2]->model());
                EXPECT_EQ(items->item(1)->isEnabled(), carriesPedestal(expected[0], expected[1]));
            }
}

// A preset's pedestal where the input carries none is asked about, and the
// question says why it would not be taken; Apply writes the byte without it.
TEST_F(Q9DigitalPanelTest, APresetPedestalTheInputCarriesNoneOfIsAskedAboutWithWhy)
{
    StartQ9();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("smpte.ini"));
    {
        // The inner block ends the life of the QSettings object, and its destructor writes the
        // values to disk. The preset must be in the file before it is opened below.
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Q9DIGITL"));
        // S-Video (2), SMPTE (1) and pedestal on (1): valid numbers one by one, but the last
        // cannot go with the second.
        file.setValue(QStringLiteral("_inputFormat"), 2);
        file.setValue(QStringLiteral("_inputColorSpace"), 1);
        file.setValue(QStringLiteral("_inputPedestal"), 1);
    }
    // The answers are set up first because the dialogs come up while OpenPreset() is running.
    AnswerPresetDialogs(path);
    OpenPreset();
    EXPECT_EQ(mPresetQuestions,
              QStringList{QString::fromUtf8(
                  "1 of 3 settings in \u201csmpte.ini\u201d are missing or not valid and would be "
                  "set to their factory values.\n\nInput > Pedestal = 1: the converter keeps no "
                  "pedestal with YPbPr (SMPTE)")});
    // 0x40 is S-Video with SMPTE and neither pedestal bit: the two valid settings were taken and
    // the third was left out.
    EXPECT_EQ(Stored(), (Bytes{0, 0, 0, 0x40}));
}

TEST_F(Q9DigitalPanelTest, PictureFollowsTheDetectedInput)
{
    StartQ9();
    Ui_Q9DigitalUi& ui = Ui();
    const CAnalogSideWidgets input = {
        {ui.mImageYGInputStatusLabel, ui.mImagePbBInputStatusLabel, ui.mImagePrRInputStatusLabel},
        ui.mImageVidInFormatLabel,
        ui.mImageVidInColorSpaceLabel,
        {ui.mImageVideoInGroup2_Line1, ui.mImageVideoInGroup2_Line4},
        {ui.mImageVideoInGroup3_Line1, ui.mImageVideoInGroup3_Line4}};
    const struct
    {
        const char* what;
        struct
        {
            // Register 3 gives the SDI output texts and the lock text, register 7 the detected
            // input, and register 5 the setting used when register 7 names no mode. In register 3
            // the values 0x24 and 0xA4 give the same format, but bit 7 clear reads "Unlocked". In
            // register 7 the values 0x6D and 0x4D differ by 0x20, and the input goes from 1080i60
            // to 1080i59.94.
            uint8 reg3, reg5, reg7;
        } registers;
        CAnalogSide input;
        struct
        {
            const char *format, *colour, *lock;
        } sdiOut;
    } cases[] = {
        {"composite 525",
         {0x24, 0x01, 0x43},
         {{"", "", ""}, "525i59.94", "Composite", false, false, true, {615, 64}},
         {"525i59.94", "YCbCr", "Unlocked"}},
        {"component 1080i60",
         {0x83, 0x01, 0x6D},
         {{"Y", "Pb", "Pr"}, "1080i60", "SMPTE/EBU N10", false, true, true, {588, 104}},
         {"1080i60", "YCbCr", ""}},
        {"SDI out follows register 3",
         {0x91, 0x01, 0x6D},
         {{"Y", "Pb", "Pr"}, "1080i60", "SMPTE/EBU N10", false, true, true, {588, 104}},
         {"720p60", "YCbCr", ""}},
        {"fractional rates",
         {0x84, 0x01, 0x4D},
         {{"Y", "Pb", "Pr"}, "1080i59.94", "SMPTE/EBU N10", false, true, true, {588, 104}},
         {"1080i59.94", "YCbCr", ""}},
        {"S-Video 525",
         {0xA4, 0x01, 0x42},
         {{"Y", "C", ""}, "525i59.94", "S-Video", true, false, true, {588, 82}},
         {"525i59.94", "YCbCr", ""}},
        // A code without a mode keeps the empty texts and the setting's format (component).
        {"unknown ADC code",
         {0x86, 0x02, 0x45},
         {{"", "", ""}, "", "", false, true, true, {588, 104}},
         {"1080psf24", "YCbCr", ""}},
        // Nothing detected: the setting in effect names the connectors.
        {"S-Video setting, nothing detected",
         {0xC6, 0x00, 0x00},
         {{"Y", "C", ""}, "", "", false, false, false, {615, 64}},
         {"", "", ""}},
        {"RGB component setting, nothing detected",
         {0x80, 0x06, 0x00},
         {{"G", "B", "R"}, "", "", false, false, false, {615, 64}},
         {"", "", ""}},
    };
    // One window serves all the cases, so texts left over from the case before would show up as
    // failures. The unknown ADC code, for example, must blank the "Y" and "C" of the S-Video case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All three registers are set before the one poll, so the panel never draws a mix of two
        // cases.
        SetRegister(3, c.registers.reg3);
        SetRegister(5, c.registers.reg5);
        SetRegister(7, c.registers.reg7);
        Poll();
        ExpectAnalogSide(input, c.input);
        // CAnalogSide has a single flag for both labels: the colour standard shows and hides
        // together with the format.
        EXPECT_EQ(!ui.mImageVidInColorSpaceLabel->isHidden(), c.input.labels);
        EXPECT_EQ(ui.mImageSdiOutFormatLabel->text(), c.sdiOut.format);
        EXPECT_EQ(ui.mImageSdiOutColorSpaceLabel->text(), c.sdiOut.colour);
        EXPECT_EQ(ui.mImageSdiOutFormatLabel->styleSheet(), Blue());
        EXPECT_EQ(ui.mImageLockedStatusLabel->text(), c.sdiOut.lock);
    }
}

TEST_F(Q9DigitalPanelTest, DebugPageShowsTheFpgaVersionAndTheAdcMode)
{
    mWindow.reset();
    StartQ9(kManufacturingMode);
    // A manufacturing run offers the serial number button although it has no Debug page.
    EXPECT_FALSE(Ui().mInfoSetSnPushButton->isHidden());

    mWindow.reset();
    StartQ9(kDeveloperMode);
    ASSERT_EQ(Panel().DebugTabIndex(), 3);
    // The page has to be current before the poll, because a poll fills it only while it is the one
    // shown.
    Ui().mGroupBox->setCurrentIndex(3);
    SetRegister(1, 10);
    SetRegister(2, 3);
    // The label prints the converter's code, here 3, and not the program's own mode number, which
    // is 1. A code that stands for no mode is printed as 99.
    SetRegister(7, 0x43); // ADC mode 1
    Poll();
    EXPECT_EQ(Ui().mFpgaVersionData->text(), "10.3");
    EXPECT_EQ(Ui().mDebug_AdcModeLabel->text(), "ADC Mode Index: 3  (525i60 NTSC)");

    SetRegister(7, 0x45); // no mode
    Poll();
    EXPECT_EQ(Ui().mDebug_AdcModeLabel->text(), "ADC Mode Index: 99  (Unknown)");

    // Another page current: the poll leaves the Debug page alone.
    Ui().mGroupBox->setCurrentIndex(0);
    SetRegister(1, 1);
    Poll();
    EXPECT_EQ(Ui().mFpgaVersionData->text(), "10.3");

    // Calls the update directly, with no connection and another page current. The ADC text falls
    // back to its bare prefix, while the version now reads 1.3: the earlier poll had taken in
    // register 1 and had merely left the page alone.
    mWindow->Disconnect();
    Panel().UpdateDebugTabQ9Digital();
    EXPECT_EQ(Ui().mDebug_AdcModeLabel->text(), "ADC Mode Index: ");
    EXPECT_EQ(Ui().mFpgaVersionData->text(), "1.3");
}

// These functions are static and work on their arguments, so they need neither a window nor a
// converter.
TEST(Q9DigitalTexts, AdcModes)
{
    Q9DigitalPanel::InputTexts texts;
    // A marker value: a reserved mode must leave both output arguments as they came in, which is
    // how the panel keeps the setting's format for an unknown code.
    texts.mConnector1 = QStringLiteral("kept");
    auto format = CQ9Digital::kInputFormat_Component;
    Q9DigitalPanel::Q9DigitalGetCurrentInputStatus(CQ9Digital::kAdcMode_Reserved, true, texts,
                                                   format);
    EXPECT_EQ(texts.mConnector1, "kept");
    EXPECT_EQ(format, CQ9Digital::kInputFormat_Component);

    // The second argument chooses the whole rate when true and the fractional one when false, so
    // the 1080psf24 mode reads 1080psf23.98 here.
    Q9DigitalPanel::Q9DigitalGetCurrentInputStatus(CQ9Digital::kAdcMode_1080psf24_RGB, false, texts,
                                                   format);
    EXPECT_EQ(texts.mConnector1, "G");
    EXPECT_EQ(texts.mVideoFormat, "1080psf23.98");
    EXPECT_EQ(texts.mColourStandard, "RGB");
    Q9DigitalPanel::Q9DigitalGetCurrentInputStatus(CQ9Digital::kAdcMode_576i50_PAL, true, texts,
                                                   format);
    // Composite uses none of the three connector labels, so the "G" from the call before has to be
    // cleared, not just left.
    EXPECT_EQ(texts.mConnector1, "");
    EXPECT_EQ(texts.mVideoFormat, "625i50");
    EXPECT_EQ(format, CQ9Digital::kInputFormat_Composite);

    // Goes from the program's mode number to the converter's code: mode 11 is printed as 17 and
    // mode 25 as 8. Mode 3 has no entry and gives 99.
    EXPECT_EQ(Q9DigitalPanel::AdcModeDebugText(11), "17  (525i60 SMPTE)");
    EXPECT_EQ(Q9DigitalPanel::AdcModeDebugText(25), "8  (1080psf24 SMPTE)");
    EXPECT_EQ(Q9DigitalPanel::AdcModeDebugText(3), "99  (Unknown)");
}

// ---- Q9ANALOG ----

TEST_F(Q9AnalogPanelTest, EveryCombinationReadsBackUnchanged)
{
    StartQ9();
    ASSERT_NE(Probe().ReleaseAssembly(), nullptr);
    EXPECT_TRUE(IsValidVersion(
        Probe().Assemblies()->ValidateReleaseVersion(Probe().CmdEngine()->mModuleType)));
    Ui_Q9AnalogUi& ui = Ui();
    // Runs through 2 x 3 x 2 = 12 combinations. Unlike on the digital model, all of them survive
    // the read back, including a pedestal with SMPTE.
    for (int format = 0; format < 2; ++format)
        for (int colorSpace = 0; colorSpace < 3; ++colorSpace)
            for (int pedestal = 0; pedestal < 2; ++pedestal)
            {
                SCOPED_TRACE(testing::Message() << format << colorSpace << pedestal);
                Choose(ui.mOutputFormatModeComboBox, format);
                Choose(ui.mOutputColorSpaceModeComboBox, colorSpace);
                Choose(ui.mOutputPedestalModeComboBox, pedestal);
                EXPECT_EQ(ui.mOutputFormatModeComboBox->currentIndex(), format);
                EXPECT_EQ(ui.mOutputColorSpaceModeComboBox->currentIndex(), colorSpace);
                EXPECT_EQ(ui.mOutputPedestalModeComboBox->currentIndex(), pedestal);
            }
    // The loops end on format 1, Betacam and pedestal on, and 0x28 is what that last combination
    // leaves in the tenth byte.
    EXPECT_EQ(Stored()[9], 0x28);
    // The lines pile up over the whole test. Of 12 combinations, half have composite and half have
    // the pedestal off, so 6 each, and a third have Betacam, so 4. Picks of an item already shown
    // are logged as well.
    EXPECT_EQ(DebugLines("Q9AnalogOutputFormatModeComboBoxChanged kOutputFormat_Composite (1)"), 6);
    EXPECT_EQ(DebugLines("Q9AnalogOutputColorSpaceModeComboBoxChanged kInputColorSpace_Beta (2)"),
              4);
    EXPECT_EQ(DebugLines("Q9AnalogOutputPedestalModeComboBoxChanged kOutputPedestal_Off (0)"), 6);
}

TEST_F(Q9AnalogPanelTest, PictureFollowsTheInputAndTheDacMode)
{
    StartQ9();
    Ui_Q9AnalogUi& ui = Ui();
    const CAnalogSideWidgets output = {
        {ui.mImageYGOutputStatusLabel, ui.mImagePbBOutputStatusLabel,
         ui.mImagePrROutputStatusLabel},
        ui.mImageVidOutFormatLabel,
        ui.mImageVidOutColorSpaceLabel,
        {ui.mImageVideoOutGroup2_Line1, ui.mImageVideoOutGroup2_Line4},
        {ui.mImageVideoOutGroup3_Line1, ui.mImageVideoOutGroup3_Line4}};
    const struct
    {
        const char* what;
        struct
        {
            // Register 3 gives the SDI input format, register 4 whether there is an input (0x0C
            // against 0x08 here) and register 8 the DAC code. The output's rate follows register
            // 3: code 22 reads 525i59.94 with 0x84 and 525i60 with 0x23. Code 0x80 is tried
            // because dropping its top bit would leave 0, which does stand for a mode.
            uint8 reg3, reg4, reg8;
        } registers;
        struct
        {
            const char *format, *colour;
        } sdiIn;
        CAnalogSide output;
        // With an input, the colour standard stands 16 pixels under the format label (130 and 146,
        // 104 and 120). Without one, both rest side by side at height 66 and are hidden, though
        // their texts are still filled in.
        QPoint standardAt;
    } cases[] = {
        {"composite, fractional",
         {0x84, 0x0C, 22},
         {"1080i59.94", "YCbCr"},
         {{"Composite   525i59.94", "Y", "C"},
          "525i59.94",
          "S-Video",
          true,
          false,
          true,
          {588, 130}},
         {588, 146}},
        {"composite, whole",
         {0x23, 0x0C, 22},
         {"525i60", "YCbCr"},
         {{"Composite   525i60", "Y", "C"}, "525i60", "S-Video", true, false, true, {588, 130}},
         {588, 146}},
        {"no input",
         {0x23, 0x08, 22},
         {"No Input", ""},
         {{"Composite   525i60", "Y", "C"}, "525i60", "S-Video", false, false, false, {615, 66}},
         {536, 66}},
        {"component",
         {0x85, 0x0C, 19},
         {"1080i50", "YCbCr"},
         {{"Y", "Pb", "Pr"}, "1080i50", "SMPTE/EBU N10", false, true, true, {588, 104}},
         {588, 120}},
        {"DAC code without a mode",
         {0x85, 0x0C, 5},
         {"1080i50", "YCbCr"},
         {{"", "", ""}, "", "", false, true, true, {588, 104}},
         {588, 120}},
        {"DAC code 0x80",
         {0x85, 0x0C, 0x80},
         {"1080i50", "YCbCr"},
         {{"", "", ""}, "", "", false, true, true, {588, 104}},
         {588, 120}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetRegister(3, c.registers.reg3);
        SetRegister(4, c.registers.reg4);
        SetRegister(8, c.registers.reg8);
        Poll();
        EXPECT_EQ(ui.mImageSdiInFormatLabel->text(), c.sdiIn.format);
        EXPECT_EQ(ui.mImageSdiInColorSpaceLabel->text(), c.sdiIn.colour);
        EXPECT_EQ(ui.mImageSdiInFormatLabel->styleSheet(), Blue());
        ExpectAnalogSide(output, c.output);
        EXPECT_EQ(ui.mImageVidOutColorSpaceLabel->pos(), c.standardAt);
    }
}

TEST_F(Q9AnalogPanelTest, DebugPageAndPayloadText)
{
    StartQ9(kDeveloperMode);
    Ui_Q9AnalogUi& ui = Ui();
    ASSERT_EQ(Panel().DebugTabIndex(), 3);
    ui.mGroupBox->setCurrentIndex(3);
    SetRegister(8, 0); // DAC mode 4
    SetRegister(6, 0x84);
    SetRegister(7, 0x04);
    // The payload text must say 29.97 from registers 6 and 7, whatever rate register 3 reports.
    SetRegister(3, 0x82); // rate code 2: the payload text takes its own rate
    Poll();
    EXPECT_EQ(ui.mDebug_DacModeLabel->text(), "DAC Mode Index: 0  (525i60 RGB)");
    EXPECT_TRUE(ui.mDebug_TextEdit->toPlainText().isEmpty()); // only the button fills it

    ui.mDebug_UpdatePushButton->click();
    EXPECT_EQ(ui.mDebug_TextEdit->toPlainText(),
              "SDI Input Payload ID:\n   1080i29.97 YCbCr 4:2:2 10-bit\n"
              "   Transport: Single-Link, Interlaced\n");

    // Zero in register 6 alone means no payload ID, even though register 7 still holds 0x04 from
    // before.
    SetRegister(6, 0x00);
    Poll();
    ui.mDebug_UpdatePushButton->click();
    EXPECT_EQ(ui.mDebug_TextEdit->toPlainText(),
              "SDI Input Payload ID:\n   No Payload ID detected.\n");

    SetRegister(6, 0xF0);
    SetRegister(7, 0xDD);
    Poll();
    ui.mDebug_UpdatePushButton->click();
    EXPECT_EQ(ui.mDebug_TextEdit->toPlainText(),
              "SDI Input Payload ID:\n   2K1080i??? RGB 4:4:4 ???\n"
              "   Transport: ???, Progressive\n");

    QString text;
    // Without a block the heading is still written and nothing follows it.
    Q9AnalogPanel::UpdateDebugSdiPayloadIDQ9Analog(nullptr, text);
    EXPECT_EQ(text, "SDI Input Payload ID:\n");
    // As with the ADC modes, the argument is the program's mode number and the text shows the
    // converter's code: mode 27 is code 16, and mode 0 has none.
    EXPECT_EQ(Q9AnalogPanel::DacModeDebugText(0), "99  (Unknown)");
    EXPECT_EQ(Q9AnalogPanel::DacModeDebugText(27), "16  (1080p30 SMPTE)");
}

// An end user may still set the converter's name, but the type and serial number cannot be changed
// from this page.
TEST_F(Q9AnalogPanelTest, InfoPageBelowManufacturingRuns)
{
    StartQ9(kEndUserMode);
    EXPECT_TRUE(Ui().mInfoSetTypePushButton->isHidden());
    EXPECT_TRUE(Ui().mInfoRecallNamePushButton->isHidden());
    EXPECT_TRUE(Ui().mInfoSnLineEdit->isReadOnly());
    EXPECT_FALSE(Ui().mInfoSetNamePushButton->isHidden());
}
} // namespace
