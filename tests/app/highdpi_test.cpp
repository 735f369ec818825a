// The window on a high-DPI screen: Qt scales the whole fixed layout, fonts
// included, so every form looks as it does at 96 dpi, only sharper. Run with
// QT_SCALE_FACTOR (2 unless the environment says otherwise).
#include "actionsrig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTextDocument>

#include "app/layoutpixels.h"
#include "models/modelpanels.h"

namespace
{
// Width the text needs in the widget's font; 0 for rich or empty text.
int PlainTextWidth(const QWidget* widget, const QString& text)
{
    if (text.isEmpty() || Qt::mightBeRichText(text) || text.contains(QLatin1Char('\n')))
        return 0;
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return QFontMetrics(widget->font()).horizontalAdvance(plain);
}
} // namespace

TEST_F(ShellRig, TheFixedLayoutScalesWholeWithTheScreen)
{
    Start(ModelPanels(), false);
    mWindow->show();
    QCoreApplication::processEvents();
    const qreal scale = mWindow->devicePixelRatioF();
    // The screen's own factor (its dpi over 96) times the one asked for.
    EXPECT_GE(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

    // The layout in layout pixels is the one the forms give, whatever the screen.
    EXPECT_EQ(mWindow->centralWidget()->size(), QSize(709, 537));
    const QImage shot = mWindow->grab().toImage();
    EXPECT_EQ(shot.width(), qRound(mWindow->width() * scale));
    if (qEnvironmentVariableIsSet("VYR_SHOT"))
        shot.save(qEnvironmentVariable("VYR_SHOT"));

    // The forms' 72-dpi sizes became layout pixels: a 13 pt host font is 13 px.
    EXPECT_EQ(mWindow->mGlobalDeviceComboBox->fontInfo().pixelSize(), 13);

    // No text of any form outgrows its box.
    for (QWidget* widget : mWindow->centralWidget()->findChildren<QWidget*>())
    {
        int needed = 0;
        int room = widget->contentsRect().width();
        if (auto* label = qobject_cast<QLabel*>(widget))
        {
            if (label->wordWrap() || label->textFormat() == Qt::RichText)
                continue;
            needed = PlainTextWidth(label, label->text());
        }
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            needed = PlainTextWidth(button, button->text());
        else
            continue;
        EXPECT_LE(needed, room) << widget->objectName().toStdString() << " \""
                                << widget->property("text").toString().toStdString() << "\"";
    }
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    EnableHighDpiScaling();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
