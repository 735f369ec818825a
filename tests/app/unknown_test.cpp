// The panel for unrecognised converters: its two faces, the Update and Info
// panes, and Info Set and Recall in each run mode.
#include "shellrig.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "app/unknownpanel.h"

namespace
{
class UnknownPanelTest : public ShellRig
{
protected:
    // The converter's own type has no panel here: the unrecognised panel shows it.
    void StartUnpanelled(UserRunMode mode)
    {
        sUserRunMode = mode;
        Start(ModelPanelTable());
        mPanel = dynamic_cast<UnknownPanel*>(mWindow->PanelFor(kNoDeviceUi));
        ASSERT_NE(mPanel, nullptr);
        ASSERT_EQ(mWindow->CurrentPanel(), mPanel);
    }
    Ui_UnknownUi& Ui() { return mPanel->mUi; }

    UnknownPanel* mPanel = nullptr;
};
} // namespace

TEST_F(UnknownPanelTest, ShowsTheConnectedConverter)
{
    StartUnpanelled(kEndUserMode);
    EXPECT_EQ(Probe().CurrentDeviceUi(), kPav3GModuleType);
    // The picture names no model, even a known one without a panel here;
    // the Info page's type says which it is.
    EXPECT_EQ(Ui().mImageUnknownNameLabel->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QStringLiteral("Bench A"));
    EXPECT_EQ(Ui().mInfoTypeLineEdit->text(), QStringLiteral("PAV-3G"));
    EXPECT_EQ(Ui().mInfoSnLineEdit->text(), QStringLiteral("SN000042"));
    EXPECT_EQ(Ui().mUpdateCurrVersionLineEdit->text(), QStringLiteral("1.1"));
    EXPECT_EQ(Ui().mUpdateNewVersionLineEdit->text(), QStringLiteral("1.1"));
    EXPECT_EQ(Ui().mImageSerialNumberLabel->text(), QStringLiteral("Version: 1.1  Sn: SN000042"));
    EXPECT_FALSE(Ui().mImageUnknownUSBStatusLabel->isHidden());
}

TEST_F(UnknownPanelTest, NoDeviceFaceWithAnEmptySelector)
{
    StartUnpanelled(kEndUserMode);
    Probe().GlobalDeviceComboBox()->clear();
    mWindow->UpdateUi();
    EXPECT_EQ(Ui().mImageUnknownNameLabel->text(), QStringLiteral("No Device"));
    EXPECT_EQ(Ui().mImageSerialNumberLabel->text(), QStringLiteral("No Device"));
    EXPECT_EQ(Ui().mUpdateCurrVersionLineEdit->text(), QStringLiteral("0.0"));
    EXPECT_EQ(Ui().mUpdateNewVersionLineEdit->text(), QStringLiteral("0.0"));
    for (QLineEdit* edit : {Ui().mInfoNameLineEdit, Ui().mInfoTypeLineEdit,
                            Ui().mInfoAssemblyLineEdit, Ui().mInfoSnLineEdit})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(Ui().mImageUnknownUSBStatusLabel->isHidden());
}

