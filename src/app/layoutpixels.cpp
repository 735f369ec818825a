#include "app/layoutpixels.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

#include <cmath>

void EnableHighDpiScaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QString PointsToLayoutPixels(const QString& styleSheet)
{
    static const QRegularExpression points(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*pt\\b"));
    QString converted = styleSheet;
    converted.replace(points, QStringLiteral("\\1px"));
    return converted;
}

namespace
{
void ConvertOne(QWidget* widget)
{
    const QString sheet = widget->styleSheet();
    if (!sheet.isEmpty())
    {
        const QString converted = PointsToLayoutPixels(sheet);
        if (converted != sheet)
            widget->setStyleSheet(converted);
    }
    if (widget->testAttribute(Qt::WA_SetFont))
    {
        QFont font = widget->font();
        if (font.pointSizeF() > 0 && (font.resolve() & QFont::SizeResolved))
        {
            font.setPixelSize(int(std::lround(font.pointSizeF())));
            widget->setFont(font);
        }
    }
}

// A widget polished under a style sheet keeps the rules it was polished
// with, and Qt passes a style sheet's change only to the children of the
// widget it is set on: a widget still in points under a form turned into
// layout pixels is polished again, parents before children.
void RepolishIfInPoints(QWidget* widget)
{
    if (widget->isWindow() || !widget->testAttribute(Qt::WA_StyleSheet))
        return;
    const QFont font = widget->font();
    if (font.pixelSize() > 0 || font.pointSizeF() <= 0)
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
} // namespace

void UseLayoutPixels(QWidget* root)
{
    if (!root)
        return;
    ConvertOne(root);
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        ConvertOne(widget);
    for (QWidget* widget : widgets)
        RepolishIfInPoints(widget);
}
