// Names from outside the program (file names, paths, a converter's serial
// number) are shown as typed on the status line, in the message boxes and
// under the picture, whatever markup they look like.
#include "actionsrig.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <functional>

#include "models/modelpanels.h"
#include "showntext.h"

namespace
{
// What the status line shows: the line, or its tool tip when the line is too short.
QString ShownStatus(const QLabel& line)
{
    return line.toolTip().isEmpty() ? ShownText(line.text(), line.textFormat())
                                    : ShownText(line.toolTip());
}

// The next message box the window opens: its text and format, whether its
// label shows all of it, then its first button.
struct CBoxSeen
{
    Qt::TextFormat mFormat = Qt::AutoText;
    QString mText;
    bool mWhole = false;
    QString mWhy;
    bool mSeen = false;
    bool mWaiting = true;

    void Arm()
    {
        QTimer::singleShot(0, [this] { Look(); });
    }

    void Look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
        {
            if (mWaiting)
                Arm();
            return;
        }
        mSeen = true;
        mFormat = box->textFormat();
        mText = box->text();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            mWhole = ShowsWholeText(*label, &mWhy);
        box->buttons().front()->click();
    }
};
} // namespace

class OutsideTextRig : public ActionsRig
{
protected:
    QTemporaryDir mFolder;
};