TEST_F(UnknownPanelTest, InfoSetAndRecallInEachRunMode)
{
    for (UserRunMode mode : {kEndUserMode, kEndUserAllMode, kManufacturingMode, kDeveloperMode})
    {
        SCOPED_TRACE(int(mode));
        mWindow.reset();
        ClearPreferences();
        StartUnpanelled(mode);
        const bool manufacturing = mode >= kManufacturingMode;
        EXPECT_FALSE(Ui().mInfoSetNamePushButton->isHidden());
        for (QPushButton* button :
             {Ui().mInfoSetTypePushButton, Ui().mInfoSetAssemblyPushButton,
              Ui().mInfoSetSnPushButton, Ui().mInfoRecallNamePushButton,
              Ui().mInfoRecallTypePushButton, Ui().mInfoRecallAssemblyPushButton,
              Ui().mInfoRecallSnPushButton})
            EXPECT_EQ(button->isHidden(), !manufacturing) << button->objectName().toStdString();
        EXPECT_FALSE(Ui().mInfoNameLineEdit->isReadOnly());
        for (QLineEdit* edit :
             {Ui().mInfoTypeLineEdit, Ui().mInfoAssemblyLineEdit, Ui().mInfoSnLineEdit})
            EXPECT_EQ(edit->isReadOnly(), !manufacturing);

        // Set Name writes the converter and relabels the selector entry.
        Ui().mInfoNameLineEdit->setText(QStringLiteral("Stage 1"));
        Ui().mInfoSetNamePushButton->click();
        EXPECT_EQ(mConverter.ModuleName(), "Stage 1");
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Stage 1)"));
        EXPECT_EQ(Probe().DeviceNamePref(), QStringLiteral("Stage 1"));
        EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QStringLiteral("Stage 1"));

        // A name longer than the converter's name field: the selector shows
        // what the converter kept, as the Info page does.
        Ui().mInfoNameLineEdit->setText(QStringLiteral("Stage1-far-left"));
        Ui().mInfoSetNamePushButton->click();
        EXPECT_EQ(mConverter.ModuleName(), "Stage1-f");
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (Stage1-f)"));
        EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QStringLiteral("Stage1-f"));
        Ui().mInfoNameLineEdit->setText(QStringLiteral("Stage 1"));
        Ui().mInfoSetNamePushButton->click();

        if (manufacturing)
        {
            Ui().mInfoSnLineEdit->setText(QStringLiteral("SN000099"));
            Ui().mInfoSetSnPushButton->click();
            EXPECT_EQ(mConverter.SerialID(), "SN000099");
            Ui().mInfoAssemblyLineEdit->setText(QStringLiteral("200-00002"));
            Ui().mInfoSetAssemblyPushButton->click();
            EXPECT_EQ(mConverter.BoardAssemblyID(), "200-00002");

            // Recall puts the stored text back and writes nothing.
            const size_t frames = mConverter.FrameCount();
            Ui().mInfoSnLineEdit->setText(QStringLiteral("typing"));
            Ui().mInfoRecallSnPushButton->click();
            EXPECT_EQ(Ui().mInfoSnLineEdit->text(), QStringLiteral("SN000099"));
            Probe().DeviceTypePref() = QStringLiteral("PAV-3G");
            Ui().mInfoRecallTypePushButton->click();
            EXPECT_EQ(Ui().mInfoTypeLineEdit->text(), QStringLiteral("PAV-3G"));
            EXPECT_EQ(mConverter.FrameCount(), frames);
        }

        // Refused while a firmware update runs.
        Probe().UpdateInProgress() = true;
        Ui().mInfoNameLineEdit->setText(QStringLiteral("Stage 2"));
        Ui().mInfoSetNamePushButton->click();
        EXPECT_EQ(Status(),
                  QStringLiteral("Changing Module data disabled during firmware update."));
        EXPECT_EQ(mConverter.ModuleName(), "Stage 1");
        EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QStringLiteral("Stage 2"));
        Probe().UpdateInProgress() = false;
    }
}

