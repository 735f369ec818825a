#include "app/taborder.h"

#include <QApplication>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QRect>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
bool TakesTabFocus(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0 && !widget->focusProxy();
}

// Whether Collect may leave widget and what is under it out: with
// shownOnly, a hidden widget that is not keep and does not hold it.
bool LeftOut(const QWidget* widget, bool shownOnly, const QWidget* keep)
{
    return shownOnly && widget->isHidden() && widget != keep && !widget->isAncestorOf(keep);
}

// Two widgets side by side are in one row when their heights overlap by
// more than 2 pixels or their tops are within 3 pixels of each other: a
// combo box beside a taller button, a check box set a pixel lower than its
// neighbour. Rows on the forms are 20 pixels or more apart.
bool InOneRow(const QRect& a, const QRect& b)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap > 2 || std::abs(a.top() - b.top()) <= 3;
}

// Whether a is read before b: in one row the one on the left, else the
// higher.
bool ReadBefore(const QRect& a, const QRect& b)
{
    return InOneRow(a, b) ? a.left() < b.left() : a.top() < b.top();
}

// A child of one parent and the stops Tab makes in it.
struct Part
{
    QRect box;
    std::vector<QWidget*> stops;
};

// The parts in reading order. Rows are not a strict order (a tall button
// beside two rows is in a row with each of them), so no sort will do: the
// next part is the first, top left first, that no other part left is read
// before. A tall widget on the right thus comes after every row beside it.
// Parts that tie (two controls in one place, one of them hidden) keep the
// form's order.
std::vector<Part> InReadingOrder(std::vector<Part> parts)
{
    const auto topLeft = [](const Part& a, const Part& b) {
        return std::make_pair(a.box.top(), a.box.left()) <
               std::make_pair(b.box.top(), b.box.left());
    };
    std::stable_sort(parts.begin(), parts.end(), topLeft);
    // Whether no part left is read before candidate.
    const auto readFirst = [&parts](const Part& candidate)
    {
        return std::none_of(parts.begin(), parts.end(),
                            [&candidate](const Part& other)
                            { return ReadBefore(other.box, candidate.box); });
    };
    std::vector<Part> order;
    order.reserve(parts.size());
    while (!parts.empty())
    {
        auto next = std::find_if(parts.begin(), parts.end(), readFirst);
        // Rows that read each before the other: the top left one.
        if (next == parts.end())
            next = parts.begin();
        order.push_back(std::move(*next));
        parts.erase(next);
    }
    return order;
}

// A box of several stops (a group of buttons) that stands right of two rows
// or more of other parts, with nothing across the gap between them, makes
// a column of its own with what stands under it: such as a grid with its
// presets and reset beside it. The parts left of it are read first, to the
// end of their rows below the box, then its column; the split is in left
// and column, and false where the parts make no such two columns.
bool SplitColumn(const std::vector<Part>& parts, std::vector<Part>& left, std::vector<Part>& column)
{
    for (const Part& box : parts)
    {
        if (box.stops.size() < 2)
            continue;
        const int gap = box.box.left();
        std::vector<int> rowsBeside;
        bool clean = true;
        for (const Part& part : parts)
        {
            if (part.box.left() >= gap)
                continue;
            clean = clean && part.box.right() < gap;
            const bool beside =
                part.box.bottom() >= box.box.top() && part.box.top() <= box.box.bottom();
            if (beside &&
                std::none_of(rowsBeside.begin(), rowsBeside.end(),
                             [&part](int top) { return std::abs(top - part.box.top()) <= 3; }))
                rowsBeside.push_back(part.box.top());
        }
        if (!clean || rowsBeside.size() < 2)
            continue;
        left.clear();
        column.clear();
        for (const Part& part : parts)
            (part.box.left() >= gap ? column : left).push_back(part);
        return true;
    }
    return false;
}

