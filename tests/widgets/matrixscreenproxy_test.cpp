/*
 * Checks a grid picker that divides a screen into rows and columns and keeps one cell selected.
 * The tests configure it through its setters, select by writing its fields or sending mouse
 * presses, and read back the selection, the screen region computed from it and the number of
 * repaints. The application object must exist before the first widget. Each host is declared
 * before its picker, so the picker, a child on the stack, is destroyed first and the host never
 * tries to delete it.
 */
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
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
    // Cells are 1920 / 3 = 640 by 1080 / 3 = 360. Column 2 starts at 1280 and row 1 at 360; the
    // bezel moves both in by 10 and takes 20 off each dimension: 640 - 20 = 620, 360 - 20 = 340.
    EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(1290, 370, 620, 340));

    // fewer columns than the selection: the last column is taken
    matrix.SetCols(2);
    matrix.CalculateSelectedCellValues(x, y, w, h);
    // The limited column is also stored, not just used for the result: column 1 of 2 starts at
    // 960, plus the bezel 970.
    EXPECT_EQ(matrix.mSelectedCol, 1);
    EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(970, 370, 940, 340));
    // The plain cell offset without the bezel; the flag chooses the row: 1 * 1920 / 2 and 1 * 1080
    // / 3.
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
    // A pixel on a boundary still belongs to the cell before it: x 34 is column 0 and 35 column 1,
    // y 30 is row 0 and 31 row 1.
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
    // Seven presses from the table and the one outside.
    EXPECT_EQ(seen.down, 8);

    matrix.resetSelection();
    EXPECT_EQ(std::make_pair(matrix.mSelectedRow, matrix.mSelectedCol), std::make_pair(0, 0));
    EXPECT_FALSE(matrix.grab().isNull());
}

namespace
{
// Counts the paint events one widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++mPaints;
        // False passes the event on; true would swallow the paint and the picker would never be
        // drawn.
        return false;
    }
    int mPaints = 0;
};

// Several rounds: a widget that asks for its next paint while painting paints in each.
void SpinEvents()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}
} // namespace

TEST(MatrixScreenProxy, AShownPickerPaintsOnlyWhenSomethingChanges)
{
    EnsureWidgetApp();
    QWidget host;
    host.resize(260, 160);
    MatrixScreenProxy matrix(&host, QRect(10, 10, 240, 135));
    matrix.mScreenColor = Qt::black;
    matrix.mMatrixColor = QColor(205, 203, 254);
    matrix.SetSelectedCellColor(QColor(193, 235, 192));
    matrix.SetScreenSize(1920, 1080);
    matrix.SetRows(2);
    matrix.SetCols(2);
    host.show();
    SpinEvents();
    // Attached only after the first paints are done, so the next rounds count nothing but repaints
    // nobody asked for.
    PaintCounter counter(&matrix);

    SpinEvents();
    EXPECT_EQ(counter.mPaints, 0) << "the idle picker repainted";

    // The pending colour is on the screen at once, in the selected cell.
    const QColor pending(230, 245, 155);
    matrix.SetSelectedCellColor(pending);
    SpinEvents();
    EXPECT_EQ(counter.mPaints, 1);
    // The middle of cell (0, 0), which is still the selected one, in the host's coordinates
    // because the host's window is grabbed.
    const QPoint cell = matrix.mapTo(&host, QPoint(matrix.mCellWidth / 2, matrix.mCellHeight / 2));
    const QImage shown = host.screen()->grabWindow(host.winId()).toImage();
    // The grabbed image is in device pixels, so the point is scaled up to match.
    EXPECT_EQ(shown.pixelColor(cell * shown.devicePixelRatio()).name(), pending.name());

    // The entries build on each other: with 4 columns and 3 rows the cells are 60x45, so the press
    // at (100, 60) selects row 1, column 1, and the reset has something to undo.
    const struct
    {
        const char* mWhat;
        std::function<void()> mChange;
    } changes[] = {
        {"rows", [&] { matrix.SetRows(3); }},
        {"columns", [&] { matrix.SetCols(4); }},
        {"bezel", [&] { matrix.SetBezel(5); }},
        {"press", [&] { SendMouse(matrix, QEvent::MouseButtonPress, QPoint(100, 60)); }},
        {"reset", [&] { matrix.resetSelection(); }},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.mWhat);
        counter.mPaints = 0;
        c.mChange();
        SpinEvents();
        EXPECT_EQ(counter.mPaints, 1);
    }
}
