#include "widgets/controlwords.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace
{
enum class Side
{
    kLeft,
    kRight
};

// Of control's neighbours on its form that accept() takes, the one on its
// row (its middle within the control's height) on side of it, nearest to
// it; null when none.
template <class Accept>
const QWidget* NearestOnRow(const QWidget& control, Side side, Accept accept)
{
    const QWidget* form = control.parentWidget();
    if (!form)
        return nullptr;
    const QRect place = control.geometry();
    const QWidget* nearest = nullptr;
    for (const QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        const QRect at = w->geometry();
        const int middle = at.center().y();
        const bool beside =
            side == Side::kLeft ? at.right() < place.left() : at.left() > place.right();
        if (middle < place.top() || middle > place.bottom() || !beside || !accept(*w))
            continue;
        if (!nearest || (side == Side::kLeft ? at.right() > nearest->geometry().right()
                                             : at.left() < nearest->geometry().left()))
            nearest = w;
    }
    return nearest;
}

// A label that can caption a control: plain text, not empty.
bool IsCaption(const QWidget& widget)
{
    const auto* label = qobject_cast<const QLabel*>(&widget);
    return label && label->textFormat() != Qt::RichText && !label->text().trimmed().isEmpty();
}

// The caption label left of control on its row, nearest to it; null when none.
const QLabel* CaptionLabel(const QWidget& control)
{
    return static_cast<const QLabel*>(NearestOnRow(control, Side::kLeft, IsCaption));
}

QString CaptionText(const QLabel& label)
{
    QString text = label.text().simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// A number as typed without the zeros that only pad it to a fixed count of
// decimals: "2.0000" is "2.0", "2.1250" is "2.125"; anything else as it is.
QString TidyNumber(const QString& text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text;
    int end = point + 1;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    int last = end;
    while (last > point + 2 && text.at(last - 1) == QLatin1Char('0'))
        --last;
    return text.left(last) + text.mid(end);
}

// The box that shows a slider's value on its row, right of it; null when none.
const QWidget* ValueBoxBeside(const QWidget& slider)
{
    return NearestOnRow(slider, Side::kRight,
                        [](const QWidget& w) {
                            return qobject_cast<const QAbstractSpinBox*>(&w) ||
                                   qobject_cast<const QLineEdit*>(&w);
                        });
}

// The page of tabs control stands on, and the tabs; null when none.
const QTabWidget* PageOf(const QWidget& control, const QWidget** page)
{
    for (const QWidget* w = &control; w && w->parentWidget(); w = w->parentWidget())
        if (const auto* tabs = qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget());
            tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0)
        {
            *page = w;
            return tabs;
        }
    return nullptr;
}

// Whether another page of the tabs control stands on shows caption too.
bool CaptionOnAnotherPage(const QWidget& control, const QString& caption, QString& pageTitle)
{
    const QWidget* page = nullptr;
    const QTabWidget* tabs = PageOf(control, &page);
    if (!tabs)
        return false;
    for (int i = 0; i < tabs->count(); ++i)
    {
        const QWidget* other = tabs->widget(i);
        if (other == page)
            continue;
        for (const QLabel* label : other->findChildren<QLabel*>())
            if (label->textFormat() != Qt::RichText && CaptionText(*label) == caption)
            {
                pageTitle = tabs->tabText(tabs->indexOf(const_cast<QWidget*>(page)));
                pageTitle.remove(QLatin1Char('&'));
                return true;
            }
    }
    return false;
}
} // namespace

QString ControlCaption(const QWidget& control)
{
    const QLabel* caption = CaptionLabel(control);
    return caption ? CaptionText(*caption) : QString();
}

QString ControlValueText(const QWidget& control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->currentText();
    if (const auto* real = qobject_cast<const QDoubleSpinBox*>(&control))
        return TidyNumber(real->text().trimmed());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return spin->text().trimmed();
    if (qobject_cast<const QCheckBox*>(&control))
        return static_cast<const QAbstractButton&>(control).isChecked() ? QObject::tr("On")
                                                                        : QObject::tr("Off");
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return radio->text();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control))
    {
        if (const QWidget* box = ValueBoxBeside(*slider))
            return ControlValueText(*box);
        return QString::number(slider->value());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return TidyNumber(edit->text());
    return QString();
}

QString ControlInWords(const QWidget& control)
{
    QString caption = ControlCaption(control);
    if (caption.isEmpty())
        return QString();
    if (QString page; CaptionOnAnotherPage(control, caption, page) && !page.isEmpty())
        caption = page + QLatin1Char(' ') + caption;
    const QString value = ControlValueText(control);
    return value.isEmpty() ? caption : caption + QLatin1Char(' ') + value;
}
