#pragma once

#include <functional>

class QTabWidget;
class QWidget;

// Chains every control under root that takes focus by Tab into one tab order,
// starting with first: the controls in reading order (top to bottom, left to
// right in a row, what a group box or page holds read whole where it stands, a
// box of buttons beside a grid after the whole grid and before what stands
// under the box), a tab widget's tab bar before its pages and the pages in
// their tab order. The forms are built into containers of one window, and the
// focus chain Qt made while they were built left most of their controls out of
// Tab's reach. Tab skips what is hidden or disabled, so the one chain serves
// whichever panel is shown. Text boxes in it pass Tab on.
void ChainTabOrder(QWidget* first, QWidget* root);

// Where Tab (forward) or Shift+Tab goes from the control from in the ring of
// first and the controls under root, in ChainTabOrder's order: the next one
// that is shown and enabled, round the ends. Qt's own walk along the focus
// chain also stops at a container that hands its focus on to a part of it
// (a tab widget to its tab bar, a spin box to its editor) wherever that
// container stands in the chain, and so goes round a part of the window
// for ever. Null when from is not in the ring.
QWidget* NextInTabRing(QWidget* first, QWidget* root, const QWidget* from, bool forward);

// Ctrl+Tab and Ctrl+PgDown turn to the next page of the tab widget that
// pages() gives (none: nullptr), Ctrl+Shift+Tab and Ctrl+PgUp to the one
// before, wherever the focus is in window: as the window's shortcuts they
// come before a control's own use of the keys (a combo box's item search).
void AddPageKeys(QWidget* window, std::function<QTabWidget*()> pages);
