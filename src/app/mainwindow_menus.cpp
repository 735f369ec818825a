// MainWindow: the menu bar and its commands.
#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "app/modelpanel.h"
#include "app/windowmenus.h"
#include "platform/runmode.h"

namespace
{
QAction* AddAction(QMenu* menu, QWidget* owner, const QString& text,
                   QKeySequence::StandardKey key = QKeySequence::UnknownKey,
                   const QString& tip = QString())
{
    auto* action = new QAction(text, owner);
    if (key != QKeySequence::UnknownKey)
        action->setShortcuts(key);
    if (!tip.isEmpty())
        action->setStatusTip(tip);
    menu->addAction(action);
    return action;
}

// A job's progress dialog is window-modal: while it is up it holds the
// keyboard, and the window's own keys never match. The dialog takes the Quit
// action along, so that Ctrl+Q still reaches the window's close, which
// answers as it answers SIGTERM. Other dialogs (questions, file choosers)
// are application-modal and keep their keys to themselves.
class QuitKeyOverProgressDialogs : public QObject
{
public:
    QuitKeyOverProgressDialogs(QWidget& window, QAction& quit) : QObject(&window), mQuit(quit)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dialog that blocks the window heads the modal stack by now.
        if (event->type() == QEvent::WindowBlocked)
            if (QWidget* dialog = QApplication::activeModalWidget();
                dialog && dialog->windowModality() == Qt::WindowModal)
                dialog->addAction(&mQuit);
        return QObject::eventFilter(watched, event);
    }

private:
    QAction& mQuit;
};
} // namespace

void MainWindow::CreateMenus()
{
    CWindowMenus& menus = *mMenus;
    QMenuBar* bar = menuBar();

    menus.mFileMenu = bar->addMenu(tr("&File"));
    menus.mOpenAction = AddAction(menus.mFileMenu, this, tr("&Open Preset..."), QKeySequence::Open,
                                  tr("Open a device settings file"));
    connect(menus.mOpenAction, &QAction::triggered, this, &MainWindow::Open);
    menus.mFileMenu->addSeparator();
    menus.mSaveAction = AddAction(menus.mFileMenu, this, tr("&Save Preset As..."),
                                  QKeySequence::Save, tr("Save device settings to file"));
    connect(menus.mSaveAction, &QAction::triggered, this, &MainWindow::Save);
    // R is Refresh, as users know it; the factory reset, which erases the
    // converter's settings, keeps a letter of its own and asks first.
    menus.mRevertAction = AddAction(menus.mFileMenu, this, tr("Re&vert to Factory Settings"),
                                    QKeySequence::UnknownKey,
                                    tr("Reset the device settings to their factory values"));
    connect(menus.mRevertAction, &QAction::triggered, this, &MainWindow::Revert);
    menus.mFileMenu->addSeparator();
    menus.mRefreshAction = AddAction(menus.mFileMenu, this, tr("&Refresh"), QKeySequence::Refresh,
                                     tr("Refresh device list"));
    connect(menus.mRefreshAction, &QAction::triggered, this, &MainWindow::Refresh);
    menus.mFileMenu->addSeparator();
    // Closes the window as the window manager's close does.
    menus.mQuitAction = AddAction(menus.mFileMenu, this, tr("&Quit"), QKeySequence::Quit,
                                  tr("Quit the application"));
    // A desktop theme without a Quit key of its own still gets Ctrl+Q.
    if (menus.mQuitAction->shortcuts().isEmpty())
        menus.mQuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    menus.mQuitAction->setMenuRole(QAction::QuitRole);
    new QuitKeyOverProgressDialogs(*this, *menus.mQuitAction);
    connect(menus.mQuitAction, &QAction::triggered, this, &QWidget::close);

    menus.mEditMenu = bar->addMenu(tr("&Edit"));
    menus.mCutAction = AddAction(menus.mEditMenu, this, tr("Cu&t"), QKeySequence::Cut,
                                 tr("Cut the current selection's contents to the clipboard"));
    menus.mCopyAction = AddAction(menus.mEditMenu, this, tr("&Copy"), QKeySequence::Copy,
                                  tr("Copy the current selection's contents to the clipboard"));
    menus.mPasteAction = AddAction(menus.mEditMenu, this, tr("&Paste"), QKeySequence::Paste,
                                   tr("Paste the clipboard's contents into the current selection"));
    // The actions reach the focused line edit only, not every panel's edits.
    connect(menus.mCutAction, &QAction::triggered, this, &MainWindow::EditCut);
    connect(menus.mCopyAction, &QAction::triggered, this, &MainWindow::EditCopy);
    connect(menus.mPasteAction, &QAction::triggered, this, &MainWindow::EditPaste);

    for (int dimension : {1, 3})
    {
        QMenu* menu = bar->addMenu(dimension == 1 ? tr("&1D-LUT") : tr("&3D-LUT"));
        (dimension == 1 ? menus.mLut1DMenu : menus.mLut3DMenu) = menu;
        // A letter each: the verb's for slot A, the next word's for slot B.
        const QString texts[] = {tr("&Write to Slot A"), tr("Write &to Slot B"),
                                 tr("&Read from Slot A"), tr("Read &from Slot B")};
        for (int i = 0; i < 4; ++i)
        {
            if (i == 2)
                menu->addSeparator();
            QAction* action = AddAction(menu, this, texts[i]);
            connect(action, &QAction::triggered, this, &MainWindow::LutAction);
            menus.mLutActions.append(action);
        }
    }

    if (sUserRunMode >= kDeveloperMode)
    {
        menus.mModeMenu = bar->addMenu(tr("&Mode"));
        menus.mUserModeAction =
            AddAction(menus.mModeMenu, this, tr("&User"), QKeySequence::UnknownKey,
                      tr("Put application into User mode"));
        menus.mManufacturingModeAction =
            AddAction(menus.mModeMenu, this, tr("&Manufacturing"), QKeySequence::UnknownKey,
                      tr("Put application into Manufacturing mode"));
        menus.mDeveloperModeAction =
            AddAction(menus.mModeMenu, this, tr("&Developer"), QKeySequence::UnknownKey,
                      tr("Put application into Developer mode"));
        for (QAction* action :
             {menus.mUserModeAction, menus.mManufacturingModeAction, menus.mDeveloperModeAction})
        {
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, &MainWindow::ChangeMode);
        }
    }

    bar->addSeparator();
    menus.mHelpMenu = bar->addMenu(tr("&Help"));
    menus.mAboutAction = AddAction(menus.mHelpMenu, this, tr("&About"), QKeySequence::UnknownKey,
                                   tr("Show the application's About box"));
    connect(menus.mAboutAction, &QAction::triggered, this, &MainWindow::About);
    menus.mManualAction = AddAction(menus.mHelpMenu, this, tr("&Manual"), QKeySequence::UnknownKey,
                                    tr("Open Converter Manual"));
    connect(menus.mManualAction, &QAction::triggered, this, &MainWindow::Manual);
    menus.mConverterAccessAction =
        AddAction(menus.mHelpMenu, this, tr("&Converter access"), QKeySequence::UnknownKey,
                  tr("What lets the program open a converter's port"));
    connect(menus.mConverterAccessAction, &QAction::triggered, this, &MainWindow::ConverterAccess);
}

