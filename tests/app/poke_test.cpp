// The developer's register panel: peeks, pokes, the grid and its highlight,
// Update All, refusals on a busy link and the preferences across a restart.
#include "actionsrig.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>

// Drives the register panel through its widgets, found by object name, and checks the effect on
// three sides: the simulated converter's registers and frame counts, the shown register image, and
// the labels. A poke goes from a row's two line edits through its button to the converter; a peek
// goes from the image to the row's label on a refresh. The run mode must be set before the window
// is built, so the constructor does it and each test then calls StartActions. The helpers look
// widgets up anew on each call, so they still work after a test replaces the window.
class PokeRig : public ActionsRig
{
protected:
    PokeRig() { sUserRunMode = kDeveloperMode; }

    // Gives null for a name the window does not have; SetRow and RowShows use the result
    // unchecked, so a renamed widget crashes the test rather than failing an expectation.
    QLineEdit* Edit(const QString& name) const { return mWindow->findChild<QLineEdit*>(name); }
    QLabel* Label(const QString& name) const { return mWindow->findChild<QLabel*>(name); }
    void SetRow(int row, const QString& address, const QString& value)
    {
        Edit(QStringLiteral("mAddressLineEdit%1").arg(row))->setText(address);
        Edit(QStringLiteral("mPokeValueLineEdit%1").arg(row))->setText(value);
    }
    void ClickPoke(int row)
    {
        // The name's bytes are a temporary that lives until this whole expression ends. Kept in a
        // pointer for a later statement, they would dangle.
        Find<QPushButton>(QStringLiteral("mPokePushButton%1").arg(row).toLatin1().constData())
            ->click();
    }
    QString RowShows(int row) const
    {
        return Label(QStringLiteral("mPeekValueLabel%1").arg(row))->text();
    }
};

TEST_F(PokeRig, PokeWritesTheLowByteOfAValidRowAndRefreshes)
{
    struct Case
    {
        const char* address;
        const char* value;
        int written; // the register written, -1 for none
        uint8 byte;
    };
    // Both fields are read as hexadecimal: "E" is register 14, and "100" is 256, one past the last
    // register. "-1" is refused as an address but accepted as a value, where its low byte 0xFF is
    // written.
    const Case cases[] = {
        {"5", "a7", 5, 0xA7}, {"E", "-1", 14, 0xFF}, {"ff", "3C", 255, 0x3C}, {"100", "1", -1, 0},
        {"-1", "1", -1, 0},   {"g", "1", -1, 0},     {"", "1", -1, 0},        {"5", "zz", -1, 0},
    };
    StartActions(RigTable());
    // The bytes expected below are all non-zero, so a register left at the fill value cannot pass
    // for a written one.
    mConverter.SetRegisterFill(0);
    CRigPanel* panel = RigPanel(kPav3GModuleType);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.address) + " " + c.value);
        SetRow(2, QLatin1String(c.address), QLatin1String(c.value));
        const size_t writes = Writes();
        const int refreshes = panel->mUpdates;
        ClickPoke(2);
        const bool written = c.written >= 0;
        EXPECT_EQ(Writes(), writes + (written ? 1 : 0));
        if (written)
        {
            EXPECT_EQ(mConverter.Register(kSPIControl, 0, uint32(c.written)), c.byte);
        }
        // A successful write refreshes once more while Auto Update is on.
        EXPECT_EQ(panel->mUpdates, refreshes + (written ? 2 : 1));
    }

    // The model reads registers 0 to 14: the row shows what register 5 now holds.
    SetRow(2, QStringLiteral("5"), QStringLiteral("a7"));
    ClickPoke(2);
    EXPECT_EQ(RowShows(2), QStringLiteral("a7"));
    // Decimal view changes the peek label alone: 0xa7 becomes 167, while the poke value stays the
    // hexadecimal text that was typed.
    Find<QCheckBox>("mDecimalViewCheckBox")->setChecked(true);
    mWindow->UpdateStatusPokeUi();
    EXPECT_EQ(RowShows(2), QStringLiteral("167"));
    EXPECT_EQ(Edit(QStringLiteral("mPokeValueLineEdit2"))->text(), QStringLiteral("a7"));

    Probe().AutoUpdateCheckBox()->setChecked(false);
    const int refreshes = panel->mUpdates;
    // The row still holds a valid address and value, so this is a write like the ones above; with
    // Auto Update off its count drops from 2 to 1.
    ClickPoke(2);
    EXPECT_EQ(panel->mUpdates, refreshes + 1);
}

