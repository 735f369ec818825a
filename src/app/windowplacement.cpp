#include "app/windowplacement.h"

#include <algorithm>

namespace
{
// Enough of the window's top to take hold of it with the pointer. An end
// of a title bar may hold nothing but its buttons (close, maximise and
// minimise take about 80 px on common themes): more than that must show.
constexpr int kGraspWidth = 100;
constexpr int kGraspHeight = 24;
} // namespace

QPoint PlaceOnScreens(const QPoint& saved, const QSize& size, const QList<QRect>& screens,
                      const QPoint& offset)
{
    if (screens.isEmpty())
        return saved;
    const QRect top(saved, QSize(size.width(), kGraspHeight));
    for (const QRect& screen : screens)
    {
        const QRect seen = screen.intersected(top);
        if (seen.width() >= std::min(kGraspWidth, size.width()) && seen.height() >= kGraspHeight)
            return saved;
    }
    const QRect& first = screens.first();
    const int x = std::max(first.left(),
                           std::min(first.left() + offset.x(), first.right() + 1 - size.width()));
    const int y = std::max(first.top(),
                           std::min(first.top() + offset.y(), first.bottom() + 1 - size.height()));
    return QPoint(x, y);
}
