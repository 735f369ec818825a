// The window on a high-DPI screen: Qt scales the whole fixed layout, fonts
// included, so every form looks as it does at 96 dpi, only sharper. Run with
// QT_SCALE_FACTOR (2 unless the environment says otherwise).
#include "actionsrig.h"

#include <QImage>
#include <QScrollArea>

#include "app/layoutpixels.h"
#include "models/modelpanels.h"

TEST_F(ShellRig, TheFixedLayoutScalesWholeWithTheScreen)
{
    Start(ModelPanels(), false);
    // Every panel built before the window is shown, so that the show
    // polishes them all (a panel built later is polished when it is shown).
    for (const ModelPanelRow& row : ModelPanels())
        ASSERT_NE(mWindow->PanelFor(row.ids.front()), nullptr);
    mWindow->show();
    QCoreApplication::processEvents();
    const qreal scale = mWindow->devicePixelRatioF();
    // The screen's own factor (its dpi over 96) times the one asked for.
    EXPECT_GE(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());

    // The layout in layout pixels is the one the forms give, whatever the
    // screen; on one too small for it (800 x 600 at 2 is 400 x 300 layout
    // pixels) the form scrolls in the window.
    const auto* scroller = qobject_cast<const QScrollArea*>(mWindow->centralWidget());
    const QWidget* form = scroller ? scroller->widget() : mWindow->centralWidget();
    EXPECT_EQ(form->size(), QSize(709, 537));
    const QImage shot = mWindow->grab().toImage();
    EXPECT_EQ(shot.width(), qRound(mWindow->width() * scale));
    if (qEnvironmentVariableIsSet("VYR_SHOT"))
        shot.save(qEnvironmentVariable("VYR_SHOT"));

    // The forms' 72-dpi sizes became layout pixels: a 13 pt host font is 13 px.
    EXPECT_EQ(Probe().GlobalDeviceComboBox()->fontInfo().pixelSize(), 13);

    // Every text of every form is sized in layout pixels, so it keeps the
    // size the form gives it relative to its box: a point size would grow by
    // a third on top of the scale and outgrow the box. A combo box's list
    // is a window of its own, made when first asked for, in the list font.
    for (QWidget* widget : form->findChildren<QWidget*>())
    {
        if (widget->window() != mWindow.get())
            continue;
        EXPECT_GT(widget->font().pixelSize(), 0)
            << widget->objectName().toStdString() << " " << widget->font().toString().toStdString();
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
