// The Info page against the refreshes, in manufacturing mode with the
// PAV-3G's own panel, over a converter whose release cannot be validated:
// the window reloads its versions once a second for a while, and every
// reload refreshes the page. What the user recalled or typed into an edit
// stays there until it is set, the settings are reverted, or the converter
// goes.
#include "actionsrig.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace
{
// Whether image shows red ink (the forms' dark red text): grey, the text
// of a button that is off, has none.
bool HasRedInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                return true;
        }
    return false;
}

// Types text into edit key by key, as a keyboard does.
void Type(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text)
    {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class InfoEditsTest : public ActionsRig
{
protected:
    void SetUp() override
    {
        sUserRunMode = kManufacturingMode;
        // An FPGA version that no release names.
        mConverter.SetFPGAVersion(0, 9, 9);
        StartActions();
        ASSERT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
        ASSERT_TRUE(Probe().SlowBootTimer()->isActive());
    }

    const ModelPanel::CommonWidgets& Info() const
    {
        return mWindow->PanelFor(kPav3GModuleType)->Common();
    }

    // One slow-boot reload, as its timer runs it.
    void Reload()
    {
        Probe().SlowBootTimer()->stop();
        Invoke("FixSlowBootDeviceVersion");
    }
};
} // namespace

TEST_F(InfoEditsTest, ARecalledTextStaysThroughTheReloadsAndIsTheOneSet)
{
    Probe().DeviceNamePref() = QStringLiteral("Stage 9");
    Probe().DeviceTypePref() = QStringLiteral("PAV-3D");
    Info().mInfoRecallNamePushButton->click();
    Info().mInfoRecallTypePushButton->click();
    for (int i = 0; i < 3; ++i)
        Reload();
    EXPECT_EQ(Info().mInfoNameLineEdit->text(), QStringLiteral("Stage 9"));
    EXPECT_EQ(Info().mInfoTypeLineEdit->text(), QStringLiteral("PAV-3D"));
    // Edits the user left alone follow the converter.
    EXPECT_EQ(Info().mInfoSnLineEdit->text(), QStringLiteral("SN000042"));

    Info().mInfoSetNamePushButton->click();
    EXPECT_EQ(mConverter.ModuleName(), "Stage 9");
    // Once set, the name edit shows the converter's name again; the type
    // edit still holds what was recalled.
    mConverter.SetModuleName("Stage 10");
    Reload();
    EXPECT_EQ(Info().mInfoNameLineEdit->text(), QStringLiteral("Stage 10"));
    EXPECT_EQ(Info().mInfoTypeLineEdit->text(), QStringLiteral("PAV-3D"));
}

