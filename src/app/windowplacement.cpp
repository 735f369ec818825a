#include "app/windowplacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QStringList>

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

WindowScaleFit::WindowScaleFit(const QSize& room)
{
    QList<qreal> factors;
    bool changed = false;
    for (const QScreen* screen : QGuiApplication::screens())
    {
        const qreal own = screen->devicePixelRatio();
        // The available area in device pixels.
        const QSize available(qRound(screen->availableGeometry().width() * own),
                              qRound(screen->availableGeometry().height() * own));
        factors.append(ScaleThatFits(own, available, room));
        changed = changed || !qFuzzyCompare(factors.last(), own);
    }
    if (!changed)
        return;
    mFactors = factors;
    mScaleWasSet = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    mScale = qgetenv("QT_SCALE_FACTOR");
    mScreensWereSet = qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
    mScreens = qgetenv("QT_SCREEN_SCALE_FACTORS");
    // Listed in Qt's order of screens, a screen's factor replaces the one its
    // dots per inch give, and QT_SCALE_FACTOR multiplies it. Qt takes a
    // listed factor of exactly 1 for none at all and keeps the screen's own:
    // each is listed twice as large and halved by QT_SCALE_FACTOR, both
    // exact in binary.
    QStringList listed;
    for (const qreal factor : factors)
        listed.append(QString::number(2 * factor, 'g', 6));
    qputenv("QT_SCREEN_SCALE_FACTORS", listed.join(QLatin1Char(';')).toLatin1());
    qputenv("QT_SCALE_FACTOR", "0.5");
}

void WindowScaleFit::RestoreEnvironment()
{
    if (mFactors.isEmpty())
        return;
    if (mScaleWasSet)
        qputenv("QT_SCALE_FACTOR", mScale);
    else
        qunsetenv("QT_SCALE_FACTOR");
    if (mScreensWereSet)
        qputenv("QT_SCREEN_SCALE_FACTORS", mScreens);
    else
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
}
