// A control in the user's words, as the texts that name a change say it:
// its caption, named with its page where another page shows the same one,
// and the value it shows, without the zeros that only pad it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include "widgetapp.h"
#include "widgets/controlwords.h"

namespace
{
// A caption and a control on one row of page, fixed geometry as the forms
// lay them out; returns the control.
template <class Control> Control* Row(QWidget* page, const QString& caption, int y)
{
    auto* label = new QLabel(caption, page);
    label->setGeometry(10, y, 100, 20);
    auto* control = new Control(page);
    control->setGeometry(120, y, 120, 20);
    return control;
}
} // namespace

TEST(ControlWords, NamesThePageOfACaptionTwoPagesShowAndTheValueAsShown)
{
    EnsureWidgetApp();
    QTabWidget tabs;
    auto* system = new QWidget;
    auto* sdiOut = new QWidget;
    auto* hdmiOut = new QWidget;
    tabs.addTab(system, QStringLiteral("System"));
    tabs.addTab(sdiOut, QStringLiteral("SDI Out"));
    tabs.addTab(hdmiOut, QStringLiteral("&HDMI Out"));

    auto* genlock = Row<QComboBox>(system, QStringLiteral("System Genlock:"), 10);
    genlock->addItems({QStringLiteral("Auto"), QStringLiteral("SDI In")});
    genlock->setCurrentIndex(1);
    for (QWidget* page : {sdiOut, hdmiOut})
    {
        auto* offset = Row<QDoubleSpinBox>(page, QStringLiteral("Audio Offset:"), 10);
        offset->setDecimals(4);
        offset->setValue(2);
    }
    // A slider whose value the box beside it shows in the user's units.
    auto* slider = Row<QSlider>(system, QStringLiteral("Audio Offset In Frames:"), 40);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 64);
    slider->setValue(32);
    auto* shown = new QDoubleSpinBox(system);
    shown->setGeometry(260, 40, 80, 20);
    shown->setDecimals(3);
    shown->setValue(2.125);

    const struct
    {
        const QWidget* control;
        const char* words;
    } cases[] = {
        {genlock, "System Genlock SDI In"},
        {sdiOut->findChild<QDoubleSpinBox*>(), "SDI Out Audio Offset 2.0"},
        {hdmiOut->findChild<QDoubleSpinBox*>(), "HDMI Out Audio Offset 2.0"},
        {slider, "Audio Offset In Frames 2.125"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlInWords(*c.control), QLatin1String(c.words));
}
