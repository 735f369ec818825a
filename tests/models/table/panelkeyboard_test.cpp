// Every panel of the program's table as a keyboard user and a manufacturing
// user meet it: in end-user and developer runs Tab walks from the port box
// through the tab bar and every control of each page and back, in reading
// order and only over what can be seen, and the Info fields that can be
// edited look like it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/modelpanel.h"
#include "apphelpers.h"
#include "blockrig.h"
#include "models/modelpanels.h"
#include "platform/runmode.h"
#include "simseriallink.h"
#include "simwindow.h"
#include "widgets/vyrcombobox.h"

namespace
{
class PanelTableRig : public ::testing::Test
{
protected:
    ~PanelTableRig() override
    {
        mWindow.reset();
        sUserRunMode = mSavedRunMode;
    }

    // The window with every panel, shown, over a converter never discovered.
    void Open(UserRunMode mode)
    {
        EnsureApp();
        ClearPreferences();
        sUserRunMode = mode;
        CSimWindowSetup setup;
        setup.resources = ProgramResources();
        setup.discoverAtStart = false;
        setup.makeLink = [this] { return new CSimSerialLink(mIdle); };
        mWindow = OpenSimWindow(ModelPanels(), setup);
        mWindow->show();
        QApplication::setActiveWindow(mWindow.get());
        QCoreApplication::processEvents();
    }

    // The panel of id shown with its controls on, as after a connection.
    ModelPanel* Show(ModuleTypeID id)
    {
        mWindow->SelectDeviceUi(id);
        ModelPanel* panel = mWindow->PanelFor(id);
        panel->SetEnableState(true, true);
        QCoreApplication::processEvents();
        return panel;
    }

    CSimConverter mIdle;
    std::unique_ptr<MainWindow> mWindow;
    UserRunMode mSavedRunMode = sUserRunMode;
};

QWidget* PressTab()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

bool Usable(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           !widget->focusProxy();
}

// Whether widget lies whole in view: inside the window's central area, or
// the part of it a form that scrolls (on a screen too small) shows.
bool InView(const QMainWindow& window, const QWidget* widget)
{
    const QWidget* view = window.centralWidget();
    if (const auto* scroller = qobject_cast<const QScrollArea*>(view))
        view = scroller->viewport();
    return view->rect().contains(QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()));
}

// The stops Tab makes from the port box until it comes back to it (or gives
// up after 400 presses): the port box first; seen, for each, whether it lay
// whole in view as Tab came to it.
std::vector<QWidget*> TabRing(QWidget* portBox, std::vector<bool>* seen = nullptr)
{
    const auto* window = qobject_cast<const QMainWindow*>(portBox->window());
    portBox->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    std::vector<QWidget*> ring{portBox};
    if (seen)
        *seen = {InView(*window, portBox)};
    for (int i = 0; i < 400; ++i)
    {
        QWidget* next = PressTab();
        if (!next || next == portBox)
            break;
        ring.push_back(next);
        if (seen)
            seen->push_back(InView(*window, next));
    }
    return ring;
}

// The widget under common that holds widget (widget itself when it is a
// child of common), and where it stands in common.
QRect BoxIn(const QWidget* common, const QWidget* widget)
{
    while (widget->parentWidget() != common)
        widget = widget->parentWidget();
    return widget->geometry();
}

const QWidget* CommonParent(const QWidget* a, const QWidget* b)
{
    for (const QWidget* p = a->parentWidget(); p; p = p->parentWidget())
        if (p->isAncestorOf(b))
            return p;
    return nullptr;
}

// How many stops Tab may make in widget: itself, or the controls under it.
int StopsIn(const QWidget* widget)
{
    if (Usable(widget))
        return 1;
    int stops = 0;
    for (const QWidget* inner : widget->findChildren<QWidget*>())
        stops += Usable(inner) ? 1 : 0;
    return stops;
}

