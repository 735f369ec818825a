#include <gtest/gtest.h>

#include <memory>

#include "widgetapp.h"
#include "widgets/screenproxy.h"

namespace
{

// A 1920x1080 raster in a 240x135 box: one widget pixel is eight screen pixels.
class ScreenProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApp();
        mHost = std::make_unique<QWidget>();
        mHost->setGeometry(0, 0, 400, 300);
        mProxy = new ScreenProxy(mHost.get(), QRect(10, 20, 240, 135));
        mProxy->SetScreenSize(1920, 1080);
        mProxy->SetRoiGeometry(800, 400, 320, 160);
        mProxy->mInteractive = true;
    }

    QRect Roi() const { return mProxy->Roi(); }

    std::unique_ptr<QWidget> mHost;
    ScreenProxy* mProxy = nullptr;
};

QRect ScreenRect(int x, int y, int w, int h)
{
    return QRect(x, y, w, h);
}

} // namespace

TEST(ScreenProxyFit, RasterFitsTheBoxAndSetsTheScales)
{
    EnsureWidgetApp();
    struct Case
    {
        int w, h, boxW, boxH;
        QRect fitted;
    };
    const Case cases[] = {
        // the height fills: round(135 / 1200 * 1920) = 216, offset 12
        {1920, 1200, 240, 135, QRect(12, 0, 216, 135)},
        // the width fills: round(231 / 1920 * 1080) = 130, offset 2
        {1920, 1080, 231, 134, QRect(0, 2, 231, 130)},
        {720, 576, 240, 135, QRect(35, 0, 169, 135)},
    };
    for (const Case& c : cases)
    {
        QRect out;
        ScreenProxy::ScaleAspectToFit(c.w, c.h, c.boxW, c.boxH, out);
        EXPECT_EQ(out, c.fitted) << c.w << "x" << c.h;

        QWidget host;
        ScreenProxy proxy(&host, QRect(100, 50, c.boxW, c.boxH));
        proxy.SetScreenSize(c.w, c.h);
        EXPECT_EQ(proxy.geometry(), c.fitted.translated(100, 50)) << c.w << "x" << c.h;
    }

    QWidget host;
    ScreenProxy proxy(&host, QRect(0, 0, 240, 135));
    proxy.SetScreenSize(1920, 1200);
    proxy.SetRoiGeometry(0, 0, 1920, 1200);
    // 0.1125 each way: the whole raster is the whole widget
    EXPECT_EQ(proxy.GetRoiHit(QPoint(215, 134)), kRoiHit_BottomRight);
    EXPECT_EQ(proxy.GetRoiHit(QPoint(216, 134)), kRoiHit_None);
    // a size that is not positive changes neither the geometry nor the scales
    proxy.SetScreenSize(0, 1080);
    EXPECT_EQ(proxy.geometry(), QRect(12, 0, 216, 135));
    EXPECT_EQ(proxy.mScreenWidth, 0);
}

TEST_F(ScreenProxyTest, HitZonesByBandWidthAndFixedSizeHasOnlyTheInside)
{
    // region in widget pixels: 100, 50, 40 x 20; bands round(39/3) = 13 -> 6 and round(19/3) = 6
    struct Case
    {
        QPoint p;
        RoiHitType free;
        RoiHitType fixedSize;
    };
    const Case cases[] = {
        {{100, 50}, kRoiHit_TopLeft, kRoiHit_Inside},
        {{105, 60}, kRoiHit_Left, kRoiHit_Inside},
        {{106, 60}, kRoiHit_Inside, kRoiHit_Inside},
        {{120, 50}, kRoiHit_Top, kRoiHit_Inside},
        {{120, 69}, kRoiHit_Bottom, kRoiHit_Inside},
        {{139, 50}, kRoiHit_TopRight, kRoiHit_Inside},
        {{134, 60}, kRoiHit_Right, kRoiHit_Inside},
        {{100, 69}, kRoiHit_BottomLeft, kRoiHit_Inside},
        {{139, 69}, kRoiHit_BottomRight, kRoiHit_Inside},
        {{99, 60}, kRoiHit_None, kRoiHit_None},
        {{140, 60}, kRoiHit_None, kRoiHit_None},
        {{120, 70}, kRoiHit_None, kRoiHit_None},
    };
    mProxy->SetContrain(kRoiConstrain_Free);
    for (const Case& c : cases)
        EXPECT_EQ(mProxy->GetRoiHit(c.p), c.free) << c.p.x() << "," << c.p.y();
    mProxy->SetContrain(kRoiConstrain_FixedSize);
    for (const Case& c : cases)
        EXPECT_EQ(mProxy->GetRoiHit(c.p), c.fixedSize) << c.p.x() << "," << c.p.y();

    // a region 4 widget pixels wide keeps a one-pixel band on each side
    mProxy->SetContrain(kRoiConstrain_Free);
    mProxy->SetRoiGeometry(800, 400, 32, 160);
    EXPECT_EQ(mProxy->GetRoiHit(QPoint(100, 60)), kRoiHit_Left);
    EXPECT_EQ(mProxy->GetRoiHit(QPoint(101, 60)), kRoiHit_Inside);
    EXPECT_EQ(mProxy->GetRoiHit(QPoint(103, 60)), kRoiHit_Right);

    // before the panel sets a region nothing is hit
    ScreenProxy unset(mHost.get(), QRect(0, 0, 100, 100));
    EXPECT_EQ(unset.GetRoiHit(QPoint(0, 0)), kRoiHit_None);
}

