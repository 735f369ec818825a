// About, the model manuals, the Mode menu and Refresh.
#include "actionsrig.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextDocument>

using HelpRig = ActionsRig;

TEST_F(HelpRig, AboutNamesTheProgramInBoldWithItsAndQtsVersions)
{
    StartActions(RigTable(), false);
    EXPECT_TRUE(mWindow->About());
    EXPECT_EQ(mLog.infoTitle, QStringLiteral("About Trimdeck"));
    const QString& text = mLog.infoText;
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "<b>Vyr Trimdeck v1.0.0</b><p>This application updates and controls Vyr converter "
        "products. A USB connection is required.")))
        << text.toStdString();
    // An unclosed tag would carry the bold on into the text after the name. The counts catch that
    // but not a wrong order of tags.
    EXPECT_EQ(text.count(QStringLiteral("<b>")), text.count(QStringLiteral("</b>")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("<p>Using Qt Version: %1</p>").arg(qVersion())));
    // Searched as rendered text, so that tags or line breaks inside the sentence in the HTML do
    // not hide it.
    QTextDocument shown;
    shown.setHtml(text);
    EXPECT_TRUE(shown.toPlainText().contains(
        QStringLiteral("This program uses the Qt cross-platform library which is licensed under "
                       "LGPLv3.")));
}