TEST_F(PokeRig, RowsShowTheCacheAndKeepTheirTextForBadAddresses)
{
    StartActions(RigTable(), false);
    // The bytes go straight into the image the window shows, not into the converter, so the rows
    // must take them from there. 0x0B is to appear as "b", without a leading zero.
    ShownImage().Store(255, 0x5A);
    ShownImage().Store(0x1F, 0x0B);
    const struct
    {
        const char* address;
        const char* shown;
    } cases[] = {{"ff", "5a"},   {"1F", "b"},   {"100", "keep"},
                 {"-1", "keep"}, {"g", "keep"}, {"", "keep"}};
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.address);
        SetRow(row, QLatin1String(c.address), QStringLiteral("0"));
        // "keep" is no text a refresh could produce from a byte, so finding it afterwards proves
        // the label was left alone.
        Label(QStringLiteral("mPeekValueLabel%1").arg(row))->setText(QStringLiteral("keep"));
        mWindow->UpdateStatusPokeUi();
        EXPECT_EQ(RowShows(row), QLatin1String(c.shown));
        ++row;
    }
}

TEST_F(PokeRig, GridAddressesAndChangeHighlightFollowTheDecaySpeed)
{
    StartActions(RigTable(), false);
    Find<QPushButton>("mSetExtendedDebugModeButton")->click();
    ASSERT_TRUE(Probe().ExtendedDebugMode());
    Find<QPushButton>("mSetAddressesC0")->click();
    for (int c = 0; c < 8; ++c)
    {
        // The first number in a cell's name is the column, the second the row, and the address is
        // base + 8 * row + column. From C0, row 7 starts at C0 + 38 hex = F8; from 40, cell 1_2 is
        // 40 + 10 + 1 = 51 hex.
        EXPECT_EQ(Edit(QStringLiteral("mAddressLineEdit%1_0").arg(c))->text(),
                  QString::number(0xC0 + c, 16));
        EXPECT_EQ(Edit(QStringLiteral("mAddressLineEdit%1_7").arg(c))->text(),
                  QString::number(0xF8 + c, 16));
    }
    Find<QPushButton>("mSetAddresses40")->click();
    EXPECT_EQ(Edit(QStringLiteral("mAddressLineEdit1_2"))->text(), QStringLiteral("51"));

    const QString strong = QStringLiteral(" QLabel { background-color : rgba(255,0,0,115)}");
    const QString pale = QStringLiteral(" QLabel { background-color : rgba(255,0,0,80)}");
    const QString rest = QStringLiteral(" QLabel { background-color : rgba(204,204,204,255)}");
    QLineEdit* decay = Find<QLineEdit>("mHighlightDecayValueLE");
    QLabel* cell = Label(QStringLiteral("mPeekValueLabel1_2")); // register 0x51
    // The first refresh changes every cell from the form's "00"; decay 0 rests at once.
    decay->setText(QStringLiteral("0"));
    mWindow->UpdateStatusPokeUi();
    ASSERT_EQ(cell->styleSheet(), rest);

    struct Case
    {
        const char* decay;
        std::vector<QString> styles; // one per poll, the first sees the change
    };
    // The decay value is the number of polls a change stays highlighted, counting the one that
    // sees it: 3 gives one strong and two pale polls, then rest. With 0 the change is never
    // coloured, and with -1 it is still strong on the third poll.
    const Case cases[] = {
        {"3", {strong, pale, pale, rest, rest}},
        {"1", {strong, rest}},
        {"0", {rest}},
        {"-1", {strong, strong, strong}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.decay);
        decay->setText(QLatin1String(c.decay));
        // Adding one makes the byte differ from what the cell last showed, which is what starts a
        // highlight. The cast keeps it a byte, so 0xFF would go on to 0.
        ShownImage().Store(0x51, uint8(ShownImage()[0x51] + 1));
        for (size_t poll = 0; poll < c.styles.size(); ++poll)
        {
            mWindow->UpdateStatusPokeUi();
            EXPECT_EQ(cell->styleSheet(), c.styles[poll]) << "poll " << poll;
        }
    }
    EXPECT_EQ(cell->text(), QString::number(ShownImage()[0x51], 16));

    // A hidden grid is neither refreshed nor highlighted.
    Find<QPushButton>("mSetExtendedDebugModeButton")->click();
    ShownImage().Store(0x51, uint8(ShownImage()[0x51] + 1));
    // Taken after the store but before the refresh, so it is the old text; a refresh that reached
    // the hidden grid would replace it.
    const QString shown = cell->text();
    mWindow->UpdateStatusPokeUi();
    EXPECT_EQ(cell->text(), shown);
}

