#include "widgets/gamutplotwidget.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

GamutPlotWidget::GamutPlotWidget(QWidget* parent, const QRect& geometry) : QWidget(parent)
{
    setGeometry(geometry);
    const int w = width();
    const int h = height();
    mTickStep = (w - 5) / 10;
    mOrigin = QPoint(5, h - 5);
    mYAxisEnd = QPoint(5, 5);
    mXAxisEnd = QPoint(w - 5, h - 5);
    mPen = QPen(QBrush(QColor(128, 128, 128)), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

GamutPlotWidget::~GamutPlotWidget() = default;

QPoint GamutPlotWidget::ToPixel(double x, double y) const
{
    // Values outside 0..1 land off the axes; a text from a preset file may
    // hold any number, so they are held where a pixel position can reach.
    const auto held = [](double v)
    { return std::isfinite(v) ? std::clamp(v, -100.0, 100.0) : 0.0; };
    return QPoint(int(mOrigin.x() + held(x) * (width() - 9)),
                  int(mOrigin.y() - held(y) * (height() - 10)));
}

void GamutPlotWidget::SetPrimaries(double x0, double y0, double x1, double y1, double x2, double y2)
{
    mPrimary0 = ToPixel(x0, y0);
    mPrimary1 = ToPixel(x1, y1);
    mPrimary2 = ToPixel(x2, y2);
    update();
}

void GamutPlotWidget::SetWhitepoint(double x, double y)
{
    mWhitePoint = ToPixel(x, y);
    update();
}

void GamutPlotWidget::SetPlotIncrement(double increment)
{
    mPlotIncrement = increment;
    update();
}

QPoint GamutPlotWidget::Primary(int index) const
{
    switch (index)
    {
    case 0:
        return mPrimary0;
    case 1:
        return mPrimary1;
    default:
        return mPrimary2;
    }
}

void GamutPlotWidget::paintEvent(QPaintEvent*)
{
    // Only the setters ask for a repaint: a repaint here would paint for ever.
    QPainter painter(this);
    QPen pen = mPen;
    painter.setPen(pen);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.drawLine(mOrigin, mYAxisEnd);
    painter.drawLine(mOrigin, mXAxisEnd);
    for (int k = 1; k <= 10; ++k)
    {
        const int x = mOrigin.x() + k * mTickStep;
        painter.drawLine(x, mOrigin.y() - 3, x, mOrigin.y() + 2);
    }
    // The y ticks keep the x step, as the square plot's picture does.
    for (int k = 1; k <= 10; ++k)
    {
        const int y = mOrigin.y() - k * mTickStep;
        painter.drawLine(mOrigin.x() - 2, y, mOrigin.x() + 3, y);
    }
    painter.drawLine(mPrimary0, mPrimary1);
    painter.drawLine(mPrimary1, mPrimary2);
    painter.drawLine(mPrimary2, mPrimary0);
    pen.setWidth(3);
    painter.setPen(pen);
    painter.drawPoint(mWhitePoint);
}