// Where a column of common begins: a box of two controls or more that stands
// right of two rows or more of common's other controls, with none of them
// across the gap, such as presets beside a grid. What stands from its left
// edge on is read after everything left of it. -1: no such column.
int ColumnEdge(const QWidget* common)
{
    std::vector<std::pair<QRect, int>> parts;
    for (const QObject* child : common->children())
    {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible() && StopsIn(widget) > 0)
            parts.emplace_back(widget->geometry(), StopsIn(widget));
    }
    for (const auto& [box, stops] : parts)
    {
        if (stops < 2)
            continue;
        bool clean = true;
        std::set<int> rows;
        for (const auto& other : parts)
        {
            const QRect& part = other.first;
            if (part.left() >= box.left())
                continue;
            clean = clean && part.right() < box.left();
            if (part.bottom() >= box.top() && part.top() <= box.bottom())
                rows.insert(part.top());
        }
        if (clean && rows.size() >= 2)
            return box.left();
    }
    return -1;
}

// Reading order, as one stop follows another. Two stops are compared by the
// boxes that hold them side by side: the children of their nearest common
// parent, so that a group box, a page or the register panel is read whole
// where it stands. Two boxes are in one row when their vertical extents
// overlap by more than 2 pixels or their tops are within 3 pixels of each
// other (a combo box beside a taller button, a check box a pixel lower than
// its neighbour; rows on these forms are 20 pixels or more apart). In a row
// Tab goes right; between rows it goes down; into a column (ColumnEdge) only
// from what is left of it, never back.
std::string OutOfOrder(const QWidget* from, const QWidget* to)
{
    const QWidget* common = CommonParent(from, to);
    if (!common)
        return {};
    const QRect a = BoxIn(common, from);
    const QRect b = BoxIn(common, to);
    const int column = ColumnEdge(common);
    const bool inColumn = column >= 0 && b.left() >= column;
    const bool fromColumn = column >= 0 && a.left() >= column;
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    const bool sameRow = overlap > 2 || std::abs(a.top() - b.top()) <= 3;
    if (inColumn != fromColumn ? inColumn : sameRow ? b.left() > a.left() : b.top() > a.top())
        return {};
    std::ostringstream text;
    const auto name = [](const QWidget* w)
    {
        QString n = w->objectName();
        return (n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n).toStdString();
    };
    text << name(from) << " (" << a.x() << "," << a.y() << " " << a.width() << "x" << a.height()
         << ") then " << name(to) << " (" << b.x() << "," << b.y() << " " << b.width() << "x"
         << b.height() << ") in " << name(common);
    return text.str();
}

// Every stop of the ring after the port box follows the one before in
// reading order, and was seen whole as Tab came to it.
void ExpectReadingOrderAndSeen(const std::vector<QWidget*>& ring, const std::vector<bool>& seen)
{
    for (size_t i = 1; i < ring.size(); ++i)
    {
        EXPECT_TRUE(seen[i]) << "out of sight: " << ring[i]->objectName().toStdString();
        if (i >= 2)
        {
            const std::string fault = OutOfOrder(ring[i - 1], ring[i]);
            EXPECT_TRUE(fault.empty()) << fault;
        }
    }
}
} // namespace

TEST_F(PanelTableRig, TabWalksEveryPageOfEveryPanelAndBackToThePortBox)
{
    for (const UserRunMode mode : {kEndUserMode, kDeveloperMode})
    {
        SCOPED_TRACE(mode);
        Open(mode);
        QWidget* portBox = CWindowProbe(*mWindow).GlobalDeviceComboBox();
        for (const ModelPanelRow& row : ModelPanels())
        {
            SCOPED_TRACE(row.container);
            ModelPanel* panel = Show(row.ids.front());
            QTabWidget* tabs = panel->Common().mGroupBox;
            ASSERT_NE(tabs, nullptr);
            for (int page = 0; page < tabs->count(); ++page)
            {
                SCOPED_TRACE(tabs->tabText(page).toStdString());
                tabs->setCurrentIndex(page);
                portBox->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), portBox);
                QSet<QWidget*> reached{portBox};
                bool back = false;
                for (int i = 0; i < 400 && !back; ++i)
                {
                    QWidget* next = PressTab();
                    ASSERT_NE(next, nullptr);
                    back = next == portBox;
                    reached.insert(next);
                }
                EXPECT_TRUE(back) << "Tab never comes back to the port box";
                EXPECT_TRUE(reached.contains(tabs->tabBar()));
                for (QWidget* control : tabs->currentWidget()->findChildren<QWidget*>())
                {
                    if (Usable(control))
                    {
                        EXPECT_TRUE(reached.contains(control))
                            << "not reached: " << control->objectName().toStdString();
                    }
                }
            }
        }
    }
}