TEST_F(ScreenProxyTest, FreeDragMovesOnlyTheGrabbedEdgesAndStopsAtTheLimits)
{
    mProxy->SetContrain(kRoiConstrain_Free);
    ProxySignals seen(mProxy);

    // the left edge, 5 widget pixels right: 40 screen pixels
    SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(101, 60));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(106, 60));
    EXPECT_EQ(Roi(), ScreenRect(840, 400, 280, 160));
    // past the right edge: 4 screen pixels remain
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(200, 60));
    EXPECT_EQ(Roi(), ScreenRect(1116, 400, 4, 160));
    // past the raster's left: stops at 0
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(-100, 60));
    EXPECT_EQ(Roi(), ScreenRect(0, 400, 1120, 160));
    SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(-100, 60));
    EXPECT_EQ(seen.down, 1);
    EXPECT_EQ(seen.up, 1);
    ASSERT_EQ(seen.changed, 3);
    // the signal's rectangle ends on the region's last pixel
    EXPECT_EQ(seen.last, QRect(QPoint(0, 400), QPoint(1119, 559)));

    // the bottom-right corner past the raster's end
    SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(139, 69));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(400, 400));
    EXPECT_EQ(Roi(), ScreenRect(0, 400, 1920, 680));
    SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(400, 400));

    // a move without a press changes nothing and reports nothing
    const int before = seen.changed;
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(10, 10));
    EXPECT_EQ(seen.changed, before);
}

TEST_F(ScreenProxyTest, FixedAspectDragKeepsTheRatioAgainstTheFixedCorner)
{
    struct Case
    {
        RoiHitType hit;
        int dx, dy;
        QRect expected;
    };
    // 1600x900 at (0, 0) on 1920x1080, ratio 16:9
    const Case cases[] = {
        // box 1760x900 is wider than 16:9: the height limits
        {kRoiHit_BottomRight, 160, 0, ScreenRect(0, 0, 1600, 900)},
        {kRoiHit_BottomRight, 160, 90, ScreenRect(0, 0, 1760, 990)},
        {kRoiHit_Right, 160, 0, ScreenRect(0, 0, 1760, 990)},
        {kRoiHit_Bottom, 0, 90, ScreenRect(0, 0, 1760, 990)},
        {kRoiHit_Right, -800, 0, ScreenRect(0, 0, 800, 450)},
        // the bottom edge stops at the raster: 1080 high, 1920 wide
        {kRoiHit_Bottom, 0, 500, ScreenRect(0, 0, 1920, 1080)},
        // fixed bottom right: the region grows up and left from it
        {kRoiHit_TopLeft, 160, 90, ScreenRect(160, 90, 1440, 810)},
        {kRoiHit_Left, 160, 0, ScreenRect(160, 90, 1440, 810)},
        {kRoiHit_TopRight, -160, 90, ScreenRect(0, 90, 1440, 810)},
        {kRoiHit_BottomLeft, 160, -90, ScreenRect(160, 0, 1440, 810)},
        {kRoiHit_Inside, 500, 500, ScreenRect(320, 180, 1600, 900)},
    };
    for (const Case& c : cases)
    {
        mProxy->SetRoiGeometry(0, 0, 1600, 900);
        mProxy->SetContrain(kRoiConstrain_FixedAspect, 16, 9);
        mProxy->ChangeRoiFixAspect(c.hit, c.dx, c.dy);
        EXPECT_EQ(Roi(), c.expected) << "hit " << c.hit << " by " << c.dx << "," << c.dy;
    }

    // a new ratio shrinks the region to fit it, top left fixed
    mProxy->SetRoiGeometry(100, 50, 1600, 900);
    mProxy->SetContrain(kRoiConstrain_FixedAspect, 720, 576);
    mProxy->ChangeRoiFixAspect(kRoiHit_Right, 0, 0);
    EXPECT_EQ(Roi(), ScreenRect(100, 50, 1125, 900));

    // no usable ratio (the region not set yet): a free drag
    mProxy->SetRoiGeometry(100, 50, 0, 0);
    mProxy->SetContrain(kRoiConstrain_FixedAspect);
    mProxy->ChangeRoiFixAspect(kRoiHit_Right, 40, 0);
    EXPECT_EQ(Roi(), ScreenRect(100, 50, 40, 0));
}

