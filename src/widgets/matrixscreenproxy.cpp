/*
 * Divides the widget into a grid of cells, paints it with the chosen cell filled, and turns a
 * press into a row and a column. Pixels left over by the integer division go one each to the first
 * rows and columns. The cell sizes are stored while the remainder is taken from the widget's
 * current size, so after SetScreenSize has resized the widget, call resetSelection to bring the
 * two together.
 */
#include "widgets/matrixscreenproxy.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

MatrixScreenProxy::MatrixScreenProxy(QWidget* parent, const QRect& geometry)
    : ScreenProxy(parent, geometry), mCellWidth(width()), mCellHeight(height())
{
    mGridPen.setWidth(0);
    mGridPen.setStyle(Qt::SolidLine);
    mGridPen.setCapStyle(Qt::FlatCap);
    mGridPen.setJoinStyle(Qt::MiterJoin);
}

void MatrixScreenProxy::SetRows(int rows)
{
    // rows must not be 0, as it is a divisor here, in the press and in the paint; the same holds
    // for cols in SetCols.
    mRows = rows;
    mCellHeight = height() / rows;
    update();
}

void MatrixScreenProxy::SetCols(int cols)
{
    mCols = cols;
    mCellWidth = width() / cols;
    update();
}

void MatrixScreenProxy::SetBezel(int bezel)
{
    mBezel = bezel;
    update();
}

void MatrixScreenProxy::SetSelectedCellColor(const QColor& color)
{
    mSelectedCellColor = color;
    update();
}

void MatrixScreenProxy::resetSelection()
{
    mCellWidth = width() / mCols;
    mCellHeight = height() / mRows;
    mSelectedRow = 0;
    mSelectedCol = 0;
    update();
}

int MatrixScreenProxy::recalcSelection(int value, bool byRows) const
{
    return byRows ? value / mRows : value / mCols;
}

void MatrixScreenProxy::CalculateSelectedCellValues(int& x, int& y, int& w, int& h)
{
    // Undoing the scale gives the raster size. For 1920 pixels, 4 columns, column 2 and a bezel of
    // 10, x is 10 + 2 * 480 = 970 and w is 480 - 20 = 460.
    const int screenW = int(std::lround(width() / mScaleX));
    const int screenH = int(std::lround(height() / mScaleY));
    // The grid may have shrunk since the press; the stored selection itself is pulled back, not
    // just the result.
    if (mSelectedCol >= mCols)
        mSelectedCol = mCols - 1;
    if (mSelectedRow >= mRows)
        mSelectedRow = mRows - 1;
    const float monitorW = float(screenW) / float(mCols);
    const float monitorH = float(screenH) / float(mRows);
    x = int(float(mBezel) + float(mSelectedCol) * monitorW);
    if (x >= screenW)
        x = 0;
    y = int(float(mBezel) + float(mSelectedRow) * monitorH);
    if (y >= screenH)
        y = 0;
    w = int(monitorW) - 2 * mBezel;
    h = int(monitorH) - 2 * mBezel;
}

int MatrixScreenProxy::CellAt(int pos, int cellSize, int remainder)
{
    // The first pixel row or column belongs to the first cell.
    if (pos < 1)
        return 0;
    // For 10 pixels in 3 columns (size 3, remainder 1) the cells end at 4, 7 and 10: positions 0
    // to 4 give 0, 5 to 7 give 1, 8 and 9 give 2.
    int k = 1;
    while (k * cellSize + std::min(k, remainder) < pos)
        ++k;
    return k - 1;
}

void MatrixScreenProxy::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    if (rect().contains(p) && mCellWidth > 0 && mCellHeight > 0)
    {
        mSelectedRow = CellAt(p.y(), mCellHeight, height() % mRows);
        mSelectedCol = CellAt(p.x(), mCellWidth, width() % mCols);
        update();
    }
    // Sent after the selection is stored, so a slot reads the new cell.
    emit MouseDown();
}

void MatrixScreenProxy::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int rw = w % mCols;
    const int rh = h % mRows;

    QPen framePen = mPen;
    framePen.setColor(mFrameColor);
    painter.setPen(framePen);
    QBrush brush = mBrush;
    // Each fill covers the last, so a colour with alpha shows those below it.
    for (const QColor& fill : {QColor(Qt::black), mScreenColor, mMatrixColor})
    {
        brush.setColor(fill);
        painter.setBrush(brush);
        painter.drawRect(0, 0, w - 1, h - 1);
    }

    mGridPen.setColor(mBezel != 0 ? Qt::red : Qt::black);
    mGridPen.setWidth(1);
    painter.setPen(mGridPen);
    brush.setColor(mSelectedCellColor);
    painter.setBrush(brush);
    const int left = mSelectedCol * mCellWidth + std::min(mSelectedCol, rw);
    const int top = mSelectedRow * mCellHeight + std::min(mSelectedRow, rh);
    painter.drawRect(left, top, mCols < 2 ? w - 1 : mCellWidth - 1, mCellHeight - 1);

    if (mRows > 1 || mCols > 1)
    {
        QPen linePen(Qt::black, 1, Qt::DashDotLine, Qt::RoundCap, Qt::BevelJoin);
        painter.setPen(linePen);
        for (int r = 1; r < mRows; ++r)
        {
            const int y = r * mCellHeight + std::min(r - 1, rh);
            painter.drawLine(0, y, w, y);
        }
        for (int c = 1; c < mCols; ++c)
        {
            const int x = c * mCellWidth + std::min(c - 1, rw);
            painter.drawLine(x, 0, x, h);
        }
    }
}
