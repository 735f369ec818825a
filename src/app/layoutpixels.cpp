#include "app/layoutpixels.h"

#include <QGuiApplication>
#include <QRegularExpression>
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
} // namespace

void UseLayoutPixels(QWidget* root)
{
    if (!root)
        return;
    ConvertOne(root);
    for (QWidget* widget : root->findChildren<QWidget*>())
        ConvertOne(widget);
}
