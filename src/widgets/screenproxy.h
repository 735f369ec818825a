#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QWidget>

// How a region picker lets the user change its region.
enum RoiConstrain : int
{
    kRoiConstrain_None = 0,        // no dragging; presses only report MouseDown
    kRoiConstrain_Free = 1,        // edges and corners resize freely, the inside moves
    kRoiConstrain_FixedAspect = 2, // resizing keeps the stored width:height ratio
    kRoiConstrain_FixedSize = 3,   // the region can only be moved
};

// The part of the region under a point.
enum RoiHitType : int
{
    kRoiHit_None = 0,
    kRoiHit_Left = 1,
    kRoiHit_Top = 2,
    kRoiHit_Bottom = 3,
    kRoiHit_Right = 4,
    kRoiHit_TopLeft = 5,
    kRoiHit_TopRight = 6,
    kRoiHit_BottomLeft = 7,
    kRoiHit_BottomRight = 8,
    kRoiHit_Inside = 9,
};

// A video raster ("the screen") drawn to fit the widget, with a region of
// interest on it that the user moves and resizes with the mouse and the arrow
// keys. Coordinates in and out are screen pixels of the raster; the widget
// converts to and from its own pixels. Alt held makes one widget pixel one
// screen pixel, for fine placing.
class ScreenProxy : public QWidget
{
    Q_OBJECT

public:
    ScreenProxy(QWidget* parent, const QRect& geometry);

    // Stores the raster size; for a positive size fits the raster into the
    // constructor's rectangle and moves the widget there.
    void SetScreenSize(int w, int h);
    // The largest w:h rectangle centred in a boxW x boxH box at the origin.
    static void ScaleAspectToFit(int w, int h, int boxW, int boxH, QRect& out);

    void SetRoiGeometry(int x, int y, int w, int h);
    // The mode and, for kRoiConstrain_FixedAspect with both terms non-zero,
    // the ratio; any other call takes the region's current ratio.
    void SetContrain(RoiConstrain mode, int aspectW = 0, int aspectH = 0);
    RoiConstrain GetContrain(int* aspectW = nullptr, int* aspectH = nullptr) const;
    // Drags an edge from the current region keeping the stored ratio;
    // (kRoiHit_Right, 0, 0) shrinks the region to the ratio, top left fixed.
    void ChangeRoiFixAspect(RoiHitType hit, int dx, int dy);
    void SetOnlineState(bool online);

    // A value for the region kept inside the raster.
    int ValidateRoiX(int x) const;
    int ValidateRoiY(int y) const;
    int ValidateRoiW(int w) const;
    int ValidateRoiH(int h) const;

    RoiHitType GetRoiHit(QPoint p) const;
    void SetHitTypeCursor(RoiHitType hit);
    // Move the dragged edges by (dx, dy) screen pixels from the drag start.
    void DragRoi(RoiHitType hit, int dx, int dy);
    void DragRoiFixAspect(RoiHitType hit, int dx, int dy);

    // The region as a rectangle of screen pixels.
    QRect Roi() const { return QRect(mRoiX, mRoiY, mRoiWidth, mRoiHeight); }

    int mScreenWidth = -1;
    int mScreenHeight = -1;
    int mRoiX = -1;
    int mRoiY = -1;
    int mRoiWidth = -1;
    int mRoiHeight = -1;
    bool mOnline = true;
    bool mInteractive = false;
    QColor mScreenColor;
    QColor mScreenTextColor;
    QColor mRoiColor;
    QColor mRoiTextColor;
    QColor mFrameColor;

signals:
    void MouseDown();
    void MouseUp();
    void RoiChanged(const QRect& rect);
    void Done();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The region in widget pixels, as the hit test and the paint see it.
    QRect WidgetRoi() const;

    QRect mBaseGeometry;
    double mScaleX = 1.0;
    double mScaleY = 1.0;
    QPen mPen;
    QBrush mBrush;
    QFont mFont;

private:
    struct Edges
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    bool DragsAllowed() const;
    void StartDragFromHere();
    void ReBaseDrag(bool fineAdjust);
    void MoveBy(int dx, int dy);
    // The edge rules every drag shares: a dragged edge stays 4 pixels from
    // its opposite edge and inside the raster.
    int NewLeft(int d) const;
    int NewTop(int d) const;
    int NewRight(int d) const;
    int NewBottom(int d) const;
    void MoveFromDragStart(int dx, int dy);

    RoiConstrain mConstrain = kRoiConstrain_None;
    int mAspectW = 0;
    int mAspectH = 0;
    RoiConstrain mDragMode = kRoiConstrain_None;
    int mDragAspectW = 0;
    int mDragAspectH = 0;
    bool mDragging = false;
    bool mFineAdjust = false;
    RoiHitType mDragHit = kRoiHit_None;
    QPoint mPressGlobalPos;
    QPoint mLastGlobalPos;
    Edges mDragStart;
};
