#pragma once

#include <QColor>
#include <QPen>

#include "widgets/screenproxy.h"

// The picker of a video wall: the raster divided into rows by columns of
// equal monitors, each losing a bezel on every side; a press selects the
// monitor under the pointer. It paints and handles presses itself; the raster
// size, the scales and the fit come from ScreenProxy. Every change repaints it;
// a shown picker left alone paints nothing.
class MatrixScreenProxy : public ScreenProxy
{
    Q_OBJECT

public:
    MatrixScreenProxy(QWidget* parent, const QRect& geometry);

    void SetRows(int rows);
    void SetCols(int cols);
    void SetBezel(int bezel);
    // The selected cell's fill: one colour while a pick waits to be applied, another once it is.
    void SetSelectedCellColor(const QColor& color);
    const QColor& SelectedCellColor() const { return mSelectedCellColor; }
    // Cell sizes from the widget's size again, and cell (0, 0) selected.
    void resetSelection();
    // The size of one monitor along rows or columns (integer division).
    int recalcSelection(int value, bool byRows) const;
    // The selected monitor's picture as a region in screen pixels.
    void CalculateSelectedCellValues(int& x, int& y, int& w, int& h);

    int mRows = 1;
    int mCols = 1;
    int mBezel = 0;
    int mSelectedRow = 0;
    int mSelectedCol = 0;
    int mCellWidth = 0;
    int mCellHeight = 0;
    QColor mMatrixColor;
    QPen mGridPen;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The first (size modulo count) cells are one pixel larger; the cell a
    // widget coordinate falls in, counted from 0.
    static int CellAt(int pos, int cellSize, int remainder);

    QColor mSelectedCellColor;
};
