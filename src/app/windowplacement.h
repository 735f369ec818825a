#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The room a window manager's frame takes around a window that has not been
// shown yet, whose own frame is not known: a title bar and borders, in
// layout pixels. Common title bars are 24 to 37 pixels at the desktop's own
// scale, and up to half as much again at a smaller factor of ours.
constexpr QSize kFrameAllowance(8, 48);

// The room the largest window a run shows takes on the screen, in layout
// pixels: the form (with the register panel and its grid in developer
// runs), the menu bar above it and the window manager's frame.
QSize WindowRoom(bool developer);

// Where a window of size (its frame included) goes when it was saved at
// saved. A window the screens show whole stays where it was. One partly
// off them (saved under another monitor layout, or on a screen whose
// factor changed) is moved onto the screen that shows most of it, just as
// far as it must, and one no screen shows at all goes to the default
// offset on the first screen (the primary); either way kept inside that
// screen, its top left corner first where the screen is too small.
QPoint PlaceOnScreens(const QPoint& saved, const QSize& size, const QList<QRect>& screens,
                      const QPoint& offset = QPoint(200, 200));

// The high-DPI factor of a screen whose own factor is own and whose
// available area is available device pixels, for a window of room layout
// pixels: its own where the window fits, else the largest that fits, in
// steps of an eighth (every eighth layout pixel on a device pixel's edge),
// but never below 1: the forms' texts are drawn for at least their own
// pixel sizes, and a screen too small for them keeps the window's top left
// in reach instead.
qreal ScaleThatFits(qreal own, const QSize& available, const QSize& room);

// A window as large as room, scaled by Qt's high-DPI factor of a small
// screen (1920 x 1080 at 200 %, 1366 x 768 at 150 %), would reach past the
// screen's edge, and a fixed window cannot be made smaller. Qt takes the
// factors only when the application object is made, and the screens are
// known only once one has opened the window system: this measures the
// screens of the application that exists and, where one's factor makes the
// window too large, sets QT_SCREEN_SCALE_FACTORS to the factor
// ScaleThatFits gives each screen (in place of QT_SCALE_FACTOR's, which Qt
// multiplies in), for the application to be made again. To be made after
// EnableHighDpiScaling. The application made again must end before the
// program's static objects do (Qt's font engines outlive the first): one
// held in main does.
class WindowScaleFit
{
public:
    explicit WindowScaleFit(const QSize& room);

    // Whether a screen's factor changed: the application is to be made
    // again, the first one gone.
    bool MustRemake() const { return !mFactors.isEmpty(); }

    // The scaling variables as they were, once the application object
    // exists: programs started from this one (a manual's viewer) keep the
    // user's scale.
    void RestoreEnvironment();

    // The factor set for each screen, in Qt's order of screens; empty when
    // every screen kept its own.
    const QList<qreal>& Factors() const { return mFactors; }

private:
    QList<qreal> mFactors;
    bool mScaleWasSet = false;
    QByteArray mScale;
    bool mScreensWereSet = false;
    QByteArray mScreens;
};