void MainWindow::ShowLutMenus(bool shown)
{
    for (QMenu* menu : {mMenus->mLut1DMenu, mMenus->mLut3DMenu})
        if (menu)
            menu->menuAction()->setVisible(shown);
}

void MainWindow::SetLutActionsEnabled(bool enabled)
{
    for (QAction* action : mMenus->mLutActions)
        action->setEnabled(enabled);
}

void MainWindow::CheckModeActions()
{
    const CWindowMenus& menus = *mMenus;
    if (menus.mUserModeAction)
        menus.mUserModeAction->setChecked(mUserRunModeUi < kManufacturingMode);
    if (menus.mManufacturingModeAction)
        menus.mManufacturingModeAction->setChecked(mUserRunModeUi == kManufacturingMode);
    if (menus.mDeveloperModeAction)
        menus.mDeveloperModeAction->setChecked(mUserRunModeUi == kDeveloperMode);
}

int MainWindow::ModeOfAction(const QObject* action) const
{
    const CWindowMenus& menus = *mMenus;
    if (action && action == menus.mUserModeAction)
        return kEndUserMode;
    if (action && action == menus.mManufacturingModeAction)
        return kManufacturingMode;
    if (action && action == menus.mDeveloperModeAction)
        return kDeveloperMode;
    return -1;
}

// The LUT slots belong to the panel of a model with LUTs.
void MainWindow::LutAction()
{
    const int slot = mMenus->mLutActions.indexOf(qobject_cast<QAction*>(sender()));
    ModelPanel* panel = CurrentPanel();
    if (slot >= 0 && panel)
        panel->LutAction(slot);
}

namespace
{
// The window's focus widget stays put while a menu is open.
QLineEdit* FocusedLineEdit(const QWidget* window)
{
    return qobject_cast<QLineEdit*>(window->focusWidget());
}
} // namespace

void MainWindow::EditCut()
{
    if (QLineEdit* edit = FocusedLineEdit(this))
        edit->cut();
}

void MainWindow::EditCopy()
{
    if (QLineEdit* edit = FocusedLineEdit(this))
        edit->copy();
}

void MainWindow::EditPaste()
{
    if (QLineEdit* edit = FocusedLineEdit(this))
        edit->paste();
}
