#pragma once

class QTabWidget;

// Tabs with less padding than the style gives them, so that the nine or ten
// pages of a panel's tab widget show every title without scroll arrows.
void UseNarrowTabs(QTabWidget* pages);
