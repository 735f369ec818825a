/*
 * Narrows the tabs through a style sheet set on the tab bar alone, which replaces any sheet the
 * bar had.
 */
#include "models/common/narrowtabs.h"

#include <QTabBar>
#include <QTabWidget>

void UseNarrowTabs(QTabWidget* pages)
{
    pages->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 3px 5px; border: 1px solid rgb(176, 176, 176); "
                       "border-bottom: none; background: rgb(232, 232, 232); } "
                       "QTabBar::tab:selected { background: white; }"));
}
