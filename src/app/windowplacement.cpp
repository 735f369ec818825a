#include "app/windowplacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
// Qt's own setters of the high-DPI factors (Qt5::GuiPrivate).
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace
{
// The forms' sizes as the window gives them: the user layout, and the
// developer's with the register panel below and its grid beside it.
constexpr QSize kUserForm(709, 537);
constexpr QSize kDeveloperForm(1170, 667);
// The menu bar above the form, at the layout's 13-pixel menu font.
constexpr int kMenuBarHeight = 24;

qint64 Area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}
} // namespace

QSize WindowRoom(bool developer)
{
    const QSize form = developer ? kDeveloperForm : kUserForm;
    return QSize(form.width(), form.height() + kMenuBarHeight) + kFrameAllowance;
}

QSize FormViewSize(const QSize& form, int menuHeight, const QSize& available, int scrollBar)
{
    if (form.width() <= available.width() && form.height() + menuHeight <= available.height())
        return form;
    const QSize room(available.width() - kFrameAllowance.width(),
                     available.height() - kFrameAllowance.height() - menuHeight);
    // A scroll bar in one direction takes room from the other: twice round
    // settles both.
    bool across = false;
    bool down = false;
    for (int pass = 0; pass < 2; ++pass)
    {
        down = form.height() + (across ? scrollBar : 0) > room.height();
        across = form.width() + (down ? scrollBar : 0) > room.width();
    }
    return QSize(std::min(room.width(), form.width() + (down ? scrollBar : 0)),
                 std::min(room.height(), form.height() + (across ? scrollBar : 0)));
}

QPoint PlaceOnScreens(const QPoint& saved, const QSize& size, const QList<QRect>& screens,
                      const QPoint& offset)
{
    if (screens.isEmpty())
        return saved;
    const QRect window(saved, size);
    QRegion shown;
    for (const QRect& screen : screens)
        shown += screen;
    if (QRegion(window).subtracted(shown).isEmpty())
        return saved;

    // The screen that shows most of the window; none: the first.
    const QRect* target = &screens.first();
    qint64 most = 0;
    for (const QRect& screen : screens)
    {
        const qint64 area = Area(screen.intersected(window));
        if (area > most)
        {
            most = area;
            target = &screen;
        }
    }
    const QPoint start = most > 0 ? saved : target->topLeft() + offset;
    const int x = std::max(target->left(), std::min(start.x(), target->right() + 1 - size.width()));
    const int y =
        std::max(target->top(), std::min(start.y(), target->bottom() + 1 - size.height()));
    return QPoint(x, y);
}

qreal ScaleThatFits(qreal own, const QSize& available, const QSize& room)
{
    if (own <= 1 || room.isEmpty())
        return own;
    const qreal fits = std::min(qreal(available.width()) / room.width(),
                                qreal(available.height()) / room.height());
    if (fits >= own)
        return own;
    return std::max(qreal(1), std::floor(fits * 8) / 8);
}

QList<qreal> ScaleScreensToFit(const QSize& room)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<qreal> factors;
    bool changed = false;
    for (const QScreen* screen : screens)
    {
        const qreal own = screen->devicePixelRatio();
        // The available area in device pixels.
        const QSize available(qRound(screen->availableGeometry().width() * own),
                              qRound(screen->availableGeometry().height() * own));
        factors.append(ScaleThatFits(own, available, room));
        changed = changed || !qFuzzyCompare(factors.last(), own);
    }
    if (!changed)
        return {};
    // Qt's own calls for QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, which
    // it reads only while the application is made, before the screens could
    // be measured; made here, they spare the program a second application
    // (the window system and the font database started again). A screen's
    // factor set so replaces the one its dots per inch give, and the global
    // factor multiplies it. Qt takes a screen factor of exactly 1 for none
    // at all and keeps the screen's own: each is set twice as large and
    // halved by the global factor, both exact in binary.
    QHighDpiScaling::setGlobalFactor(0.5);
    for (int i = 0; i < screens.size(); ++i)
        QHighDpiScaling::setScreenFactor(screens[i], 2 * factors[i]);
    return factors;
}
