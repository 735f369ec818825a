// The Info page against the refreshes, in manufacturing mode with the
// PAV-3G's own panel, over a converter whose release cannot be validated:
// the window reloads its versions once a second for a while, and every
// reload refreshes the page. What the user recalled or typed into an edit
// stays there until it is set, the settings are reverted, or the converter
// goes.
#include "actionsrig.h"

#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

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

// Types text into edit key by key, as a keyboard does: one key a character,
// also for a character of two UTF-16 units.
void Type(QLineEdit* edit, const QString& text)
{
    for (const uint c : text.toUcs4())
    {
        const QString typed = QString::fromUcs4(&c, 1);
        const int key = c < 0x10000 ? typed.toUpper().at(0).unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &press);
    }
}

// The window shown and active, edit's page shown and edit given the
// keyboard focus, as when the user clicks into it; whether it has it.
bool GiveKeyboardFocus(MainWindow& window, QTabWidget* tabs, QWidget* edit)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(edit))
            tabs->setCurrentIndex(i);
    window.show();
    window.activateWindow();
    edit->setFocus();
    return SpinUntil([edit] { return edit->hasFocus(); }, 1000);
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
        const char* why;  // in words, not the engine's code
        const char* held; // by the converter after it
    };
    const Case cases[] = {
        {"silent, before the status poll finds it", [this] { mConverter.StopAnswering(); },
         "the converter did not answer", "Bench A"},
        {"the write alone unanswered",
         [this] {
             mConverter.AddFault({CSimFault::kNoAnswer, SimCode::kWriteModuleName});
         },
         "the converter did not answer", "Bench A"},
        // Taken, but the window cannot know it.
        {"the write's reply garbled",
         [this] {
             mConverter.AddFault({CSimFault::kGarble, SimCode::kWriteModuleName});
         },
         "the converter's reply was not understood", "Stage 9"},
        {"the write refused",
         [this]
         { mConverter.FailWithStatus(SimCode::kWriteModuleName, SimCode::kStatusBadCmdByteCount); },
         "the converter did not take it", "Bench A"},
        {"the write refused with another status",
         [this] {
             mConverter.FailWithStatus(SimCode::kWriteModuleName,
                                       SimCode::kStatusInvalidConfigData);
         },
         "the converter did not take it", "Bench A"},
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
        const QString failure = QStringLiteral("Set Module Name failed: %1").arg(c.why);
        EXPECT_TRUE(SpinUntil([&] { return Status() == failure; })) << Status().toStdString();

        EXPECT_EQ(mConverter.ModuleName(), c.held);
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

// An assembly id or serial number the converter did not take is not shown
// as its own: the picture's "Sn:" and the edit show what the converter
// holds, and the status line says the Set failed. One it takes is shown.
TEST_F(ActionsRig, AnAssemblyOrSerialTheConverterDidNotTakeIsNotShownAsItsOwn)
{
    sUserRunMode = kManufacturingMode;
    mConverter.SetBoardAssemblyID("B0");
    StartActions();
    const ModelPanel::CommonWidgets& w = mWindow->PanelFor(kPav3GModuleType)->Common();
    const auto serialShown = [&w](const char* serial)
    { return w.mImageSerialNumberLabel->text().endsWith(QStringLiteral("Sn: %1").arg(serial)); };
    ASSERT_TRUE(serialShown("SN000042")) << w.mImageSerialNumberLabel->text().toStdString();
    const struct
    {
        const char* what;
        uint8 code;
        QLineEdit* edit;
        QPushButton* set;
        const char* typed;
        const char* failure;
    } cases[] = {
        {"assembly refused", SimCode::kWriteBoardAssemblyID, w.mInfoAssemblyLineEdit,
         w.mInfoSetAssemblyPushButton, "B1",
         "Set Assembly ID failed: the converter did not take it"},
        {"serial refused", SimCode::kWriteSerialID, w.mInfoSnLineEdit, w.mInfoSetSnPushButton,
         "SN123456", "Set Serial ID failed: the converter did not take it"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QString held = c.edit->text();
        ASSERT_FALSE(held.isEmpty());
        c.edit->setText(QLatin1String(c.typed));
        c.edit->setModified(true);
        mConverter.FailWithStatus(c.code, SimCode::kStatusBadCmdByteCount);
        c.set->click();
        EXPECT_TRUE(SpinUntil([&] { return Status() == QLatin1String(c.failure); }))
            << Status().toStdString();
        EXPECT_EQ(c.edit->text(), held);
        EXPECT_TRUE(serialShown("SN000042")) << w.mImageSerialNumberLabel->text().toStdString();

        // Taken, it is the converter's.
        c.edit->setText(QLatin1String(c.typed));
        c.edit->setModified(true);
        c.set->click();
        EXPECT_EQ(c.edit->text(), QLatin1String(c.typed));
    }
    EXPECT_EQ(mConverter.SerialID(), "SN123456");
    EXPECT_EQ(mConverter.BoardAssemblyID(), "B1");
    EXPECT_TRUE(serialShown("SN123456")) << w.mImageSerialNumberLabel->text().toStdString();
}

// The name edit takes what the converter connected keeps of a name, so that
// what it shows is what Set Name stores: 8 bytes of UTF-8 for a controller
// application outside 0.40 to 0.99, 16 within, cut before a character that
// would not fit whole. Typed, pasted or recalled, a longer name is cut where
// the converter would cut it; what was typed stays the user's through the
// refreshes. It follows the converter when another one connects.
TEST_F(ActionsRig, TheNameEditTakesWhatTheConnectedConverterKeeps)
{
    sUserRunMode = kManufacturingMode; // Recall
    StartActions();
    const ModelPanel::CommonWidgets& w = mWindow->PanelFor(kPav3GModuleType)->Common();
    QLineEdit* name = w.mInfoNameLineEdit;
    enum class How
    {
        kTyped,
        kPasted,
        kRecalled,
    };
    const struct
    {
        uint8 appMajor;
        uint8 appMinor;
        How how;
        const char* given; // UTF-8
        const char* kept;
    } cases[] = {
        {2, 0, How::kTyped, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGH"},
        {2, 0, How::kTyped, "a\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00df", "a\u00e4\u00f6\u00fc"},
        {2, 0, How::kPasted, "a\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00df", "a\u00e4\u00f6\u00fc"},
        {2, 0, How::kRecalled, "a\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00df",
         "a\u00e4\u00f6\u00fc"},
        // A character outside the 16-bit plane: four bytes, two UTF-16 units.
        {2, 0, How::kTyped, "abcde\U0001F600", "abcde"},
        {2, 0, How::kPasted, "abcd\U0001F600x", "abcd\U0001F600"},
        {0, 40, How::kTyped, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {0, 99, How::kTyped, "a\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00df\u00df",
         "a\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00df"},
        {0, 99, How::kPasted, "\u20ac\u20ac\u20ac\u20ac\u20ac\u20ac",
         "\u20ac\u20ac\u20ac\u20ac\u20ac"},
        {1, 0, How::kTyped, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGH"},
    };
    for (const auto& c : cases)
    {
        const QString given = QString::fromUtf8(c.given);
        const QString kept = QString::fromUtf8(c.kept);
        SCOPED_TRACE(std::to_string(c.appMajor) + "." + std::to_string(c.appMinor) + " " +
                     given.toStdString());
        std::vector<uint8> info = mConverter.ModuleInfo();
        info[2] = c.appMajor;
        info[3] = c.appMinor;
        mConverter.SetModuleInfo(info);
        mWindow->DiscoverModules();
        WaitForDiscovery();
        ASSERT_TRUE(Connected());

        name->clear();
        switch (c.how)
        {
        case How::kTyped:
            Type(name, given);
            break;
        case How::kPasted:
            QApplication::clipboard()->setText(given);
            name->paste();
            break;
        case How::kRecalled:
            Probe().DeviceNamePref() = given;
            w.mInfoRecallNamePushButton->click();
            break;
        }
        EXPECT_EQ(name->text(), kept);
        // Cut or not, the name is the user's until it is set.
        EXPECT_TRUE(name->isModified());
        mWindow->UpdateUi();
        EXPECT_EQ(name->text(), kept);

        w.mInfoSetNamePushButton->click();
        EXPECT_EQ(mConverter.ModuleName(), c.kept);
        EXPECT_EQ(name->text(), kept);
        EXPECT_EQ(Probe().GlobalDeviceComboBox()->itemText(0),
                  QStringLiteral("Port:0 (%1)").arg(kept));
    }
}

// Typing into a name that fills the converter's field takes nothing, at the
// end or between its characters: the name stays as it was, the cursor where
// it was.
TEST_F(ActionsRig, AFullNameTakesNoMoreCharacters)
{
    StartActions();
    QLineEdit* name = mWindow->PanelFor(kPav3GModuleType)->Common().mInfoNameLineEdit;
    const QString full = QString::fromUtf8("\u00e4bc\u00f6ef"); // 8 bytes
    for (const int cursor : {0, 3, 6})
    {
        SCOPED_TRACE(cursor);
        name->setText(full);
        name->setCursorPosition(cursor);
        Type(name, QStringLiteral("x"));
        Type(name, QString::fromUtf8("\u00df"));
        EXPECT_EQ(name->text(), full);
        EXPECT_EQ(name->cursorPosition(), cursor);
    }
    // With room for one byte, a one-byte letter is taken and a two-byte one is not.
    name->setText(QStringLiteral("abcdefg"));
    name->setCursorPosition(2);
    Type(name, QString::fromUtf8("\u00dfx"));
    EXPECT_EQ(name->text(), QStringLiteral("abxcdefg"));
}

// A keystroke the name has no room for is not dropped without a word: the
// status line says how much of a name the converter keeps, whether the
// edit's length is full or the character takes more bytes than are left.
// One that fits says nothing.
TEST_F(ActionsRig, AKeystrokeTheNameHasNoRoomForSaysWhy)
{
    StartActions();
    const ModelPanel::CommonWidgets& info = mWindow->PanelFor(kPav3GModuleType)->Common();
    QLineEdit* name = info.mInfoNameLineEdit;
    ASSERT_TRUE(GiveKeyboardFocus(*mWindow, info.mGroupBox, name));
    const struct
    {
        const char* name;
        const char* held; // UTF-8
        const char* typed;
        bool refused;
    } cases[] = {
        {"eight letters", "abcdefgh", "x", true},
        {"seven bytes and a letter of two", "abcdefg", "\u00df", true},
        {"six bytes and a letter of two", "abcdef", "\u00df", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString held = QString::fromUtf8(c.held);
        name->setText(held);
        mWindow->PostAppStatusMessage(QStringLiteral("earlier"));
        Type(name, QString::fromUtf8(c.typed));
        EXPECT_EQ(name->text(), c.refused ? held : held + QString::fromUtf8(c.typed));
        EXPECT_EQ(Status(), c.refused
                                ? QString::fromUtf8("The converter keeps at most 8 bytes of a "
                                                    "name (a letter such as \u00e4 takes 2)")
                                : QStringLiteral("earlier"));
    }
}

// File > Refresh and a name set show what the converter keeps, also while
// the name edit has the keyboard focus: a name typed and not set goes with
// the Refresh, a name set is the converter's from then on.
TEST_F(InfoEditsTest, RefreshAndSetShowTheConvertersNameWithTheFocusInTheEdit)
{
    QLineEdit* name = Info().mInfoNameLineEdit;
    ASSERT_TRUE(GiveKeyboardFocus(*mWindow, Info().mGroupBox, name));
    ASSERT_EQ(name->text(), QStringLiteral("Bench A"));

    name->selectAll();
    Type(name, QStringLiteral("Stage 9"));
    Reload();
    EXPECT_EQ(name->text(), QStringLiteral("Stage 9"));
    mWindow->Refresh();
    WaitForDiscovery();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(name->text(), QStringLiteral("Bench A"));

    name->selectAll();
    Type(name, QStringLiteral("Stage 9"));
    Info().mInfoSetNamePushButton->click();
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(mConverter.ModuleName(), "Stage 9");
    // What the converter holds from here on is what the edit shows.
    mConverter.SetModuleName("Stage 10");
    Reload();
    EXPECT_EQ(name->text(), QStringLiteral("Stage 10"));
    mConverter.SetModuleName("Stage 11");
    mWindow->Refresh();
    WaitForDiscovery();
    EXPECT_EQ(name->text(), QStringLiteral("Stage 11"));
}