TEST_F(HelpRig, ManualOpensTheModelsFileOrSaysItIsMissing)
{
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("documentation")));
    const QString zunt =
        resources.path() + QStringLiteral("/documentation/Vyr_ZUNT_Manual_v1.16.pdf");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. That the file exists is enough for the rows marked installed.
    QFile(zunt).open(QIODevice::WriteOnly);
    StartWithResources(resources.path());

    struct Case
    {
        int id;
        const char* file; // nullptr: the type has no manual
        bool installed;
    };
    // One file on disk serves the first three types. The next two have a manual that is not there,
    // and the last four, among them ids at and below the ends of the range, have none.
    const Case cases[] = {
        {kZuntModuleType, "Vyr_ZUNT_Manual_v1.16.pdf", true},
        {kZuntFullModuleType, "Vyr_ZUNT_Manual_v1.16.pdf", true},
        {kPelkModuleType, "Vyr_ZUNT_Manual_v1.16.pdf", true},
        {kPav3GModuleType, "Vyr_Pav-3G_Manual_v2.2r2.pdf", false},
        {kPavPl1ModuleType, "Vyr_Pav-Plus_Manual_v1.7r1.pdf", false},
        {kUnknownModuleType, nullptr, false},
        {27, nullptr, false},
        {kModuleTypeCount, nullptr, false},
        {-1, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The lists are compared whole below, so each row starts with an empty log.
        mLog = CDesktopLog();
        // Manual() takes no id and goes by the engine's module type, so the type is set here
        // directly, without a converter of that type.
        Probe().CmdEngine()->mModuleType.mModuleTypeID = c.id;
        const QString path =
            c.file ? resources.path() + QStringLiteral("/documentation/") + QLatin1String(c.file)
                   : QString();
        EXPECT_EQ(mWindow->ManualPath(c.id), path);
        EXPECT_TRUE(mWindow->Manual());
        EXPECT_EQ(mLog.opened,
                  c.installed ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
        // A missing file gives one warning, while a type without a manual gives neither a warning
        // nor an opened file. For kPav3GModuleType the file is named but not installed, so 1; for
        // id 27 it is null, so 0. The assertion also guards the index below.
        ASSERT_EQ(mLog.warnings.size(), c.file && !c.installed ? 1 : 0);
        if (!mLog.warnings.isEmpty())
        {
            EXPECT_EQ(mLog.warnings[0],
                      QStringLiteral("The manual for this converter is not installed:\n") + path);
        }
    }

    // A manual that no program opens is reported too.
    mLog = CDesktopLog();
    // Set after the log is replaced, since the assignment above would overwrite it. The file
    // exists here, so the opener is still asked once and the warning comes from its failure.
    mLog.openerWorks = false;
    Probe().CmdEngine()->mModuleType.mModuleTypeID = kZuntModuleType;
    mWindow->Manual();
    EXPECT_EQ(mLog.opened.size(), 1);
    EXPECT_EQ(mLog.warnings.size(), 1);
}

TEST_F(HelpRig, ModeEntriesSetTheShownModeOnly)
{
    // Differs from the mode of the first and last rows, so an entry that wrote its mode here too
    // would fail the check at the end of the loop.
    sUserRunMode = kDeveloperMode;
    StartActions(RigTable(), false);
    struct Case
    {
        QAction* action;
        int mode;
        QSize form;
    };
    // The user row has to stay last: the check after the loop expects its mode to be the one still
    // shown.
    const Case cases[] = {
        {Probe().ManufacturingModeAction(), kManufacturingMode, QSize(709, 537)},
        {Probe().DeveloperModeAction(), kDeveloperMode, QSize(709, 667)},
        {Probe().UserModeAction(), kEndUserMode, QSize(709, 537)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        c.action->trigger();
        EXPECT_EQ(Probe().UserRunModeUi(), c.mode);
        // Only the developer's form is too tall for the offscreen 800 x 600
        // screen: it scrolls in the window.
        const auto* scroller = qobject_cast<const QScrollArea*>(mWindow->centralWidget());
        EXPECT_EQ(scroller != nullptr, c.mode == kDeveloperMode);
        // With a scroller the central widget is the scroll area, so the form is taken from inside
        // it. At 667 high the developer's form exceeds the screen's 600, while 537 fits.
        EXPECT_EQ((scroller ? scroller->widget() : mWindow->centralWidget())->size(), c.form);
        EXPECT_EQ(Find<QGroupBox>("mRegisterGroupBox")->isHidden(), c.mode != kDeveloperMode);
        EXPECT_EQ(Probe().ManufacturingModeAction()->isChecked(), c.mode == kManufacturingMode);
        EXPECT_EQ(sUserRunMode, kDeveloperMode);
    }
    // Called by anything but a Mode entry, the shown mode stays.
    EXPECT_TRUE(mWindow->ChangeMode());
    EXPECT_EQ(Probe().UserRunModeUi(), kEndUserMode);
}

TEST_F(HelpRig, RefreshRediscoversUnlessDiscoveryRuns)
{
    StartActions(RigTable());
    ASSERT_TRUE(Connected());
    Link().mClosed = true;
    EXPECT_TRUE(mWindow->Refresh());
    // Refresh returns while the discovery is still running and the converter is already
    // disconnected, so the second call below meets a discovery in progress and is refused with a
    // message.
    EXPECT_TRUE(mWindow->IsDiscovering());
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(mWindow->Refresh());
    EXPECT_EQ(Status(), QStringLiteral("Cannot discover while currently connected!"));
    // Opened before the wait, so that the discovery already under way can end connected.
    Link().mClosed = false;
    WaitForDiscovery();
    EXPECT_TRUE(Connected());
}

TEST_F(HelpRig, RefreshLeavesTheConverterAloneWhileAJobOwnsTheLink)
{
    // Never started: only its address goes into the queue, to make a job appear to be waiting.
    QThread job;
    struct Case
    {
        const char* name;
        std::function<void(MainWindow&)> arrange;
    };
    const Case cases[] = {
        {"job queued", [&job](MainWindow& w) { CWindowProbe(w).ThreadQueue().append(&job); }},
        // The controller or FPGA step of an update: the converter is connected.
        {"update", [](MainWindow& w) { CWindowProbe(w).UpdateInProgress() = true; }},
    };
    StartActions(RigTable());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Checked for each row, as "still connected" after the refresh proves nothing unless the
        // row began connected.
        ASSERT_TRUE(Connected());
        c.arrange(*mWindow);
        // Counted right before the refresh, so an equal count afterwards shows that it sent
        // nothing to the converter.
        const size_t frames = mConverter.FrameCount();
        EXPECT_TRUE(mWindow->Refresh());
        EXPECT_FALSE(mWindow->IsDiscovering());
        EXPECT_TRUE(Connected());
        EXPECT_EQ(mConverter.FrameCount(), frames);
        EXPECT_EQ(Status(),
                  QStringLiteral("Refresh is disabled during a firmware update or LUT transfer."));
        // Both are reset whichever row ran. A job left in the queue could block the refresh in the
        // "update" row and hide a flag that has no effect, and the queue must not keep the address
        // of a local thread.
        Probe().ThreadQueue().clear();
        Probe().UpdateInProgress() = false;
    }
}