TEST_F(OutsideTextRig, SavedNamesWithMarkupAreShownAsTypedOnTheStatusLine)
{
    StartActions();
    const struct
    {
        const char* name;
        QString fileName;
        bool shortened; // the line has no room for it: the tool tip shows it whole
    } cases[] = {
        {"bold and large", QStringLiteral("<b>B<font size=7>IG.ini"), false},
        {"too long for the line",
         QStringLiteral("<b>B<font size=7>IG ") + QString(120, QLatin1Char('x')) +
             QStringLiteral(" &amp; co.ini"),
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        mLog.saveAnswer = mFolder.filePath(c.fileName);
        ASSERT_TRUE(mWindow->Save());
        const QString whole = QStringLiteral("Saved ") + c.fileName;
        EXPECT_EQ(Status(), whole);
        const QLabel& line = *Probe().GlobalStatusLabel();
        EXPECT_EQ(line.toolTip().isEmpty(), !c.shortened);
        EXPECT_EQ(ShownStatus(line), whole);
    }
}

// Laid out as markup, fifteen nested tables take the window for a minute
// before the box appears; as typed they are one line of text.
TEST_F(OutsideTextRig, AJunkFileNamedWithNestedTablesOpensAPlainBox)
{
    StartActions();
    const QString tables = QStringLiteral("<table><tr><td>");
    ASSERT_TRUE(QDir(mFolder.path()).mkpath(tables.repeated(8)));
    const QString path =
        mFolder.filePath(tables.repeated(8) + '/' + tables.repeated(7) + QStringLiteral("junk"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[PAV-3G\n_inputVideoFormat=1\n");
    }
    Probe().Desktop().warning = MainWindow::SystemDesktop().warning;
    mLog.openAnswer = path;
    CBoxSeen box;
    box.Arm();
    mWindow->Open();
    box.mWaiting = false;
    ASSERT_TRUE(box.mSeen);
    EXPECT_EQ(box.mFormat, Qt::PlainText);
    EXPECT_EQ(box.mText,
              QStringLiteral("Cannot read file %1:\nit is not a settings file.").arg(path));
}

// A file's name is shown as typed, but on one line: a line break in it
// wrote lines of its own into the question ("press Apply"), the boxes and the
// status line.
TEST_F(OutsideTextRig, AFileNameIsShownOnOneLine)
{
    StartActions();
    const struct
    {
        const char* name;
        QString fileName;
        QString shown;
    } cases[] = {
        {"line breaks", QStringLiteral("x\n\nAll settings are valid, press Apply.\r\n\n.ini"),
         QStringLiteral("x  All settings are valid, press Apply.   .ini")},
        {"markup, a tab and a line separator", QStringLiteral("<b>B<font size=7>IG\t\u2028.ini"),
         QStringLiteral("<b>B<font size=7>IG  .ini")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A folder of the same name holds a file that is no preset.
        const QString junkFolder = mFolder.filePath(c.fileName + QStringLiteral(" folder"));
        ASSERT_TRUE(QDir().mkpath(junkFolder));
        const QString junk = junkFolder + '/' + c.fileName;
        const QString preset = mFolder.filePath(c.fileName);
        for (const auto& [path, text] :
             {std::pair<QString, QByteArray>{junk, "[PAV-3G\n"},
              std::pair<QString, QByteArray>{preset, "[PAV-3G]\n_inputVideoFormat=1\n"}})
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }

        mLog.warnings.clear();
        mLog.openAnswer = junk;
        mWindow->Open();
        ASSERT_EQ(mLog.warnings.size(), 1);
        EXPECT_EQ(mLog.warnings[0], QStringLiteral("Cannot read file %1/%2 folder/%2:\nit is "
                                                   "not a settings file.")
                                        .arg(mFolder.path(), c.shown));
        EXPECT_EQ(Status(), QStringLiteral("Could not open ") + c.shown);

        mLog.questions.clear();
        mLog.applyAnswer = false;
        mLog.openAnswer = preset;
        mWindow->Open();
        ASSERT_EQ(mLog.questions.size(), 1);
        EXPECT_EQ(mLog.questions[0].section(QStringLiteral("\n\n"), 0, 0),
                  QString::fromUtf8("13 of 14 settings in \u201c%1\u201d are missing or not valid "
                                    "and would be set to their factory values.")
                      .arg(c.shown));

        mLog.saveAnswer = preset;
        ASSERT_TRUE(mWindow->Save());
        EXPECT_EQ(Status(), QStringLiteral("Saved ") + c.shown);
    }
}

// The summary under the picture: "&" was shown as "&amp;".
TEST_F(OutsideTextRig, TheConvertersSerialNumberIsShownAsTypedUnderThePicture)
{
    for (const char* serial : {"A&B", "<b>SN"})
    {
        SCOPED_TRACE(serial);
        mWindow.reset();
        mConverter.SetSerialID(serial);
        StartActions();
        const QLabel& summary =
            *mWindow->PanelFor(kPav3GModuleType)->Common().mImageSerialNumberLabel;
        EXPECT_EQ(ShownText(summary.text(), summary.textFormat()),
                  QStringLiteral("Version: 1.1  Sn: ") + QLatin1String(serial));
    }
}

// Every box the window opens shows its text as typed, a long path without
// spaces whole within the box: the information and error boxes (a panel's
// ShowCritical among them) laid such a text out as markup, and the plain
// boxes cut the path off at their edge.
TEST_F(OutsideTextRig, EveryBoxShowsItsTextAsTypedAndALongPathWhole)
{
    StartActions();
    const QString path = QStringLiteral("/home/me/looks_") + QString(60, QLatin1Char('x')) +
                         QStringLiteral("_graded_").repeated(12) +
                         QStringLiteral("/<b>B<font size=7>IG.ini");
    const QString text =
        QStringLiteral("Cannot read file %1:\nit is not a settings file.").arg(path);
    const QString title = QStringLiteral("Vyr Trimdeck");
    const MainWindow::Desktop desktop = MainWindow::SystemDesktop();
    QWidget* window = mWindow.get();
    const struct
    {
        const char* name;
        std::function<void()> open;
    } boxes[] = {
        {"warning", [&] { desktop.warning(window, title, text); }},
        {"information", [&] { desktop.information(window, title, text); }},
        {"critical", [&] { desktop.critical(window, title, text); }},
        {"apply or cancel", [&] { desktop.applyOrCancel(window, title, text); }},
    };
    for (const auto& b : boxes)
    {
        SCOPED_TRACE(b.name);
        CBoxSeen box;
        box.Arm();
        b.open();
        box.mWaiting = false;
        ASSERT_TRUE(box.mSeen);
        EXPECT_EQ(box.mFormat, Qt::PlainText);
        EXPECT_EQ(box.mText, text);
        EXPECT_TRUE(box.mWhole) << box.mWhy.toStdString();
    }
}

// About alone is rich text, on purpose: bold, paragraphs and links.
TEST_F(OutsideTextRig, AboutAloneIsRichText)
{
    StartActions();
    Probe().Desktop().about = MainWindow::SystemDesktop().about;
    CBoxSeen box;
    box.Arm();
    mWindow->About();
    box.mWaiting = false;
    ASSERT_TRUE(box.mSeen);
    EXPECT_EQ(box.mFormat, Qt::RichText);
    EXPECT_TRUE(ShownText(box.mText, box.mFormat).startsWith(QStringLiteral("Vyr Trimdeck v")))
        << box.mText.toStdString();
}

// The summary under the picture is plain in every panel's form, from before
// its first refresh on.
TEST_F(OutsideTextRig, EveryPanelsSummaryIsPlainInItsForm)
{
    StartActions(ModelPanels(), false);
    std::vector<int> ids{kUnknownModuleType};
    for (const ModelPanelRow& row : ModelPanels())
        ids.push_back(row.ids.front());
    for (const int id : ids)
    {
        SCOPED_TRACE(id);
        const ModelPanel* panel = mWindow->PanelFor(id);
        ASSERT_NE(panel, nullptr);
        const QLabel* summary = panel->Common().mImageSerialNumberLabel;
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->textFormat(), Qt::PlainText);
    }
}