TEST_F(ScreenProxyTest, MoveOnlyDragStaysInsideTheRasterAndShiftKeepsTheShape)
{
    mProxy->SetContrain(kRoiConstrain_FixedSize);
    // the region's left edge is no edge in this mode: the whole region moves
    SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(100, 50));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(110, 45));
    EXPECT_EQ(Roi(), ScreenRect(880, 360, 320, 160));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(400, -100));
    EXPECT_EQ(Roi(), ScreenRect(1600, 0, 320, 160));
    SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(400, -100));

    // Shift at the press: the bands return and the drag keeps 2:1
    mProxy->SetRoiGeometry(800, 400, 320, 160);
    SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(139, 69), Qt::ShiftModifier);
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(159, 69));
    // 480x160 is wider than 2:1: the height limits
    EXPECT_EQ(Roi(), ScreenRect(800, 400, 320, 160));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(159, 79));
    EXPECT_EQ(Roi(), ScreenRect(800, 400, 480, 240));
    SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(159, 79));
    // after the release the region can only be moved again
    EXPECT_EQ(mProxy->GetRoiHit(QPoint(100, 50)), kRoiHit_Inside);
}

TEST_F(ScreenProxyTest, AltRebasesTheDragToOneScreenPixelPerWidgetPixel)
{
    mProxy->SetContrain(kRoiConstrain_Free);
    ProxySignals seen(mProxy);
    SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(120, 60));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(130, 60));
    EXPECT_EQ(Roi().x(), 880);

    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(seen.changed, 2);
    EXPECT_EQ(Roi().x(), 880);
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(135, 62));
    EXPECT_EQ(Roi().topLeft(), QPoint(885, 402));

    SendKey(*mProxy, QEvent::KeyRelease, Qt::Key_Alt);
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(136, 62));
    EXPECT_EQ(Roi().topLeft(), QPoint(893, 402));
    SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(136, 62));
    EXPECT_EQ(Roi().size(), QSize(320, 160));
}

TEST_F(ScreenProxyTest, ArrowsMoveOnePixelInsideTheRasterInAnyMode)
{
    ProxySignals seen(mProxy);
    mProxy->SetContrain(kRoiConstrain_None);

    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Right);
    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(Roi().topLeft(), QPoint(801, 401));
    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Left);
    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(Roi().topLeft(), QPoint(800, 400));

    // at the raster's edge the region stays but the change is still reported
    mProxy->SetRoiGeometry(0, 0, 320, 160);
    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Left);
    SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(Roi().topLeft(), QPoint(0, 0));
    EXPECT_EQ(seen.changed, 6);

    // no dragging in this mode: a press reports, a move and a release do not
    SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(10, 10));
    SendMouse(*mProxy, QEvent::MouseMove, QPoint(30, 30));
    SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(30, 30));
    EXPECT_EQ(seen.down, 1);
    EXPECT_EQ(seen.up, 0);
    EXPECT_EQ(Roi().topLeft(), QPoint(0, 0));

    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        SendKey(*mProxy, QEvent::KeyPress, key);
    EXPECT_EQ(seen.done, 3);
}

TEST_F(ScreenProxyTest, OfflineOrDisplayOnlyIgnoresMouseAndKeys)
{
    mProxy->SetContrain(kRoiConstrain_Free);
    ProxySignals seen(mProxy);

    for (bool offline : {true, false})
    {
        mProxy->SetOnlineState(!offline);
        mProxy->mInteractive = offline;
        SendMouse(*mProxy, QEvent::MouseButtonPress, QPoint(120, 60));
        SendMouse(*mProxy, QEvent::MouseMove, QPoint(140, 60));
        SendMouse(*mProxy, QEvent::MouseButtonRelease, QPoint(140, 60));
        SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Right);
        SendKey(*mProxy, QEvent::KeyPress, Qt::Key_Escape);
    }
    EXPECT_EQ(Roi(), ScreenRect(800, 400, 320, 160));
    EXPECT_EQ(seen.changed, 0);
    EXPECT_EQ(seen.down, 0);
    EXPECT_EQ(seen.done, 0);

    // paints with and without a signal (the offline picture is the outline only)
    mProxy->SetOnlineState(false);
    EXPECT_FALSE(mProxy->grab().isNull());
    mProxy->SetOnlineState(true);
    EXPECT_FALSE(mProxy->grab().isNull());
}

TEST_F(ScreenProxyTest, ValidatorsKeepTheRegionInsideTheRaster)
{
    mProxy->SetRoiGeometry(600, 300, 720, 480);
    EXPECT_EQ(mProxy->ValidateRoiX(1500), 1200);
    EXPECT_EQ(mProxy->ValidateRoiX(-3), 0);
    EXPECT_EQ(mProxy->ValidateRoiY(900), 600);
    EXPECT_EQ(mProxy->ValidateRoiW(1900), 1320);
    EXPECT_EQ(mProxy->ValidateRoiW(1), 4);
    EXPECT_EQ(mProxy->ValidateRoiH(1000), 780);
    // a region larger than the raster gives offset 0, not a negative one
    mProxy->SetRoiGeometry(0, 0, 2000, 480);
    EXPECT_EQ(mProxy->ValidateRoiX(10), 0);
}
