#include "widgets/controlwords.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

QString ControlCaption(const QWidget& control)
{
    const QWidget* form = control.parentWidget();
    if (!form)
        return QString();
    const QRect place = control.geometry();
    const QLabel* caption = nullptr;
    for (const QLabel* label : form->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // On the control's row, ending before it: the nearest such label.
        const QRect at = label->geometry();
        const int middle = at.center().y();
        if (middle < place.top() || middle > place.bottom() || at.right() >= place.left() ||
            label->textFormat() == Qt::RichText || label->text().trimmed().isEmpty())
            continue;
        if (!caption || at.right() > caption->geometry().right())
            caption = label;
    }
    if (!caption)
        return QString();
    QString text = caption->text().simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QString ControlValueText(const QWidget& control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return spin->text().trimmed();
    if (qobject_cast<const QCheckBox*>(&control))
        return static_cast<const QAbstractButton&>(control).isChecked() ? QObject::tr("On")
                                                                        : QObject::tr("Off");
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return radio->text();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control))
        return QString::number(slider->value());
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    return QString();
}

QString ControlInWords(const QWidget& control)
{
    const QString caption = ControlCaption(control);
    if (caption.isEmpty())
        return QString();
    const QString value = ControlValueText(control);
    return value.isEmpty() ? caption : caption + QLatin1Char(' ') + value;
}
