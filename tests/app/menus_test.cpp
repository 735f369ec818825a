// The menus with a font resolution other than the screen's (QT_FONT_DPI, as
// a user may set it): every entry shows its whole text.
#include "shellrig.h"

#include <QAction>
#include <QImage>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace
{
int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// The ink of the whole text in the font, drawn black on white.
int InkOfText(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 4 + metrics.ascent(), text);
    painter.end();
    return DarkPixels(image, image.rect());
}

// Every entry shows at least the ink of its whole text: an entry drawn with
// wider margins than it was measured with loses letters to an ellipsis.
void ExpectWholeEntries(QMenu* menu)
{
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QImage image = menu->grab().toImage();
    for (QAction* action : menu->actions())
    {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        const int whole = InkOfText(text, menu->font());
        EXPECT_GE(DarkPixels(image, menu->actionGeometry(action)), whole * 95 / 100)
            << text.toStdString();
    }
    menu->hide();
}
} // namespace

TEST_F(ShellRig, MenuEntriesAreDrawnWhole)
{
    sUserRunMode = kDeveloperMode;
    Start(RigTable(), false);
    mWindow->show();
    QCoreApplication::processEvents();
    for (QMenu* menu :
         {Probe().FileMenu(), Probe().EditMenu(), Probe().ModeMenu(), Probe().HelpMenu()})
        ExpectWholeEntries(menu);
}

// A letter two entries of one menu share only moves the highlight between
// them, and Enter then runs the first: Alt+F, R, Enter would reset the
// converter's settings instead of refreshing; an entry without a letter is
// out of the keyboard's reach. Every menu the window has in each run mode,
// the menu bar's own titles and the LUT menus included, gives each entry a
// letter of its own.
TEST_F(ShellRig, EveryEntryOfAMenuHasALetterOfItsOwn)
{
    for (const UserRunMode mode :
         {kEndUserMode, kEndUserAllMode, kManufacturingMode, kDeveloperMode})
    {
        SCOPED_TRACE(int(mode));
        mWindow.reset();
        sUserRunMode = mode;
        Start(RigTable(), false);
        QList<QWidget*> menus{mWindow->menuBar()};
        for (QMenu* menu : mWindow->findChildren<QMenu*>())
            menus << menu;
        for (const QWidget* menu : menus)
        {
            const auto* popup = qobject_cast<const QMenu*>(menu);
            const QString name = popup ? popup->title() : QStringLiteral("the menu bar");
            QMap<int, QString> entries; // by the letter's key
            for (const QAction* action : menu->actions())
            {
                if (action->isSeparator())
                    continue;
                const QKeySequence letter = QKeySequence::mnemonic(action->text());
                EXPECT_FALSE(letter.isEmpty())
                    << name.toStdString() << ": " << action->text().toStdString();
                if (letter.isEmpty())
                    continue;
                const int key = letter[0];
                EXPECT_FALSE(entries.contains(key))
                    << name.toStdString() << ": " << entries.value(key).toStdString() << " and "
                    << action->text().toStdString();
                entries.insert(key, action->text());
            }
        }
    }
}

int main(int argc, char** argv)
{
    // Before the application object exists, as a user's environment would.
    qputenv("QT_FONT_DPI", "72");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
