#pragma once

#include <QBrush>
#include <QPen>
#include <QPoint>
#include <QWidget>

// The gamut triangle and white point of an HDR output on CIE 1931 x,y axes,
// drawn in grey over whatever lies beneath (the panels put the diagram's
// picture there). Chromaticity x maps to 5 + x * (width - 9) pixels, y to
// (height - 5) - y * (height - 10).
class GamutPlotWidget : public QWidget
{
    Q_OBJECT

public:
    GamutPlotWidget(QWidget* parent, const QRect& geometry);
    ~GamutPlotWidget() override;

    // Primaries 0, 1, 2 (green, blue, red in CTA-861.3 order).
    void SetPrimaries(double x0, double y0, double x1, double y1, double x2, double y2);
    void SetWhitepoint(double x, double y);
    void SetPlotIncrement(double increment);

    QPoint Primary(int index) const;
    QPoint WhitePoint() const { return mWhitePoint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint ToPixel(double x, double y) const;

    double mPlotIncrement = 0.1;
    int mTickStep;
    QPoint mOrigin;
    QPoint mYAxisEnd;
    QPoint mXAxisEnd;
    QPoint mPrimary0;
    QPoint mPrimary1;
    QPoint mPrimary2;
    QPoint mWhitePoint;
    QPen mPen;
    QBrush mBrush;
};