// Set Type writes a model's name or number; the converter is then found and
// shown again. What refused or failed the setting stays on the status line
// after that discovery, so that it is not taken as set.
TEST_F(UnknownPanelTest, SetTypeAcceptsNamesAndNumbersOnly)
{
    StartUnpanelled(kManufacturingMode);
    struct Case
    {
        QString typed;
        int written; // the converter's type afterwards; -1: nothing was sent
        QString status;
        bool converterRefuses = false;
    };
    // The no-converter id lies past the type table: no model has it.
    const QString noDevice = QString::number(kNoDeviceUi);
    const Case cases[] = {
        {QStringLiteral("pav-3g"), kPav3GModuleType, QString()},
        {QStringLiteral("1"), kPav3GModuleType, QString()},
        {noDevice, -1, QStringLiteral("Invalid value for module type ID (%1)").arg(noDevice)},
        {QStringLiteral("-3"), -1, QStringLiteral("Invalid value for module type ID (-3)")},
        {QStringLiteral("banana"), -1, QStringLiteral("Invalid value for module type ID (banana)")},
        {QStringLiteral("MUB2"), kPav3GModuleType,
         QStringLiteral("Set Module Type ID failed: the converter did not take it"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        WaitForDiscovery();
        mConverter.ClearFrames();
        if (c.converterRefuses)
            mConverter.AddFault(
                CSimFault::On(SimCode::kWriteModuleTypeID, CSimFault::kErrorStatus, 0xFB));
        Ui().mInfoTypeLineEdit->setText(c.typed);
        Ui().mInfoSetTypePushButton->click();
        EXPECT_EQ(Probe().DeviceTypePref(), c.typed);
        if (!c.status.isEmpty())
        {
            EXPECT_EQ(Status(), c.status);
        }
        EXPECT_EQ(Frames(SimCode::kWriteModuleTypeID) > 0, c.written >= 0);
        if (c.written >= 0)
        {
            EXPECT_EQ(mConverter.ModuleTypeID(), c.written);
        }
        // Whatever happened, the converter is found and shown again.
        WaitForDiscovery();
        EXPECT_TRUE(Connected());
        if (!c.status.isEmpty())
        {
            EXPECT_EQ(Status(), c.status);
        }
    }
}

// Set Assembly ID and Set Serial ID say in words why the converter does not
// have what was typed, as Set Name does, and it keeps what it had.
TEST_F(UnknownPanelTest, SetAssemblyAndSerialSayWhyTheConverterDidNotTakeThem)
{
    StartUnpanelled(kManufacturingMode);
    struct Case
    {
        const char* what;
        QLineEdit* edit;
        QPushButton* button;
        CSimFault fault;
        const char* status;
    };
    const Case cases[] = {
        {"assembly refused", Ui().mInfoAssemblyLineEdit, Ui().mInfoSetAssemblyPushButton,
         CSimFault::On(SimCode::kWriteBoardAssemblyID, CSimFault::kErrorStatus,
                       SimCode::kStatusInvalidConfigData),
         "Set Assembly ID failed: the converter did not take it"},
        {"serial refused", Ui().mInfoSnLineEdit, Ui().mInfoSetSnPushButton,
         CSimFault::On(SimCode::kWriteSerialID, CSimFault::kResponseCode, 0xFF),
         "Set Serial ID failed: the converter did not take it"},
        {"serial unanswered", Ui().mInfoSnLineEdit, Ui().mInfoSetSnPushButton,
         CSimFault::On(SimCode::kWriteSerialID, CSimFault::kNoAnswer),
         "Set Serial ID failed: the converter did not answer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WaitForDiscovery();
        const std::string assembly = mConverter.BoardAssemblyID();
        const std::string serial = mConverter.SerialID();
        mConverter.AddFault(c.fault);
        c.edit->setText(QStringLiteral("X-1"));
        c.button->click();
        const QString status = QString::fromLatin1(c.status);
        EXPECT_TRUE(SpinUntil([&] { return Status() == status; })) << Status().toStdString();
        EXPECT_EQ(mConverter.BoardAssemblyID(), assembly);
        EXPECT_EQ(mConverter.SerialID(), serial);
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.DiscardOutput();
    }
}

// A converter this panel shows that stops answering takes no name or
// firmware: Set Name, the name edit and Update are off. The no-device face
// that follows when it goes has them on again.
TEST_F(UnknownPanelTest, InfoAndUpdateAreOffWhileTheConverterDoesNotAnswer)
{
    StartUnpanelled(kEndUserMode);
    const QWidget* const writers[] = {Ui().mInfoNameLineEdit, Ui().mInfoSetNamePushButton,
                                      Ui().mUpdatePushButton};
    mConverter.StopAnsweringAfter(0);
    mWindow->UpdateUi();
    for (const QWidget* widget : writers)
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();

    mWindow->Disconnect();
    Probe().GlobalDeviceComboBox()->clear();
    mWindow->UpdateUi();
    ASSERT_EQ(Ui().mImageUnknownNameLabel->text(), QStringLiteral("No Device"));
    for (const QWidget* widget : writers)
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
}

TEST_F(UnknownPanelTest, TypingInAnInfoEditSurvivesTheRefresh)
{
    StartUnpanelled(kManufacturingMode);
    mWindow->show();
    mWindow->activateWindow();
    Ui().mGroupBox->setCurrentIndex(1);
    Ui().mInfoSnLineEdit->setFocus();
    ASSERT_TRUE(SpinUntil([this] { return Ui().mInfoSnLineEdit->hasFocus(); }, 1000));
    Ui().mInfoSnLineEdit->setText(QStringLiteral("SN00"));
    mWindow->UpdateUi();
    EXPECT_EQ(Ui().mInfoSnLineEdit->text(), QStringLiteral("SN00"));
    EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QStringLiteral("Bench A"));
    // Paste goes to the focused edit only.
    Ui().mInfoSnLineEdit->selectAll();
    Probe().CopyAction()->trigger();
    Ui().mInfoNameLineEdit->setFocus();
    ASSERT_TRUE(SpinUntil([this] { return Ui().mInfoNameLineEdit->hasFocus(); }, 1000));
    Ui().mInfoNameLineEdit->clear();
    Probe().PasteAction()->trigger();
    EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QStringLiteral("SN00"));
    EXPECT_EQ(Ui().mInfoSnLineEdit->text(), QStringLiteral("SN00"));
}

TEST_F(UnknownPanelTest, ManufacturingPromptsOnTheUpdatePage)
{
    // A converter whose name and serial fields were never written.
    mConverter.SetModuleNameField(std::string(16, '\xFF'));
    mConverter.SetSerialIDField(std::string(8, '\xFF'));
    StartUnpanelled(kManufacturingMode);
    EXPECT_EQ(Ui().mUpdateProgressMessageLabel->text(), QStringLiteral("Manufacturing - Set Info"));
    EXPECT_EQ(Probe().ManufacturingStep(), 2);
}

TEST_F(UnknownPanelTest, UnsetFieldsShowEmptyAndAnUnknownTypeAsUnknown)
{
    // A converter fresh from the factory: no type, no texts written.
    mConverter.SetModuleTypeID(0xFF);
    mConverter.UnsetIdentityTexts();
    StartUnpanelled(kEndUserMode);
    EXPECT_EQ(Ui().mImageUnknownNameLabel->text(), QStringLiteral("Unknown"));
    for (QLineEdit* edit :
         {Ui().mInfoNameLineEdit, Ui().mInfoAssemblyLineEdit, Ui().mInfoSnLineEdit})
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
}

TEST_F(UnknownPanelTest, ErasedNameAndSerialAreListedAsUnset)
{
    mConverter.SetModuleNameField(std::string(16, '\xFF'));
    mConverter.SetSerialIDField(std::string(8, '\xFF'));
    StartUnpanelled(kEndUserMode);
    ASSERT_EQ(Probe().GlobalDeviceComboBox()->count(), 1);
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0), QStringLiteral("Port:0 (untitled)"));
    EXPECT_EQ(Ui().mImageSerialNumberLabel->text(), QStringLiteral("Version: 1.1  Sn: "));
    EXPECT_EQ(Ui().mInfoNameLineEdit->text(), QString());
    EXPECT_EQ(Ui().mInfoSnLineEdit->text(), QString());
}

TEST_F(ShellRig, TheWindowCarriesTheProgramsIcon)
{
    Start(RigTable(), false);
    const QIcon icon = mWindow->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Not a blank square: the converter's body is drawn in its dark blue.
    const QImage image = icon.pixmap(64, 64).toImage();
    EXPECT_EQ(image.pixelColor(32, 20), QColor(0x2b, 0x3a, 0x4a));
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
}
