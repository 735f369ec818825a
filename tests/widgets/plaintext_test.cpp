// Text from outside the program shown as typed: tool tips and message boxes,
// whatever markup the text looks like, and a long path without spaces kept
// within the box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <functional>

#include "showntext.h"
#include "widgetapp.h"
#include "widgets/plaintext.h"

namespace
{
// Fifteen tables, each opened inside the last and none closed, with the only visible word at the
// innermost level.
const QString kTables = QStringLiteral("<table><tr><td>").repeated(15) + QStringLiteral("junk");

// A folder name longer than any screen is wide, without a space or a slash.
QString LongFolder()
{
    // 17 + 40 + 12 * 8 = 153 characters with no place to break at a word.
    return QStringLiteral("archive_of_looks_") + QString(40, QLatin1Char('x')) +
           QStringLiteral("_graded_").repeated(12);
}

// Looks at the plain box ShowPlainMessageBox opens, then presses answer.
int ShowAndLook(const QString& text, QMessageBox::StandardButton answer,
                const std::function<void(QMessageBox&)>& look)
{
    bool looked = false;
    // ShowPlainMessageBox does not return until the box is closed, so the look has to run from a
    // timer inside the box's own event loop. The poll holds this function's locals by reference
    // and re-arms itself by name, which is why it is a std::function declared before it is
    // assigned.
    std::function<void()> poll;
    poll = [&]
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
        {
            // The box is not up yet: try again in 5 ms.
            QTimer::singleShot(5, poll);
            return;
        }
        looked = true;
        look(*box);
        // Closes the box and lets the call below return. The answer must be Ok or Cancel, the two
        // buttons the box is given; for another one button() returns null.
        box->button(answer)->click();
    };
    QTimer::singleShot(0, poll);
    const int pressed = ShowPlainMessageBox(QMessageBox::Warning, nullptr, QStringLiteral("Vyr"),
                                            text, QMessageBox::Ok | QMessageBox::Cancel);
    // Without this, expectations inside the look that never ran would pass unnoticed.
    EXPECT_TRUE(looked);
    return pressed;
}
} // namespace

TEST(PlainText, ToolTipsShowTheTextAsTyped)
{
    EnsureWidgetApp();
    // The last case has a line break and a double space, which rich text would collapse into
    // single spaces.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"plain", QStringLiteral("Look.cube")},
        {"ampersand", QStringLiteral("Tom & Jerry.cube")},
        {"a tag that is none", QStringLiteral("Look <v2> & co.cube")},
        {"bold and large", QStringLiteral("<b>B<font size=7>IG.ini")},
        {"an entity", QStringLiteral("A &lt;b&gt; B.ini")},
        {"nested tables", kTables},
        {"two lines", QStringLiteral("<i>first line\nsecond  line")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString tip = PlainToolTip(c.text);
        // What the tip displays is compared, not the string itself, which may need markup of its
        // own to show the text literally.
        EXPECT_EQ(ShownText(tip), c.text);
        // What Qt would show as typed anyway is left as it is.
        if (!Qt::mightBeRichText(c.text))
        {
            EXPECT_EQ(tip, c.text);
        }
    }
}

TEST(PlainText, AMessageBoxShowsItsTextAsTypedAndWholeWithinTheScreen)
{
    EnsureWidgetApp();
    const QString path =
        QStringLiteral("/home/me/") + LongFolder() + QStringLiteral("/<b>B<font size=7>IG.ini");
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"a short name", QStringLiteral("Cannot read file <b>B<font size=7>IG.ini.")},
        {"nested tables", QStringLiteral("Cannot read file %1.").arg(kTables)},
        {"a long path without spaces",
         QStringLiteral("Cannot read file %1:\nit is not a settings file.").arg(path)},
        {"a path longer than the box is high",
         QStringLiteral("Cannot read file /%1.").arg(LongFolder().repeated(8))},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int pressed =
            ShowAndLook(c.text, QMessageBox::Cancel,
                        [&](QMessageBox& box)
                        {
                            EXPECT_EQ(box.textFormat(), Qt::PlainText);
                            // The text must come back unchanged, so a long path may not be made to
                            // wrap by slipping extra characters into it.
                            EXPECT_EQ(box.text(), c.text);
                            EXPECT_LE(box.width(), screen.width());
                            // The name QMessageBox gives its own text label inside Qt; it is not
                            // part of the public interface, so the null check matters.
                            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                            // A failed ASSERT leaves only this lambda; the caller still presses
                            // the button, so the test does not hang on an open box.
                            ASSERT_NE(label, nullptr);
                            EXPECT_TRUE(box.rect().contains(label->geometry()));
                            QString why;
                            EXPECT_TRUE(ShowsWholeText(*label, &why)) << why.toStdString();
                        });
        // Cancel rather than Ok, to show that the button really pressed is returned.
        EXPECT_EQ(pressed, QMessageBox::Cancel);
    }
}

// A box its owner built with its text, and runs itself (the scan panels'),
// is made plain as it is.
TEST(PlainText, ABoxBuiltWithItsTextIsMadePlainAsItIs)
{
    EnsureWidgetApp();
    const QString text =
        QStringLiteral("Cannot use /home/me/%1/<b>B<font size=7>IG.ini").arg(LongFolder());
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
    // This adds a second label to the box, so the main one is looked up by name below.
    box.setInformativeText(QStringLiteral("Try again."));
    MakePlainMessageBox(box);
    box.show();
    // Lets the show and layout events run, so the label has its final size when it is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), text);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    QString why;
    EXPECT_TRUE(ShowsWholeText(*label, &why)) << why.toStdString();
}