// The grid's switch writes its word one letter per line: every letter stands
// inside the button, clear of its frame and of the Auto Update row above.
TEST_F(PokeRig, TheGridSwitchsLettersFitItsButton)
{
    StartActions(RigTable(), false);
    QPushButton* button = Find<QPushButton>("mSetExtendedDebugModeButton");
    for (int press = 0; press < 2; ++press)
    {
        // A style sheet's font reaches a widget when it is polished, normally on first show.
        // Without this call the metrics could measure a font the button is not drawn with.
        button->ensurePolished();
        const QRect text = QFontMetrics(button->font())
                               .boundingRect(button->rect(), Qt::AlignCenter, button->text());
        // The text is centred, so four pixels to spare leave two above and two below it.
        EXPECT_LE(text.height(), button->height() - 4) << button->text().toStdString();
        button->click(); // EXTEND, then SHRINK
    }
}

TEST_F(PokeRig, UpdateAllRefreshesWhateverAutoUpdateSays)
{
    mConverter.SetRegister(kSPIControl, 0, 3, 0x42);
    StartActions(RigTable());
    SetRow(0, QStringLiteral("3"), QStringLiteral("0"));
    Probe().AutoUpdateCheckBox()->setChecked(false);
    const QString before = RowShows(0);
    // Runs the poll's slot directly instead of waiting for the timer. With Auto Update off the row
    // keeps its old text, although its address has just been set to 3.
    Invoke("StatusTimer");
    EXPECT_EQ(RowShows(0), before);
    Find<QPushButton>("mUpdateAllButton")->click();
    EXPECT_EQ(RowShows(0), QStringLiteral("42"));

    // Hidden in the user layout, the rows keep following the poll.
    Probe().AutoUpdateCheckBox()->setChecked(true);
    Probe().UserModeAction()->trigger();
    // The new value is set in the converter alone, so the row can show 43 only if the poll really
    // reads the register again.
    mConverter.SetRegister(kSPIControl, 0, 3, 0x43);
    Invoke("StatusTimer");
    EXPECT_EQ(RowShows(0), QStringLiteral("43"));
}

TEST_F(PokeRig, PokesAndInfoSetAreRefusedWhileTheLinkIsBusy)
{
    // This thread is never started: its pointer in the window's queue is enough to make the link
    // count as busy.
    QThread job;
    struct Case
    {
        const char* name;
        std::function<void(MainWindow&)> arrange;
        const char* infoSetStatus;
    };
    const Case cases[] = {
        {"job queued", [&job](MainWindow& w) { CWindowProbe(w).ThreadQueue().append(&job); },
         "Changing Module data disabled during a LUT transfer."},
        {"update", [](MainWindow& w) { CWindowProbe(w).UpdateInProgress() = true; },
         "Changing Module data disabled during firmware update."},
    };
    StartActions(Pav3gTable());
    auto* infoSet = mWindow->PanelFor(kPav3GModuleType)
                        ->Container()
                        ->findChild<QPushButton*>(QStringLiteral("mInfoSetNamePushButton"));
    ASSERT_NE(infoSet, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arrange(*mWindow);
        SetRow(0, QStringLiteral("5"), QStringLiteral("a7"));
        const size_t frames = mConverter.FrameCount();
        ClickPoke(0);
        EXPECT_EQ(Status(),
                  QStringLiteral("Register writes are disabled during a firmware update or LUT "
                                 "transfer."));
        // Calls the window past the button, so the refusal has to hold in the write itself. The
        // info-set signal is emitted for a like reason: click() does nothing on a disabled button,
        // while the signal reaches the handler either way.
        mWindow->PokeRegisterValue(QStringLiteral("5"), QStringLiteral("a7"));
        emit infoSet->clicked(false);
        EXPECT_EQ(Status(), QLatin1String(c.infoSetStatus));
        EXPECT_EQ(mConverter.FrameCount(), frames);
        // Both causes are cleared so that the next case is refused for its own reason alone. It
        // also takes the pointer to the local thread out of the window, which outlives it.
        Probe().ThreadQueue().clear();
        Probe().UpdateInProgress() = false;
    }
    // Free again, the same write goes through.
    ClickPoke(0);
    EXPECT_EQ(mConverter.Register(kSPIControl, 0, 5), 0xA7);
}

