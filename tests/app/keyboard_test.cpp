// The keyboard reaches every control of the window: Tab and Shift+Tab walk
// one ring through the port box and the shown panel, Ctrl+Tab turns pages.
#include "actionsrig.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QTabBar>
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

// A key pressed and released on widget as a keyboard sends it, with the
// text it types: a combo box searches its items for a typed text.
void KeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

// Alt+F, then a letter in the File menu it opens, as a keyboard types them:
// the letter goes to the open menu with the text it types.
void FromTheFileMenu(QMenu* fileMenu, Qt::Key letter)
{
    KeyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), fileMenu);
    const QString text = QKeySequence(letter).toString().toLower();
    QKeyEvent press(QEvent::KeyPress, letter, Qt::NoModifier, text);
    QApplication::sendEvent(fileMenu, &press);
    QKeyEvent release(QEvent::KeyRelease, letter, Qt::NoModifier, text);
    QApplication::sendEvent(fileMenu, &release);
    QCoreApplication::processEvents();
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
    void SetUp() override {}

    // The window in a run mode, shown, the port box focused.
    void Open(UserRunMode mode = kEndUserMode)
    {
        sUserRunMode = mode;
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
    Open();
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
    Open();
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

// Whatever the run mode: the port box, the tab bar, every control of the
// page shown, the register panel where it shows, and back; Shift+Tab walks
// the same ring backwards.
TEST_F(KeyboardRig, OneTabOrderInEveryRunMode)
{
    for (const UserRunMode mode :
         {kEndUserMode, kEndUserAllMode, kManufacturingMode, kDeveloperMode})
    {
        SCOPED_TRACE(mode);
        mWindow.reset();
        Open(mode);
        auto* tabs = Find<QTabWidget>("mGroupBox");
        ASSERT_NE(tabs, nullptr);

        const QList<QWidget*> forward = Ring(Qt::NoModifier);
        const QSet<QWidget*> usable = UsableControls(mWindow->centralWidget());
        ASSERT_GT(forward.size(), 2);
        EXPECT_EQ(QSet<QWidget*>(forward.begin(), forward.end()), usable);
        EXPECT_EQ(forward.size(), usable.size());
        EXPECT_EQ(forward.at(0), Probe().GlobalDeviceComboBox());
        EXPECT_EQ(forward.at(1), tabs->tabBar());
        // The page's controls first, then the rest (the register panel).
        int lastOnPage = 0;
        int firstOffPage = forward.size();
        for (int i = 2; i < forward.size(); ++i)
        {
            if (tabs->currentWidget()->isAncestorOf(forward.at(i)))
                lastOnPage = i;
            else
                firstOffPage = std::min(firstOffPage, i);
        }
        EXPECT_GT(lastOnPage, 1);
        EXPECT_LT(lastOnPage, firstOffPage);
        const bool registerPanel = mode >= kDeveloperMode;
        EXPECT_EQ(firstOffPage < forward.size(), registerPanel);

        QList<QWidget*> backward = Ring(Qt::ShiftModifier);
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(backward, forward);
    }
}

// Ctrl+Tab and Ctrl+PgDown turn to the next page, Ctrl+Shift+Tab and
// Ctrl+PgUp back, from the tab bar and from any control of the page, a combo
// box included (it would take the key for its own search).
TEST_F(KeyboardRig, PageKeysTurnThePageFromAnyControl)
{
    Open();
    auto* tabs = Find<QTabWidget>("mGroupBox");
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->count(), 2);
    tabs->setCurrentIndex(1);
    QComboBox* combo = nullptr;
    for (QComboBox* candidate : tabs->widget(1)->findChildren<QComboBox*>())
        if (candidate->isVisible() && candidate->isEnabled())
            combo = candidate;
    ASSERT_NE(combo, nullptr);

    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    const Key keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    for (QWidget* from : {static_cast<QWidget*>(combo), static_cast<QWidget*>(tabs->tabBar())})
        for (const Key& k : keys)
        {
            SCOPED_TRACE(from->metaObject()->className());
            SCOPED_TRACE(QKeySequence(int(k.modifiers) | k.key).toString().toStdString());
            tabs->setCurrentIndex(1);
            QCoreApplication::processEvents();
            from->setFocus();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), from);
            const int comboIndex = combo->currentIndex();
            KeyClick(from, k.key, k.modifiers);
            EXPECT_EQ(tabs->currentIndex(), 1 + k.step);
            EXPECT_EQ(combo->currentIndex(), comboIndex);
        }
    // The pages turn round at either end.
    tabs->setCurrentIndex(tabs->count() - 1);
    tabs->tabBar()->setFocus();
    KeyClick(tabs->tabBar(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// R in the File menu is Refresh, at once, as users know it: nothing is
// asked and nothing written. The factory reset has a letter of its own and
// asks first; Cancel sends the converter nothing, Apply writes the factory
// settings.
TEST_F(KeyboardRig, FileMenuLettersRefreshAtOnceAndAskBeforeAFactoryReset)
{
    Open();
    ASSERT_TRUE(Connected());
    Probe().StatusTimer()->stop();
    Link().mClosed = true; // holds the discovery Refresh starts
    const size_t writes = Writes();
    FromTheFileMenu(Probe().FileMenu(), Qt::Key_R);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(mWindow->IsDiscovering());
    EXPECT_TRUE(mLog.questions.isEmpty());
    EXPECT_EQ(Writes(), writes);
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    Link().mClosed = false;
    WaitForDiscovery();
    ASSERT_TRUE(Connected());
    Probe().StatusTimer()->stop();

    std::vector<uint8> block = mConverter.ConfigBlock(0, 0);
    block[0] = 0x7F;
    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
    for (const bool apply : {false, true})
    {
        SCOPED_TRACE(apply ? "Apply" : "Cancel");
        mLog.questions.clear();
        mLog.applyAnswer = apply;
        const size_t frames = mConverter.FrameCount();
        Probe().GlobalDeviceComboBox()->setFocus();
        FromTheFileMenu(Probe().FileMenu(), Qt::Key_V);
        EXPECT_EQ(mLog.questions.size(), 1);
        if (apply)
            EXPECT_EQ(Settings()[0], 0x00);
        else
            EXPECT_EQ(mConverter.FrameCount(), frames);
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    }
}