void Collect(QWidget* widget, std::vector<QWidget*>& out, bool shownOnly = false,
             const QWidget* keep = nullptr)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(widget))
    {
        if (TakesTabFocus(tabs->tabBar()))
            out.push_back(tabs->tabBar());
        for (int i = 0; i < tabs->count(); ++i)
            if (!LeftOut(tabs->widget(i), shownOnly, keep))
                Collect(tabs->widget(i), out, shownOnly, keep);
        return;
    }
    // The forms declare their widgets in no particular order: Tab reads
    // the children in the order they stand, each child's own stops whole.
    std::vector<Part> parts;
    for (QObject* child : widget->children())
    {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget || childWidget->isWindow() || LeftOut(childWidget, shownOnly, keep))
            continue;
        Part part{childWidget->geometry(), {}};
        // A control's own parts (a combo box's line edit, a spin box's
        // editor) are reached through it.
        if (TakesTabFocus(childWidget))
            part.stops.push_back(childWidget);
        else
            Collect(childWidget, part.stops, shownOnly, keep);
        if (!part.stops.empty())
            parts.push_back(std::move(part));
    }
    std::vector<Part> left;
    std::vector<Part> column;
    if (SplitColumn(parts, left, column))
    {
        parts = InReadingOrder(std::move(left));
        for (Part& part : InReadingOrder(std::move(column)))
            parts.push_back(std::move(part));
    }
    else
        parts = InReadingOrder(std::move(parts));
    for (const Part& part : parts)
        out.insert(out.end(), part.stops.begin(), part.stops.end());
}

// The next page (step 1) or the one before (-1) that can be chosen, round
// the ends as the tab widget's own Ctrl+Tab goes.
void TurnPage(QTabWidget* tabs, int step)
{
    const int count = tabs->count();
    for (int i = 1; i < count; ++i)
    {
        const int index = ((tabs->currentIndex() + step * i) % count + count) % count;
        if (tabs->isTabEnabled(index))
        {
            tabs->setCurrentIndex(index);
            break;
        }
    }
    // The focused control went with its page: the tab bar takes the focus.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible())
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
}
} // namespace

namespace
{
// The ring in its order; with shownOnly, without what is hidden (keep and
// the widgets that hold it apart).
std::vector<QWidget*> TabRing(QWidget* first, QWidget* root, bool shownOnly = false,
                              const QWidget* keep = nullptr)
{
    std::vector<QWidget*> order;
    if (first)
        order.push_back(first);
    std::vector<QWidget*> found;
    Collect(root, found, shownOnly, keep);
    for (QWidget* widget : found)
        if (widget != first)
            order.push_back(widget);
    return order;
}
} // namespace

void ChainTabOrder(QWidget* first, QWidget* root)
{
    const std::vector<QWidget*> order = TabRing(first, root);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The text boxes show logs and listings: Tab goes on from them instead
    // of typing a tab into them and keeping the focus.
    for (QTextEdit* text : root->findChildren<QTextEdit*>())
        text->setTabChangesFocus(true);
    for (QPlainTextEdit* text : root->findChildren<QPlainTextEdit*>())
        text->setTabChangesFocus(true);
}

QWidget* NextInTabRing(QWidget* first, QWidget* root, const QWidget* from, bool forward)
{
    const std::vector<QWidget*> ring = TabRing(first, root, true, from);
    const auto at = std::find(ring.begin(), ring.end(), from);
    if (at == ring.end())
        return nullptr;
    const size_t count = ring.size();
    const size_t start = size_t(at - ring.begin());
    for (size_t step = 1; step < count; ++step)
    {
        QWidget* candidate = ring[(forward ? start + step : start + count - step) % count];
        if (candidate->isVisible() && candidate->isEnabled())
            return candidate;
    }
    return nullptr;
}

void AddPageKeys(QWidget* window, std::function<QTabWidget*()> pages)
{
    const struct
    {
        int keys;
        int step;
    } kPageKeys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& key : kPageKeys)
    {
        auto* shortcut = new QShortcut(QKeySequence(key.keys), window);
        const int step = key.step;
        const auto turn = [pages, step]
        {
            QTabWidget* tabs = pages();
            if (tabs && tabs->isVisible() && tabs->count() > 1)
                TurnPage(tabs, step);
        };
        QObject::connect(shortcut, &QShortcut::activated, window, turn);
        // A keyboard's Shift+Tab may match both of its spellings; Qt then
        // hands the key to one of the two as ambiguous.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, window, turn);
    }
}
