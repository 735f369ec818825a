#include "widgets/statuslabel.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <cmath>

void SetStyleSheetIfChanged(QWidget* widget, const QString& styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

void SetTextIfChanged(QLabel* label, const QString& text)
{
    if (label && label->text() != text)
        label->setText(text);
}

void SetTextIfChanged(QLineEdit* edit, const QString& text)
{
    if (edit && edit->text() != text)
        edit->setText(text);
}

void SetPixmapIfChanged(QLabel* label, const QPixmap& pixmap)
{
    // Pictures loaded from one file share the cache's copy, and its key.
    if (label->pixmap(Qt::ReturnByValue).cacheKey() != pixmap.cacheKey())
        label->setPixmap(pixmap);
}

void MoveIfChanged(QWidget* widget, const QPoint& position)
{
    if (widget->pos() != position)
        widget->move(position);
}

void SetGeometryIfChanged(QWidget* widget, const QRect& geometry)
{
    if (widget->geometry() != geometry)
        widget->setGeometry(geometry);
}

namespace
{
QString ColourRule(StatusColour colour)
{
    switch (colour)
    {
    case kStatusGreen:
        return QStringLiteral("color: green");
    case kStatusBlue:
        return QStringLiteral("color: rgb(0,0,220)");
    case kStatusBlack:
        return QStringLiteral("color: black");
    case kStatusWhite:
        return QStringLiteral("color: white");
    default:
        break;
    }
    return QStringLiteral("color: rgb(153,0,0)");
}

// A label's text width, shaped again only when its text or font changed:
// the status tick asks for it every second with the text it had. An entry
// is checked against the label's text and font before it is used, so one
// left by a label that is gone is harmless.
int TextWidth(const QLabel* label)
{
    struct Measured
    {
        QString text;
        QFont font;
        int width = 0;
    };
    static QHash<const QLabel*, Measured> measured;
    Measured& last = measured[label];
    const QString text = label->text();
    const QFont font = label->font();
    if (last.text != text || last.font != font)
    {
        const QRect box = QFontMetrics(font).boundingRect(text);
        last = Measured{text, font, box.isNull() ? 0 : box.right() - box.left() + 1};
    }
    return last.width;
}
} // namespace

void SetStatusColor(QWidget* widget, StatusColour colour)
{
    if (colour != kStatusKeepColour)
        SetStyleSheetIfChanged(widget, ColourRule(colour));
}

void SetStatusColorRGB(QWidget* widget, StatusColour colour, bool bold)
{
    if (colour == kStatusKeepColour)
        return;
    QString rule = ColourRule(colour);
    if (bold)
        rule += QStringLiteral("; font-weight: bold;");
    SetStyleSheetIfChanged(widget, rule);
}

void SetEnableColor(QWidget* widget, bool enabled)
{
    SetStyleSheetIfChanged(widget, enabled ? QStringLiteral("color: black")
                                           : QStringLiteral("color: gray"));
}

void PositionToRightOfText(const QLabel* reference, QLabel* target, int gap)
{
    MoveIfChanged(target, QPoint(reference->x() + TextWidth(reference) + gap, target->y()));
}

void PositionToLeftOfText(const QLabel* reference, QLabel* target, int gap)
{
    MoveIfChanged(target, QPoint(reference->x() + reference->width() - TextWidth(reference) -
                                     target->width() - gap,
                                 target->y()));
}

double textToDouble(QLineEdit* edit)
{
    const QByteArray s = edit ? edit->text().toUtf8() : QByteArray();
    const int n = s.size();
    double v = 0.0;
    int k = 0;
    for (int i = n - 1; i >= 0; --i)
    {
        if (s[i] != '.')
        {
            v += (s[i] - '0') * std::pow(10.0, k);
            ++k;
            continue;
        }
        // The digits after the point, read from the last one back.
        v = 0.0;
        for (int j = n - 1; j > i; --j)
            v += (s[j] - '0') / std::pow(10.0, j - i);
        k = 0;
    }
    return v + 1e-9;
}
