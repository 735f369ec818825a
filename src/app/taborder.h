#pragma once

class QWidget;

// Chains every control under root that takes focus by Tab into one tab
// order, starting with first: the controls in the order the forms declare
// them, a tab widget's tab bar before its pages and the pages in their tab
// order. The forms are built into containers of one window, and the focus
// chain Qt made while they were built left most of their controls out of
// Tab's reach. Tab skips what is hidden or disabled, so the one chain
// serves whichever panel is shown.
void ChainTabOrder(QWidget* first, QWidget* root);
