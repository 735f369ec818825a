#pragma once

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

// The size at which a form of size form, below a menu bar menuHeight tall,
// is shown on a screen whose available area is available (layout pixels):
// the form's own where the window holds it; else that of a view the form
// scrolls in, as large as the screen leaves once the window manager's frame
// is allowed for and no larger than the form with the scroll bars (extent
// scrollBar) it then needs. Scaling stops at 1 (ScaleThatFits): a developer
// run's register panel on an 800 x 600 screen is kept in reach so.
QSize FormViewSize(const QSize& form, int menuHeight, const QSize& available, int scrollBar);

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
// screen's edge, and a fixed window cannot be made smaller. Qt knows the
// screens and their factors only once the application object has opened the
// window system: this measures the screens of the application that exists
// and, where one's factor makes the window too large, gives every screen the
// factor ScaleThatFits gives it (in place of QT_SCALE_FACTOR's, which Qt
// multiplies in), in that same application. To be called after
// EnableHighDpiScaling, once the application exists and before any window
// does: a window keeps the factor it was made at. The environment is left as
// the user set it, for the programs this one starts (a manual's viewer).
// Returns the factor set for each screen, in Qt's order of screens; empty
// when every screen kept its own.
QList<qreal> ScaleScreensToFit(const QSize& room);