TEST_F(InfoEditsTest, ATypedTextStaysUntilSetRevertOrAnotherConnection)
{
    struct Case
    {
        const char* what;
        std::function<void()> giveUp;
    };
    const Case cases[] = {
        {"Set", [this] { Info().mInfoSetNamePushButton->click(); }},
        {"Revert", [this] { ASSERT_TRUE(mWindow->Revert()); }},
        {"another connection",
         [this]
         {
             mWindow->DiscoverModules();
             WaitForDiscovery();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mConverter.SetModuleName("Bench A");
        Reload();
        QLineEdit* name = Info().mInfoNameLineEdit;
        ASSERT_EQ(name->text(), QStringLiteral("Bench A"));
        name->end(false);
        Type(name, QStringLiteral("7"));
        Reload();
        Reload();
        EXPECT_EQ(name->text(), QStringLiteral("Bench A7"));

        c.giveUp();
        ASSERT_TRUE(Connected());
        // From here on the edit follows the converter again.
        mConverter.SetModuleName("Stage 2");
        Reload();
        EXPECT_EQ(name->text(), QStringLiteral("Stage 2"));
    }
}

// While the converter does not answer, the Info page's edits and buttons and
// the Update button are off with the panel's controls: a name set then would
// wait out a time-out and be lost. They come back when the converter answers.
TEST_F(ActionsRig, InfoAndUpdateAreOffWhileTheConverterDoesNotAnswer)
{
    sUserRunMode = kManufacturingMode;
    StartActions();
    const ModelPanel::CommonWidgets& w = mWindow->PanelFor(kPav3GModuleType)->Common();
    const QWidget* const writers[] = {w.mInfoNameLineEdit,
                                      w.mInfoTypeLineEdit,
                                      w.mInfoAssemblyLineEdit,
                                      w.mInfoSnLineEdit,
                                      w.mInfoSetNamePushButton,
                                      w.mInfoSetTypePushButton,
                                      w.mInfoSetAssemblyPushButton,
                                      w.mInfoSetSnPushButton,
                                      w.mInfoRecallNamePushButton,
                                      w.mInfoRecallTypePushButton,
                                      w.mInfoRecallAssemblyPushButton,
                                      w.mInfoRecallSnPushButton,
                                      w.mUpdatePushButton};
    const auto expectEnabled = [&](bool enabled)
    {
        for (const QWidget* widget : writers)
            EXPECT_EQ(widget->isEnabled(), enabled) << widget->objectName().toStdString();
        // The manufacturing buttons' red text is grey while they are off.
        for (QPushButton* button : {w.mInfoSetTypePushButton, w.mInfoRecallNamePushButton})
            EXPECT_EQ(HasRedInk(button->grab().toImage()), enabled)
                << button->objectName().toStdString();
    };
    struct Case
    {
        const char* what;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"silent, found by the status poll",
         [this]
         {
             mConverter.StopAnsweringAfter(0);
             Invoke("StatusTimer");
         }},
        {"silent, found by a refresh",
         [this]
         {
             mConverter.StopAnsweringAfter(0);
             mWindow->UpdateUi();
         }},
        {"replies not understood",
         [this]
         {
             mConverter.AddFault(CSimFault::On(SimCode::kReadDeviceDataImmediate,
                                               CSimFault::kGarble, 0, 0, kSimForever));
             Invoke("StatusTimer");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mWindow->UpdateUi();
        ASSERT_TRUE(Probe().ConfigEnabled());
        expectEnabled(true);

        c.stop();
        ASSERT_TRUE(Status().startsWith(QLatin1String("The converter is not answering")));
        expectEnabled(false);

        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.DiscardOutput();
        Invoke("StatusTimer");
        ASSERT_TRUE(SpinUntil([this] { return Probe().ConfigEnabled(); }));
        expectEnabled(true);
    }
}

// A name the converter did not take is not shown as its name: the device
// selector keeps the name it has, and the status line says the name was not
// set. The name edit keeps what was typed, through the refreshes after the
// click, so that Set Name can try again; Recall still gives it back.
TEST_F(ActionsRig, ANameTheConverterDidNotTakeIsNotShownAsItsName)
{
    StartActions();
    const ModelPanel::CommonWidgets& w = mWindow->PanelFor(kPav3GModuleType)->Common();
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        int error;
    };
    const Case cases[] = {
        {"silent, before the status poll finds it", [this] { mConverter.StopAnswering(); },
         CCmdEngine::kTimedOut},
        {"the write alone unanswered",
         [this] {
             mConverter.AddFault({CSimFault::kNoAnswer, SimCode::kWriteModuleName});
         },
         CCmdEngine::kTimedOut},
        {"the write refused",
         [this]
         { mConverter.FailWithStatus(SimCode::kWriteModuleName, SimCode::kStatusBadCmdByteCount); },
         CCmdEngine::kBadResponse},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(w.mInfoNameLineEdit->text(), QStringLiteral("Bench A"));
        w.mInfoNameLineEdit->setText(QStringLiteral("Stage 9"));
        c.fail();
        // The status poll's tick falls due while the click waits for the converter.
        Probe().StatusTimer()->start(0);
        w.mInfoSetNamePushButton->click();
        const QString failure = QStringLiteral("Set Module Name failed with error %1").arg(c.error);
        EXPECT_TRUE(SpinUntil([&] { return Status() == failure; })) << Status().toStdString();

        EXPECT_EQ(mConverter.ModuleName(), "Bench A");
        EXPECT_EQ(w.mInfoNameLineEdit->text(), QStringLiteral("Stage 9"));
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Bench A)"));
        EXPECT_EQ(Probe().DeviceNamePref(), QStringLiteral("Stage 9"));

        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.DiscardOutput();
        Invoke("StatusTimer");
        ASSERT_TRUE(SpinUntil([this] { return Probe().ConfigEnabled(); }));
        // Tried again once the converter takes writes, the name is set.
        EXPECT_EQ(w.mInfoNameLineEdit->text(), QStringLiteral("Stage 9"));
        w.mInfoSetNamePushButton->click();
        EXPECT_EQ(mConverter.ModuleName(), "Stage 9");
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Stage 9)"));

        w.mInfoNameLineEdit->setText(QStringLiteral("Bench A"));
        w.mInfoSetNamePushButton->click();
        ASSERT_EQ(mConverter.ModuleName(), "Bench A");
    }
}

// The name edit takes as many characters as the converter connected keeps
// of a name, so that what it shows is what Set Name stores: 8 for a
// controller application outside 0.40 to 0.99, 16 within. It follows the
// converter when another one connects.
TEST_F(ActionsRig, TheNameEditTakesWhatTheConnectedConverterKeeps)
{
    StartActions();
    const ModelPanel::CommonWidgets& w = mWindow->PanelFor(kPav3GModuleType)->Common();
    const struct
    {
        uint8 appMajor;
        uint8 appMinor;
        const char* kept;
    } cases[] = {
        {2, 0, "ABCDEFGH"},
        {0, 40, "ABCDEFGHIJKLMNOP"},
        {0, 99, "ABCDEFGHIJKLMNOP"},
        {1, 0, "ABCDEFGH"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.appMajor) + "." + std::to_string(c.appMinor));
        std::vector<uint8> info = mConverter.ModuleInfo();
        info[2] = c.appMajor;
        info[3] = c.appMinor;
        mConverter.SetModuleInfo(info);
        mWindow->DiscoverModules();
        WaitForDiscovery();
        ASSERT_TRUE(Connected());

        QLineEdit* name = w.mInfoNameLineEdit;
        name->clear();
        Type(name, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        EXPECT_EQ(name->text(), QLatin1String(c.kept));
        w.mInfoSetNamePushButton->click();
        EXPECT_EQ(mConverter.ModuleName(), c.kept);
        EXPECT_EQ(name->text(), QLatin1String(c.kept));
    }
}
