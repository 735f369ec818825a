#include <gtest/gtest.h>

#include <tuple>

#include "widgetapp.h"
#include "widgets/matrixscreenproxy.h"

TEST(MatrixScreenProxy, SelectedMonitorGivesItsRegionLessTheBezel)
{
    EnsureWidgetApp();
    QWidget host;
    MatrixScreenProxy matrix(&host, QRect(0, 0, 240, 135));
    matrix.SetScreenSize(1920, 1080);
    matrix.SetRows(3);
    matrix.SetCols(3);
    matrix.SetBezel(10);
    matrix.mSelectedRow = 1;
    matrix.mSelectedCol = 2;
    int x = 0, y = 0, w = 0, h = 0;
    matrix.CalculateSelectedCellValues(x, y, w, h);
    EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(1290, 370, 620, 340));

    // fewer columns than the selection: the last column is taken
    matrix.SetCols(2);
    matrix.CalculateSelectedCellValues(x, y, w, h);
    EXPECT_EQ(matrix.mSelectedCol, 1);
    EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(970, 370, 940, 340));
    EXPECT_EQ(matrix.recalcSelection(1920, false), 960);
    EXPECT_EQ(matrix.recalcSelection(1080, true), 360);
}

TEST(MatrixScreenProxy, PressSelectsTheCellUnderThePointer)
{
    EnsureWidgetApp();
    QWidget host;
    // 100 pixels, 3 columns: 33 each and one pixel left over for the first
    MatrixScreenProxy matrix(&host, QRect(0, 0, 100, 60));
    matrix.SetCols(3);
    matrix.SetRows(2);
    EXPECT_EQ(matrix.mCellWidth, 33);
    ProxySignals seen(&matrix);

    struct Case
    {
        QPoint p;
        int row, col;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0},   {{33, 10}, 0, 0}, {{34, 10}, 0, 0}, {{35, 10}, 0, 1},
        {{67, 31}, 1, 1}, {{68, 59}, 1, 2}, {{99, 30}, 0, 2},
    };
    for (const Case& c : cases)
    {
        SendMouse(matrix, QEvent::MouseButtonPress, c.p);
        EXPECT_EQ(std::make_pair(matrix.mSelectedRow, matrix.mSelectedCol),
                  std::make_pair(c.row, c.col))
            << c.p.x() << "," << c.p.y();
    }
    // outside the widget: the selection stays, the press is still reported
    SendMouse(matrix, QEvent::MouseButtonPress, QPoint(150, 10));
    EXPECT_EQ(std::make_pair(matrix.mSelectedRow, matrix.mSelectedCol), std::make_pair(0, 2));
    EXPECT_EQ(seen.down, 8);

    matrix.resetSelection();
    EXPECT_EQ(std::make_pair(matrix.mSelectedRow, matrix.mSelectedCol), std::make_pair(0, 0));
    EXPECT_FALSE(matrix.grab().isNull());
}