TEST_F(PokeRig, RowsComeBackAfterARestart)
{
    StartActions(RigTable(), false);
    for (int row : {0, 15})
    {
        EXPECT_EQ(Edit(QStringLiteral("mAddressLineEdit%1").arg(row))->text(), QStringLiteral("0"));
        EXPECT_EQ(Edit(QStringLiteral("mPokeValueLineEdit%1").arg(row))->text(),
                  QStringLiteral("0"));
    }
    SetRow(0, QStringLiteral("FF"), QStringLiteral("1a"));
    SetRow(15, QStringLiteral("3c"), QStringLiteral("7"));
    QCloseEvent close;
    QCoreApplication::sendEvent(mWindow.get(), &close);
    ASSERT_TRUE(close.isAccepted());
    // The old window must be gone before the next start, so the texts checked below come from what
    // was stored and not from live widgets. The address typed as "FF" returns as "ff".
    mWindow.reset();

    StartActions(RigTable(), false);
    EXPECT_EQ(Edit(QStringLiteral("mAddressLineEdit0"))->text(), QStringLiteral("ff"));
    EXPECT_EQ(Edit(QStringLiteral("mPokeValueLineEdit0"))->text(), QStringLiteral("1a"));
    EXPECT_EQ(Edit(QStringLiteral("mAddressLineEdit15"))->text(), QStringLiteral("3c"));
    EXPECT_EQ(Edit(QStringLiteral("mPokeValueLineEdit15"))->text(), QStringLiteral("7"));
}

// Update All and Auto Update stand at the status line's right end in the
// developer layout: the line ends before them, and a text too long for what
// is left shows its start and end there and is whole in the tool tip. The
// user layout gives the line its whole width again.
TEST_F(PokeRig, TheStatusLineEndsBeforeUpdateAllAndAutoUpdate)
{
    StartActions(RigTable(), false);
    QLabel* line = Probe().GlobalStatusLabel();
    // The rig starts in the developer layout, so the user layout is chosen first to record the
    // line's full width for comparison.
    Probe().UserModeAction()->trigger();
    const QRect userLine = line->geometry();
    const QFontMetrics metrics(line->font());
    // A failed dump's text that the user's line shows whole.
    QString path = QStringLiteral("/home/trimdeck/Vyr Trimdeck/pav3ddebug.html");
    const QString text = QStringLiteral("Could not write %1: Not a directory");
    // Lengthens the path while one more "/work" would still leave over ten pixels free, so the
    // text nearly fills the user's line in whatever font is in use. The shorter developer line
    // then has to cut it.
    while (metrics.horizontalAdvance(text.arg(QStringLiteral("/work") + path)) <
           userLine.width() - 10)
        path.prepend(QStringLiteral("/work"));
    const QString failed = text.arg(path);
    mWindow->PostAppStatusMessage(failed);
    EXPECT_EQ(line->text(), failed);

    Probe().DeveloperModeAction()->trigger();
    for (const char* control : {"mUpdateAllButton", "mAutoUpdateCheckBox"})
        EXPECT_FALSE(line->geometry().intersects(Find<QWidget>(control)->geometry())) << control;
    EXPECT_LE(metrics.horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Could not write /work")));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("pav3ddebug.html: Not a directory")));
    EXPECT_EQ(line->toolTip(), failed);
    // The window keeps the full text apart from the shortened one on the label, which is how the
    // user layout can show it whole again.
    EXPECT_EQ(mWindow->StatusText(), failed);

    Probe().UserModeAction()->trigger();
    EXPECT_EQ(line->geometry(), userLine);
    EXPECT_EQ(line->text(), failed);
    EXPECT_TRUE(line->toolTip().isEmpty());
}
