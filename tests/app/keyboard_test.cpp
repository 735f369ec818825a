// The keyboard reaches every control of the window: Tab and Shift+Tab walk
// one ring through the port box and the shown panel, Ctrl+Tab turns pages.
#include "actionsrig.h"

#include <QKeyEvent>
#include <QSet>
#include <QTabWidget>

namespace
{
QWidget* Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

// The controls a user can see and use: what Tab must reach.
QSet<QWidget*> UsableControls(QWidget* root)
{
    QSet<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->focusProxy())
            controls.insert(widget);
    return controls;
}

class KeyboardRig : public ActionsRig
{
protected:
    void SetUp() override
    {
        StartActions();
        mWindow->show();
        mWindow->activateWindow();
        Probe().GlobalDeviceComboBox()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Probe().GlobalDeviceComboBox());
    }

    // The widgets Tab (or Shift+Tab) visits until it is back at the port box.
    QList<QWidget*> Ring(Qt::KeyboardModifiers modifiers)
    {
        QList<QWidget*> ring{QApplication::focusWidget()};
        for (int i = 0; i < 500; ++i)
        {
            QWidget* next = Press(modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            if (next == ring.first() || next == nullptr)
                break;
            ring << next;
        }
        return ring;
    }
};
} // namespace

TEST_F(KeyboardRig, TabWalksEveryControlAndShiftTabWalksBack)
{
    const QList<QWidget*> forward = Ring(Qt::NoModifier);
    const QSet<QWidget*> usable = UsableControls(mWindow->centralWidget());
    EXPECT_GT(forward.size(), 3);
    EXPECT_EQ(QSet<QWidget*>(forward.begin(), forward.end()), usable);
    EXPECT_EQ(forward.size(), usable.size()); // each once

    QList<QWidget*> backward = Ring(Qt::ShiftModifier);
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(backward, forward);
}

TEST_F(KeyboardRig, CtrlTabTurnsThePagesFromAControlOnThem)
{
    auto* tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(0);
    Press(Qt::Key_Tab); // the tab bar
    Press(Qt::Key_Tab); // the first control of the page
    ASSERT_TRUE(tabs->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
}
