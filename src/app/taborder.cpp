#include "app/taborder.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <vector>

namespace
{
bool TakesTabFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->focusProxy();
}

void Collect(QWidget* widget, std::vector<QWidget*>& out)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(widget))
    {
        if (TakesTabFocus(tabs->tabBar()))
            out.push_back(tabs->tabBar());
        for (int i = 0; i < tabs->count(); ++i)
            Collect(tabs->widget(i), out);
        return;
    }
    for (QObject* child : widget->children())
    {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget || childWidget->isWindow())
            continue;
        if (TakesTabFocus(childWidget))
            out.push_back(childWidget);
        // A control's own parts (a combo box's line edit, a spin box's
        // editor) are reached through it.
        if (!TakesTabFocus(childWidget))
            Collect(childWidget, out);
    }
}
} // namespace

void ChainTabOrder(QWidget* first, QWidget* root)
{
    std::vector<QWidget*> order;
    if (first)
        order.push_back(first);
    std::vector<QWidget*> found;
    Collect(root, found);
    for (QWidget* widget : found)
        if (widget != first)
            order.push_back(widget);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
