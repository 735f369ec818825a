/*
 * Paints one vector picture at six pixel sizes and gathers the pixmaps in a QIcon, so each size is
 * drawn afresh rather than resampled from another.
 */
#include "app/programicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
// The icon's drawing on its 64 x 64 grid.
void PaintIcon(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor body(0x2b, 0x3a, 0x4a);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(4, 18, 56, 30), 4, 4);
    painter.drawRect(QRectF(14, 48, 6, 6));
    painter.drawRect(QRectF(44, 48, 6, 6));
    painter.setBrush(QColor(0x3f, 0x58, 0x70));
    painter.drawRoundedRect(QRectF(8, 22, 48, 22), 2, 2);
    painter.setBrush(QColor(0xe8, 0xb1, 0x3a));
    painter.drawEllipse(QPointF(16, 33), 5, 5);
    painter.setBrush(QColor(0x5f, 0xb3, 0xe0));
    painter.drawEllipse(QPointF(48, 33), 5, 5);

    QPainterPath arrow;
    arrow.moveTo(23, 33);
    arrow.lineTo(37, 33);
    arrow.lineTo(33, 29);
    arrow.moveTo(37, 33);
    arrow.lineTo(33, 37);
    // Without this the last ellipse's brush would fill the triangle that the arrow's first three
    // points span.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);
}
} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
    {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Maps the 64-unit grid onto the pixmap: at size 16 the factor is 0.25, so the 2.5-wide
        // pen covers 0.625 pixels.
        painter.scale(size / 64.0, size / 64.0);
        PaintIcon(painter);
        // Painting ends before the icon takes the pixmap, as the painter is still in scope.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
