#include "models/hdmi4k/panel4kwidgets.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>

#include <cmath>

namespace
{
void Move(QWidget* widget, int dx, int dy)
{
    widget->move(widget->x() + dx, widget->y() + dy);
}

void Grow(QWidget* widget, int dw, int dh)
{
    widget->resize(widget->width() + dw, widget->height() + dh);
}
} // namespace

std::vector<QWidget*> SdiQuadImageLabels::Lines() const
{
    std::vector<QWidget*> lines;
    for (size_t n = 0; n < 4; ++n)
        lines.insert(lines.end(), {enabled[n], format[n], mapping[n]});
    return lines;
}

void PlaceBeforeDrawnText(const QLabel* reference, QLabel* label, int gap)
{
    // The text's advance ends at the label's right edge, and its first pixel
    // lies a left bearing after where the advance begins; both in fractions
    // of a pixel, as the text is laid out. The bounding width that
    // PositionToLeftOfText takes leaves out the last letter's right bearing
    // (2 pixels of "HDMI"), and the gap would fall that much short.
    const QFontMetricsF metrics(reference->font());
    const QString text = reference->text();
    const qreal textEnd = reference->x() + reference->contentsRect().right() + 1;
    const int firstPixel = int(
        std::floor(textEnd - metrics.horizontalAdvance(text) + metrics.boundingRect(text).left()));
    const QPoint to(firstPixel - gap - label->width(), label->y());
    if (label->pos() != to)
        label->move(to);
}

void HdrOverridePage::ApplyTouchUps() const
{
    for (QWidget* label : statusLabels)
        Move(label, -1, 0);
    for (QWidget* combo : combos)
        Move(combo, -5, 0);
    for (QWidget* tag : tags)
        Move(tag, 3, 0);
    for (QWidget* group : {primaries, luminances})
    {
        Move(group, 0, -5);
        Grow(group, 0, 5);
    }
    Grow(overrides, 0, 3);
    for (QWidget* combo : combos)
        Grow(combo, 13, 0);
    for (QWidget* child : primaries->findChildren<QWidget*>())
        Move(child, 0, 5);
    for (QWidget* button : presetButtons)
        Move(button, 0, -5);
}