// The ring of each page, read as a user reads the window. In developer runs
// it goes on through the register panel below the page; its grid of
// registers lies beside the window until EXTEND opens the window over it.
// The developer window is too large for the offscreen 800 x 600 screen: its
// form scrolls, and each stop comes into view as Tab comes to it.
TEST_F(PanelTableRig, TabFollowsReadingOrderOverWhatCanBeSeen)
{
    for (const UserRunMode mode : {kEndUserMode, kDeveloperMode})
    {
        SCOPED_TRACE(mode);
        Open(mode);
        QWidget* portBox = CWindowProbe(*mWindow).GlobalDeviceComboBox();
        const QWidget* central = mWindow->centralWidget();
        for (const ModelPanelRow& row : ModelPanels())
        {
            SCOPED_TRACE(row.container);
            QTabWidget* tabs = Show(row.ids.front())->Common().mGroupBox;
            for (int page = 0; page < tabs->count(); ++page)
            {
                SCOPED_TRACE(tabs->tabText(page).toStdString());
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                std::vector<bool> seen;
                const std::vector<QWidget*> ring = TabRing(portBox, &seen);
                ExpectReadingOrderAndSeen(ring, seen);
            }
        }
        if (mode != kDeveloperMode)
            continue;
        SCOPED_TRACE("register grid");
        auto* extend =
            central->findChild<QPushButton*>(QStringLiteral("mSetExtendedDebugModeButton"));
        ASSERT_NE(extend, nullptr);
        extend->click();
        QCoreApplication::processEvents();
        std::vector<bool> seen;
        const std::vector<QWidget*> ring = TabRing(portBox, &seen);
        ExpectReadingOrderAndSeen(ring, seen);
        const QWidget* grid =
            central->findChild<QWidget*>(QStringLiteral("mRegisterGroupBox_Enhanced"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(std::count_if(ring.begin(), ring.end(),
                                [grid](const QWidget* w) { return grid->isAncestorOf(w); }),
                  70);
    }
}

// In manufacturing mode the type, assembly and serial number can be edited:
// they look like the name field, not like the read-only fields they are
// below it.
TEST_F(PanelTableRig, EditableInfoFieldsLookEditable)
{
    Open(kManufacturingMode);
    for (const ModelPanelRow& row : ModelPanels())
    {
        SCOPED_TRACE(row.container);
        const ModelPanel::CommonWidgets& w = Show(row.ids.front())->Common();
        ASSERT_NE(w.mInfoNameLineEdit, nullptr);
        const auto backdrop = [](QLineEdit* edit)
        {
            edit->clear();
            const QImage shot = edit->grab().toImage();
            return shot.pixelColor(shot.width() / 2, shot.height() / 2);
        };
        for (int page = 0; page < w.mGroupBox->count(); ++page)
            if (w.mGroupBox->widget(page)->isAncestorOf(w.mInfoNameLineEdit))
                w.mGroupBox->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QColor editable = backdrop(w.mInfoNameLineEdit);
        for (QLineEdit* edit : {w.mInfoTypeLineEdit, w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit})
        {
            ASSERT_NE(edit, nullptr);
            SCOPED_TRACE(edit->objectName().toStdString());
            EXPECT_FALSE(edit->isReadOnly());
            EXPECT_EQ(backdrop(edit).name(), editable.name());
        }
    }
}
