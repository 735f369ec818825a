/*
 * Draws a raster scaled into the widget with a region on it, and lets mouse and keys move or
 * resize that region. The region is held in raster pixels; WidgetRoi scales it for the paint and
 * the hit test, and mouse distances are divided by the same scales on the way in. A press stores
 * the region's edges, the pointer position and the part that was hit, and every later move works
 * out the region afresh from that start, so rounding does not add up. User changes are announced
 * with RoiChanged, while the setters only store and repaint.
 */
#include "widgets/screenproxy.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "widgets/scanhelpers.h"

namespace
{

// Pixels round half away from zero (2.5 gives 3, -2.5 gives -3).
int RoundPixel(double value)
{
    return int(std::lround(value));
}

Qt::CursorShape CursorFor(RoiHitType hit, bool dragging)
{
    switch (hit)
    {
    case kRoiHit_Left:
    case kRoiHit_Right:
        return Qt::SizeHorCursor;
    case kRoiHit_Top:
    case kRoiHit_Bottom:
        return Qt::SizeVerCursor;
    case kRoiHit_TopLeft:
    case kRoiHit_BottomRight:
        return Qt::SizeFDiagCursor;
    case kRoiHit_TopRight:
    case kRoiHit_BottomLeft:
        return Qt::SizeBDiagCursor;
    case kRoiHit_Inside:
        return dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    case kRoiHit_None:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

ScreenProxy::ScreenProxy(QWidget* parent, const QRect& geometry)
    : QWidget(parent), mBaseGeometry(geometry), mFont(font())
{
    setGeometry(geometry);
    // Without tracking, moves would arrive only while a button is held, and the cursor could not
    // follow the pointer over the edges.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    mPen.setWidth(0);
    mPen.setStyle(Qt::SolidLine);
    mPen.setCapStyle(Qt::FlatCap);
    mPen.setJoinStyle(Qt::MiterJoin);
    mBrush.setStyle(Qt::SolidPattern);
    mFont.setPointSize(11);
}

void ScreenProxy::SetScreenSize(int w, int h)
{
    mScreenWidth = w;
    mScreenHeight = h;
    // The size is stored even when it is not positive, but the scales and the widget's place then
    // stay as they were, which also avoids dividing by 0 below.
    if (w <= 0 || h <= 0)
        return;
    QRect fitted;
    // The fit starts from the constructor's rectangle, not the current one, so repeated calls do
    // not shrink the widget step by step.
    ScaleAspectToFit(w, h, mBaseGeometry.width(), mBaseGeometry.height(), fitted);
    // Each axis has its own scale, taken from the rounded size, so the raster fills the widget
    // exactly: 1920 x 1080 in a 400 x 300 box gives 400 x 225 and 400 / 1920 for x.
    mScaleX = double(fitted.width()) / w;
    mScaleY = double(fitted.height()) / h;
    setGeometry(fitted.translated(mBaseGeometry.topLeft()));
    update();
}

// The leading :: in the body picks the free function; without it this method would call itself
// without end.
void ScreenProxy::ScaleAspectToFit(int w, int h, int boxW, int boxH, QRect& out)
{
    ::ScaleAspectToFit(w, h, boxW, boxH, out);
}

// The values are taken unclipped and RoiChanged is not sent, so a slot on that signal may call
// this without starting a loop.
void ScreenProxy::SetRoiGeometry(int x, int y, int w, int h)
{
    mRoiX = x;
    mRoiY = y;
    mRoiWidth = w;
    mRoiHeight = h;
    update();
}

void ScreenProxy::SetContrain(RoiConstrain mode, int aspectW, int aspectH)
{
    mConstrain = mode;
    mDragMode = mode;
    if (mode == kRoiConstrain_FixedAspect && aspectW != 0 && aspectH != 0)
    {
        mAspectW = aspectW;
        mAspectH = aspectH;
    }
    else
    {
        // The ratio is read from the region as it is now, so set the region before the mode. A
        // region of 400 x 300 stores 400:300.
        mAspectW = mRoiWidth;
        mAspectH = mRoiHeight;
    }
    mDragAspectW = mAspectW;
    mDragAspectH = mAspectH;
}

RoiConstrain ScreenProxy::GetContrain(int* aspectW, int* aspectH) const
{
    if (aspectW)
        *aspectW = mAspectW;
    if (aspectH)
        *aspectH = mAspectH;
    return mConstrain;
}

// Runs a whole drag in one call by making the current region the drag start. For a 400 x 300
// region at 16:9, (kRoiHit_Right, 0, 0) keeps the width and cuts the height to 225.
void ScreenProxy::ChangeRoiFixAspect(RoiHitType hit, int dx, int dy)
{
    mDragStart = {mRoiX, mRoiY, mRoiX + mRoiWidth, mRoiY + mRoiHeight};
    mDragAspectW = mAspectW;
    mDragAspectH = mAspectH;
    DragRoiFixAspect(hit, dx, dy);
}

void ScreenProxy::SetOnlineState(bool online)
{
    if (online == mOnline)
        return;
    mOnline = online;
    update();
}

int ScreenProxy::ValidateRoiX(int x) const
{
    // The 0 is applied last, so a region wider than the raster starts at its left edge. The result
    // depends on the current width, as ValidateRoiW's does on the current x, so the order in which
    // they are applied matters.
    return std::max(std::min(x, mScreenWidth - mRoiWidth), 0);
}

int ScreenProxy::ValidateRoiY(int y) const
{
    return std::max(std::min(y, mScreenHeight - mRoiHeight), 0);
}

int ScreenProxy::ValidateRoiW(int w) const
{
    // The minimum of 4 is applied last and wins over the space that is left.
    return std::max(std::min(w, mScreenWidth - mRoiX), 4);
}

int ScreenProxy::ValidateRoiH(int h) const
{
    return std::max(std::min(h, mScreenHeight - mRoiY), 4);
}

QRect ScreenProxy::WidgetRoi() const
{
    return QRect(RoundPixel(mRoiX * mScaleX), RoundPixel(mRoiY * mScaleY),
                 RoundPixel(mRoiWidth * mScaleX), RoundPixel(mRoiHeight * mScaleY));
}

RoiHitType ScreenProxy::GetRoiHit(QPoint p) const
{
    const QRect roi = WidgetRoi();
    const int left = roi.x();
    const int top = roi.y();
    const int right = left + roi.width() - 1;
    const int bottom = top + roi.height() - 1;

    int bandX = 0;
    int bandY = 0;
    if (mDragMode != kRoiConstrain_FixedSize)
    {
        // The grab bands are a third of the region, from 1 to 6 widget pixels, so a small region
        // keeps an inside to move it by: a height of 10 gives 3 rows for the top, 4 inside and 3
        // for the bottom. With kRoiConstrain_FixedSize the bands stay 0 and every point in the
        // region counts as inside.
        bandX = std::clamp(RoundPixel((roi.width() - 1) / 3.0), 1, 6);
        bandY = std::clamp(RoundPixel((roi.height() - 1) / 3.0), 1, 6);
    }

    // A region without width or height has its right or bottom before its left or top, so it is
    // never hit.
    if (p.x() < left || p.x() > right || p.y() < top || p.y() > bottom)
        return kRoiHit_None;
    const bool nearTop = p.y() < top + bandY;
    const bool nearBottom = p.y() > bottom - bandY;
    if (p.x() < left + bandX)
        return nearTop ? kRoiHit_TopLeft : nearBottom ? kRoiHit_BottomLeft : kRoiHit_Left;
    if (p.x() > right - bandX)
        return nearTop ? kRoiHit_TopRight : nearBottom ? kRoiHit_BottomRight : kRoiHit_Right;
    return nearTop ? kRoiHit_Top : nearBottom ? kRoiHit_Bottom : kRoiHit_Inside;
}

void ScreenProxy::SetHitTypeCursor(RoiHitType hit)
{
    setCursor(CursorFor(hit, mDragging));
}

int ScreenProxy::NewLeft(int d) const
{
    const int right = mRoiX + mRoiWidth;
    // With the right edge at 300, a left edge dragged to 350 stops at 296. The right edge is read
    // from the current region, which a left drag leaves in place.
    const int left = mDragStart.left + d + 4 <= right ? mDragStart.left + d : right - 4;
    return std::max(left, 0);
}

int ScreenProxy::NewTop(int d) const
{
    const int bottom = mRoiY + mRoiHeight;
    const int top = mDragStart.top + d + 4 <= bottom ? mDragStart.top + d : bottom - 4;
    return std::max(top, 0);
}

int ScreenProxy::NewRight(int d) const
{
    const int right = mDragStart.right + d - 4 >= mRoiX ? mDragStart.right + d : mRoiX + 4;
    return std::min(right, mScreenWidth);
}

int ScreenProxy::NewBottom(int d) const
{
    const int bottom = mDragStart.bottom + d - 4 >= mRoiY ? mDragStart.bottom + d : mRoiY + 4;
    return std::min(bottom, mScreenHeight);
}

void ScreenProxy::MoveFromDragStart(int dx, int dy)
{
    const int w = mDragStart.right - mDragStart.left;
    const int h = mDragStart.bottom - mDragStart.top;
    // The size comes from the drag start and only the position is limited, so pushing against the
    // raster's edge does not squeeze the region.
    mRoiX = std::max(std::min(mDragStart.left + dx, mScreenWidth - w), 0);
    mRoiY = std::max(std::min(mDragStart.top + dy, mScreenHeight - h), 0);
    mRoiWidth = w;
    mRoiHeight = h;
}

void ScreenProxy::DragRoi(RoiHitType hit, int dx, int dy)
{
    if (hit == kRoiHit_None)
        return;
    if (hit == kRoiHit_Inside)
    {
        MoveFromDragStart(dx, dy);
        update();
        return;
    }
    // A corner sets one flag for each axis, an edge only one; edges without a flag keep their
    // place from the drag start.
    const bool left = hit == kRoiHit_Left || hit == kRoiHit_TopLeft || hit == kRoiHit_BottomLeft;
    const bool right =
        hit == kRoiHit_Right || hit == kRoiHit_TopRight || hit == kRoiHit_BottomRight;
    const bool top = hit == kRoiHit_Top || hit == kRoiHit_TopLeft || hit == kRoiHit_TopRight;
    const bool bottom =
        hit == kRoiHit_Bottom || hit == kRoiHit_BottomLeft || hit == kRoiHit_BottomRight;

    // Both new edges come from the region as it stood before this step.
    Edges edges = mDragStart;
    if (left)
        edges.left = NewLeft(dx);
    if (right)
        edges.right = NewRight(dx);
    if (top)
        edges.top = NewTop(dy);
    if (bottom)
        edges.bottom = NewBottom(dy);
    mRoiX = edges.left;
    mRoiY = edges.top;
    mRoiWidth = edges.right - edges.left;
    mRoiHeight = edges.bottom - edges.top;
    update();
}

// Moves the dragged edges as a free drag would, then puts the largest rectangle of the kept ratio
// into the resulting box, held at the edges that do not move.
void ScreenProxy::DragRoiFixAspect(RoiHitType hit, int dx, int dy)
{
    if (hit == kRoiHit_None)
        return;
    if (hit == kRoiHit_Inside)
    {
        MoveFromDragStart(dx, dy);
        update();
        return;
    }
    // A ratio with a term below 1 (no region yet) cannot be kept.
    if (mDragAspectW < 1 || mDragAspectH < 1)
    {
        DragRoi(hit, dx, dy);
        return;
    }
    const double a = double(mDragAspectW) / mDragAspectH;
    const Edges s = mDragStart;
    bool fixedRight = false;
    bool fixedBottom = false;
    int left = s.left;
    int top = s.top;
    int right = s.right;
    int bottom = s.bottom;
    switch (hit)
    {
    case kRoiHit_Left:
        left = NewLeft(dx);
        // An edge drag changes one axis only, so the other is derived from the ratio: at 16:9 a dx
        // of 160 gives 90. Otherwise the unchanged side would limit the fit and the region could
        // not grow.
        top = NewTop(RoundPixel(dx / a));
        fixedRight = fixedBottom = true;
        break;
    case kRoiHit_Top:
        left = NewLeft(RoundPixel(dy * a));
        top = NewTop(dy);
        fixedRight = fixedBottom = true;
        break;
    case kRoiHit_TopLeft:
        left = NewLeft(dx);
        top = NewTop(dy);
        fixedRight = fixedBottom = true;
        break;
    case kRoiHit_Right:
        right = NewRight(dx);
        bottom = NewBottom(RoundPixel(dx / a));
        break;
    case kRoiHit_Bottom:
        right = NewRight(RoundPixel(dy * a));
        bottom = NewBottom(dy);
        break;
    case kRoiHit_BottomRight:
        right = NewRight(dx);
        bottom = NewBottom(dy);
        break;
    case kRoiHit_TopRight:
        right = NewRight(dx);
        top = NewTop(dy);
        fixedBottom = true;
        break;
    case kRoiHit_BottomLeft:
        left = NewLeft(dx);
        bottom = NewBottom(dy);
        fixedRight = true;
        break;
    default:
        return;
    }

    const int boxW = right - left;
    const int boxH = bottom - top;
    int width = boxW;
    int height = boxH;
    // The box is too wide for the ratio, so its height decides. Dragging the corner of a 400 x 225
    // region at 16:9 by (100, 0) gives a 500 x 225 box and the region stays 400 x 225; by (160,
    // 90) it becomes 560 x 315. The test on boxH keeps the division from meeting 0.
    if (boxH > 0 && double(boxW) / boxH > a)
        width = RoundPixel(double(boxH) / mDragAspectH * mDragAspectW);
    else
        height = RoundPixel(double(boxW) / mDragAspectW * mDragAspectH);

    // The position is counted back from the fixed edge with the fitted size, since the fitted
    // rectangle may be smaller than the box and left or top would then shift the fixed edge.
    mRoiX = fixedRight ? s.right - width : s.left;
    mRoiY = fixedBottom ? s.bottom - height : s.top;
    mRoiWidth = width;
    mRoiHeight = height;
    update();
}

bool ScreenProxy::DragsAllowed() const
{
    return mInteractive && mOnline && mConstrain != kRoiConstrain_None;
}

void ScreenProxy::mousePressEvent(QMouseEvent* event)
{
    if (!mInteractive || !mOnline)
        return;
    if (mConstrain == kRoiConstrain_None)
    {
        emit MouseDown();
        return;
    }
    // The drag has its own mode and ratio, so that Shift can change them for one drag without
    // touching the stored ones. They are set before GetRoiHit, which reads mDragMode.
    mDragMode = mConstrain;
    if (mConstrain == kRoiConstrain_FixedAspect)
    {
        mDragAspectW = mAspectW;
        mDragAspectH = mAspectH;
    }
    else if (event->modifiers() & Qt::ShiftModifier)
    {
        // Shift makes this one drag keep the region's current shape.
        mDragAspectW = mRoiWidth;
        mDragAspectH = mRoiHeight;
        mDragMode = kRoiConstrain_FixedAspect;
    }
    mDragging = true;
    // Global positions keep the distance right even if the widget itself is moved during the drag.
    mPressGlobalPos = event->globalPos();
    mLastGlobalPos = mPressGlobalPos;
    mDragHit = GetRoiHit(event->pos());
    StartDragFromHere();
    SetHitTypeCursor(mDragHit);
    // Sent once the drag is fully set up, so a slot that changes the mode or the region is not
    // overwritten by the lines above.
    emit MouseDown();
}

void ScreenProxy::mouseMoveEvent(QMouseEvent* event)
{
    if (!DragsAllowed())
    {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QPoint global = event->globalPos();
    // The distance is the whole way from the press, not from the last move. At a scale of 0.25, 10
    // widget pixels move the region by 40 raster pixels; in fine mode by 10.
    int dx = global.x() - mPressGlobalPos.x();
    int dy = global.y() - mPressGlobalPos.y();
    if (!mFineAdjust)
    {
        dx = RoundPixel(dx / mScaleX);
        dy = RoundPixel(dy / mScaleY);
    }
    mLastGlobalPos = global;
    // During a drag the cursor stays with the part that was grabbed, even when the pointer runs
    // ahead of a limited edge.
    SetHitTypeCursor(mDragging ? mDragHit : GetRoiHit(event->pos()));
    if (!mDragging)
        return;
    if (mDragMode == kRoiConstrain_FixedAspect)
        DragRoiFixAspect(mDragHit, dx, dy);
    else
        DragRoi(mDragHit, dx, dy);
    emit RoiChanged(Roi());
}

void ScreenProxy::mouseReleaseEvent(QMouseEvent* event)
{
    if (!DragsAllowed())
        return;
    emit MouseUp();
    // Cleared before the cursor is set, so that the closed hand opens again.
    mDragging = false;
    // Ends a ratio that Shift set for this drag only.
    mDragMode = mConstrain;
    mDragAspectW = mAspectW;
    mDragAspectH = mAspectH;
    SetHitTypeCursor(mDragHit == kRoiHit_Inside ? kRoiHit_Inside : GetRoiHit(event->pos()));
}

void ScreenProxy::StartDragFromHere()
{
    mDragStart = {mRoiX, mRoiY, mRoiX + mRoiWidth, mRoiY + mRoiHeight};
}

void ScreenProxy::ReBaseDrag(bool fineAdjust)
{
    // The drag goes on from where the region and the pointer are, at the new speed.
    mFineAdjust = fineAdjust;
    // Without a new start the whole distance would be counted again at the other speed: 40 widget
    // pixels at a scale of 0.25 are 160 raster pixels, and pressing Alt would make them 40 and the
    // region would jump back by 120.
    mPressGlobalPos = mLastGlobalPos;
    StartDragFromHere();
    emit RoiChanged(Roi());
}

void ScreenProxy::MoveBy(int dx, int dy)
{
    mRoiX = std::max(std::min(mRoiX + dx, mScreenWidth - mRoiWidth), 0);
    mRoiY = std::max(std::min(mRoiY + dy, mScreenHeight - mRoiHeight), 0);
    update();
    emit RoiChanged(Roi());
}

void ScreenProxy::keyPressEvent(QKeyEvent* event)
{
    // The mode is not tested here, so the arrow keys move the region even with kRoiConstrain_None.
    if (!mInteractive || !mOnline)
    {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key())
    {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Escape and Enter do the same; the region is not put back to an earlier place.
        emit Done();
        break;
    case Qt::Key_Left:
        MoveBy(-1, 0);
        break;
    case Qt::Key_Right:
        MoveBy(1, 0);
        break;
    case Qt::Key_Up:
        MoveBy(0, -1);
        break;
    case Qt::Key_Down:
        MoveBy(0, 1);
        break;
    case Qt::Key_Alt:
        ReBaseDrag(true);
        break;
    default:
        // Keys not used here go to the base class, which lets them pass on to the parent.
        QWidget::keyPressEvent(event);
        break;
    }
}

void ScreenProxy::keyReleaseEvent(QKeyEvent* event)
{
    if (mInteractive && mOnline && event->key() == Qt::Key_Alt)
    {
        ReBaseDrag(false);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ScreenProxy::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(mFont);
    QPen pen = mPen;
    QBrush brush = mBrush;

    pen.setColor(mFrameColor);
    // Offline, the fill and the texts are fully transparent and the region is skipped, so only the
    // frame shows.
    brush.setColor(mOnline ? mScreenColor : QColor(0, 0, 0, 0));
    painter.setPen(pen);
    painter.setBrush(brush);
    // The pen's outline adds a pixel to the right and bottom, so 1 is taken off to keep the frame
    // inside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);

    const QRect roi = WidgetRoi();
    if (mOnline)
    {
        brush.setColor(mRoiColor);
        painter.setBrush(brush);
        painter.drawRect(roi.x(), roi.y(), roi.width() - 1, roi.height() - 1);
    }

    const QFontMetrics metrics(font());
    const QColor clear(0, 0, 0, 0);

    const QString screenText = QStringLiteral("%1x%2").arg(mScreenWidth).arg(mScreenHeight);
    pen.setColor(mOnline ? mScreenTextColor : clear);
    painter.setPen(pen);
    painter.drawText(QRect(0, 0, width(), metrics.boundingRect(screenText).height()),
                     Qt::AlignHCenter | Qt::AlignTop, screenText);

    const QString roiText = QStringLiteral("%1x%2").arg(mRoiWidth).arg(mRoiHeight);
    const QRect bounds = metrics.boundingRect(roiText);
    const int tw = bounds.width() - 4;
    const int th = bounds.height();
    const int cw = RoundPixel(mScreenWidth * mScaleX);
    const int ch = RoundPixel(mScreenHeight * mScaleY);
    // The region's size is written at its lower edge when it fits inside, else just below: a
    // region from 100 with height 50 and a text height of 16 gives 134.
    int y = tw <= roi.width() && th <= roi.height() ? roi.y() + roi.height() - th
                                                    : roi.y() + roi.height();
    // Keeps the text one text height below the top, where the raster size stands, and above the
    // raster's bottom; the lower limit wins when both cannot hold.
    y = std::min(std::max(y, th), ch - th);
    int x = std::max(roi.x() + (roi.width() - tw) / 2, 0);
    if (x + tw > cw)
        x = cw - tw;
    pen.setColor(mOnline ? mRoiTextColor : clear);
    painter.setPen(pen);
    // The box is a little narrower than the text: centred on it, the text
    // may run over its edges but is never cut.
    painter.drawText(QRect(x, y, tw, th), Qt::AlignCenter | Qt::TextDontClip, roiText);
}
